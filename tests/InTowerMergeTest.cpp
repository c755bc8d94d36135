// Merges inside a tower after a skill, in the real scene: the lowest equal pair first, a
// quarter of a second between merges, the score, the settle into the slots, and a tower that is
// busy with something else when the check reaches it.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/Limits.h"
#include "support/SkillScene.h"

namespace zel {
namespace {

using test::SkillScene;
using Board = std::vector<std::vector<int>>;

TEST(InTowerMerge, MergesTheLowestPairAQuarterSecondApartUntilNoneIsLeft) {
    struct Case {
        std::vector<int> tower;
        std::vector<std::vector<int>> steps;  // the stack after each merge
        int scoreGained;
    };
    const Case cases[] = {
        {.tower = {3, 3, 3}, .steps = {{4, 3}}, .scoreGained = 4},
        {.tower = {2, 2, 3}, .steps = {{3, 3}, {4}}, .scoreGained = 3 + 4},
        {.tower = {1, 2, 3}, .steps = {}, .scoreGained = 0},
        {.tower = {5, 1, 1, 2}, .steps = {{5, 2, 2}, {5, 3}}, .scoreGained = 2 + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.tower));
        SkillScene s(Board{c.tower, {}, {}});
        Tower& tower = s.tower(0);
        int score = s.level().ScoreInt;
        tower.invoke("CheckMerge", 0.0f);
        s.h.frames(1);
        EXPECT_EQ(tower.TowerTask, !c.steps.empty());
        EXPECT_EQ(s.input().MergeTime, !c.steps.empty());
        // Each merge lands 0.075 s after its check; the next check follows 0.25 s later.
        for (const auto& step : c.steps) {
            s.seconds(0.1);
            EXPECT_EQ(SkillScene::BoardNumbers(tower), step);
            EXPECT_TRUE(tower.TowerTask);
            s.seconds(0.225);
        }
        s.seconds(1.0);
        std::vector<int> last = c.steps.empty() ? c.tower : c.steps.back();
        EXPECT_EQ(SkillScene::BoardNumbers(tower), last);
        EXPECT_EQ(s.level().ScoreInt, score + c.scoreGained);
        EXPECT_FALSE(tower.TowerTask);
        EXPECT_FALSE(s.input().MergeTime);
        EXPECT_EQ(s.strayBlocks(), 0);
        for (int i = 0; i < tower.blockCount(); ++i)
            EXPECT_NEAR(s.heights(0)[i], SkillScene::slotY(i), 1e-4f);
    }
}

// A merge adds to the score by the one sum that stops at the score's limit, whichever merge it
// is: a drop's chain or a tower's chain after a skill.
TEST(InTowerMerge, TheScoreStopsAtItsLimit) {
    SkillScene s(Board{{3, 3, 3}, {}, {}});
    s.level().ScoreInt = limits::kMaxScore - 1;
    s.tower(0).invoke("CheckMerge", 0.0f);
    s.seconds(1.0);
    EXPECT_EQ(SkillScene::BoardNumbers(s.tower(0)), (std::vector<int>{4, 3}));
    EXPECT_EQ(s.level().ScoreInt, limits::kMaxScore);
}

TEST(InTowerMerge, EveryBlockHopsIntoTheSlotOfItsIndex) {
    SkillScene s(Board{{1, 4, 4, 2, 5}, {}, {}});
    Tower& tower = s.tower(0);
    tower.invoke("CheckMerge", 0.0f);
    s.seconds(0.075);
    std::vector<Handle<GameObject>> blocks;
    while (SkillScene::BoardNumbers(tower) != std::vector<int>{1, 5, 2, 5}) s.h.frames(1);
    blocks = tower.Blocks;
    std::vector<float> highest(blocks.size(), -1.0f);
    for (int frame = 0; frame < 12; ++frame) {
        s.h.frames(1);
        for (std::size_t i = 0; i < blocks.size(); ++i)
            highest[i] = std::max(highest[i], blocks[i]->transform().localPosition().y);
    }
    // The hop lifts each block 0.3 above where it stood, the bottom block included.
    EXPECT_GT(highest[0], SkillScene::slotY(0) + 0.25f);
    EXPECT_GT(highest[3], SkillScene::slotY(4) + 0.25f);
    s.seconds(1.0);
    for (std::size_t i = 0; i < blocks.size(); ++i)
        EXPECT_NEAR(blocks[i]->transform().localPosition().y,
                    SkillScene::slotY(static_cast<int>(i)), 1e-4f);
}

// The chain holds the merge flag (and with it the waves and the saves) until the last block
// has fallen into its slot.
TEST(InTowerMerge, TheChainEndsOnlyOnceTheStackStandsInItsSlots) {
    SkillScene s(Board{{4, 4, 1, 2, 3, 5, 6}, {}, {}});
    Tower& tower = s.tower(0);
    tower.invoke("CheckMerge", 0.0f);
    s.seconds(0.1);
    ASSERT_EQ(SkillScene::BoardNumbers(tower), (std::vector<int>{5, 1, 2, 3, 5, 6}));
    // The next check, a quarter of a second on, finds no pair while the top block still falls.
    s.seconds(0.3);
    EXPECT_TRUE(tower.blocksSettling());
    EXPECT_TRUE(s.input().MergeTime);
    EXPECT_TRUE(tower.TowerTask);
    s.seconds(0.5);
    EXPECT_FALSE(tower.blocksSettling());
    EXPECT_FALSE(s.input().MergeTime);
    EXPECT_FALSE(tower.TowerTask);
    for (int i = 0; i < tower.blockCount(); ++i)
        EXPECT_NEAR(s.heights(0)[i], SkillScene::slotY(i), 1e-4f);
}

// A tower that a move holds when its check comes is left alone until the move lets go.
TEST(InTowerMerge, WaitsForATowerHeldByAMove) {
    SkillScene s(Board{{3, 3}, {1}, {2}});
    Tower& tower = s.tower(0);
    tower.TowerTask = true;
    tower.invoke("CheckMerge", 0.0f);
    s.seconds(1.0);
    EXPECT_EQ(SkillScene::BoardNumbers(tower), (std::vector<int>{3, 3}));
    EXPECT_TRUE(tower.TowerTask);
    EXPECT_FALSE(s.input().MergeTime);
    tower.TowerTask = false;
    s.seconds(0.35);
    EXPECT_EQ(SkillScene::BoardNumbers(tower), (std::vector<int>{4}));
    s.seconds(0.3);
    EXPECT_FALSE(tower.TowerTask);
}

// Two calls close together (two skills' checks) merge each pair once.
TEST(InTowerMerge, ASecondCallDuringAMergeMergesNothingTwice) {
    SkillScene s(Board{{2, 2, 5}, {1}, {6}});
    Tower& tower = s.tower(0);
    int score = s.level().ScoreInt;
    tower.invoke("CheckMerge", 0.0f);
    tower.invoke("CheckMerge", 0.05f);
    tower.invoke("CheckMerge", 0.2f);
    s.seconds(2.0);
    EXPECT_EQ(SkillScene::BoardNumbers(tower), (std::vector<int>{3, 5}));
    EXPECT_EQ(s.level().ScoreInt, score + 3);
    EXPECT_FALSE(tower.TowerTask);
}

// The towers share the one merge flag: a tower with nothing to merge does not lift it while
// another is still merging, so no wave comes in between.
TEST(InTowerMerge, TheMergeFlagHoldsWhileAnyTowerStillMerges) {
    SkillScene s(Board{{2, 2, 3}, {1, 2}, {4}});
    s.input().CheckMergeEverywhere(0.0f);
    s.seconds(0.2);
    EXPECT_FALSE(s.tower(1).TowerTask);
    EXPECT_TRUE(s.input().MergeTime);
    s.seconds(0.3);
    EXPECT_TRUE(s.input().MergeTime);
    s.seconds(1.0);
    EXPECT_EQ(s.board(), (Board{{4}, {1, 2}, {4}}));
    EXPECT_FALSE(s.input().MergeTime);
}

// A bomb bought while a tower merges after an earlier skill cannot take that tower's blocks
// from under the chain; the chain ends whole and the bomb goes on elsewhere.
TEST(InTowerMerge, ABombBoughtDuringAChainLeavesItWhole) {
    SkillScene s(Board{{2, 2, 3}, {1}, {5}});
    Tower& tower = s.tower(0);
    tower.invoke("CheckMerge", 0.0f);
    s.h.frames(2);
    s.buy("BombSkillButton");
    s.tapBlock(0, 0);
    EXPECT_EQ(s.input().BombingCounter, 0);
    s.seconds(1.0);
    EXPECT_EQ(SkillScene::BoardNumbers(tower), (std::vector<int>{4}));
    EXPECT_FALSE(tower.TowerTask);
    s.tapBlock(1, 0);
    s.tapBlock(2, 0);
    s.seconds(2.0);
    EXPECT_EQ(s.board(), (Board{{4}, {}, {}}));
    EXPECT_EQ(s.strayBlocks(), 0);
    EXPECT_FALSE(s.input().SkillPart);
    EXPECT_FALSE(s.input().MergeTime);
    EXPECT_FALSE(tower.TowerTask);
}

}  // namespace
}  // namespace zel
