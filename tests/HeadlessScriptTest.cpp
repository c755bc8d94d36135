// Whole games played by headless scripts, each checked against its expected snapshots.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/JsonMatch.h"
#include "support/PlainUser.h"
#include "support/PlayHarness.h"
#include "support/Program.h"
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

// The numbers a `frames` or `wait` takes: up to ten minutes of game time, which runs in a few
// seconds; a wait too short to tell from 0 is 0 frames.
TEST(HeadlessScript, FrameCountsAndWaitsAtTheEdgesOfWhatACommandTakes) {
    struct Case {
        const char* line;
        const char* error;  // a fragment of the error line; empty: none
        long frames;        // the frames it runs
    };
    const Case cases[] = {
        {.line = "wait 4.9e-324", .error = "", .frames = 0},
        {.line = "wait 1e-320", .error = "", .frames = 0},
        {.line = "wait 0.02", .error = "", .frames = 2},
        {.line = "frames 0", .error = "", .frames = 0},
        {.line = "wait 1e400",
         .error = "the seconds must be a finite number, and '1e400' is too large for one",
         .frames = 0},
        {.line = "wait 600.01",
         .error = "the wait must be from 0 to 600 seconds (ten minutes of game time), not 600.01",
         .frames = 0},
        {.line = "frames 72001",
         .error = "the frame count must be from 0 to 72000 (ten minutes of game time), not 72001",
         .frames = 0},
        {.line = "frames 10368000",
         .error = "the frame count must be from 0 to 72000",
         .frames = 0},
        {.line = "wait ten", .error = "the seconds must be a number, not 'ten'", .frames = 0},
    };
    test::PlayHarness h;
    h.frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        long before = h.engine().time().frameCount();
        h.script(std::string(c.line) + "\n");
        EXPECT_EQ(h.engine().time().frameCount() - before, c.frames);
        if (*c.error) {
            EXPECT_NE(h.lastErrors.find(c.error), std::string::npos) << h.lastErrors;
        } else {
            EXPECT_EQ(h.lastErrors, "");
        }
    }
}

// Two games on one data folder at once, as two windows would be: the first owns the folder
// and keeps what it earns; the second is told, on screen and in its error output, plays on,
// and stores nothing over the first's progress.
TEST(HeadlessScript, ASecondGameOnTheSameFolderIsToldAndStoresNothing) {
    test::TempDir dir;
    const fs::path data = dir.path() / "data";
    auto args = [&](const char* seed) {
        return std::vector<std::string>{"--headless", "--seed", seed, "--data-dir", data.string()};
    };
    test::Program first(ZEL_APP_PATH, args("1"), dir.path() / "first.err");
    ASSERT_TRUE(first.started());
    first.send(readFile(kScripts / "endless-first-cascade.txt"));
    auto played = first.readLine();
    ASSERT_TRUE(played) << first.errors();
    const json firstState = json::parse(*played);
    ASSERT_GT(firstState["HighScoreInt"].get<int>(), 0);
    first.send("focus-lost\nframes 1\nprefs\n");  // the game in progress saved, as a phone does
    auto firstPrefs = first.readLine();
    ASSERT_TRUE(firstPrefs);
    const std::string storedPrefs = readFile(data / "prefs.json");
    const std::string storedSave = readFile(data / "LevelObject.json");
    ASSERT_NE(storedSave, "");

    {
        test::Program second(ZEL_APP_PATH, args("2"), dir.path() / "second.err");
        // A move of its own, the sound turned off, a quit: all of it would be stored.
        second.send(
            "state\ntap-tower 1\nwait 0.3\ntap-tower 2\nwait 1.5\nbutton SettingsBarButton\n"
            "button SoundButton\nframes 10\nprefs\nquit\n");
        auto shown = second.readLine();
        ASSERT_TRUE(shown) << second.errors();
        json state = json::parse(*shown);
        EXPECT_EQ(state["MoneyAmount"], firstState["MoneyAmount"]) << "it reads what is stored";
        EXPECT_TRUE(state["isGameStarted"]) << "it resumes the stored game";
        EXPECT_TRUE(state["screens"]["storageNote"]);
        EXPECT_NE(state["labels"]["storageNote"].get<std::string>().find(
                      "THE GAME IS OPEN IN ANOTHER WINDOW"),
                  std::string::npos)
            << state["labels"];
        bool hung = false;
        EXPECT_EQ(second.finish(std::chrono::seconds(60), &hung), 0) << second.errors();
        EXPECT_FALSE(hung);
        EXPECT_NE(
            second.errors().find("another game is running on the data directory " + data.string()),
            std::string::npos)
            << second.errors();
    }
    EXPECT_EQ(readFile(data / "prefs.json"), storedPrefs) << "the second game wrote its prefs";
    EXPECT_EQ(readFile(data / "LevelObject.json"), storedSave) << "the second game saved";

    // The first plays on, stores on, and at its end everything it earned is kept.
    first.send("wait 1\nstate\nquit\n");
    auto last = first.readLine();
    ASSERT_TRUE(last);
    EXPECT_EQ(first.finish(), 0);
    json prefs = json::parse(readFile(data / "prefs.json"));
    EXPECT_EQ(prefs["HighScore"], firstState["HighScoreInt"]);
    EXPECT_EQ(prefs.value("IsSoundActive", 1), 1);
    EXPECT_EQ(first.errors().find("another game"), std::string::npos) << first.errors();
}

// SIGTERM (a shutdown), SIGINT (Ctrl-C) and SIGHUP (the terminal closed) end the program the
// way `quit` does: the game in progress and the preferences are saved, and the status is 0,
// whether the program waits for its next command or runs a long `frames`.
TEST(HeadlessScript, QuitSignalsSaveTheGameAndEndTheProgramNormally) {
    struct Case {
        const char* what;
        int signal;
        bool inLongFrames;
    };
    const Case cases[] = {
        {.what = "SIGTERM waiting for a command", .signal = SIGTERM, .inLongFrames = false},
        {.what = "SIGINT waiting for a command", .signal = SIGINT, .inLongFrames = false},
        {.what = "SIGHUP waiting for a command", .signal = SIGHUP, .inLongFrames = false},
        {.what = "SIGTERM during frames", .signal = SIGTERM, .inLongFrames = true},
        {.what = "SIGHUP during frames", .signal = SIGHUP, .inLongFrames = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        test::Program game(ZEL_APP_PATH,
                           {"--headless", "--seed", "1", "--data-dir", dir.path().string()},
                           dir.path() / "err");
        // A move after the last autosave: only the save at quit keeps it.
        game.send(
            "button PlayButton 1\nframes 2\ntap-tower 0\nwait 0.3\ntap-tower 1\nwait 1.5\n"
            "state\n");
        if (c.inLongFrames) game.send("frames 72000\n");
        auto shown = game.readLine();
        ASSERT_TRUE(shown) << game.errors();
        game.signal(c.signal);
        bool hung = false;
        EXPECT_EQ(game.finish(std::chrono::seconds(60), &hung), 0) << game.errors();
        ASSERT_FALSE(hung) << "the program did not end after the signal";
        json saved = json::parse(readFile(dir.path() / "LevelObject.json"), nullptr, false);
        ASSERT_TRUE(saved.is_object()) << "no saved game";
        json prefs = json::parse(readFile(dir.path() / "prefs.json"));
        EXPECT_EQ(prefs["HighScore"], json::parse(*shown)["HighScoreInt"]);
        if (!c.inLongFrames) {
            json state = json::parse(*shown);
            EXPECT_EQ(saved["ScoreInt"], state["ScoreInt"]);
            std::vector<int> towers;
            for (const json& t : saved["BlockInfos"]) towers.push_back(t["BlockAmount"]);
            std::vector<int> shownTowers;
            for (const json& t : state["towers"]) shownTowers.push_back(t["blocks"].size());
            EXPECT_EQ(towers, shownTowers) << "the board as it stood is saved";
        }
    }
}

// The window version too: SDL turns SIGINT and SIGTERM into a quit of its own, but SIGHUP (the
// terminal the game was started from closed) would end it unsaved.
TEST(HeadlessScript, AQuitSignalSavesTheGameInTheWindowToo) {
    test::TempDir dir;
    const fs::path script = dir.path() / "script.txt";
    std::ofstream(script) << "button PlayButton 1\nframes 2\ntap-tower 0\nwait 0.3\ntap-tower 1\n"
                             "wait 1.5\nstate\n";
    const char* asan = std::getenv("ASAN_OPTIONS");
    // The GL driver's allocations still held at exit are not the game's leaks.
    std::string asanOptions = std::string("ASAN_OPTIONS=") +
                              (asan && *asan ? std::string(asan) + ":" : "") + "detect_leaks=0";
    test::Program game(ZEL_APP_PATH,
                       {"--seed", "1", "--data-dir", dir.path().string(), "--script",
                        script.string(), "--size", "270x480"},
                       dir.path() / "err", {"SDL_VIDEODRIVER=offscreen", asanOptions});
    auto shown = game.readLine();
    ASSERT_TRUE(shown) << "the window did not start: " << game.errors();
    game.signal(SIGHUP);
    bool hung = false;
    EXPECT_EQ(game.finish(std::chrono::seconds(60), &hung), 0) << game.errors();
    ASSERT_FALSE(hung);
    json saved = json::parse(readFile(dir.path() / "LevelObject.json"), nullptr, false);
    ASSERT_TRUE(saved.is_object()) << "no saved game";
    EXPECT_EQ(saved["ScoreInt"], json::parse(*shown)["ScoreInt"]);
}

// The authored level object's name names the saved-game file: one that is not a plain file
// name of its own stops the program before it starts, with status 2.
TEST(HeadlessScript, ALevelObjectNameThatIsNotAFileNameOfItsOwnStopsTheStart) {
    test::TempDir dir;
    fs::copy(GameData::assetsDir(), dir.path() / "assets", fs::copy_options::recursive);
    json game = json::parse(readFile(dir.path() / "assets" / "game.json"));
    game["scenes"]["endless"]["levelObjectName"] = "prefs";
    std::ofstream(dir.path() / "assets" / "game.json") << game.dump(2);
    test::Program program(ZEL_APP_PATH,
                          {"--headless", "--assets", (dir.path() / "assets").string(), "--data-dir",
                           (dir.path() / "data").string()},
                          dir.path() / "err");
    program.closeInput();
    EXPECT_EQ(program.finish(), 2);
    EXPECT_NE(program.errors().find("field 'scenes.endless.levelObjectName' must not be "
                                    "\"prefs\": the game keeps a file of its own, prefs.json"),
              std::string::npos)
        << program.errors();
    EXPECT_FALSE(fs::exists(dir.path() / "data" / "prefs.json"));
}

// Files that are not plain files where the game keeps its own (a FIFO as the preferences and as
// the analytics log) do not hold the start up: the game starts, plays and ends, says what is
// wrong, and leaves them as they are.
TEST(HeadlessScript, FifosAmongTheStoredFilesDoNotHoldTheGameUp) {
    test::TempDir dir;
    for (const char* name : {"prefs.json", "analytics.jsonl"})
        ASSERT_EQ(::mkfifo((dir.path() / name).c_str(), 0644), 0);
    test::Program game(ZEL_APP_PATH,
                       {"--headless", "--seed", "1", "--data-dir", dir.path().string()},
                       dir.path() / "err");
    game.send("button PlayButton 1\nframes 10\nstate\nquit\n");
    auto shown = game.readLine();
    ASSERT_TRUE(shown) << "the game did not start: " << game.errors();
    EXPECT_TRUE(json::parse(*shown)["isGameStarted"]);
    EXPECT_EQ(game.finish(), 0);
    EXPECT_NE(game.errors().find("prefs.json: it is not a plain file (it is a FIFO)"),
              std::string::npos)
        << game.errors();
    for (const char* name : {"prefs.json", "analytics.jsonl"})
        EXPECT_EQ(fs::symlink_status(dir.path() / name).type(), fs::file_type::fifo) << name;
}

}  // namespace
}  // namespace zel
