// Towers: sizing to their height, the start fills, the restore of placed blocks, the failure
// state, the merges inside a tower on a board of its own, and the row of towers the board
// settings build.
#include <gtest/gtest.h>

#include <set>

#include "support/BoardFixture.h"

namespace zel {
namespace {

using test::BoardFixture;

// Checks each axis to within 1e-5. A failure is reported at these lines and not at the caller's,
// so callers that loop over cases or towers put the case into `what`, or the message could not
// tell which one broke.
void expectVec3(Vec3 actual, Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// With the height of 6, a start of 0.5 and a step of 1, the half height is 0.5 + (1 * 0.5 * 6 -
// 0.2) = 3.3. The column takes it both as its y position and as its y scale, the collider tops out
// at twice that, 6.6, and the entry point sits one step higher, at 7.6.
TEST(TowerSize, ColumnColliderAndEntryFollowTheHeightAndSlotGeometry) {
    BoardFixture f;
    f.data.tower.TowerHeight = 6;
    std::vector<Tower*> towers = f.buildRow(3);
    for (Tower* tower : towers) {
        // A column placed off the tower's centre and thinned, to see that sizing keeps that.
        tower->TowerMesh->transform().setLocalPosition(Vec3(0.1f, 0.0f, 0.2f));
        tower->TowerMesh->transform().setLocalScale(Vec3(0.16f, 1.0f, 0.17f));
        // Sizing runs again after the column was edited, since only a call made from this state
        // can show that x and z survive it.
        tower->TowerSizeSetter();
    }

    // An outer collider of height 7.25 centred at 2.975 spans -0.65 to 6.6, and the middle one,
    // 6.6 centred at 3.3, spans 0 to 6.6. Both end at the same top, so changing the reach below
    // the base means moving the centre along with the size.
    struct Case {
        int tower;
        Vec3 colliderSize;
        Vec3 colliderCentre;
    };
    // The middle tower's collider stops at its base; the outer ones reach a little below it.
    const Case cases[] = {
        {.tower = 0, .colliderSize = {1.7f, 7.25f, 1.0f}, .colliderCentre = {0.0f, 2.975f, 0.0f}},
        {.tower = 1, .colliderSize = {1.7f, 6.6f, 1.0f}, .colliderCentre = {0.0f, 3.3f, 0.0f}},
        {.tower = 2, .colliderSize = {1.7f, 7.25f, 1.0f}, .colliderCentre = {0.0f, 2.975f, 0.0f}},
    };
    for (const Case& c : cases) {
        Tower& tower = *towers[c.tower];
        std::string name = "tower " + std::to_string(c.tower);
        EXPECT_FLOAT_EQ(tower.startYpos, 0.5f);
        EXPECT_FLOAT_EQ(tower.perYpos, 1.0f);
        // The column keeps its x and z placement and thickness; only its height changes.
        expectVec3(tower.TowerMesh->transform().localPosition(), {0.1f, 3.3f, 0.2f}, name);
        expectVec3(tower.TowerMesh->transform().localScale(), {0.16f, 3.3f, 0.17f}, name);
        auto* collider = tower.gameObject().getComponent<BoxCollider>();
        expectVec3(collider->size, c.colliderSize, name + " collider size");
        expectVec3(collider->centre, c.colliderCentre, name + " collider centre");
        expectVec3(tower.EntryPos->transform().localPosition(), {0.0f, 7.6f, 0.0f}, name);
    }
}

TEST(TowerSize, UsesTheBoardsSlotGeometry) {
    BoardFixture f;
    f.def.startYpos = 0.42f;
    f.def.perYpos = 0.7f;
    // The slot geometry is edited first, then applied, and only then is the row built and sized.
    // The expected values below all come from these two numbers.
    f.applyDef();
    f.data.tower.TowerHeight = 7;
    Tower& tower = *f.buildRow(3)[1];
    tower.TowerSizeSetter();
    // Works out to 0.42 + 2.45 - 0.2 = 2.67, which puts the entry point at 5.34 + 0.7 = 6.04.
    // Unlike the test above, the step is not 1 here, so a size that forgot to multiply by it would
    // show.
    float h = 0.42f + (0.7f * 0.5f * 7.0f - 0.2f);
    EXPECT_NEAR(tower.TowerMesh->transform().localScale().y, h, 1e-5f);
    expectVec3(tower.EntryPos->transform().localPosition(), {0.0f, 2.0f * h + 0.7f, 0.0f}, "entry");
}

TEST(TowerFill, RandomFillNeverStacksEqualNumbers) {
    // Each seed gives another sequence of draws, and twenty of them over three towers make a
    // repeat very likely to surface if the fill did not prevent it. The seeds are fixed, so a
    // failing one can be run again by its number.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        BoardFixture f(seed);
        f.data.tower.StartBlockAmount = 6;
        f.settings->StartMinNumber = 2;
        f.settings->StartMaxNumber = 5;
        std::vector<Tower*> towers = f.buildRow(3);
        // The second argument picks the fill: 1 draws random numbers, 0 counts down, and the
        // values 2 and -1 tried further below add nothing. The first argument asks for the restore
        // of blocks already placed.
        for (Tower* tower : towers) tower->TowerStarter(false, 1);

        for (Tower* tower : towers) {
            std::vector<int> n = BoardFixture::numbers(*tower);
            ASSERT_EQ(n.size(), 6u);
            for (std::size_t i = 0; i < n.size(); ++i) {
                // Both ends of the range are allowed results. Only the block directly below
                // restricts a draw, so with 2 to 5 there are three choices left for every block
                // but the bottom one.
                EXPECT_GE(n[i], 2);
                EXPECT_LE(n[i], 5);
                if (i > 0) {
                    EXPECT_NE(n[i], n[i - 1]) << "seed " << seed;
                }
                GameObject& block = *tower->Blocks[i];
                EXPECT_EQ(block.transform().parent(), &tower->BlockParent->transform());
                expectVec3(block.transform().localPosition(),
                           {0.0f, 0.5f + static_cast<float>(i), 0.0f}, "slot");
            }
            // After a random fill LastNumber holds the number of the top block. The countdown fill
            // leaves it at 0 instead, so it can't be read as the top block's number after every
            // kind of fill.
            EXPECT_EQ(tower->LastNumber, n.back());
        }
    }
}

TEST(TowerFill, RandomFillMayRepeatAcrossAGapAndAcrossTowers) {
    // With the range 1 to 2 a tower can only alternate (2, 1, 2 or 1, 2, 1), and each tower's
    // bottom block is drawn freely, so neighbouring towers sometimes start alike.
    bool equalBottoms = false;
    // One matching pair in ten seeds is enough. The outcome is fixed by the seeds, but a change in
    // the number or order of random draws gives other rows and could, rarely, leave no pair among
    // them.
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        BoardFixture f(seed);
        f.data.tower.StartBlockAmount = 3;
        std::vector<Tower*> towers = f.buildRow(3);
        for (Tower* tower : towers) tower->TowerStarter(false, 1);
        for (Tower* tower : towers) {
            std::vector<int> n = BoardFixture::numbers(*tower);
            EXPECT_EQ(n[0], n[2]);
            EXPECT_NE(n[0], n[1]);
        }
        if (towers[0]->blockAt(0)->BlockNumber == towers[1]->blockAt(0)->BlockNumber)
            equalBottoms = true;
    }
    EXPECT_TRUE(equalBottoms);
}

TEST(TowerFill, FirstOpenFillCountsDownAndIsStored) {
    BoardFixture f;
    f.data.tower.StartBlockAmount = 4;
    std::vector<Tower*> towers = f.buildRow(3);
    // All the towers are passed 0, so each of them counts down, whatever the preference holds by
    // the time its turn comes. With four start blocks the bottom one is 4 and the top one 1, and
    // LastNumber goes one further, to 0.
    for (Tower* tower : towers) tower->TowerStarter(false, 0);
    for (Tower* tower : towers) {
        EXPECT_EQ(BoardFixture::numbers(*tower), (std::vector<int>{4, 3, 2, 1}));
        EXPECT_EQ(tower->LastNumber, 0);
    }
    EXPECT_EQ(f.engine().prefs().getInt("FirstOpen"), 1);
}

TEST(TowerFill, NoStartBlocksOrAnOddPreferenceLeavesTheTowerEmpty) {
    struct Case {
        int startBlocks;
        bool loadFromSave;
        int firstOpen;
    };
    // The first three cases have no blocks to add, whichever way the fill is chosen. The last two
    // do have three, but their preference is neither 0 nor 1, and such a value must select no fill
    // instead of falling back to one of them.
    const Case cases[] = {{.startBlocks = 0, .loadFromSave = false, .firstOpen = 1},
                          {.startBlocks = 0, .loadFromSave = false, .firstOpen = 0},
                          {.startBlocks = 0, .loadFromSave = true, .firstOpen = 1},
                          {.startBlocks = 3, .loadFromSave = false, .firstOpen = 2},
                          {.startBlocks = 3, .loadFromSave = false, .firstOpen = -1}};
    for (const Case& c : cases) {
        BoardFixture f;
        f.data.tower.StartBlockAmount = c.startBlocks;
        Tower& tower = *f.buildRow(3)[0];
        tower.TowerStarter(c.loadFromSave, c.firstOpen);
        f.frames(1);
        EXPECT_EQ(tower.blockCount(), 0) << c.startBlocks << " " << c.firstOpen;
        EXPECT_EQ(tower.BlockParent->transform().childCount(), 0);
    }
}

TEST(TowerFill, RefillingReplacesTheEarlierBlocks) {
    BoardFixture f;
    f.data.tower.StartBlockAmount = 3;
    Tower& tower = *f.buildRow(3)[0];
    tower.TowerStarter(false, 1);
    // A copy of the handles, because the second fill replaces the tower's own list. Without it
    // there would be nothing left to ask whether the first blocks are gone.
    std::vector<Handle<GameObject>> first = tower.Blocks;
    tower.TowerStarter(false, 1);
    EXPECT_EQ(tower.blockCount(), 3);
    // Destroyed objects stay among their parent's children until the end of the frame. The tower's
    // list is right at once, as the count before this line shows, but the child count and the old
    // handles can be checked only after it.
    f.frames(1);

    for (const Handle<GameObject>& old : first) EXPECT_FALSE(old.alive());
    EXPECT_EQ(tower.blockCount(), 3);
    EXPECT_EQ(tower.BlockParent->transform().childCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(tower.Blocks[i].alive());
}

TEST(TowerFill, ASingleNumberRangeEndsWithAWarning) {
    // Authored data that does this is refused at load; the fill still has to finish.
    BoardFixture f;
    // With 2 as the only number, the second block can't differ from the first. A fill that kept
    // drawing until it found another number would never return, so this one must give in, stack 2,
    // 2, 2 and leave a line in the log.
    f.data.tower.StartBlockAmount = 3;
    f.settings->StartMinNumber = 2;
    f.settings->StartMaxNumber = 2;
    Tower& tower = *f.buildRow(3)[0];
    tower.TowerStarter(false, 1);
    EXPECT_EQ(BoardFixture::numbers(tower), (std::vector<int>{2, 2, 2}));
    EXPECT_TRUE(f.log().contains("start range 2 to 2"));
}

TEST(TowerRestore, PlacedBlocksAreListedByHeight) {
    BoardFixture f;
    // A restore also adds the tower's start blocks, so the amount is set to 0 to leave just the
    // five placed here.
    f.data.tower.StartBlockAmount = 0;
    Tower& tower = *f.buildRow(3)[0];
    tower.TowerSizeSetter();
    // Children in the order a saved game might leave them; two share a height.
    const struct {
        // Sorted by height the numbers read 1 to 5. The blocks 4 and 5 both lie at 3.5, and only a
        // sort that keeps equal elements in order is sure to list them as 4, 5.
        float y;
        int number;
    } placed[] = {{.y = 2.5f, .number = 3},
                  {.y = 0.5f, .number = 1},
                  {.y = 3.5f, .number = 4},
                  {.y = 1.5f, .number = 2},
                  {.y = 3.5f, .number = 5}};
    for (const auto& p : placed) {
        GameObject& b = f.scene().instantiate(tower.BlockPrefab, &tower.BlockParent->transform());
        b.transform().setLocalPosition(Vec3(0.0f, p.y, 0.0f));
        b.getComponent<Block>()->BlockNumber = p.number;
    }
    tower.TowerStarter(true, 1);
    // Equal heights keep their child order.
    EXPECT_EQ(BoardFixture::numbers(tower), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(TowerRestore, ListsEachBlockOnceAndSkipsBlocksOnTheirWayOut) {
    BoardFixture f;
    f.data.tower.StartBlockAmount = 2;
    Tower& tower = *f.buildRow(3)[0];
    tower.TowerStarter(false, 1);  // an earlier fill, destroyed by the restore below
    GameObject& placed = f.scene().instantiate(tower.BlockPrefab, &tower.BlockParent->transform());
    // Slot 5 lies above slots 0 and 1, which the two start blocks take, so this block must come
    // last, at index 2. The two blocks of the earlier fill are still children during the restore,
    // and listing them too would give five.
    placed.transform().setLocalPosition(Tower::slotPosition(5));
    placed.getComponent<Block>()->BlockNumber = 9;

    // A start amount left above 0 adds its own blocks; each is listed once, below the placed one.
    tower.TowerStarter(true, 1);
    ASSERT_EQ(tower.blockCount(), 3);
    EXPECT_EQ(tower.Blocks[2], &placed);
    // The count alone would miss a block listed twice in place of another. Three different
    // pointers rule that out, and the frame below shows that none of them was already marked for
    // destruction.
    std::set<GameObject*> distinct;
    for (auto& b : tower.Blocks) distinct.insert(b.get());
    EXPECT_EQ(distinct.size(), 3u);
    f.frames(1);
    for (auto& b : tower.Blocks) EXPECT_TRUE(b.alive());
}

TEST(TowerFail, FailedTowerTakesNoTouchesAndGreysEveryBlockAlsoLaterOnes) {
    BoardFixture f;
    f.data.tower.StartBlockAmount = 2;
    std::vector<Tower*> towers = f.buildRow(3);
    for (Tower* tower : towers) tower->TowerStarter(false, 1);
    f.frames(1);
    // Setting the flag is all the test does. The frame that follows has to turn off the collider
    // and pass the flag on to the blocks, and the second tower is checked to see that neither
    // effect spreads.
    towers[0]->FailColor = true;
    f.frames(1);

    EXPECT_FALSE(towers[0]->gameObject().getComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(towers[1]->gameObject().getComponent<BoxCollider>()->enabled());
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(towers[0]->blockAt(i)->FailColor);
        EXPECT_FALSE(towers[1]->blockAt(i)->FailColor);
    }
    // This block arrives after the failure was passed on to the others, so handing the flag out
    // once, at the moment of failing, would not reach it.
    Block& late = f.pushBlock(*towers[0], 7);
    f.frames(1);
    EXPECT_TRUE(late.FailColor);
}

TEST(TowerMerge, TheChainRunsOnTheBoardAloneAndStopsOnceTheGameHasEnded) {
    BoardFixture f;
    Tower& tower = *f.emptyRow(3)[0];
    // The first merge turns 2, 2, 3 into 3, 3, a pair that would merge again. That leaves a second
    // step pending for the end of the game to cut off.
    for (int n : {2, 2, 3}) f.pushBlock(tower, n);
    f.frames(1);
    // The check only starts the chain. Both flags are up as soon as it returns, while the merge
    // itself needs frames to run.
    tower.CheckMerge();
    EXPECT_TRUE(f.mergeChainRunning);
    EXPECT_TRUE(tower.TowerTask);
    f.seconds(0.1);  // the first merge has landed; the next check is due a quarter second later
    EXPECT_EQ(BoardFixture::numbers(tower), (std::vector<int>{3, 3}));
    EXPECT_EQ(f.mergedScore, 3);

    // The end falls between the first merge and the next check. When that check comes due it must
    // leave the pair of 3s alone and still lower both flags, or the tower and the board would stay
    // marked as busy.
    f.gameEnded = true;
    f.seconds(1.0);
    EXPECT_EQ(BoardFixture::numbers(tower), (std::vector<int>{3, 3})) << "no merge after the end";
    EXPECT_FALSE(tower.TowerTask);
    EXPECT_FALSE(f.mergeChainRunning);
}

TEST(TowerRow, TowersStandAtTheirGapFromTheFirst) {
    // A gap of 0 stands for the default spacing of 1.75, and any other value tried replaces it.
    // The first tower stays at -1.75 either way, so with a gap of 2 the row is 0.25 and 2.25 from
    // there on and no longer centred.
    struct Case {
        int towers;
        float gap;
        std::vector<float> xs;
    };
    const Case cases[] = {
        {.towers = 3, .gap = 0.0f, .xs = {-1.75f, 0.0f, 1.75f}},
        {.towers = 5, .gap = 0.0f, .xs = {-1.75f, 0.0f, 1.75f, 3.5f, 5.25f}},
        {.towers = 3, .gap = 2.0f, .xs = {-1.75f, 0.25f, 2.25f}},
    };
    for (const Case& c : cases) {
        BoardFixture f;
        // The level is moved off the origin so that the expected positions hold only as local
        // ones, relative to it.
        f.levelObject->transform().setPosition(Vec3(0.5f, 1.0f, 2.0f));
        f.settings->ManuelGapPerTower = c.gap;
        std::vector<Tower*> towers = f.buildRow(c.towers);
        ASSERT_EQ(towers.size(), c.xs.size());
        for (std::size_t i = 0; i < towers.size(); ++i) {
            expectVec3(towers[i]->transform().localPosition(), {c.xs[i], 0.0f, -1.0f},
                       std::to_string(c.towers) + " towers, gap " + std::to_string(c.gap));
            EXPECT_EQ(towers[i]->transform().siblingIndex(), static_cast<int>(i));
        }
    }
}

TEST(TowerRow, HeightOverrideAppliesBeforeSizing) {
    // An override of 0 keeps the height from the data, 6, and 8 replaces it. The half height of
    // the column is then 3.3 or 4.3, so a column sized before the override took hold would be a
    // whole unit short.
    for (int manual : {0, 8}) {
        BoardFixture f;
        f.data.tower.TowerHeight = 6;
        f.settings->ManuelTowerHeight = manual;
        for (Tower* tower : f.buildRow(3)) {
            EXPECT_EQ(tower->TowerHeight, manual == 0 ? 6 : 8);
            tower->TowerStarter(false, 1);
            float h = 0.5f + (0.5f * static_cast<float>(tower->TowerHeight) - 0.2f);
            EXPECT_NEAR(tower->TowerMesh->transform().localScale().y, h, 1e-5f);
        }
    }
}

TEST(TowerRow, WideRowsPullTheCameraBackOnce) {
    // Each tower beyond the third moves the camera by 0.875 in x and -4 in z. The sideways part is
    // half of the 1.75 spacing, which keeps the camera on the middle of the row: four towers span
    // -1.75 to 3.5, with their middle at 0.875.
    struct Case {
        int towers;
        Vec3 moved;
    };
    const Case cases[] = {
        {.towers = 2, .moved = {0.0f, 0.0f, 0.0f}},
        {.towers = 3, .moved = {0.0f, 0.0f, 0.0f}},
        {.towers = 4, .moved = {0.875f, 0.0f, -4.0f}},
        {.towers = 5, .moved = {1.75f, 0.0f, -8.0f}},
    };
    for (const Case& c : cases) {
        BoardFixture f;
        // Read before the row is built, since building it is what moves the camera.
        Vec3 before = f.camera->transform().position();
        std::vector<Tower*> towers = f.buildRow(c.towers);
        // Refills of the same row leave the camera where the row put it.
        for (int refill = 0; refill < 3; ++refill)
            for (Tower* tower : towers) tower->TowerStarter(false, 1);
        expectVec3(f.camera->transform().position(), before + c.moved,
                   std::to_string(c.towers) + " towers");
    }
}

}  // namespace
}  // namespace zel
