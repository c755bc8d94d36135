// Waves: the timer and when a due wave may start, the fill bar and its companion, the difficulty
// tiers, the wave routine with its help block, the wave button, an empty board, and level mode
// counting down to the losing wave.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/TweenAnimation.h"
#include "support/ControllerFixture.h"
#include "support/PlayHarness.h"

namespace zel::test {
namespace {

using Numbers = std::vector<int>;

// Runs until the wave that is being placed has finished.
void finishWave(ControllerBoard& b) {
    // The result is dropped: the 2 s limit only keeps a stuck wave from hanging the test, and the
    // caller's own checks then fail.
    b.runUntil([&] { return !b.input().NewSetAnim; }, 2.0);
}

// Blocks per tower, in tower order. A lifted block is on no tower, so it is not counted.
std::vector<int> counts(ControllerBoard& b) {
    std::vector<int> out;
    for (int i = 0; i < b.towerCount(); ++i) out.push_back(b.tower(i).blockCount());
    return out;
}

TEST(WaveBar, FillsWithTheTimerWhileItsCompanionEmpties) {
    struct Case {
        float setTime, counter, fill, extra;
    };
    // The fill is counter / setTime and the companion is the rest: 2.5 / 10 gives 0.25 and 0.75.
    // Zero is the exception: the division would give an empty bar, but a full one is expected.
    const Case cases[] = {
        {.setTime = 10.0f, .counter = 2.5f, .fill = 0.25f, .extra = 0.75f},
        {.setTime = 10.0f, .counter = 7.5f, .fill = 0.75f, .extra = 0.25f},
        {.setTime = 4.0f, .counter = 1.0f, .fill = 0.25f, .extra = 0.75f},
        // A wave has just started.
        {.setTime = 10.0f, .counter = 0.0f, .fill = 1.0f, .extra = 0.0f},
    };
    ControllerBoard b{{1}};
    for (const Case& c : cases) {
        // The fields are set and the method called directly, with no frame in between, so the
        // running timer cannot shift the fractions.
        b.input().SetTime = c.setTime;
        b.input().TimeCounter = c.counter;
        b.input().WaveBarAndTier();
        EXPECT_FLOAT_EQ(b.fill().fillAmount, c.fill) << c.counter;
        EXPECT_FLOAT_EQ(b.extraFill().fillAmount, c.extra) << c.counter;
    }
}

TEST(WaveBar, FadesOutWhileTheTimerIsHeldAtZeroAndBackWhenItRuns) {
    ControllerBoard b{{1}, {2}};
    // Set by hand with no wave routine behind it, so the flag stays up until the test clears it
    // below.
    b.input().NewSetAnim = true;  // holds the timer at 0
    b.seconds(0.5);
    EXPECT_LT(b.fill().color.a, 0.01f);
    b.input().NewSetAnim = false;
    b.seconds(0.5);
    EXPECT_FLOAT_EQ(b.fill().color.a, 1.0f);
}

TEST(Tier, FollowsTheHighestNumberOnTheBoardBothWays) {
    struct Case {
        int highest, tier;
    };
    // In the order the board might go: up through the tiers, then back down.
    const Case cases[] = {
        {.highest = 1, .tier = 0},  {.highest = 5, .tier = 0},  {.highest = 6, .tier = 1},
        {.highest = 10, .tier = 1}, {.highest = 11, .tier = 2}, {.highest = 15, .tier = 2},
        {.highest = 10, .tier = 1}, {.highest = 5, .tier = 0},  {.highest = 0, .tier = 0}};
    // One board serves all the cases, so a tier that only ever climbed would fail at the second
    // 10, where tier 2 has to fall back to 1. The tiers change between 5 and 6 and between 10 and
    // 11.
    ControllerBoard b{{1}};
    M_Input& in = b.input();
    for (const Case& c : cases) {
        b.level().MaksNumberInGame = c.highest;
        in.WaveBarAndTier();
        // The tier shows only through the values copied from its array entries. The curve is
        // compared by its value at 0.
        EXPECT_EQ(in.RandomMultiply, in.RandomMultiplyFloats[c.tier]) << c.highest;
        EXPECT_EQ(in.RandomNumberCurve.evaluate(0.0f), in.RandomCurves[c.tier].evaluate(0.0f))
            << c.highest;
    }
}

TEST(WaveTimer, AdvancesByTheStepUnlessAFreezeASkillOrAWaveHoldsIt) {
    struct Case {
        const char* name;
        std::function<void(M_Input&)> hold;
        bool advances;
    };
    const Case cases[] = {
        {.name = "nothing", .hold = [](M_Input&) {}, .advances = true},
        {.name = "the freeze", .hold = [](M_Input& in) { in.Freeze = true; }, .advances = false},
        {.name = "a skill", .hold = [](M_Input& in) { in.SkillPart = true; }, .advances = false},
        {.name = "a wave being placed",
         .hold = [](M_Input& in) { in.NewSetAnim = true; },
         .advances = false},
    };
    for (const Case& c : cases) {
        ControllerBoard b{{1}, {1}};
        // Starting at 3 rather than 0 tells a held timer from a reset one: in the three held cases
        // it must still read 3.
        b.input().TimeCounter = 3.0f;
        c.hold(b.input());
        // The steps that really ran are counted instead of assumed: 50 steps of 0.02 s would take
        // the timer from 3.0 to 4.0.
        long steps = b.engine().time().fixedStepCount();
        b.seconds(1.0);
        float expected = 3.0f;
        if (c.advances) expected += 0.02f * (b.engine().time().fixedStepCount() - steps);
        EXPECT_NEAR(b.input().TimeCounter, expected, 1e-4f) << c.name;
    }
}

TEST(WaveTimer, FullTimerStartsAWaveThatGivesEveryTowerABlockAtItsBottom) {
    ControllerBoard b{{1, 5}, {2}, {}};
    b.input().SetTime = 1.0f;
    // Stops as soon as the wave begins, so the clock can be compared with SetTime. The tolerance
    // of 0.03 s allows for one fixed step of 0.02 s.
    ASSERT_TRUE(b.runUntil([&] { return b.input().NewSetAnim; }, 1.1));
    EXPECT_NEAR(b.engine().time().time(), 1.0, 0.03);
    EXPECT_EQ(b.input().TimeCounter, 0.0f);
    EXPECT_EQ(counts(b), (std::vector<int>{2, 1, 0}));  // the blocks come 0.2 s in

    // 0.25 s is just past the 0.2 s delay: the blocks are listed, but the wave still counts as
    // being placed.
    b.seconds(0.25);
    EXPECT_EQ(counts(b), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(b.numbers(0)[1], 1);  // the old stack rose by one slot
    EXPECT_EQ(b.numbers(0)[2], 5);
    EXPECT_TRUE(b.input().NewSetAnim);

    finishWave(b);
    EXPECT_FLOAT_EQ(b.saveSystem().timeCounter, 999.0f);
}

TEST(WaveStart, WaitsForTheFirstQuietStep) {
    struct Case {
        const char* name;
        std::function<void(ControllerBoard&)> block;
        std::function<void(ControllerBoard&)> unblock;
    };
    const Case cases[] = {
        {.name = "a finger down",
         .block = [](ControllerBoard& b) { b.pressNowhere(); },
         .unblock = [](ControllerBoard& b) { b.release(); }},
        {.name = "a lifted block",
         .block =
             [](ControllerBoard& b) {
                 b.tapTower(0);
                 b.seconds(0.3);
             },
         .unblock = [](ControllerBoard& b) { b.tapTower(0); }},
        {.name = "a merge",
         .block = [](ControllerBoard& b) { b.input().MergeTime = true; },
         .unblock = [](ControllerBoard& b) { b.input().MergeTime = false; }},
        {.name = "a finish flight",
         .block = [](ControllerBoard& b) { b.input().isFinishBlockAnim = true; },
         .unblock = [](ControllerBoard& b) { b.input().isFinishBlockAnim = false; }},
        {.name = "the freeze",
         .block = [](ControllerBoard& b) { b.input().Freeze = true; },
         .unblock = [](ControllerBoard& b) { b.input().Freeze = false; }},
        {.name = "a skill",
         .block = [](ControllerBoard& b) { b.input().SkillPart = true; },
         .unblock = [](ControllerBoard& b) { b.input().SkillPart = false; }},
    };
    for (const Case& c : cases) {
        // A new board for each case, so no hold leaks into the next one.
        ControllerBoard b{{1, 2}, {3}, {1}};
        c.block(b);
        // Makes a wave due at once, without waiting for the timer. The request must outlast the 2
        // s of blocking, since it is what starts the wave after the release.
        b.input().NewSetWait = true;
        b.seconds(2.0);
        EXPECT_FALSE(b.input().NewSetAnim) << c.name;
        EXPECT_TRUE(b.input().NewSetWait) << c.name;

        c.unblock(b);
        EXPECT_TRUE(b.runUntil([&] { return b.input().NewSetAnim; }, 1.0)) << c.name;
        // Read at the moment the wave starts. In the lifted block case the second tap only sends
        // the block home, so the wave has to wait for the landing as well as for the empty hand.
        EXPECT_FALSE(b.input().Block_) << c.name;
        EXPECT_FALSE(b.input().isBlockTask) << c.name;
        EXPECT_FALSE(b.tower(0).TowerTask) << c.name;  // a returning block has landed
    }
}

TEST(WaveStart, HeldFingerPostponesADueWaveWhileTheTimerRunsOn) {
    ControllerBoard b{{1, 2}, {3}};
    b.input().SetTime = 1.0f;
    b.pressNowhere();
    b.seconds(3.0);
    EXPECT_TRUE(b.input().NewSetWait);
    EXPECT_FALSE(b.input().NewSetAnim);
    // The timer runs past SetTime while the wave is postponed: about 3 s against a limit of 1 s.
    // It goes back to 0 only when the wave starts.
    EXPECT_GT(b.input().TimeCounter, 2.9f);
    b.release();
    // No time is run between the release and this check, so the wave must start within the frames
    // that release() itself runs.
    EXPECT_TRUE(b.input().NewSetAnim);
    EXPECT_EQ(b.input().TimeCounter, 0.0f);
}

// Every third wave the rightmost tower's block takes the lowest number on the board.
TEST(WaveRoutine, EveryThirdWaveGivesTheRightmostTowerAHelpBlock) {
    // The 1 in the first tower stays the lowest number throughout, so a help block is a 1. The
    // rightmost tower's bottom block is never a 1 just before a help wave, so no redraw replaces
    // it. The limit of 20 leaves room for six waves.
    ControllerBoard b(BoardLayout{{{1, 9}, {8}, {7}}, 20});
    M_Input& in = b.input();
    // Draws from 5 up, so that only a help block can be a 1.
    for (Curve& c : in.RandomCurves) c = Curve::linear(0.0f, 0.5f, 1.0f, 0.6f);
    for (float& m : in.RandomMultiplyFloats) m = 10.0f;
    std::vector<int> rightmost, others;
    std::vector<int> counters;
    for (int wave = 1; wave <= 6; ++wave) {
        in.NewSetButton();
        // Read while the wave still runs: the third wave shows 3 here, and the counter is back at
        // 0 once that wave has finished.
        counters.push_back(in.SetCounter);
        finishWave(b);
        rightmost.push_back(b.numbers(2).front());
        others.push_back(std::min(b.numbers(0).front(), b.numbers(1).front()));
    }
    EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(in.SetCounter, 0);
    EXPECT_NE(rightmost[0], 1);
    EXPECT_NE(rightmost[1], 1);
    EXPECT_EQ(rightmost[2], 1);
    EXPECT_NE(rightmost[3], 1);
    EXPECT_NE(rightmost[4], 1);
    EXPECT_EQ(rightmost[5], 1);
    for (int n : others) EXPECT_GE(n, 5);
}

TEST(WaveRoutine, DroppedStartRequestAddsNothingAndDoesNotCount) {
    ControllerBoard b{{1, 2}, {3}};
    M_Input& in = b.input();
    in.NewSetButton();
    // Still before the first wave's blocks appear at 0.2 s, so the second request arrives in the
    // middle of the routine.
    b.seconds(0.1);
    in.TimeCounter = 4.0f;
    in.NewSetButton();  // while the first wave runs
    EXPECT_EQ(in.SetCounter, 1);
    // The dropped request still resets the timer: the 4 set above is gone, though no wave was
    // started or counted.
    EXPECT_EQ(in.TimeCounter, 0.0f);
    finishWave(b);
    // The extra half second would let a queued second wave show itself. One block per tower, from
    // {2, 1} to {3, 2}, proves there was none.
    b.seconds(0.5);
    EXPECT_EQ(counts(b), (std::vector<int>{3, 2}));
}

TEST(WaveRoutine, EmptyBoardGivesEveryTowerABlockNumberedOne) {
    ControllerBoard b{{}, {}, {}};
    // With no blocks there is no mean, and the result is NaN. The wave must turn that into valid
    // numbers.
    EXPECT_TRUE(std::isnan(b.input().AverageCalculator()));
    b.input().NewSetButton();
    finishWave(b);
    EXPECT_EQ(b.numbers(0), Numbers{1});
    EXPECT_EQ(b.numbers(1), Numbers{1});
    EXPECT_EQ(b.numbers(2), Numbers{1});
}

TEST(WaveRoutine, AverageIsTheMeanOfTheBlocksOnTheTowers) {
    ControllerBoard b{{1, 2}, {6}, {}};
    // (1 + 2 + 6) / 3 = 3: the mean is over blocks, so the empty tower does not lower it. With the
    // 6 lifted, (1 + 2) / 2 = 1.5 is left.
    EXPECT_FLOAT_EQ(b.input().AverageCalculator(), 3.0f);
    b.tapTower(1);  // a lifted block is on no tower
    EXPECT_FLOAT_EQ(b.input().AverageCalculator(), 1.5f);
}

TEST(WaveButton, WhileHoldingPutsTheBlockBackAndStartsTheWaveWithTheTimerRunningOn) {
    ControllerBoard b{{1, 4}, {2}};
    M_Input& in = b.input();
    b.tapTower(0);
    b.seconds(0.3);
    in.TimeCounter = 3.0f;
    in.NewSetButton();
    // The block is listed on its tower again at once, while TowerTask stays set until it has
    // landed. The wave does not wait for that landing, unlike one that is due by the timer.
    EXPECT_FALSE(in.Block_);
    EXPECT_TRUE(b.tower(0).TowerTask);
    EXPECT_EQ(b.numbers(0), (Numbers{1, 4}));
    EXPECT_TRUE(in.NewSetAnim);
    EXPECT_EQ(in.TimeCounter, 3.0f);

    // The two waits lie on either side of the 0.2 s delay: at 0.15 s only the returned 4 is back,
    // at 0.25 s each tower has its new block. That one goes in at the bottom, so the 4 stays on
    // top.
    b.seconds(0.15);
    EXPECT_EQ(counts(b), (std::vector<int>{2, 1}));
    b.seconds(0.1);
    EXPECT_EQ(counts(b), (std::vector<int>{3, 2}));
    EXPECT_EQ(b.numbers(0).back(), 4);

    b.settle();
    EXPECT_FALSE(b.tower(0).TowerTask);
    EXPECT_EQ(in.TimeCounter, 3.0f);  // held only while the wave was placed
}

TEST(WaveButton, WithAnEmptyHandResetsTheTimer) {
    ControllerBoard b{{1, 4}, {2}};
    M_Input& in = b.input();
    in.TimeCounter = 7.0f;
    // A wave already due is used up by the button; left set, the flag would ask for a second wave.
    in.NewSetWait = true;
    in.NewSetButton();
    EXPECT_EQ(in.TimeCounter, 0.0f);
    EXPECT_FALSE(in.NewSetWait);
    EXPECT_TRUE(in.NewSetAnim);
    EXPECT_TRUE(in.NewSetButtonObject->getComponent<TweenAnimation>()->isPlaying());
}

TEST(LevelMode, CountsTheWavesDownToTheLosingWave) {
    ControllerBoard b(BoardLayout{{{1, 2}, {3}, {4}}, 20, true});
    M_Input& in = b.input();
    // Set before Starter(), after which the label must already read WAVE 3.
    in.LevelWaveCounter = 3;
    in.SetTime = 1.0f;
    in.Starter();
    std::vector<std::string> labels{b.waveLabel().text};
    std::vector<std::vector<int>> countsAfter;
    for (int wave = 1; wave <= 4; ++wave) {
        // Each wave comes from the timer, which starts again from 0, so 1.5 s covers the 1 s of
        // SetTime.
        ASSERT_TRUE(b.runUntil([&] { return in.NewSetAnim; }, 1.5)) << wave;
        finishWave(b);
        labels.push_back(b.waveLabel().text);
        countsAfter.push_back(counts(b));
        EXPECT_EQ(b.level().IsFail, wave == 4) << wave;
    }
    // One label from the start and one after each of the four waves. Reaching 0 does not lose the
    // game: the third wave still places its blocks, and the fourth, going to -1, loses.
    EXPECT_EQ(labels,
              (std::vector<std::string>{"WAVE 3", "WAVE 2", "WAVE 1", "WAVE 0", "WAVE -1"}));
    // Three waves add three blocks to each tower: {2, 1, 1} becomes {5, 4, 4}.
    EXPECT_EQ(countsAfter[2], (std::vector<int>{5, 4, 4}));
    EXPECT_EQ(countsAfter[3], countsAfter[2]);  // the losing wave adds no blocks
    EXPECT_TRUE(b.level().IsFail);
    for (int i = 0; i < b.towerCount(); ++i) EXPECT_TRUE(b.tower(i).FailColor) << i;
}

TEST(EndlessMode, WavesLeaveTheWaveCounterAlone) {
    ControllerBoard b{{1, 2}, {3}};
    b.input().LevelWaveCounter = 2;
    b.input().NewSetButton();
    finishWave(b);
    EXPECT_EQ(b.input().LevelWaveCounter, 2);
    EXPECT_FALSE(b.level().IsFail);
}

TEST(LostGame, ATowerWhoseIncomingBlockIsThrownIsReleased) {
    // The height is 6 and the middle tower holds five: the flying block becomes the sixth, and the
    // wave's block is one too many. The top block, the one in flight, is thrown.
    ControllerBoard b(BoardLayout{{{1}, {2, 3, 4, 5, 6}, {}}, 6});
    M_Input& in = b.input();
    b.tapTower(0);
    b.seconds(0.3);
    b.tapTower(1);  // the block flies in as the sixth, filling the tower
    b.seconds(0.1);
    ASSERT_TRUE(b.tower(1).TowerTask);
    ASSERT_TRUE(in.isBlockTask);
    // Called on the tower directly, so that the overflow falls within the flight and not at a
    // wave's own time.
    b.tower(1).NewSetTower(3.0f, false);  // a wave overflows it while the block is in the air
    ASSERT_TRUE(b.level().IsFail);
    for (int i = 0; i < b.towerCount(); ++i) EXPECT_TRUE(b.tower(i).FailColor) << i;
    b.seconds(2.0);
    // The thrown block never lands on the tower, so both flags must be cleared without a landing.
    EXPECT_FALSE(b.tower(1).TowerTask);
    EXPECT_FALSE(in.isBlockTask);
}

TEST(AllTowerFail, MarksEveryTowerFailed) {
    ControllerBoard b{{1}, {}, {2, 3}};
    b.input().AllTowerFail();
    for (int i = 0; i < b.towerCount(); ++i) EXPECT_TRUE(b.tower(i).FailColor) << i;
}

// On the shipped play scene the wave button adds one block to the bottom of every tower.
TEST(PlayScene, WaveButtonAddsABlockToEveryTower) {
    PlayHarness h;
    // The wait of 1 s lets the wave finish, which the last check confirms through NewSetAnim.
    h.script("frames 2\nbutton PlayButton 1\nframes 5\nbutton NewSetButton\nwait 1\n");
    EXPECT_TRUE(h.lastErrors.empty()) << h.lastErrors;
    nlohmann::json state = h.state();
    ASSERT_EQ(state["towers"].size(), 3u);
    for (const auto& tower : state["towers"]) {
        ASSERT_EQ(tower["blocks"].size(), 4u);
        // Index 0 is the bottom: the new block must differ from the one it pushed up.
        EXPECT_NE(tower["blocks"][0]["n"], tower["blocks"][1]["n"]);
    }
    EXPECT_EQ(state["NewSetAnim"], false);
}

}  // namespace
}  // namespace zel::test
