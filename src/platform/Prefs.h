// Key-value preferences: integers by string key; an absent key reads 0. Kept in prefs.json in
// the data directory (an object of integers on one line, keys in the order they were first
// set), written whole and atomically at the end of a frame in which they changed, and at
// shutdown. Preferences that would make a file past kMaxFileBytes are not written (said once):
// the file on disk stays as it was, and what is written can always be read back.
//
// Reading is forgiving of damage: a key that is not valid text or a value that is not an
// integer is skipped and named in a warning, every good key before and after it is kept, and
// the file as it was is kept aside. A file that is not a JSON object at all, or is larger than
// kMaxFileBytes, is moved aside whole. A file that cannot be read (its permissions, a disk
// error) or is not a plain file is left where it is and never written over; the game plays
// with empty preferences that it does not keep.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zel {

class Files;
class Log;

class Prefs {
  public:
    static constexpr const char* kFileName = "prefs.json";
    // The game's preferences are a few dozen bytes; a file past this is not one it wrote.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    // What a prefs file holds: its good values in file order, the keys skipped as unusable,
    // and what makes the whole file unusable (empty when it is an object).
    struct Parsed {
        std::vector<std::pair<std::string, int>> values;
        std::vector<std::string> skipped;
        std::string problem;
    };
    // One pass over the text, in time linear in its length.
    static Parsed parse(std::string_view text);

    Prefs(Files& files, Log& log) : files_(files), log_(log) {}
    Prefs(const Prefs&) = delete;
    ~Prefs();

    // Reads prefs.json, keeping what can be used (see above).
    void load();
    // Writes prefs.json if anything changed since the last write.
    void flushIfChanged();
    // Writes prefs.json now; false if it could not be written (the files report why, once
    // while writes keep failing).
    bool save();

    int getInt(const std::string& key, int fallback = 0) const;
    // The value of key held within [min, max]: a stored value outside is reported, replaced by
    // the nearest usable value, and that value is stored.
    int getIntInRange(const std::string& key, int min, int max);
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
    void leaveUnreadableFile(const std::string& problem);
    void startEmptyAfterBadFile(const std::string& problem);
    void keepGoodValues(Parsed& parsed);
    void assign(std::vector<std::pair<std::string, int>> values);
    std::string text() const;

    Files& files_;
    Log& log_;
    // The values in the order their keys were first set, and where each key stands.
    std::vector<std::pair<std::string, int>> entries_;
    std::unordered_map<std::string, std::size_t> index_;
    // unsaved_: memory differs from disk. writeDue_: a change since the last write attempt,
    // so a failing disk is retried at the next change, not every frame.
    bool unsaved_ = false;
    bool writeDue_ = false;
    bool tooLargeReported_ = false;
};

}  // namespace zel
