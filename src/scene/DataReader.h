// Reads the fields of one authored JSON file, naming the file (by its full path) and the field
// in every error it throws (a DataError): "FILE: field 'a.b[2]' is missing". The file must be a
// plain file of at most kMaxFileBytes. A field path or a problem too long for one line of error
// is cut in the middle.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Curve.h"
#include "scene/DataError.h"

namespace zel {

// The JSON library's message without its "[json.exception...]" tag.
std::string libraryMessage(const std::exception& e);

class DataReader {
  public:
    // The authored files are a few kilobytes.
    static constexpr std::size_t kMaxFileBytes = 4u * 1024 * 1024;
    // The longest field path and problem an error line shows whole.
    static constexpr std::size_t kMaxFieldChars = 160;
    static constexpr std::size_t kMaxProblemChars = 400;

    explicit DataReader(std::filesystem::path file);

    const nlohmann::json& root() const { return root_; }

    [[noreturn]] void fail(const std::string& field, const std::string& problem) const;

    const nlohmann::json& at(const nlohmann::json& obj, const std::string& key,
                             const std::string& path) const {
        if (!obj.is_object() || !obj.contains(key)) fail(path, "is missing");
        return obj.at(key);
    }

    double number(const nlohmann::json& obj, const std::string& key, const std::string& path,
                  double min, double max) const {
        const nlohmann::json& v = at(obj, key, path);
        if (!v.is_number()) fail(path, "must be a number");
        double d = v.get<double>();
        if (!std::isfinite(d) || d < min || d > max)
            fail(path, "is " + v.dump() + ", outside " + range(min, max));
        return d;
    }

    int integer(const nlohmann::json& obj, const std::string& key, const std::string& path, int min,
                int max) const {
        return integerValue(at(obj, key, path), path, min, max);
    }

    int integerValue(const nlohmann::json& v, const std::string& path, int min, int max) const {
        if (!v.is_number_integer()) fail(path, "must be a whole number");
        // Read as the kind it is, so that no large number wraps into the range.
        bool inRange = v.is_number_unsigned()
                           ? max >= 0 &&
                                 v.get<std::uint64_t>() <= static_cast<std::uint64_t>(max) &&
                                 static_cast<std::int64_t>(v.get<std::uint64_t>()) >= min
                           : v.get<std::int64_t>() >= min && v.get<std::int64_t>() <= max;
        if (!inRange) fail(path, "is " + v.dump() + ", outside " + range(min, max));
        return static_cast<int>(v.get<std::int64_t>());
    }

    bool boolean(const nlohmann::json& obj, const std::string& key, const std::string& path) const {
        const nlohmann::json& v = at(obj, key, path);
        if (!v.is_boolean()) fail(path, "must be true or false");
        return v.get<bool>();
    }

    std::string text(const nlohmann::json& obj, const std::string& key,
                     const std::string& path) const {
        const nlohmann::json& v = at(obj, key, path);
        if (!v.is_string()) fail(path, "must be a string");
        return v.get<std::string>();
    }

    const nlohmann::json& array(const nlohmann::json& obj, const std::string& key,
                                const std::string& path, std::size_t minSize) const {
        const nlohmann::json& v = at(obj, key, path);
        if (!v.is_array()) fail(path, "must be a list");
        if (v.size() < minSize)
            fail(path, "needs at least " + std::to_string(minSize) + " entries");
        return v;
    }

    Curve curve(const nlohmann::json& v, const std::string& path) const {
        try {
            return Curve::fromJson(v, path);
        } catch (const std::exception& e) {
            throw DataError(file_.string() + ": " + e.what());
        }
    }

  private:
    static std::string range(double min, double max) {
        std::ostringstream s;
        s << min << " to " << max;
        return s.str();
    }
    std::filesystem::path file_;
    nlohmann::json root_;
};

}  // namespace zel
