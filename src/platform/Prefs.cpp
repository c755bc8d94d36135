#include "Prefs.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "Files.h"
#include "Log.h"

namespace zel {

namespace {

using Json = nlohmann::json;

// What a text that is not an object holds, from its first value: "a list", "a number", ... or,
// when it is not JSON at all, where it goes wrong.
class TopLevelKind : public nlohmann::json_sax<Json> {
  public:
    std::string problem;

    bool null() override { return holds("null"); }
    bool boolean(bool) override { return holds("a boolean"); }
    bool number_integer(number_integer_t) override { return holds("a number"); }
    bool number_unsigned(number_unsigned_t) override { return holds("a number"); }
    bool number_float(number_float_t, const string_t&) override { return holds("a number"); }
    bool string(string_t&) override { return holds("a string"); }
    bool binary(binary_t&) override { return holds("binary data"); }
    bool start_object(std::size_t) override { return holds("an object"); }
    bool start_array(std::size_t) override { return holds("a list"); }
    bool end_object() override { return false; }
    bool end_array() override { return false; }
    bool key(string_t&) override { return false; }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception&) override {
        problem = "it is not valid JSON (it breaks off or goes wrong at byte " +
                  std::to_string(position) + ")";
        return false;
    }

  private:
    bool holds(const std::string& kind) {
        problem = "it holds " + kind + ", not an object of values";
        return false;
    }
};

// A key as a warning names it: in quotes, escaped, and cut after a few dozen characters.
std::string quoted(const std::string& key) {
    constexpr std::size_t kShown = 60;
    std::string shown = key.size() > kShown ? key.substr(0, kShown) : key;
    std::string text = Json(shown).dump(-1, ' ', false, Json::error_handler_t::replace);
    if (key.size() > kShown) text.insert(text.size() - 1, "...");
    return text;
}

// Reads a flat object member by member. Each member's key and value are found by their
// boundaries alone (a string runs to its closing quote, a nested value to its matching
// bracket), then read on their own: a key that is not valid text or a value that is not an
// integer costs only that member, and everything after it is still read. One pass, in time
// linear in the text, with no tree built and no recursion, whatever the nesting.
class MemberReader {
  public:
    MemberReader(std::string_view text, Prefs::Parsed& out) : text_(text), out_(out) {}

    // Reads the members after the opening brace at position at.
    void read(std::size_t at) {
        pos_ = at + 1;
        while (true) {
            skipSpace();
            if (atEnd()) return breaksOff();
            if (peek() == '}') return closed();
            if (peek() == ',') {
                ++pos_;
                malformed();
                continue;
            }
            member();
        }
    }

  private:
    void member() {
        std::size_t keyStart = pos_;
        if (peek() != '"' || !skipString()) return atEnd() ? breaksOff() : resync();
        std::string_view rawKey = text_.substr(keyStart, pos_ - keyStart);
        skipSpace();
        if (atEnd()) return breaksOff();
        if (peek() != ':') return resync();
        ++pos_;
        skipSpace();
        std::size_t valueStart = pos_;
        if (atEnd() || !skipValue()) return breaksOff();
        std::string_view value = text_.substr(valueStart, pos_ - valueStart);
        skipSpace();
        // A member is taken only when it ends where a member ends.
        if (!atEnd() && peek() != ',' && peek() != '}') return resync();
        take(rawKey, value);
        if (atEnd()) return breaksOff();
        if (peek() == ',') ++pos_;
    }

    void take(std::string_view rawKey, std::string_view value) {
        std::optional<std::string> key = keyOf(rawKey);
        if (!key) {
            out_.skipped.push_back(quoted(std::string(rawKey.substr(1, rawKey.size() - 2))) +
                                   " (a key that is not valid text)");
            return;
        }
        const std::string& name = *key;
        std::string why;
        if (std::optional<int> number = integerOf(value, why)) {
            auto [it, added] = where_.try_emplace(name, out_.values.size());
            if (added)
                out_.values.emplace_back(name, *number);
            else
                out_.values[it->second].second = *number;
            return;
        }
        out_.skipped.push_back(quoted(name) + " (" + why + ")");
    }

    // The text of a key in quotes, or nothing when it is not valid JSON text. Plain printable
    // ASCII without escapes, as the game writes its keys, is taken as it stands.
    static std::optional<std::string> keyOf(std::string_view raw) {
        std::string_view inside = raw.substr(1, raw.size() - 2);
        if (std::all_of(inside.begin(), inside.end(),
                        [](char c) { return c >= 0x20 && c < 0x7F && c != '\\'; }))
            return std::string(inside);
        Json key = Json::parse(raw.begin(), raw.end(), nullptr, false);
        if (key.is_discarded() || !key.is_string()) return std::nullopt;
        return key.get<std::string>();
    }

    // The value as an int, or why it is not one.
    static std::optional<int> integerOf(std::string_view v, std::string& why) {
        auto no = [&](const char* reason) -> std::optional<int> {
            why = reason;
            return std::nullopt;
        };
        char first = v.empty() ? '\0' : v.front();
        if (first == '{') return no("an object");
        if (first == '[') return no("a list");
        if (first == '"') return no("a string");
        if (v == "true" || v == "false") return no("a boolean");
        if (v == "null") return no("null");
        bool fraction = false;
        if (!isJsonNumber(v, fraction)) return no("not a value");
        if (fraction) return no("a number, not an integer");
        long long n = 0;
        auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), n);
        bool whole = error == std::errc() && end == v.data() + v.size();
        if (whole && n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return static_cast<int>(n);
        why = (whole           ? std::to_string(n)
               : v.size() > 24 ? std::string(v.substr(0, 24)) + "..."
                               : std::string(v)) +
              ", out of range";
        return std::nullopt;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?; fraction says whether it has a point or an
    // exponent.
    static bool isJsonNumber(std::string_view v, bool& fraction) {
        std::size_t i = 0;
        auto digits = [&] {
            std::size_t start = i;
            while (i < v.size() && v[i] >= '0' && v[i] <= '9') ++i;
            return i > start;
        };
        if (i < v.size() && v[i] == '-') ++i;
        if (i < v.size() && v[i] == '0')
            ++i;
        else if (!digits())
            return false;
        if (i < v.size() && v[i] == '.') {
            ++i;
            if (!digits()) return false;
            fraction = true;
        }
        if (i < v.size() && (v[i] == 'e' || v[i] == 'E')) {
            ++i;
            if (i < v.size() && (v[i] == '+' || v[i] == '-')) ++i;
            if (!digits()) return false;
            fraction = true;
        }
        return i == v.size();
    }

    // Past a string that starts at pos_; false when the text ends inside it.
    bool skipString() {
        for (++pos_; pos_ < text_.size(); ++pos_) {
            if (text_[pos_] == '\\') {
                ++pos_;
            } else if (text_[pos_] == '"') {
                ++pos_;
                return true;
            }
        }
        pos_ = text_.size();
        return false;
    }

    // Past one value: a string, a nested object or list up to its matching bracket, or a bare
    // word up to the next comma, brace or space. False when the text ends inside it.
    bool skipValue() {
        char first = peek();
        if (first == '"') return skipString();
        if (first == '{' || first == '[') {
            long depth = 0;
            while (pos_ < text_.size()) {
                char c = text_[pos_];
                if (c == '"') {
                    if (!skipString()) return false;
                    continue;
                }
                ++pos_;
                if (c == '{' || c == '[') ++depth;
                if ((c == '}' || c == ']') && --depth == 0) return true;
            }
            return false;
        }
        while (pos_ < text_.size() && !isSpace(text_[pos_]) && text_[pos_] != ',' &&
               text_[pos_] != '}')
            ++pos_;
        return true;
    }

    // After a member that does not read as one: on to the next comma or the closing brace of
    // the object, past whatever strings and nested values lie between.
    void resync() {
        malformed();
        while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '}') {
            if (text_[pos_] == '"' || text_[pos_] == '{' || text_[pos_] == '[') {
                if (!skipValue()) return;
            } else {
                ++pos_;
            }
        }
        if (pos_ < text_.size() && text_[pos_] == ',') ++pos_;
    }

    void closed() {
        ++pos_;
        skipSpace();
        if (!atEnd()) malformed();
    }

    void malformed() {
        if (out_.problem.empty())
            out_.problem =
                "it is not valid JSON (it goes wrong at byte " + std::to_string(pos_) + ")";
    }
    void breaksOff() {
        out_.problem =
            "it is not valid JSON (it breaks off at byte " + std::to_string(text_.size()) + ")";
    }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    void skipSpace() {
        while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
    }
    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return text_[pos_]; }

    std::string_view text_;
    Prefs::Parsed& out_;
    std::size_t pos_ = 0;
    std::unordered_map<std::string, std::size_t> where_;
};

std::string joined(const std::vector<std::string>& items) {
    // A file of thousands of bad keys is named by its first few.
    constexpr std::size_t kNamed = 8;
    std::string out;
    for (std::size_t i = 0; i < items.size() && i < kNamed; ++i) out += (i ? ", " : "") + items[i];
    if (items.size() > kNamed) out += " and " + std::to_string(items.size() - kNamed) + " more";
    return out;
}

}  // namespace

Prefs::Parsed Prefs::parse(std::string_view text) {
    Parsed parsed;
    std::size_t at = 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") at = 3;  // a byte-order mark, as editors write
    while (at < text.size() &&
           (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
        ++at;
    if (at < text.size() && text[at] == '{') {
        MemberReader(text, parsed).read(at);
        return parsed;
    }
    TopLevelKind kind;
    Json::sax_parse(text.begin(), text.end(), &kind);
    parsed.problem = kind.problem.empty() ? "it is not valid JSON" : kind.problem;
    return parsed;
}

void Prefs::load() {
    assign({});
    unsaved_ = writeDue_ = false;
    FileRead file = files_.readFile(kFileName, kMaxFileBytes);
    if (file.status == FileRead::Status::Missing) return;
    if (file.outOfReach()) return leaveUnreadableFile(file.problem);
    if (!file.ok()) return startEmptyAfterBadFile(file.problem);
    Parsed parsed = parse(file.text);
    if (!parsed.problem.empty() && parsed.values.empty())
        return startEmptyAfterBadFile(parsed.problem);
    if (parsed.problem.empty() && parsed.skipped.empty()) return assign(std::move(parsed.values));
    keepGoodValues(parsed);
}

// A file that is there but cannot be read is no sign of damage (a file left by a run as
// another user, a disk error): it stays as it is, and nothing is written over it.
void Prefs::leaveUnreadableFile(const std::string& problem) {
    files_.leaveAlone(kFileName);
    log_.warning("preferences file " + (files_.dataDir() / kFileName).string() + ": " + problem +
                 "; it is left as it is and not written over, and the game plays with empty "
                 "preferences that are not kept");
    files_.notePlayer("YOUR PREFERENCES CANNOT BE READ:\nCOINS AND SCORES ARE NOT KEPT");
}

// Nothing in the file can be used: it is kept aside as it was, and the game starts clean.
void Prefs::startEmptyAfterBadFile(const std::string& problem) {
    std::string where = (files_.dataDir() / kFileName).string();
    auto aside = files_.moveAside(kFileName);
    std::string kept =
        aside ? "moved aside to " + aside->filename().string() : "it could not be moved aside";
    log_.warning("preferences file " + where + " is unusable: " + problem + "; " + kept +
                 "; starting with empty preferences");
}

// Some values cannot be used: the good ones are kept and written back at once, and the file as
// it was is kept beside it.
void Prefs::keepGoodValues(Parsed& parsed) {
    std::string where = (files_.dataDir() / kFileName).string();
    std::string wrong = parsed.skipped.empty() ? "" : "skipped " + joined(parsed.skipped);
    if (!parsed.problem.empty()) wrong += (wrong.empty() ? "" : "; ") + parsed.problem;
    assign(std::move(parsed.values));
    auto aside = files_.copyAside(kFileName);
    std::string kept = aside ? "the file as it was is kept as " + aside->filename().string()
                             : "the file could not be copied aside, so it is left as it is";
    log_.warning("preferences file " + where + ": " + wrong + "; the other " +
                 std::to_string(entries_.size()) + " values are kept; " + kept);
    if (aside) save();
}

void Prefs::assign(std::vector<std::pair<std::string, int>> values) {
    entries_ = std::move(values);
    index_.clear();
    index_.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
}

// A last try for changes that an earlier failed write left only in memory.
Prefs::~Prefs() {
    if (unsaved_) save();
}

void Prefs::flushIfChanged() {
    if (writeDue_) save();
}

bool Prefs::save() {
    writeDue_ = false;
    // Another game owns the data directory, or the file on disk could not be read: said once
    // already, and nothing is written.
    if (!files_.storing() || files_.leftAlone(kFileName)) return false;
    std::string contents = text();
    // Held to the limit the reader keeps, so that what is written can always be read back.
    if (contents.size() > kMaxFileBytes) {
        if (!tooLargeReported_)
            log_.error("preferences of " + std::to_string(contents.size()) +
                       " bytes are more than the " + std::to_string(kMaxFileBytes) +
                       " bytes prefs.json may hold: they are not written, and " +
                       (files_.dataDir() / kFileName).string() + " stays as it was");
        tooLargeReported_ = true;
        return false;
    }
    tooLargeReported_ = false;
    // A failure is reported by the files, once while writes keep failing; the values stay in
    // memory and are written again at the next change.
    if (!files_.write(kFileName, contents)) return false;
    unsaved_ = false;
    return true;
}

int Prefs::getInt(const std::string& key, int fallback) const {
    auto it = index_.find(key);
    return it == index_.end() ? fallback : entries_[it->second].second;
}

int Prefs::getIntInRange(const std::string& key, int min, int max) {
    auto it = index_.find(key);
    if (it == index_.end()) return std::clamp(0, min, max);
    int value = entries_[it->second].second;
    int usable = std::clamp(value, min, max);
    if (usable != value) {
        log_.warning("preference \"" + key + "\" is " + std::to_string(value) +
                     ", outside what the game can use (" + std::to_string(min) + " to " +
                     std::to_string(max) + "); it is taken as " + std::to_string(usable));
        setInt(key, usable);
    }
    return usable;
}

void Prefs::setInt(const std::string& key, int value) {
    auto [it, added] = index_.try_emplace(key, entries_.size());
    if (added) {
        entries_.emplace_back(key, value);
    } else {
        int& stored = entries_[it->second].second;
        if (stored == value) return;
        stored = value;
    }
    markChanged();
}

bool Prefs::hasKey(const std::string& key) const {
    return index_.count(key) > 0;
}

void Prefs::deleteKey(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
    assign(std::move(entries_));
    markChanged();
}

void Prefs::deleteAll() {
    if (entries_.empty()) return;
    assign({});
    markChanged();
}

void Prefs::markChanged() {
    unsaved_ = writeDue_ = true;
}

// The JSON object on one line, without spaces. Text that cannot be UTF-8 is replaced rather
// than thrown over.
std::string Prefs::text() const {
    std::string out = "{";
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (i) out += ',';
        out += Json(entries_[i].first).dump(-1, ' ', false, Json::error_handler_t::replace);
        out += ':';
        out += std::to_string(entries_[i].second);
    }
    return out + "}";
}

std::string Prefs::toJson() const {
    return text();
}

}  // namespace zel
