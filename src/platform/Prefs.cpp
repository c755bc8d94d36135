#include "Prefs.h"

#include <limits>

#include "Files.h"
#include "Log.h"

namespace zel {

namespace {

bool fitsInt(const nlohmann::ordered_json& value) {
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    if (!value.is_number_integer()) return false;
    auto v = value.get<std::int64_t>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

// Text that cannot be UTF-8 is replaced rather than thrown over.
std::string dump(const nlohmann::ordered_json& values, int indent) {
    return values.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

std::string Prefs::problemWith(const nlohmann::ordered_json& parsed) {
    if (!parsed.is_object())
        return std::string("it is a JSON ") + parsed.type_name() + ", not an object";
    for (const auto& [key, value] : parsed.items()) {
        if (!value.is_number_integer())
            return "the value of \"" + key + "\" is a " + value.type_name() + ", not an integer";
        if (!fitsInt(value))
            return "the value of \"" + key + "\" (" + value.dump() + ") is out of range";
    }
    return "";
}

void Prefs::load() {
    values_ = nlohmann::ordered_json::object();
    unsaved_ = writeDue_ = false;
    if (!files_.exists(kFileName)) return;
    auto text = files_.read(kFileName);
    if (!text) return startEmptyAfterBadFile("it cannot be read");
    auto parsed = nlohmann::ordered_json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return startEmptyAfterBadFile("it is not valid JSON");
    if (std::string problem = problemWith(parsed); !problem.empty())
        return startEmptyAfterBadFile(problem);
    values_ = std::move(parsed);
}

// One bad value spoils the whole file: it is kept aside as it was, and the game starts clean.
void Prefs::startEmptyAfterBadFile(const std::string& problem) {
    std::string where = (files_.dataDir() / kFileName).string();
    auto aside = files_.moveAside(kFileName);
    std::string kept =
        aside ? "moved aside to " + aside->filename().string() : "it could not be moved aside";
    log_.warning("preferences file " + where + " is unusable: " + problem + "; " + kept +
                 "; starting with empty preferences");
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
    if (!files_.write(kFileName, dump(values_, 2) + "\n")) {
        log_.warning("preferences not saved to " + std::string(kFileName) +
                     "; they are kept and written again at the next change");
        return false;
    }
    unsaved_ = false;
    return true;
}

int Prefs::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->get<int>();
}

void Prefs::setInt(const std::string& key, int value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->get<int>() == value) return;
    values_[key] = value;
    markChanged();
}

bool Prefs::hasKey(const std::string& key) const {
    return values_.contains(key);
}

void Prefs::deleteKey(const std::string& key) {
    if (values_.erase(key) > 0) markChanged();
}

void Prefs::deleteAll() {
    if (values_.empty()) return;
    values_ = nlohmann::ordered_json::object();
    markChanged();
}

void Prefs::markChanged() {
    unsaved_ = writeDue_ = true;
}

std::string Prefs::toJson() const {
    return dump(values_, -1);
}

}  // namespace zel
