// Seeded random play of the real game: hundreds of short games of every command a player or a
// script can give, in sessions of several games with the program closed and opened again, with
// the game's invariants checked at every physics step.
#include <gtest/gtest.h>

#include <string>

#include "support/FlowFixture.h"
#include "support/RandomPlay.h"

namespace zel {
namespace {

constexpr int kRuns = 25;
constexpr int kCommands = 300;

void playSeeds(bool levelMode, std::uint32_t firstSeed) {
    int games = 0, quiet = 0, reopened = 0;
    for (std::uint32_t seed = firstSeed; seed < firstSeed + kRuns; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Every other player has coins for the skills.
        test::RandomPlayReport report = test::randomPlay({.seed = seed,
                                                          .commands = kCommands,
                                                          .levelMode = levelMode,
                                                          .dataDir = {},
                                                          .coins = seed % 2 ? 2000 : 0,
                                                          .reopens = true});
        EXPECT_TRUE(report.findings.empty()) << report.describe();
        games += report.gamesStarted;
        quiet += report.quietChecks;
        reopened += report.reopened;
    }
    // The play reaches what it is meant to look at: sessions of whole games, the program
    // closed and opened again, and boards at rest.
    EXPECT_GE(games, 2 * kRuns);
    EXPECT_GE(reopened, kRuns);
    EXPECT_GE(quiet, kRuns);
}

TEST(RandomPlay, EndlessGamesKeepTheGamesInvariants) {
    playSeeds(false, 1);
}

TEST(RandomPlay, LevelGamesKeepTheGamesInvariants) {
    playSeeds(true, 1001);
}

TEST(RandomPlay, TheCheckerSeesABrokenGame) {
    struct Case {
        const char* name;
        void (*breakIt)(test::FlowHarness&);
        const char* finding;
    };
    const Case cases[] = {
        {.name = "a tower left reserved",
         .breakIt = [](test::FlowHarness& h) { h.towers()[0]->TowerTask = true; },
         .finding = "tower 0 left reserved"},
        {.name = "a block off its slot",
         .breakIt =
             [](test::FlowHarness& h) {
                 h.towers()[1]->Blocks[0]->transform().setLocalPosition(Vec3(0.0f, 5.0f, 0.0f));
             },
         .finding = "off its slot"},
        {.name = "a flag left set",
         .breakIt = [](test::FlowHarness& h) { h.input().MergeTime = true; },
         .finding = "MergeTime left set"},
        {.name = "a falling score",
         .breakIt = [](test::FlowHarness& h) { h.level().ScoreInt = -1; },
         .finding = "the score fell"},
        {.name = "coins below zero",
         .breakIt = [](test::FlowHarness& h) { h.level().MoneyAmount = -5; },
         .finding = "coins below zero"},
        {.name = "an autosave that stopped",
         .breakIt = [](test::FlowHarness&) { LevelSaveSystem::I->setEnabled(false); },
         .finding = "not saved within one save period"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FlowHarness h(false);
        h.begin();
        ASSERT_TRUE(h.click("PlayButton", "1"));
        test::InvariantChecker checker;
        checker.attach(h.engine());
        h.seconds(0.5);
        ASSERT_TRUE(checker.findings().empty()) << checker.findings()[0].what;
        c.breakIt(h);
        h.seconds(6.0);
        ASSERT_FALSE(checker.findings().empty());
        EXPECT_NE(checker.findings()[0].what.find(c.finding), std::string::npos)
            << checker.findings()[0].what;
    }
}

}  // namespace
}  // namespace zel
