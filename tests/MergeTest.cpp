// Merge chains: the merge at the end of the descent, combos with their labels and double score,
// the freeze at the third merge, the board check with its highest and lowest numbers, and the
// fill bar's frozen look.
#include <gtest/gtest.h>

#include "game/Limits.h"
#include "platform/TweenAnimation.h"
#include "support/ControllerFixture.h"
#include "support/PlayHarness.h"

namespace zel::test {
namespace {

using Numbers = std::vector<int>;

// Lifts the top block of one tower, drops it on another; returns the game time of the drop.
double dropOnto(ControllerBoard& b, int from, int to) {
    b.tapTower(from);
    b.runUntil([&] { return b.input().isAvailable; });
    b.pressTower(to);
    double dropped = b.engine().time().time();
    b.release();
    return dropped;
}

int topNumber(ControllerBoard& b, int tower) {
    Block* top = b.tower(tower).topBlock();
    return top ? top->BlockNumber : 0;
}

// The game times at which the top block of the tower changed its number, until the chain ends.
std::vector<double> mergeTimes(ControllerBoard& b, int tower) {
    std::vector<double> times;
    int last = topNumber(b, tower);
    b.runUntil(
        [&] {
            if (topNumber(b, tower) != last) {
                last = topNumber(b, tower);
                times.push_back(b.engine().time().time());
            }
            return !b.input().MergeTime;
        },
        5.0);
    return times;
}

TEST(Merge, EqualBlocksBecomeOneBlockAtTheEndOfTheDescent) {
    ControllerBoard b{{1, 3}, {2, 3}};
    double dropped = dropOnto(b, 0, 1);
    // The lower block leaves the tower's list at once; the merge waits for the landing.
    EXPECT_EQ(b.numbers(1), (Numbers{2, 3}));
    EXPECT_EQ(b.countObjectsNamed("Block"), 4);

    std::vector<double> times = mergeTimes(b, 1);
    ASSERT_EQ(times.size(), 1u);
    EXPECT_NEAR(times[0] - dropped, ControllerBoard::kFlight + ControllerBoard::kDescent, 0.02);
    EXPECT_EQ(b.numbers(1), (Numbers{2, 4}));
    EXPECT_EQ(b.level().ScoreInt, 4);
    EXPECT_EQ(b.input().ComboInt, 1);
    EXPECT_TRUE(b.comboTexts().empty());
    EXPECT_TRUE(b.shake().start_);
    EXPECT_FALSE(b.input().isBlockTask);
    EXPECT_FALSE(b.tower(1).TowerTask);
    b.frames(1);
    EXPECT_EQ(b.countObjectsNamed("Block"), 3);
}

// The score stops at its limit (a tower's chain after a skill: InTowerMergeTest).
TEST(Merge, ADropsChainStopsTheScoreAtItsLimit) {
    ControllerBoard b{{1, 3}, {2, 3}};
    b.level().ScoreInt = limits::kMaxScore - 1;
    dropOnto(b, 0, 1);
    mergeTimes(b, 1);
    EXPECT_EQ(b.numbers(1), (Numbers{2, 4}));
    EXPECT_EQ(b.level().ScoreInt, limits::kMaxScore);
}

TEST(Merge, ChainSlidesOnWithCombosThatScoreDouble) {
    struct Case {
        std::vector<int> target;
        Numbers after;
        int score;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        // 3 on 3 gives 4 (4 points); on a 4 it slides on: combo 2, a 5 for 10 points.
        {.target = {1, 4, 3}, .after = {1, 5}, .score = 4 + 2 * 5, .labels = {"COMBO X2"}},
        // A third merge: combo 3, a 6 for 12 points.
        {.target = {1, 5, 4, 3},
         .after = {1, 6},
         .score = 4 + 2 * 5 + 2 * 6,
         .labels = {"COMBO X2", "COMBO X3"}},
        // The chain stops at the first block that differs.
        {.target = {7, 4, 3}, .after = {7, 5}, .score = 4 + 2 * 5, .labels = {"COMBO X2"}},
    };
    for (const Case& c : cases) {
        ControllerBoard b(BoardLayout{{{2, 3}, c.target}, 8});
        double dropped = dropOnto(b, 0, 1);
        std::vector<double> times = mergeTimes(b, 1);

        EXPECT_EQ(b.numbers(1), c.after);
        EXPECT_EQ(b.level().ScoreInt, c.score);
        EXPECT_EQ(b.sounds().size(), times.size());  // "Merge" at every merge
        EXPECT_EQ(b.comboTexts(), c.labels);
        EXPECT_EQ(b.input().ComboInt, 1);
        EXPECT_FALSE(b.tower(1).TowerTask);
        EXPECT_FALSE(b.input().isBlockTask);

        // Merge 1 at the landing; each further merge after 0.1 s, a 0.075 s pause, a 0.075 s
        // slide and the two empty waits of the next link (a frame each).
        ASSERT_EQ(times.size(), c.labels.size() + 1);
        EXPECT_NEAR(times[0] - dropped, 0.4, 0.02);
        for (std::size_t i = 1; i < times.size(); ++i)
            EXPECT_NEAR(times[i] - times[i - 1], 0.25 + 2.0 * b.engine().config().frameTime, 0.03)
                << i;
    }
}

TEST(Merge, ComboLabelSitsOnTheCanvasAndPlaysItsAnimation) {
    ControllerBoard b(BoardLayout{{{2, 3}, {1, 4, 3}}, 8});
    dropOnto(b, 0, 1);
    ASSERT_TRUE(b.runUntil([&] { return b.comboTexts().size() == 1; }));
    GameObject* label = nullptr;
    for (auto& o : b.scene().objects())
        if (o->name() == "ComboEffect") label = o.get();
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->transform().parent()->gameObject().compareTag("Canvas"));
    EXPECT_EQ(label->getComponent<RectTransform>()->anchoredPosition(), Vec2(0.0f, 550.0f));
    EXPECT_TRUE(label->getComponent<TweenAnimation>()->isPlaying());
}

TEST(Freeze, StartsAtTheThirdMergeAndHoldsTheWaveTimerForTenSeconds) {
    // The 2s keep a pair on the board, so that no wave follows the chain.
    ControllerBoard b(BoardLayout{{{2, 3}, {1, 5, 4, 3}, {2}}, 8});
    M_Input& in = b.input();
    dropOnto(b, 0, 1);
    ASSERT_TRUE(b.runUntil([&] { return in.Freeze; }));
    b.frames(1);
    double started = b.engine().time().time();
    EXPECT_EQ(b.freezeTimeText().text, "10");
    EXPECT_TRUE(b.frozenFill().gameObject().activeSelf());
    EXPECT_TRUE(b.freezeImage().activeSelf());
    EXPECT_EQ(b.fill().color, Color(0.20392157f, 0.99215686f, 1.0f, 1.0f));
    float heldAt = in.TimeCounter;

    b.seconds(5.0);
    EXPECT_EQ(b.freezeTimeText().text, "5");
    EXPECT_EQ(in.TimeCounter, heldAt);
    EXPECT_EQ(b.countObjectsNamed("MergeDoubleParticle"), 0);

    ASSERT_TRUE(b.runUntil([&] { return !in.Freeze; }, 6.0));
    EXPECT_NEAR(b.engine().time().time() - started, 10.0, 0.05);
    EXPECT_EQ(b.freezeTimeText().text, "0");
    EXPECT_FALSE(b.frozenFill().gameObject().activeSelf());
    EXPECT_FALSE(b.freezeImage().activeSelf());
    EXPECT_EQ(b.fill().color, Color(0.20392157f, 1.0f, 0.44313726f, 1.0f));
    EXPECT_EQ(b.countObjectsNamed("MergeDoubleParticle"), 1);

    b.seconds(0.1);
    EXPECT_GT(in.TimeCounter, heldAt);
}

TEST(Freeze, LabelCountsWholeSecondsWithHalvesToTheEvenNeighbour) {
    ControllerBoard b(BoardLayout{{{2, 3}, {1, 5, 4, 3}}, 8});
    dropOnto(b, 0, 1);
    ASSERT_TRUE(b.runUntil([&] { return b.input().Freeze; }));
    std::vector<std::string> seen;
    b.runUntil(
        [&] {
            if (seen.empty() || seen.back() != b.freezeTimeText().text)
                seen.push_back(b.freezeTimeText().text);
            return !b.input().Freeze;
        },
        11.0);
    // 10 at the start, 0 at the end; 9.5 s left still reads 10 (0.5 rounds to 0).
    EXPECT_EQ(seen,
              (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}));
}

TEST(FreezeChange, SwitchesTheLookOnlyWhenTheFrozenBarChanges) {
    ControllerBoard b{{1}};
    M_Input& in = b.input();
    b.fill().fillAmount = 0.4f;
    in.FreezeChange(true);
    EXPECT_TRUE(in.Freeze);
    EXPECT_FLOAT_EQ(b.frozenFill().fillAmount, 0.4f);

    // Switching on again changes nothing but the flag.
    b.fill().fillAmount = 0.7f;
    b.fill().color = Color(1.0f);
    in.FreezeChange(true);
    EXPECT_FLOAT_EQ(b.frozenFill().fillAmount, 0.4f);
    EXPECT_EQ(b.fill().color, Color(1.0f));

    in.FreezeChange(false);
    EXPECT_FALSE(in.Freeze);
    EXPECT_FALSE(b.frozenFill().gameObject().activeSelf());
    EXPECT_FALSE(b.freezeImage().activeSelf());

    b.fill().color = Color(1.0f);
    in.FreezeChange(false);
    EXPECT_EQ(b.fill().color, Color(1.0f));
}

TEST(BoardCheck, FindsPairsAndTheHighestAndLowestNumbers) {
    struct Case {
        std::vector<std::vector<int>> towers;
        bool pair;
        int highest, lowest;
    };
    const Case cases[] = {
        {.towers = {{}, {}, {}}, .pair = false, .highest = 0, .lowest = 0},
        {.towers = {{4}, {}, {}}, .pair = false, .highest = 4, .lowest = 4},
        {.towers = {{1, 2}, {3}, {}}, .pair = false, .highest = 3, .lowest = 1},
        {.towers = {{1, 2}, {3}, {2}}, .pair = true, .highest = 3, .lowest = 1},
        {.towers = {{5, 9}, {9}, {2}}, .pair = true, .highest = 9, .lowest = 2},
    };
    for (const Case& c : cases) {
        ControllerBoard b(BoardLayout{c.towers});
        EXPECT_EQ(b.input().IsSetAvailable(), c.pair);
        EXPECT_EQ(b.level().MaksNumberInGame, c.highest);
        EXPECT_EQ(b.level().MinNumberInGame, c.lowest);
    }
}

TEST(BoardCheck, CountsTheLiftedBlock) {
    struct Case {
        std::vector<std::vector<int>> towers;  // the top of tower 0 is lifted
        bool pair;
        int highest;
    };
    const Case cases[] = {
        {.towers = {{2, 7}, {1}}, .pair = false, .highest = 7},
        {.towers = {{2, 1}, {1}}, .pair = true, .highest = 2},
    };
    for (const Case& c : cases) {
        ControllerBoard b(BoardLayout{c.towers});
        b.tapTower(0);
        ASSERT_TRUE(b.input().Block_);
        EXPECT_EQ(b.input().IsSetAvailable(), c.pair);
        EXPECT_EQ(b.level().MaksNumberInGame, c.highest);
    }
}

// The finished block leaves its tower for its finish flight; the number under it, even when it is
// the target number too, is left alone.
TEST(Merge, BlockThatFinishesEndsTheChain) {
    ControllerBoard b(BoardLayout{{{1, 6}, {7, 2, 6}}, 8, true});
    b.level().levelInfo.Target = 7;
    dropOnto(b, 0, 1);
    ASSERT_TRUE(b.runUntil([&] { return !b.input().MergeTime; }));
    EXPECT_EQ(b.numbers(1), (Numbers{7, 2}));
    EXPECT_TRUE(b.comboTexts().empty());
    EXPECT_EQ(b.input().ComboInt, 1);
    EXPECT_FALSE(b.tower(1).TowerTask);
    EXPECT_TRUE(b.input().isFinishBlockAnim);
}

TEST(Merge, ChainThatLeavesNoPairIsFollowedByAWave) {
    ControllerBoard b{{1, 3}, {2, 3}};
    dropOnto(b, 0, 1);  // 1 | 2 4
    ASSERT_TRUE(b.runUntil([&] { return !b.input().MergeTime; }));
    EXPECT_TRUE(b.input().NewSetWait);
    EXPECT_TRUE(b.runUntil([&] { return b.input().NewSetAnim; }, 0.05));
}

// On the shipped play scene the first board is 3, 2, 1 on every tower: the 1 dropped on a 1
// merges three times down the tower.
TEST(PlayScene, DropStartsAChainOfThreeMergesAndTheFreeze) {
    PlayHarness h;
    h.script(
        "frames 2\nbutton PlayButton 1\nframes 5\ntap-tower 0\nwait 0.4\ntap-tower 1\nwait 2\n");
    nlohmann::json state = h.state();
    ASSERT_EQ(state["towers"][1]["blocks"].size(), 1u);
    EXPECT_EQ(state["towers"][1]["blocks"][0]["n"], 4);
    EXPECT_EQ(state["ScoreInt"], 2 + 2 * 3 + 2 * 4);
    EXPECT_EQ(state["Freeze"], true);
    EXPECT_EQ(state["ComboInt"], 1);
    EXPECT_EQ(state["MergeTime"], false);
}

}  // namespace
}  // namespace zel::test
