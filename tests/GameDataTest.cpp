// The authored data: the shipped files load, and data that cannot work is refused with the
// file and the field named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "scene/GameData.h"
#include "support/TempDir.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(GameData, ShippedDataLoads) {
    const GameData& d = GameData::shipped();
    EXPECT_FALSE(d.endless.LevelSystem);
    EXPECT_TRUE(d.levels.LevelSystem);
    EXPECT_GE(d.controller.RandomCurves.size(), 3u);
    EXPECT_EQ(d.game.StartPrices.size(), 2u);
    EXPECT_FALSE(d.levelTable.empty());
    // A colour for every number a merge can make (up to the endless target 15).
    EXPECT_GE(d.colors->NumbersColor.size(), 16u);
    ASSERT_NE(d.sounds->find("Merge"), nullptr);
    ASSERT_NE(d.sounds->find("Fall"), nullptr);
    EXPECT_FALSE(d.sounds->find("Merge")->soundEffects.empty());
}

// A copy of the shipped assets with one file edited.
class EditedAssets {
  public:
    EditedAssets() {
        for (const char* name : {"game.json", "levels.json", "sounds.json"})
            fs::copy_file(GameData::assetsDir() / name, dir_.path() / name);
        fs::create_directories(dir_.path() / "sounds");
        for (auto& e : fs::directory_iterator(GameData::assetsDir() / "sounds"))
            fs::copy_file(e.path(), dir_.path() / "sounds" / e.path().filename());
    }
    json read(const std::string& name) {
        std::ifstream in(dir_.path() / name);
        return json::parse(in);
    }
    void write(const std::string& name, const json& j) {
        std::ofstream out(dir_.path() / name);
        out << j.dump(2);
    }
    std::string readText(const std::string& name) {
        std::ifstream in(dir_.path() / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void writeText(const std::string& name, const std::string& text) {
        std::ofstream(dir_.path() / name, std::ios::binary) << text;
    }
    const fs::path& path() const { return dir_.path(); }
    // The message of the load error, or "" when it loads.
    std::string loadError() {
        try {
            GameData::load(dir_.path());
        } catch (const DataError& e) {
            return e.what();
        }
        return "";
    }

  private:
    test::TempDir dir_;
};

struct BadData {
    const char* what;
    const char* file;
    std::function<void(json&)> edit;
    const char* mentions;  // the field the error must name
};

TEST(GameData, RefusesDataThatCannotWork) {
    const BadData cases[] = {
        {"start range 2 to 2 with several start blocks", "levels.json",
         [](json& j) { j["levels"][1]["StartWith"] = 2; }, "levels[1].StartWith"},
        {"first level with a start number", "levels.json",
         [](json& j) { j["levels"][0]["StartWith"] = 5; }, "levels[0].StartWith"},
        {"towers that all start empty", "game.json",
         [](json& j) { j["tower"]["StartBlockAmount"] = 0; }, "tower.StartBlockAmount"},
        {"wave time 0", "game.json", [](json& j) { j["controller"]["SetTime"] = 0; },
         "controller.SetTime"},
        {"two difficulty curves", "game.json",
         [](json& j) { j["controller"]["RandomCurves"].erase(2); }, "controller.RandomCurves"},
        {"difficulty out of the table", "levels.json",
         [](json& j) { j["levels"][3]["difficulty"] = 9; }, "levels[3].difficulty"},
        {"target beyond the colours", "levels.json", [](json& j) { j["levels"][2]["Target"] = 40; },
         "levels[2].Target"},
        {"missing field", "game.json", [](json& j) { j["controller"].erase("perYpos"); },
         "controller.perYpos"},
        {"bad colour", "game.json", [](json& j) { j["colors"][3] = "blue"; }, "colors[3]"},
        {"no Fall sounds", "sounds.json", [](json& j) { j["soundEffectGroups"].erase(1); },
         "soundEffectGroups"},
        {"clip outside the sounds folder", "sounds.json",
         [](json& j) { j["soundEffectGroups"][0]["soundEffects"][0]["audioClip"] = "../x.wav"; },
         "audioClip"},
        {"a price past the integer limit", "game.json",
         [](json& j) { j["game"]["StartPrices"][1] = 1099511627776LL; }, "game.StartPrices[1]"},
        {"a price past the largest signed 64-bit number", "game.json",
         [](json& j) { j["game"]["StartPrices"][0] = 18446744073709551615ULL; },
         "game.StartPrices[0]"},
        {"a label that would wrap to -1", "levels.json",
         [](json& j) { j["difficulties"][0]["DifficualtyLevel"] = 18446744073709551615ULL; },
         "difficulties[0].DifficualtyLevel"},
        {"a camera far away", "game.json", [](json& j) { j["camera"]["position"][1] = 1e300; },
         "camera.position"},
        {"a curve value too large for the game", "game.json",
         [](json& j) { j["shake"]["curve"][0]["v"] = 1e300; }, "shake.curve"},
        {"curve keys out of order", "game.json",
         [](json& j) {
             j["shake"]["curve"] = json::array({{{"t", 1}, {"v", 0}, {"in", 0}, {"out", 0}},
                                                {{"t", 0}, {"v", 1}, {"in", 0}, {"out", 0}}});
         },
         "shake.curve"},
    };
    for (const BadData& c : cases) {
        SCOPED_TRACE(c.what);
        EditedAssets assets;
        json j = assets.read(c.file);
        c.edit(j);
        assets.write(c.file, j);
        std::string error = assets.loadError();
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(GameData, RefusesAFileThatIsNotJson) {
    std::string error;
    test::TempDir dir;
    std::ofstream(dir.path() / "game.json") << "{ not json";
    try {
        GameData::load(dir.path());
    } catch (const DataError& e) {
        error = e.what();
    }
    EXPECT_NE(error.find("game.json"), std::string::npos) << error;
}

// Text edits that the JSON library itself refuses: each is still an error naming the file, by
// its full path, and where it can the field.
TEST(GameData, RefusesNumbersAndTextTheJsonReaderCannotTakeNamingTheField) {
    struct Case {
        const char* what;
        const char* file;
        std::string from, to;
        const char* mentions;
    };
    const Case cases[] = {
        {"a number too large for a double", "game.json",
         "\"SetTime\": ", "\"SetTime\": 1e400, \"x\": ", "field 'controller.SetTime'"},
        {"a number too large inside a list", "game.json", "\"StartPrices\": [",
         "\"StartPrices\": [-1e999, ", "field 'game.StartPrices[0]'"},
        {"bytes that are not text", "levels.json", "\"levels\"", "\"lev\xFF\xFEls\"",
         "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditedAssets assets;
        std::string text = assets.readText(c.file);
        auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        assets.writeText(c.file, text);
        std::string error = assets.loadError();
        EXPECT_NE(error.find((assets.path() / c.file).string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace zel
