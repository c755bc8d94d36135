// Whole games played by headless scripts, each checked against its expected snapshots.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "support/JsonMatch.h"
#include "support/PlayHarness.h"
#include "support/ReadFile.h"
#include "support/SaveFiles.h"

namespace zel {
namespace {

using test::readFile;

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kScripts = fs::path(ZEL_FIXTURES_DIR) / "scripts";

// The printed states, each with its saved-game path cut to the file name (the data
// directory differs from run to run).
std::vector<json> lines(const std::string& output) {
    std::vector<json> out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        json state = json::parse(line);
        if (state.contains("saveFile") && state["saveFile"].is_string())
            state["saveFile"] = fs::path(state["saveFile"].get<std::string>()).filename().string();
        out.push_back(state);
    }
    return out;
}

// Plays a script the way `zelvora --headless` does (the scene has started before the first
// command) and checks each printed state against the expected file (one JSON per line).
void playAndCompare(test::PlayHarness& h, const std::string& script) {
    h.frames(1);
    std::string output = h.script(readFile(kScripts / (script + ".txt")));
    EXPECT_EQ(h.lastErrors, "");
    std::vector<json> actual = lines(output);
    std::vector<json> expected = lines(readFile(kScripts / (script + ".expected")));
    ASSERT_EQ(actual.size(), expected.size()) << output;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(test::jsonMismatch(actual[i], expected[i]), "")
            << "state " << i << " of " << script << ":\n"
            << actual[i].dump();
}

// The shipped data with another level table.
std::shared_ptr<const GameData> withLevels(const fs::path& levelsJson, test::TempDir& dir) {
    for (const char* name : {"game.json", "sounds.json"})
        fs::copy_file(GameData::assetsDir() / name, dir.path() / name);
    fs::copy(GameData::assetsDir() / "sounds", dir.path() / "sounds");
    fs::copy_file(levelsJson, dir.path() / "levels.json");
    return std::make_shared<const GameData>(GameData::load(dir.path()));
}

TEST(HeadlessScript, EndlessFirstBoardCascades) {
    test::PlayHarness h(false);
    playAndCompare(h, "endless-first-cascade");
}

TEST(HeadlessScript, LevelGameLostByOverflow) {
    test::PlayHarness h(true);
    playAndCompare(h, "level-fail");
}

TEST(HeadlessScript, LevelGameWon) {
    test::TempDir assets;
    auto data = withLevels(fs::path(ZEL_FIXTURES_DIR) / "easy-level" / "levels.json", assets);
    test::PlayHarness h(std::make_shared<test::TempDir>(), true, 1, data);
    playAndCompare(h, "level-success");
}

// The program itself, as a player's bug report would run it.
TEST(HeadlessScript, ProgramPrintsTheSameStates) {
    test::TempDir data;
    std::string command = std::string(ZEL_APP_PATH) + " --headless --seed 1 --data-dir '" +
                          data.path().string() + "' --script '" +
                          (kScripts / "endless-first-cascade.txt").string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0);
    std::vector<json> actual = lines(output);
    std::vector<json> expected = lines(readFile(kScripts / "endless-first-cascade.expected"));
    ASSERT_EQ(actual.size(), expected.size()) << output;
    EXPECT_EQ(test::jsonMismatch(actual[0], expected[0]), "");
}

TEST(HeadlessScript, ErrorLinesQuoteOnlyAShortEscapedPrefixOfBadInput) {
    test::PlayHarness h;
    h.frames(1);
    std::string binary = std::string("fr\x01\xFF") + std::string(200, 'x') + " 3";
    std::string longLine(ScriptRunner::kMaxLineBytes * 4, 'y');
    h.script(binary + "\n" + longLine + "\nframes 1\n");
    std::istringstream errors(h.lastErrors);
    std::vector<std::string> lines;
    for (std::string line; std::getline(errors, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u) << h.lastErrors;
    EXPECT_EQ(lines[0],
              "error: line 1: unknown command 'fr\\x01\\xFF" + std::string(36, 'x') + "'...");
    EXPECT_EQ(lines[1], "error: line 2: a line of " + std::to_string(longLine.size()) +
                            " bytes, longer than the 4096 a command may have: '" +
                            std::string(40, 'y') + "'...");
}

// Runs the program on a script; returns what it printed.
std::string runProgram(const std::string& arguments, const fs::path& script) {
    std::string command = std::string(ZEL_APP_PATH) + " --headless --seed 1 " + arguments +
                          " --script '" + script.string() + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return "";
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0);
    return output;
}

// What a player sees of a game in progress: the board and the counters.
json gameOf(const json& state) {
    json towers = json::array();
    for (const json& tower : state["towers"]) {
        json blocks = json::array();
        for (const json& b : tower["blocks"]) blocks.push_back({b["n"], b["y"]});
        towers.push_back(blocks);
    }
    return {{"towers", towers},
            {"ScoreInt", state["ScoreInt"]},
            {"HighScoreInt", state["HighScoreInt"]},
            {"FinishBlockAmount", state["FinishBlockAmount"]},
            {"LevelWaveCounter", state["LevelWaveCounter"]},
            {"labels",
             {state["labels"]["score"], state["labels"]["highScore"], state["labels"]["wave"]}}};
}

// Play, let the script end, start again on the same data directory: the same game goes on.
TEST(HeadlessScript, GameInProgressSurvivesTheProgramEnding) {
    test::TempDir data;
    std::string dataDir = "--scene levels --data-dir '" + data.path().string() + "'";
    std::vector<json> played = lines(runProgram(dataDir, kScripts / "play-quit.txt"));
    ASSERT_EQ(played.size(), 1u);
    ASSERT_GT(played[0]["ScoreInt"].get<int>(), 0);
    ASSERT_LT(played[0]["LevelWaveCounter"].get<int>(), 12) << "a wave was played";
    std::string onDisk = readFile(data.path() / test::saveFileOf(true));

    std::string output = runProgram(dataDir, kScripts / "restart.txt");
    std::string savefile = output.substr(0, output.find('\n'));
    EXPECT_EQ(savefile, onDisk) << "savefile prints the file as it is on disk";
    std::vector<json> resumed = lines(output.substr(output.find('\n') + 1));
    ASSERT_EQ(resumed.size(), 1u);
    EXPECT_EQ(gameOf(resumed[0]), gameOf(played[0]));
    EXPECT_FALSE(resumed[0]["screens"]["start"]);
}

}  // namespace
}  // namespace zel
