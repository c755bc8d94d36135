/*
 * Loads a JSON file into memory and turns each failure on the way into a DataError that names the
 * file and, where known, the field. The normal path parses once; only when that fails is the text
 * parsed again, with a tracker that follows the nesting to find the field. Failures end in a
 * throw, so a constructed reader holds a parsed document.
 */
#include "scene/DataReader.h"

#include "platform/Files.h"

namespace zel {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Follows the parse of a file that failed, to name the field where it went wrong: keys and
// list positions of the values open at that point.
class FieldPathTracker : public nlohmann::json_sax<json> {
  public:
    std::string path;  // the field at the error, empty at the top

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override { return open(false); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& k) override {
        // A key replaces the one before it, so the frame names the member being read.
        if (!frames_.empty()) frames_.back().key = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        // Joins the open frames from the outside in. In {"levels":[{"a":1},{"b":x}]} the frames at
        // the error are key levels, a list that has counted 2, and key b, which gives levels[1].b.
        // In [1,2,x] the list is innermost with a count of 2, which is already the index of x.
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            // The innermost list has not counted the value that failed.
            long index = i + 1 == frames_.size() ? f.count : f.count - 1;
            if (f.isList)
                path += "[" + std::to_string(index) + "]";
            else if (!f.key.empty())
                path += (path.empty() ? "" : ".") + f.key;
        }
        // False stops the parse at the first error.
        return false;
    }

  private:
    struct Frame {
        bool isList;
        long count = 0;
        std::string key;
    };
    bool value() {
        if (!frames_.empty() && frames_.back().isList) ++frames_.back().count;
        return true;
    }
    bool open(bool isList) {
        // A nested object or list is itself an element of the list around it, so it is counted
        // there before its own frame is pushed.
        value();
        frames_.push_back({isList, 0, {}});
        return true;
    }
    bool close() {
        frames_.pop_back();
        return true;
    }
    std::vector<Frame> frames_;
};

// Text longer than max, cut in the middle: its start and its end, and how much is left out.
std::string cutInTheMiddle(const std::string& text, std::size_t max) {
    if (text.size() <= max) return text;
    // A third of the allowance goes to the start and the rest to the end: with max 9, a text of 20
    // keeps 3 and 6 and reports 11 left out. The note comes on top, so the result can be longer
    // than max.
    std::size_t head = max / 3, tail = max - head;
    return text.substr(0, head) + " ... (" + std::to_string(text.size() - head - tail) +
           " characters left out) ... " + text.substr(text.size() - tail);
}

}  // namespace

void DataReader::fail(const std::string& field, const std::string& problem) const {
    std::string where = file_.string();
    if (!field.empty()) where += ": field '" + cutInTheMiddle(field, kMaxFieldChars) + "'";
    throw DataError(where + " " + cutInTheMiddle(problem, kMaxProblemChars));
}

std::string libraryMessage(const std::exception& e) {
    std::string text = e.what();
    // Drops the library's tag, such as "[json.exception.parse_error.101] ", and keeps the readable
    // part. Text that does not start with such a tag is returned unchanged.
    if (auto end = text.find("] ");
        text.rfind("[json.exception", 0) == 0 && end != std::string::npos)
        text.erase(0, end + 2);
    return text;
}

DataReader::DataReader(fs::path file) : file_(std::move(file)) {
    FileRead read = Files::readRegularFile(file_, kMaxFileBytes);
    // Checked before the general failure so that a missing file gets its own wording.
    if (read.status == FileRead::Status::Missing) fail("", "cannot be read: there is no such file");
    if (!read.ok()) {
        const std::string prefix = "it cannot be read: ";
        // The prefix is removed when present, so the message does not say "cannot be read" twice.
        fail("", "cannot be read: " + (read.problem.rfind(prefix, 0) == 0
                                           ? read.problem.substr(prefix.size())
                                           : read.problem));
    }
    try {
        root_ = json::parse(read.text);
    } catch (const json::exception& e) {
        FieldPathTracker tracker;
        // The result is ignored: this pass runs only to fill tracker.path, and the message comes
        // from the first parse.
        json::sax_parse(read.text, &tracker);
        fail(tracker.path, "is not valid JSON: " + libraryMessage(e));
    }
}

}  // namespace zel
