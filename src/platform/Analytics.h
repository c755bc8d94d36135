// Analytics events: the game reports when a game starts and when it ends. Each event is a
// name and a few arguments, with no personal data:
//   game_started   {"level": level name}
//   game_finished  {"success": true or false, "score": the final score (a float, written with
//                  its decimal point), "level": level name}
// By default they are appended as JSON lines to analytics.jsonl in the data directory, each
// with the UTC time it was written: {"event":"game_started","level":"Level 3",
// "time":"2025-01-31T12:00:00Z"}. Tests swap in a RecordingSink.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace zel {

class Files;
class Log;

struct AnalyticsEvent {
    std::string name;
    nlohmann::ordered_json args;  // an object
};

class AnalyticsSink {
  public:
    virtual ~AnalyticsSink() = default;
    virtual void send(const AnalyticsEvent& event) = 0;
};

// Appends one line per event to analytics.jsonl; earlier lines are never touched.
class FileAnalyticsSink : public AnalyticsSink {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";

    FileAnalyticsSink(Files& files, Log&) : files_(files) {}
    void send(const AnalyticsEvent& event) override;

  private:
    // The line for one event: event name first, then its arguments, then the time.
    static std::string lineFor(const AnalyticsEvent& event);
    // True when the file exists and its last byte is not a line end (an append cut short).
    static bool endsMidLine(const std::string& path);

    Files& files_;
    bool checkedEnd_ = false;
};

// Keeps the events in memory for tests.
class RecordingSink : public AnalyticsSink {
  public:
    void send(const AnalyticsEvent& event) override { events_.push_back(event); }
    const std::vector<AnalyticsEvent>& events() const { return events_; }
    void clear() { events_.clear(); }

  private:
    std::vector<AnalyticsEvent> events_;
};

class Analytics {
  public:
    static constexpr const char* kGameStarted = "game_started";
    static constexpr const char* kGameFinished = "game_finished";

    // Starts with the file sink.
    Analytics(Files& files, Log& log);

    void gameStarted(std::string levelName);
    void gameFinished(bool success, float score, std::string levelName);

    // Replaces the sink; nullptr drops events from now on.
    void setSink(std::unique_ptr<AnalyticsSink> sink) { sink_ = std::move(sink); }
    // Puts a fresh recording sink in place and returns it (for tests).
    RecordingSink& record();

  private:
    void send(AnalyticsEvent event);
    std::unique_ptr<AnalyticsSink> sink_;
};

}  // namespace zel
