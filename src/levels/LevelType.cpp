// The saved-game record in JSON: keys in declaration order; reading names the first field that
// is missing or of the wrong kind.
#include "levels/LevelType.h"

#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace zel {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Expects an integer value, so callers test is_number_integer() first. Unsigned values are
// compared before any conversion to int64: 18446744073709551615 would turn into -1 there and pass
// the range test.
bool fitsInt(const json& value) {
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    auto v = value.get<std::int64_t>();
    return v >= INT_MIN && v <= INT_MAX;
}

// Returns a reference into object, which must outlive it. The path only serves the message, as in
// "LevelType.ScoreInt: missing".
const json& field(const json& object, const char* key, const std::string& path) {
    // find() on a non-object just returns end(), so without this test a tower stored as a plain
    // number would be reported as a missing key.
    if (!object.is_object()) throw std::runtime_error(path + ": not an object");
    auto it = object.find(key);
    if (it == object.end()) throw std::runtime_error(path + "." + key + ": missing");
    return *it;
}

int intField(const json& object, const char* key, const std::string& path) {
    const json& value = field(object, key, path);
    // The kind is tested before fitsInt because get() on a string throws the JSON library's own
    // exception, not the std::runtime_error callers are promised. A value written as 3.0 is a
    // float and is refused too.
    if (!value.is_number_integer()) throw std::runtime_error(path + "." + key + ": not an integer");
    if (!fitsInt(value)) throw std::runtime_error(path + "." + key + ": out of range");
    return value.get<int>();
}

const json& arrayField(const json& object, const char* key, const std::string& path) {
    const json& value = field(object, key, path);
    // Iterating a JSON object visits its values and iterating null visits nothing, so without this
    // test either could pass for a list.
    if (!value.is_array()) throw std::runtime_error(path + "." + key + ": not an array");
    return value;
}

BlockInfos blockInfosFromJson(const json& tower, const std::string& path) {
    BlockInfos info;
    info.BlockAmount = intField(tower, "BlockAmount", path);
    for (const json& y : arrayField(tower, "BlockYPos", path)) {
        // Heights may be written as 2 or 2.5; both are read as float.
        if (!y.is_number()) throw std::runtime_error(path + ".BlockYPos: holds a non-number");
        info.BlockYPos.push_back(y.get<float>());
    }
    for (const json& n : arrayField(tower, "BlockNumber", path)) {
        if (!n.is_number_integer() || !fitsInt(n))
            throw std::runtime_error(path + ".BlockNumber: holds a non-integer");
        info.BlockNumber.push_back(n.get<int>());
    }
    // A negative count becomes 0 before the cast, which would otherwise wrap it to a huge size;
    // the condition below still refuses it. A BlockAmount of 3 with 3 heights and 2 numbers throws
    // as well.
    auto amount = static_cast<std::size_t>(info.BlockAmount < 0 ? 0 : info.BlockAmount);
    if (info.BlockAmount < 0 || info.BlockYPos.size() != amount ||
        info.BlockNumber.size() != amount)
        throw std::runtime_error(path + ".BlockAmount: " + std::to_string(info.BlockAmount) +
                                 " does not match the lists of " +
                                 std::to_string(info.BlockYPos.size()) + " heights and " +
                                 std::to_string(info.BlockNumber.size()) + " numbers");
    return info;
}

}  // namespace

// Relies on ordered_json keeping insertion order, since plain json would sort the keys. The key
// names must match those levelTypeFromJson looks up.
ordered_json toJson(const LevelType& level) {
    ordered_json towers = ordered_json::array();
    for (const BlockInfos& info : level.BlockInfos_)
        towers.push_back({{"BlockAmount", info.BlockAmount},
                          {"BlockYPos", info.BlockYPos},
                          {"BlockNumber", info.BlockNumber}});
    ordered_json out = ordered_json::object();
    out["LevelName"] = level.LevelName;
    out["TowerAmount"] = level.TowerAmount;
    out["FinishBlockAmount"] = level.FinishBlockAmount;
    out["ScoreInt"] = level.ScoreInt;
    out["CheckPoints"] = level.CheckPoints;
    out["BlockInfos"] = towers;
    out["LevelRemainWaveAmount"] = level.LevelRemainWaveAmount;
    return out;
}

// Stops at the first bad field, and the record is returned only once complete. Fields are found by
// key, so their order in the file does not matter and unknown keys are ignored.
LevelType levelTypeFromJson(const json& in) {
    const std::string root = "LevelType";
    LevelType level;
    const json& name = field(in, "LevelName", root);
    if (!name.is_string()) throw std::runtime_error(root + ".LevelName: not a string");
    level.LevelName = name.get<std::string>();
    level.TowerAmount = intField(in, "TowerAmount", root);
    level.FinishBlockAmount = intField(in, "FinishBlockAmount", root);
    level.ScoreInt = intField(in, "ScoreInt", root);
    const json& checkPoints = arrayField(in, "CheckPoints", root);
    // toJson writes however many entries the record holds, so one saved with other than three
    // cannot be read back.
    if (checkPoints.size() != 3)
        throw std::runtime_error(root + ".CheckPoints: needs 3 entries, has " +
                                 std::to_string(checkPoints.size()));
    for (const json& c : checkPoints) {
        if (!c.is_boolean()) throw std::runtime_error(root + ".CheckPoints: holds a non-boolean");
        level.CheckPoints.push_back(c.get<bool>());
    }
    const json& towers = arrayField(in, "BlockInfos", root);
    // The zero-based index goes into the path, so a fault in the third tower is reported under
    // "LevelType.BlockInfos[2]".
    for (std::size_t t = 0; t < towers.size(); ++t)
        level.BlockInfos_.push_back(
            blockInfosFromJson(towers[t], root + ".BlockInfos[" + std::to_string(t) + "]"));
    level.LevelRemainWaveAmount = intField(in, "LevelRemainWaveAmount", root);
    return level;
}

}  // namespace zel
