// Block moves: drops into the next free slot or onto an equal top block, returns from full
// towers, queued drops that meet a full tower or a block sent home, and the wave a landing
// makes due when no pair is left.
#include <gtest/gtest.h>

#include "support/ControllerFixture.h"

namespace zel::test {
namespace {

using Numbers = std::vector<int>;
using Heights = std::vector<float>;
constexpr float kY0 = ControllerBoard::kStartY;
constexpr float kDy = ControllerBoard::kPerY;

void expectHeights(const Heights& actual, const Heights& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << i;
}

void liftFrom(ControllerBoard& b, int tower) {
    b.tapTower(tower);
    b.runUntil([&] { return b.input().isAvailable; });
}

TEST(Drop, PlainLandingsGoIntoTheNextFreeSlot) {
    struct Case {
        std::vector<int> target;
        Numbers after;
        Heights heights;
    };
    const Case cases[] = {
        {.target = {}, .after = {5}, .heights = {kY0}},
        {.target = {2}, .after = {2, 5}, .heights = {kY0, kY0 + kDy}},
        {.target = {1, 2}, .after = {1, 2, 5}, .heights = {kY0, kY0 + kDy, kY0 + 2 * kDy}},
    };
    for (const Case& c : cases) {
        ControllerBoard b{{3, 5}, c.target};
        liftFrom(b, 0);
        b.tapTower(1);

        // The block belongs to the target from the start of its flight, which reserves it.
        EXPECT_EQ(b.numbers(1), c.after);
        EXPECT_TRUE(b.tower(1).TowerTask);
        EXPECT_TRUE(b.input().isBlockTask);
        EXPECT_FALSE(b.input().Block_);

        b.settle();
        expectHeights(b.heights(1), c.heights);
        EXPECT_FALSE(b.tower(1).TowerTask);
        EXPECT_FALSE(b.input().isBlockTask);
        EXPECT_FALSE(b.input().MergeTime);
    }
}

TEST(Drop, OntoAnEqualTopFliesIntoThatBlocksSlotAndMerges) {
    ControllerBoard b{{1, 3}, {2, 3}};
    liftFrom(b, 0);
    b.tapTower(1);
    EXPECT_TRUE(b.input().MergeTime);

    // Halfway down the descent the block heads for slot 1, not the free slot 2.
    b.seconds(ControllerBoard::kFlight + ControllerBoard::kDescent * 0.99);
    EXPECT_NEAR(b.heights(1).back(), kY0 + kDy, 0.05f);

    b.settle();
    EXPECT_EQ(b.numbers(1), (Numbers{2, 4}));
    expectHeights(b.heights(1), Heights{kY0, kY0 + kDy});
    EXPECT_FALSE(b.tower(1).TowerTask);
}

TEST(Drop, OnlyAPlainDescentPlaysFallATenthOfASecondIn) {
    struct Case {
        std::vector<int> target;
        std::vector<std::string> clips;
    };
    const Case cases[] = {{.target = {2}, .clips = {"fall"}}, {.target = {3}, .clips = {"merge"}}};
    for (const Case& c : cases) {
        ControllerBoard b{{1, 3}, c.target};
        liftFrom(b, 0);
        b.pressTower(1);
        double dropped = b.engine().time().time();
        b.release();
        b.settle();
        std::vector<std::string> clips;
        for (const auto& sound : b.sounds()) clips.push_back(sound.clip);
        ASSERT_EQ(clips, c.clips);
        if (c.clips[0] == "fall") {
            EXPECT_NEAR(b.sounds()[0].time - dropped, ControllerBoard::kFlight + 0.1, 0.02);
        }
    }
}

TEST(Drop, FullTowerSendsTheBlockHome) {
    // A full tower takes no block, whether or not its top block matches.
    for (int top : {4, 3}) {
        ControllerBoard b(BoardLayout{{{1, 3}, {2, top}}, 2});
        liftFrom(b, 0);
        b.tapTower(1);
        EXPECT_TRUE(b.tower(0).TowerTask);
        EXPECT_FALSE(b.tower(1).TowerTask);

        b.settle();
        EXPECT_EQ(b.numbers(0), (Numbers{1, 3})) << top;
        expectHeights(b.heights(0), Heights{kY0, kY0 + kDy});
        EXPECT_EQ(b.numbers(1), (Numbers{2, top})) << top;
        EXPECT_FALSE(b.tower(0).TowerTask);
        EXPECT_FALSE(b.input().MergeTime);
    }
}

TEST(QueuedDrop, IntoATowerThatIsFullWhenTheLiftEndsSendsTheBlockHome) {
    ControllerBoard b(BoardLayout{{{1, 3}, {2, 4}}, 2});
    b.tapTower(0);
    b.tapTower(1);  // queued during the lift
    ASSERT_TRUE(b.tower(1).TowerTask);

    b.settle();
    EXPECT_EQ(b.numbers(0), (Numbers{1, 3}));
    EXPECT_EQ(b.numbers(1), (Numbers{2, 4}));
    EXPECT_FALSE(b.tower(1).TowerTask);
    EXPECT_FALSE(b.tower(0).TowerTask);
    EXPECT_FALSE(b.input().isSavedInput);
}

TEST(QueuedDrop, IsCancelledWhenTheBlockWasSentHomeDuringTheLift) {
    ControllerBoard b{{1, 3}, {2}};
    b.tapTower(0);
    b.tapTower(1);
    ASSERT_TRUE(b.input().isSavedInput);
    b.input().NewSetButton();  // sends the held block home at once

    b.settle();
    EXPECT_FALSE(b.input().isSavedInput);
    EXPECT_FALSE(b.input().TowerSaved);
    EXPECT_FALSE(b.tower(1).TowerTask);
    EXPECT_TRUE(b.input().isAvailable);
    EXPECT_EQ(b.numbers(0).back(), 3);
    EXPECT_EQ(b.numbers(1).back(), 2);
}

TEST(Landing, ThatLeavesNoPairMakesAWaveDueAtOnce) {
    ControllerBoard b{{1, 2}, {3}};
    liftFrom(b, 0);
    b.tapTower(1);  // 1 | 3 2: no two numbers alike
    ASSERT_TRUE(b.runUntil([&] { return !b.input().isBlockTask; }));
    EXPECT_TRUE(b.input().NewSetWait);
    EXPECT_LT(b.input().TimeCounter, b.input().SetTime);

    // The board is quiet, so the wave starts at the next physics step.
    b.frames(3);
    EXPECT_TRUE(b.input().NewSetAnim);
    EXPECT_FALSE(b.input().NewSetWait);
    EXPECT_EQ(b.input().TimeCounter, 0.0f);
}

TEST(Landing, ThatLeavesAPairMakesNoWaveDue) {
    ControllerBoard b{{1, 2}, {3}, {1}};
    liftFrom(b, 0);
    b.tapTower(1);
    b.settle();
    EXPECT_FALSE(b.input().NewSetWait);
    EXPECT_FALSE(b.input().NewSetAnim);
}

}  // namespace
}  // namespace zel::test
