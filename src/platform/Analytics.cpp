#include "Analytics.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>

#include "Files.h"
#include "Log.h"

namespace zel {

namespace {

std::string utcNow() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace

std::string FileAnalyticsSink::lineFor(const AnalyticsEvent& event) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["event"] = event.name;
    for (const auto& [key, value] : event.args.items()) line[key] = value;
    line["time"] = utcNow();
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

bool FileAnalyticsSink::endsMidLine(const std::string& path) {
    // Only a plain file is looked at: a FIFO or a device in its place is never waited on.
    int fd = Files::openRegularFile(path, nullptr, nullptr);
    if (fd < 0) return false;
    struct stat st {};
    char last = '\n';
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) != 1)
        last = '\n';
    ::close(fd);
    return last != '\n';
}

void FileAnalyticsSink::send(const AnalyticsEvent& event) {
    auto path = files_.pathOf(kFileName);
    if (!path) return;
    std::string line = lineFor(event);
    // A line cut short by an earlier crash is ended, so that it spoils only itself.
    if (!checkedEnd_) {
        checkedEnd_ = true;
        if (endsMidLine(path->string())) line.insert(line.begin(), '\n');
    }
    // A failed append is reported once by the files; the event is dropped.
    files_.append(kFileName, line);
}

Analytics::Analytics(Files& files, Log& log)
    : sink_(std::make_unique<FileAnalyticsSink>(files, log)) {}

void Analytics::gameStarted(std::string levelName) {
    nlohmann::ordered_json args = nlohmann::ordered_json::object();
    args["level"] = std::move(levelName);
    send({kGameStarted, std::move(args)});
}

void Analytics::gameFinished(bool success, float score, std::string levelName) {
    nlohmann::ordered_json args = nlohmann::ordered_json::object();
    args["success"] = success;
    args["score"] = static_cast<double>(score);
    args["level"] = std::move(levelName);
    send({kGameFinished, std::move(args)});
}

RecordingSink& Analytics::record() {
    auto sink = std::make_unique<RecordingSink>();
    RecordingSink& ref = *sink;
    sink_ = std::move(sink);
    return ref;
}

void Analytics::send(AnalyticsEvent event) {
    if (sink_) sink_->send(event);
}

}  // namespace zel
