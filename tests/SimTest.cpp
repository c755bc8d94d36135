// The balancing simulator: runs that do not depend on the thread count, games that replay
// exactly as headless scripts, shards that merge into the whole run, and bots that play
// differently well.
#include <gtest/gtest.h>

#include <sstream>

#include "app/headless/ScriptRunner.h"
#include "app/headless/Snapshot.h"
#include "app/sim/BotBoard.h"
#include "app/sim/SimChart.h"
#include "app/sim/SimGame.h"
#include "app/sim/SimOptions.h"
#include "app/sim/SimRun.h"
#include "platform/Engine.h"
#include "scene/PlayScene.h"
#include "support/TempDir.h"

namespace zel {
namespace {

// Runs and setups hold their data through a shared pointer, while the shipped data belongs to
// GameData. The empty deleter lets the pointer go without destroying an object it does not own.
std::shared_ptr<const GameData> shippedData() {
    return std::shared_ptr<const GameData>(&GameData::shipped(), [](const GameData*) {});
}

// The settings that comparable runs have in common. The seed is fixed, so two runs differ only by
// what a test changes afterwards, such as threads or shards; the thread count is left at its
// default here.
RunOptions levelOneRun(long games, const std::string& bot) {
    RunOptions o;
    o.levels = {1};
    o.games = games;
    o.bots = {bot};
    o.seed = 7;
    o.data = shippedData();
    return o;
}

// Through the file format, as merge reads shards back.
RunReport throughJson(const RunReport& report) {
    // Dumping to text and parsing again makes the report pass through what a file would hold, not
    // just through a JSON object in memory. The name is the one that errors would mention.
    return RunReport::fromJson(nlohmann::json::parse(report.toJson().dump()), "shard.json");
}

class SimRunTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        RunOptions o = levelOneRun(6, "random");
        o.threads = 1;
        // The run on one thread is played once and serves both tests as the reference, so they
        // must only read it. It is released in TearDownTestSuite.
        whole_ = new RunReport(runSimulation(o, nullptr));
    }
    static void TearDownTestSuite() { delete whole_; }
    static RunReport* whole_;
};
RunReport* SimRunTest::whole_ = nullptr;

TEST_F(SimRunTest, TheSameSeedGivesTheSameRunWhateverTheThreadCount) {
    RunOptions o = levelOneRun(6, "random");
    o.threads = 3;
    RunReport threaded = runSimulation(o, nullptr);
    // The whole report is compared, including the order of the games, so neither the thread count
    // nor the order in which threads finish may leave a trace in it.
    EXPECT_EQ(threaded.toJson(), whole_->toJson());
    ASSERT_EQ(whole_->levels.size(), 1u);
    EXPECT_EQ(whole_->levels[0].games.size(), 6u);
}

TEST_F(SimRunTest, ShardsMergedEqualTheWholeRun) {
    std::vector<std::pair<std::string, RunReport>> parts;
    // Shards are numbered from 1. Six games over three shards give two games each.
    for (int shard = 1; shard <= 3; ++shard) {
        RunOptions o = levelOneRun(6, "random");
        o.threads = 2;
        o.shardIndex = shard;
        o.shardCount = 3;
        RunReport part = runSimulation(o, nullptr);
        EXPECT_EQ(part.levels[0].games.size(), 2u);
        parts.emplace_back("shard-" + std::to_string(shard) + ".json", throughJson(part));
    }
    // Shards come back in any order.
    std::swap(parts[0], parts[2]);
    // The parts now come as shards 3, 2, 1, so merge has to put the games back in order itself for
    // the two reports to be equal.
    EXPECT_EQ(RunReport::merge(parts).toJson(), whole_->toJson());
}

TEST(SimMerge, RefusesShardsThatDoNotBelongTogether) {
    RunReport a;
    a.seed = 1;
    // The first number is the game's index within its bot and level. It is what the overlap is
    // found by: game 1 is in both reports of the last case.
    a.add("greedy", 1, GameRecord{0, 11});
    a.add("greedy", 1, GameRecord{1, 12});
    RunReport otherSeed = a;
    otherSeed.seed = 2;
    RunReport otherData = a;
    otherData.data = "tuned";
    RunReport overlapping;
    // The seed has to equal that of the first report. Otherwise the merge would be refused for the
    // seed, and the overlap would not be reached.
    overlapping.seed = 1;
    overlapping.add("greedy", 1, GameRecord{1, 12});
    struct Case {
        RunReport second;
        std::string message;
    } cases[] = {
        {.second = otherSeed, .message = "b.json: seed"},
        {.second = otherData, .message = "b.json: data"},
        {.second = overlapping, .message = "b.json: game 1 of level 1 (greedy) is also in a.json"},
    };
    for (const Case& c : cases) {
        try {
            // A merge that returns normally runs on to ADD_FAILURE, which fails the test but lets
            // the remaining cases run.
            RunReport::merge({{"a.json", a}, {"b.json", c.second}});
            ADD_FAILURE() << "merged: " << c.message;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(SimMerge, ABrokenFileIsNamedWithItsField) {
    nlohmann::json json = RunReport{}.toJson();
    // One level entry with two indices but a single seed. Everything else comes from a valid empty
    // report, so the differing lengths are the only fault.
    json["levels"] = {{{"bot", "greedy"}, {"level", 1}, {"index", {0, 1}}, {"seeds", {5}}}};
    try {
        RunReport::fromJson(json, "part.json");
        FAIL() << "read a file whose lists disagree";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "part.json: levels[0].seeds: has 1 entries for 2 games");
    }
}

// Plays the script in a new engine, as `zelvora --headless --seed SEED` does.
nlohmann::ordered_json replay(const GameSetup& setup, const std::string& script) {
    test::TempDir dir;
    EngineConfig config;
    // A directory of its own keeps the replay from meeting a save of the game it repeats.
    config.dataDir = dir.path();
    config.seed = setup.seed;
    config.echoLog = false;
    Engine engine(config);
    // Level 0 stands for the endless mode, as it does in the simulator's options.
    bool levelMode = setup.level > 0;
    engine.loadScene([&](Scene& scene) { buildPlayScene(scene, levelMode, *setup.data); });
    // One frame runs before the first command, so the script meets a scene that has already
    // started.
    engine.frame();
    std::ostringstream out, err;
    ScriptRunner runner(engine, out, err);
    std::istringstream in(script);
    runner.run(in);
    // A command the runner cannot carry out is reported here, instead of showing up later as an
    // unexplained difference in the final state.
    EXPECT_EQ(err.str(), "");
    return stateSnapshot(engine);
}

TEST(SimGame, AReplayedGameEndsInTheSimulatorsState) {
    test::TempDir dir;
    // The second game of a thread starts as fresh as a replay does.
    GameSetup first{2, 99, "random", shippedData(), dir.path() / "game", false};
    // The result is dropped: this game only has to run first. It uses the same directory as the
    // games below, so anything it left behind could show up in them.
    playGame(first);
    for (GameSetup setup :
         {GameSetup{1, 1234, "greedy", shippedData(), dir.path() / "game", true},
          GameSetup{0, 77, "lookahead", shippedData(), dir.path() / "game", true}}) {
        GameResult played = playGame(setup);
        // A game that is neither won nor lost was cut off before its end.
        EXPECT_TRUE(played.won || played.lost) << "level " << setup.level;
        nlohmann::ordered_json replayed = replay(setup, played.script);
        // The two games ran in different directories. saveFile is left out on both sides and
        // everything else has to match.
        played.finalState.erase("saveFile");
        replayed.erase("saveFile");
        EXPECT_EQ(replayed, played.finalState) << "level " << setup.level;
        EXPECT_EQ(replayed["ScoreInt"], played.score);
    }
}

TEST(SimBots, GreedyWinsMoreOftenThanRandomOnTheFirstLevel) {
    auto wins = [](const std::string& bot) {
        RunReport r = runSimulation(levelOneRun(24, bot), nullptr);
        return summarize(r.levels.at(0)).wins;
    };
    // Both bots play 24 games from the same seed, so the counts are the same on every run of the
    // test. A tie fails.
    long greedy = wins("greedy"), random = wins("random");
    EXPECT_GT(greedy, random);
}

// The bots' copy of the board plays the game's merge chain.
TEST(SimBots, ABoardCopyPlaysTheMergeChain) {
    // Two equal numbers n become n + 1. The first merge scores the number it makes, later ones
    // twice that. With 2 dropped on {4, 3, 2}: 3 scores 3, 4 scores 8 and 5 scores 10, 21 in all.
    // In the last case 6 and 6 make 7, then 7 and 7 make 8, which leaves the tower and so ends the
    // chain above the 1.
    struct Case {
        std::vector<std::vector<int>> towers;
        int from, to;
        std::vector<int> after;  // of tower `to`
        int merges, finished, score;
    } cases[] = {
        {.towers = {{2}, {1, 3}},
         .from = 0,
         .to = 1,
         .after = {1, 3, 2},
         .merges = 0,
         .finished = 0,
         .score = 0},
        {.towers = {{2}, {3, 2}},
         .from = 0,
         .to = 1,
         .after = {4},
         .merges = 2,
         .finished = 0,
         .score = 3 + 2 * 4},
        {.towers = {{2}, {4, 3, 2}},
         .from = 0,
         .to = 1,
         .after = {5},
         .merges = 3,
         .finished = 0,
         .score = 3 + 2 * 4 + 2 * 5},
        {.towers = {{6}, {1, 7, 6}},
         .from = 0,
         .to = 1,
         .after = {1},
         .merges = 2,
         .finished = 1,  // 8 is the target: it leaves
         .score = 7 + 2 * 8},
    };
    for (const Case& c : cases) {
        BotBoard b;
        b.towers = c.towers;
        b.heights.assign(c.towers.size(), 7);
        b.target = 8;
        // The move has to be legal before it is played; play then changes the board in place and
        // returns the counts for the whole chain.
        ASSERT_TRUE(b.legal(c.from, c.to));
        BotBoard::Outcome o = b.play(c.from, c.to);
        EXPECT_EQ(b.towers[c.to], c.after);
        EXPECT_TRUE(b.towers[c.from].empty());
        EXPECT_EQ(o.merges, c.merges);
        EXPECT_EQ(o.finished, c.finished);
        EXPECT_EQ(o.score, c.score);
    }
}

TEST(SimOptions, LevelsAndTheirErrors) {
    struct Case {
        std::string text;
        std::vector<int> levels;  // 0: endless
        std::string error;
    } cases[] = {
        {.text = "1-3", .levels = {1, 2, 3}, .error = ""},
        {.text = "4,2,2", .levels = {2, 4}, .error = ""},
        {.text = "endless", .levels = {0}, .error = ""},
        {.text = "all", .levels = {1, 2, 3, 4, 0}, .error = ""},
        {.text = "3-1", .levels = {}, .error = "'3-1' is not"},
        {.text = "0", .levels = {}, .error = "'0' is not"},
        {.text = "1-9", .levels = {}, .error = "no level 9"},
        {.text = "two", .levels = {}, .error = "'two' is not"},
    };
    for (const Case& c : cases) {
        std::string error;
        // With 4 levels, "all" becomes 1 to 4 followed by 0 for endless, while "1-9" is refused by
        // naming its end. Lists come back sorted and without duplicates. The text "0" is no way to
        // ask for endless.
        auto levels = parseLevels(c.text, 4, error);
        if (c.error.empty()) {
            ASSERT_TRUE(levels) << c.text << ": " << error;
            EXPECT_EQ(*levels, c.levels) << c.text;
        } else {
            EXPECT_FALSE(levels) << c.text;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
        }
    }
    struct Bad {
        std::vector<std::string> args;
        std::string error;
    } bad[] = {
        {.args = {"--shard", "3/2"}, .error = "--shard: '3/2'"},
        {.args = {"--bot", "greedy,clever"}, .error = "no bot named 'clever'"},
        {.args = {"--games", "0"}, .error = "--games: '0'"},
        {.args = {"merge"}, .error = "merge needs the JSON files"},
        {.args = {"--replay", "1"}, .error = "--replay needs a level and a seed"},
    };
    // The arguments are given without the program's name. The error has to name the option or the
    // value at fault.
    for (const Bad& b : bad)
        EXPECT_NE(parseSimOptions(b.args).error.find(b.error), std::string::npos) << b.error;
}

TEST(SimChart, DrawsALineForEachBotInBothPanels) {
    RunReport r;
    for (const char* bot : {"greedy", "random"})
        for (int level = 1; level <= 3; ++level)
            r.add(bot, level, GameRecord{0, 1, level == 1, level != 1, 4 * level});
    r.add("greedy", 0, GameRecord{0, 1, false, true, 50});  // endless: not in the chart
    std::string svg = chartSvg(r);
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    std::size_t lines = 0;
    // Each search starts one character past the last match, so a line is counted once.
    for (std::size_t at = svg.find("<polyline"); at != std::string::npos;
         at = svg.find("<polyline", at + 1))
        ++lines;
    // Two bots in two panels give four lines; the endless record must not add a fifth.
    EXPECT_EQ(lines, 4u);
    EXPECT_NE(svg.find(">greedy</text>"), std::string::npos);
    EXPECT_NE(svg.find(">random</text>"), std::string::npos);
}

}  // namespace
}  // namespace zel
