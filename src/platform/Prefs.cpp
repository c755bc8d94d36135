#include "Prefs.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "Files.h"
#include "Log.h"

namespace zel {

namespace {

using Json = nlohmann::json;

// Reads a flat object of integers event by event: no tree is built, so the time is linear in
// the text and nesting of any depth costs nothing. Values of other kinds are skipped.
class FlatObjectReader : public nlohmann::json_sax<Json> {
  public:
    explicit FlatObjectReader(Prefs::Parsed& out) : out_(out) {}

    bool null() override { return scalar("null"); }
    bool boolean(bool) override { return scalar("a boolean"); }
    bool number_integer(number_integer_t v) override { return integer(v >= kMin && v <= kMax, v); }
    bool number_unsigned(number_unsigned_t v) override {
        return integer(v <= static_cast<number_unsigned_t>(kMax), static_cast<long long>(v));
    }
    bool number_float(number_float_t, const string_t&) override {
        return scalar("a number, not an integer");
    }
    bool string(string_t&) override { return scalar("a string"); }
    bool binary(binary_t&) override { return scalar("binary data"); }
    bool start_object(std::size_t) override {
        if (depth_ == 0) isObject_ = true;
        if (depth_ == 1) skip("an object");
        ++depth_;
        return true;
    }
    bool start_array(std::size_t) override {
        if (depth_ == 0) return notAnObject("a list");
        if (depth_ == 1) skip("a list");
        ++depth_;
        return true;
    }
    bool end_object() override { return --depth_, true; }
    bool end_array() override { return --depth_, true; }
    bool key(string_t& k) override {
        if (depth_ == 1) key_ = k;
        return true;
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception&) override {
        out_.problem = "it is not valid JSON (it breaks off or goes wrong at byte " +
                       std::to_string(position) + ")";
        return false;
    }

  private:
    static constexpr long long kMin = std::numeric_limits<int>::min();
    static constexpr long long kMax = std::numeric_limits<int>::max();

    bool scalar(const char* kind) {
        if (depth_ == 0) return notAnObject(kind);
        if (depth_ == 1) skip(kind);
        return true;
    }
    bool integer(bool fits, long long value) {
        if (depth_ == 0) return notAnObject("a number");
        if (depth_ > 1) return true;
        if (!fits) {
            skip(std::to_string(value) + ", out of range");
            return true;
        }
        auto [it, added] = where_.try_emplace(key_, out_.values.size());
        if (added)
            out_.values.emplace_back(key_, static_cast<int>(value));
        else
            out_.values[it->second].second = static_cast<int>(value);
        return true;
    }
    void skip(const std::string& why) { out_.skipped.push_back(quoted(key_) + " (" + why + ")"); }
    bool notAnObject(const std::string& kind) {
        out_.problem = "it holds " + kind + ", not an object of values";
        return false;
    }
    static std::string quoted(const std::string& key) {
        return Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
    }

    Prefs::Parsed& out_;
    int depth_ = 0;
    bool isObject_ = false;
    std::string key_;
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
    FlatObjectReader reader(parsed);
    Json::sax_parse(text.begin(), text.end(), &reader);
    return parsed;
}

void Prefs::load() {
    assign({});
    unsaved_ = writeDue_ = false;
    std::string problem;
    auto text = files_.readUpTo(kFileName, kMaxFileBytes, &problem);
    if (!text) {
        if (!problem.empty()) startEmptyAfterBadFile(problem);
        return;
    }
    Parsed parsed = parse(*text);
    if (!parsed.problem.empty() && parsed.values.empty())
        return startEmptyAfterBadFile(parsed.problem);
    if (parsed.problem.empty() && parsed.skipped.empty()) return assign(std::move(parsed.values));
    keepGoodValues(parsed);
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
    // A failure is reported by the files, once while writes keep failing; the values stay in
    // memory and are written again at the next change.
    if (!files_.write(kFileName, text(true) + "\n")) return false;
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

// The JSON object, one key a line when pretty. Text that cannot be UTF-8 is replaced rather
// than thrown over.
std::string Prefs::text(bool pretty) const {
    if (entries_.empty()) return "{}";
    std::string out = "{";
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        out += i ? (pretty ? ",\n  " : ",") : (pretty ? "\n  " : "");
        out += Json(entries_[i].first).dump(-1, ' ', false, Json::error_handler_t::replace);
        out += pretty ? ": " : ":";
        out += std::to_string(entries_[i].second);
    }
    out += pretty ? "\n}" : "}";
    return out;
}

std::string Prefs::toJson() const {
    return text(false);
}

}  // namespace zel
