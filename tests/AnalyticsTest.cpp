// Analytics: the game-started and game-finished events, as lines appended to analytics.jsonl
// and as recorded events.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/Harness.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// Lines come back without their newline, and a last line counts whether or not it ends in one. A
// file that can't be opened gives no lines, so the callers' size checks fail before any line is
// indexed.
std::vector<std::string> readLines(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Keeps every byte, newlines included, for comparing a file before and after a run.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// "2025-01-31T12:00:00Z": digits where the pattern has 9, the other characters as they are.
bool isUtcTime(const std::string& text) {
    const std::string pattern = "9999-99-99T99:99:99Z";
    // Equal lengths keep text[i] in range in the loop below.
    if (text.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast matters because isdigit is undefined for negative char values.
        bool ok = pattern[i] == '9' ? std::isdigit(static_cast<unsigned char>(text[i])) != 0
                                    : text[i] == pattern[i];
        if (!ok) return false;
    }
    return true;
}

// The line without its wall-clock time, which is checked on its own.
nlohmann::json withoutTime(nlohmann::json line) {
    // EXPECT and not ASSERT, since a failed ASSERT returns without a value, which a function
    // returning json can't do. The line is a copy, so the erase leaves the caller's json alone.
    EXPECT_TRUE(line.contains("time"));
    if (line.contains("time")) {
        EXPECT_TRUE(isUtcTime(line["time"].get<std::string>())) << line["time"];
        line.erase("time");
    }
    return line;
}

TEST(Analytics, EventsAreAppendedAsOneJsonLineEach) {
    test::Harness h;
    h.engine().analytics().gameStarted("Level 3");
    h.engine().analytics().gameFinished(false, 1250, "Level 3");
    h.engine().analytics().gameFinished(true, 0, "Endless");

    auto lines = readLines(h.dataDir() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    // Parsed json compares without regard to key order, and 1250 equals 1250.0. The order and the
    // float form are therefore checked on the raw text further down.
    EXPECT_EQ(withoutTime(nlohmann::json::parse(lines[0])),
              nlohmann::json({{"event", "game_started"}, {"level", "Level 3"}}));
    EXPECT_EQ(withoutTime(nlohmann::json::parse(lines[1])),
              nlohmann::json({{"event", "game_finished"},
                              {"success", false},
                              {"score", 1250},
                              {"level", "Level 3"}}));
    EXPECT_EQ(withoutTime(nlohmann::json::parse(lines[2]))["success"], true);
    EXPECT_NE(lines[1].find(R"("score":1250.0,)"), std::string::npos) << "the score is a float";
    // rfind from position 0 can match only at the very start, so this is a starts-with check.
    EXPECT_EQ(lines[0].rfind(R"({"event":"game_started")", 0), 0u) << "the event name comes first";
}

TEST(Analytics, LaterRunsAppendAfterEarlierLinesWithoutTouchingThem) {
    // Both harnesses share the directory, so it outlives the first one and the second finds its
    // file.
    auto dir = std::make_shared<test::TempDir>();
    {
        // The inner scope ends the first run before its file is read.
        test::Harness first(dir);
        first.engine().analytics().gameStarted("Level 1");
    }
    const std::string before = readText(dir->path() / "analytics.jsonl");
    {
        test::Harness second(dir);
        second.engine().analytics().gameStarted("Level 2");
    }
    const std::string after = readText(dir->path() / "analytics.jsonl");
    // The old content must be an exact prefix of the new. A shortened file fails too, as substr
    // then gives fewer characters.
    EXPECT_EQ(after.substr(0, before.size()), before);
    auto lines = readLines(dir->path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["level"], "Level 2");
}

TEST(Analytics, ALineCutShortByACrashSpoilsOnlyItself) {
    auto dir = std::make_shared<test::TempDir>();
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the harness starts. Its second line is cut off and has no newline.
    std::ofstream(dir->path() / "analytics.jsonl", std::ios::binary)
        << R"({"event":"game_started","level":"Level 1"})"
        << "\n"
        << R"({"event":"game_fini)";
    test::Harness h(dir);
    h.engine().analytics().gameStarted("Level 2");

    auto lines = readLines(dir->path() / "analytics.jsonl");
    // Three lines mean that the new event began on a line of its own. Glued to the cut line it
    // would make two, and the new event would be unreadable as well.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], R"({"event":"game_fini)");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["level"], "Level 2");
}

TEST(Analytics, TheRecordingSinkKeepsEventsInMemoryInsteadOfTheFile) {
    test::Harness h;
    // Recording is switched on before the first event, so both events land in the sink.
    RecordingSink& sink = h.engine().analytics().record();
    h.engine().analytics().gameStarted("Level 7");
    h.engine().analytics().gameFinished(true, 96, "Level 7");

    ASSERT_EQ(sink.events().size(), 2u);
    EXPECT_EQ(sink.events()[0].name, "game_started");
    // The arguments hold neither the event name nor a time. Ordered json also compares key order,
    // so the order written here is part of the check.
    EXPECT_EQ(sink.events()[0].args, nlohmann::ordered_json({{"level", "Level 7"}}));
    EXPECT_EQ(sink.events()[1].name, "game_finished");
    EXPECT_EQ(sink.events()[1].args,
              nlohmann::ordered_json({{"success", true}, {"score", 96}, {"level", "Level 7"}}));
    // The file must not even exist, so starting the harness may not create an empty one either.
    EXPECT_FALSE(fs::exists(h.dataDir() / "analytics.jsonl"));
}

TEST(Analytics, WithNoSinkEventsAreDropped) {
    test::Harness h;
    // A null sink is a valid setting: the call that follows must neither crash nor fall back to
    // the file.
    h.engine().analytics().setSink(nullptr);
    h.engine().analytics().gameStarted("Level 1");
    EXPECT_FALSE(fs::exists(h.dataDir() / "analytics.jsonl"));
}

}  // namespace
}  // namespace zel
