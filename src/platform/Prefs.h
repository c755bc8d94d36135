// Key-value preferences: integers by string key; an absent key reads 0. Kept in prefs.json in
// the data directory (an object of integers, keys in the order they were first set), written
// whole and atomically at the end of a frame in which they changed, and at shutdown.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace zel {

class Files;
class Log;

class Prefs {
  public:
    static constexpr const char* kFileName = "prefs.json";

    Prefs(Files& files, Log& log) : files_(files), log_(log) {}
    Prefs(const Prefs&) = delete;
    ~Prefs();

    // Reads prefs.json. A file that cannot be read (bad JSON, not an object, a value that is
    // not an integer) is moved aside with a warning and the game starts with no preferences.
    void load();
    // Writes prefs.json if anything changed since the last write.
    void flushIfChanged();
    // Writes prefs.json now; false (and a warning) if it could not be written.
    bool save();

    int getInt(const std::string& key, int fallback = 0) const;
    void setInt(const std::string& key, int value);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();

    // Changes not yet on disk.
    bool hasUnsavedChanges() const { return unsaved_; }
    // All preferences as one line of JSON.
    std::string toJson() const;

  private:
    void markChanged();
    // The reason the parsed file cannot be used, or an empty string.
    static std::string problemWith(const nlohmann::ordered_json& parsed);
    void startEmptyAfterBadFile(const std::string& problem);

    Files& files_;
    Log& log_;
    nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
    // unsaved_: memory differs from disk. writeDue_: a change since the last write attempt,
    // so a failing disk is retried at the next change, not every frame.
    bool unsaved_ = false;
    bool writeDue_ = false;
};

}  // namespace zel
