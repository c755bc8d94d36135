// A tower's share of a wave: the new bottom block's number, the rise of the stack, the bound on
// redraws and the overflow that throws the top block off.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/BoardFixture.h"

namespace zel {
namespace {

using test::BoardFixture;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Every draw gives value × (multiplier + average); with multiplier 0 and average 1, value.
void drawAlways(BoardFixture& f, float value) {
    f.def.RandomNumberCurve = Curve::linear(0.0f, value, 1.0f, value);
    f.def.RandomMultiply = 0.0f;
    f.applyDef();
}

// A tower holding the given numbers, bottom first.
Tower& towerWith(BoardFixture& f, const std::vector<int>& numbers, int index = 0) {
    Tower& tower = *f.emptyRow(3)[index];
    for (int n : numbers) f.pushBlock(tower, n);
    return tower;
}

TEST(WaveFill, NewBottomBlockNeverEqualsTheOneAboveAndStaysInRange) {
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        BoardFixture f(seed);
        f.data.tower.TowerHeight = 1000;
        // Draws spread from 0 to 18, so both ends of the range are tested.
        f.def.RandomNumberCurve = Curve::linear(0.0f, 0.0f, 1.0f, 1.5f);
        f.def.RandomMultiply = 0.0f;
        f.applyDef();
        Tower& tower = towerWith(f, {1});
        for (int wave = 0; wave < 200; ++wave) {
            tower.NewSetTower(12.0f, wave % 3 == 2);
            int bottom = tower.blockAt(0)->BlockNumber, above = tower.blockAt(1)->BlockNumber;
            ASSERT_NE(bottom, above) << "seed " << seed << " wave " << wave;
            ASSERT_GE(bottom, 1);
            ASSERT_LE(bottom, 14);
        }
        EXPECT_FALSE(f.log().contains("no wave number"));
    }
}

TEST(WaveFill, NewBlockRisesFromBelowWhileTheStackMovesUpASlot) {
    BoardFixture f;
    drawAlways(f, 6.0f);
    Tower& tower = towerWith(f, {2, 3});
    f.frames(1);
    tower.NewSetTower(1.0f, false);
    ASSERT_EQ(tower.blockCount(), 3);
    GameObject& added = *tower.Blocks[0];
    EXPECT_EQ(added.transform().parent(), &tower.BlockParent->transform());
    EXPECT_EQ(added.transform().localPosition(), Vec3(0.0f, -0.5f, 0.0f));
    // The label shows the number at once; the colour follows at the block's first frame.
    EXPECT_EQ(tower.blockAt(0)->NumberText->text, "6");
    EXPECT_EQ(BoardFixture::numbers(tower), (std::vector<int>{6, 2, 3}));

    f.frames(18);  // 0.15 s: on the way
    float halfway = added.transform().localPosition().y;
    EXPECT_GT(halfway, -0.5f);
    EXPECT_LT(halfway, 0.5f);
    f.frames(20);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tower.Blocks[i]->transform().localPosition(),
                  Vec3(0.0f, 0.5f + static_cast<float>(i), 0.0f));
    EXPECT_EQ(tower.blockAt(0)->objectMat->color, BoardFixture::tableColor(6));
}

TEST(WaveFill, EmptyTowerTakesOneDrawLimitedToTheRange) {
    struct Case {
        float draw;
        bool help;
        int expected;
    };
    const Case cases[] = {
        {.draw = 20.0f, .help = false, .expected = 14},
        {.draw = 0.0f, .help = false, .expected = 1},
        {.draw = 5.9f, .help = false, .expected = 5},
        {.draw = -3.0f, .help = false, .expected = 1},
        // The help block: a draw, not the lowest.
        {.draw = 20.0f, .help = true, .expected = 14},
        {.draw = 5.0f, .help = true, .expected = 5},
    };
    for (const Case& c : cases) {
        BoardFixture f;
        drawAlways(f, c.draw);
        f.lowestNumber = 3;
        Tower& tower = towerWith(f, {});
        tower.NewSetTower(1.0f, c.help);
        ASSERT_EQ(tower.blockCount(), 1);
        EXPECT_EQ(tower.blockAt(0)->BlockNumber, c.expected) << c.draw << " help " << c.help;
        EXPECT_FALSE(f.log().contains("no wave number")) << "no redraw on an empty tower";
    }
}

TEST(WaveFill, HelpBlockTakesTheLowestNumberUnlessItEqualsTheBlockAbove) {
    struct Case {
        int bottom;
        int lowest;
        int expected;
    };
    const Case cases[] = {
        {.bottom = 3, .lowest = 2, .expected = 2},  // the lowest number on the board
        {.bottom = 3, .lowest = 0, .expected = 1},  // no lowest number known: 1
        {.bottom = 1, .lowest = 0, .expected = 7},  // 1 would equal the block above: a draw
        {.bottom = 2, .lowest = 2, .expected = 7},  // the lowest equals the block above: a draw
        // Above 14 it differs from the block above, then is limited to 14.
        {.bottom = 14, .lowest = 15, .expected = 14},
    };
    for (const Case& c : cases) {
        BoardFixture f;
        drawAlways(f, 7.0f);
        f.lowestNumber = c.lowest;
        Tower& tower = towerWith(f, {c.bottom, c.bottom + 1});
        tower.NewSetTower(1.0f, true);
        EXPECT_EQ(tower.blockAt(0)->BlockNumber, c.expected)
            << "bottom " << c.bottom << " lowest " << c.lowest;
    }
}

TEST(WaveFill, EmptyBoardAverageGivesOnes) {
    BoardFixture f;
    f.def.RandomNumberCurve = Curve::linear(0.0f, 0.5f, 1.0f, 1.2f);
    f.def.RandomMultiply = 1.0f;
    f.applyDef();
    std::vector<Tower*> towers = f.emptyRow(3);
    for (std::size_t i = 0; i < towers.size(); ++i)
        towers[i]->NewSetTower(kNaN, i + 1 == towers.size());
    for (Tower* tower : towers) EXPECT_EQ(BoardFixture::numbers(*tower), (std::vector<int>{1}));
}

TEST(WaveFill, RedrawsEndAtTheNearestAllowedNumber) {
    // Curves that never give an allowed number: after the bounded redraws the block takes the
    // number from 1 to 14 nearest to the last draw that differs from the block above.
    struct Case {
        float draw;
        float average;
        int bottom;
        bool help;
        int lowest;
        int expected;
    };
    const Case cases[] = {
        {.draw = 30.0f, .average = 1.0f, .bottom = 14, .help = false, .lowest = 0, .expected = 13},
        {.draw = 30.0f, .average = 1.0f, .bottom = 9, .help = false, .lowest = 0, .expected = 14},
        {.draw = -5.0f, .average = 1.0f, .bottom = 1, .help = false, .lowest = 0, .expected = 2},
        {.draw = 0.0f, .average = 1.0f, .bottom = 5, .help = false, .lowest = 0, .expected = 1},
        {.draw = 1.0f, .average = kNaN, .bottom = 1, .help = false, .lowest = 0, .expected = 2},
        {.draw = 30.0f, .average = 1.0f, .bottom = 14, .help = true, .lowest = 14, .expected = 13},
    };
    for (const Case& c : cases) {
        BoardFixture f;
        drawAlways(f, c.draw);
        f.lowestNumber = c.lowest;
        Tower& tower = towerWith(f, {c.bottom});
        tower.NewSetTower(c.average, c.help);
        EXPECT_EQ(tower.blockAt(0)->BlockNumber, c.expected)
            << "draw " << c.draw << " bottom " << c.bottom;
        EXPECT_TRUE(f.log().contains("no wave number"));
    }
}

TEST(WaveFill, OverflowThrowsTheTopBlockAndLosesTheGame) {
    BoardFixture f;
    f.data.tower.TowerHeight = 5;
    drawAlways(f, 4.0f);
    std::vector<Tower*> towers = f.emptyRow(3);
    Tower& tower = *towers[2];  // at x = 1.75: thrown toward the middle and the front
    for (int n : {1, 2, 1, 2, 1}) f.pushBlock(tower, n);
    f.frames(1);
    GameObject& top = *tower.Blocks[4];
    Vec3 start = top.transform().position();

    tower.NewSetTower(1.0f, false);
    ASSERT_EQ(tower.blockCount(), 6);
    EXPECT_EQ(tower.Blocks[5], &top) << "the thrown block stays listed";
    EXPECT_EQ(top.name(), "FailBlock");
    auto* body = top.getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass, 1.0f);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(tower.Blocks[i]->getComponent<BoxCollider>()->enabled(), i >= 4) << i;
    // The board tells the game once; the controller then marks every tower failed.
    EXPECT_EQ(f.towerFailures, 1);

    f.frames(6);  // a few physics steps
    Vec3 now = top.transform().position();
    EXPECT_GT(now.y, start.y + 0.05f);
    EXPECT_LT(now.x, start.x - 0.05f);
    EXPECT_LT(now.z, start.z - 0.05f);
    EXPECT_GT(glm::length(body->angularVelocity), 0.1f);

    f.frames(36);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tower.Blocks[i]->transform().localPosition(),
                  Vec3(0.0f, 0.5f + static_cast<float>(i), 0.0f));
    // The rest of the wave still reaches the other towers.
    towers[0]->NewSetTower(1.0f, false);
    EXPECT_EQ(towers[0]->blockCount(), 1);
}

TEST(WaveFill, FullTowerThatDoesNotOverflowKeepsPlaying) {
    BoardFixture f;
    f.data.tower.TowerHeight = 5;
    drawAlways(f, 4.0f);
    Tower& tower = towerWith(f, {1, 2, 1, 2});
    tower.NewSetTower(1.0f, false);
    EXPECT_EQ(tower.blockCount(), 5);
    EXPECT_EQ(f.towerFailures, 0);
    EXPECT_EQ(f.scene().find("FailBlock"), nullptr);
}

}  // namespace
}  // namespace zel
