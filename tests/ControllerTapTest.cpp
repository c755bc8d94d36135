// The controller's preparation, its physics-step guard and tap input: lifts, drops, put-backs,
// queued drops during a lift, presses that do nothing, and the skill buttons' closed images.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "support/ControllerFixture.h"

namespace zel::test {
namespace {

using Numbers = std::vector<int>;

// Plays the controller with presses and simulated time on small boards, each tower written as its
// numbers from bottom to top. A tap takes the top block in hand and starts a lift, during which
// isAvailable is false; once it is true again, the next tap drops the block or puts it back. A tap
// on another tower during the lift is kept in TowerSaved and carried out when the lift ends.
// TowerTask reserves a tower from the moment a block is bound for it until the block has landed,
// so tests check it both before and after settle().
bool liftEnded(ControllerBoard& b) {
    return b.input().isAvailable;
}

TEST(ControllerStarter, PreparesTheControllerForAGame) {
    ControllerBoard b{{1, 2}, {3}, {2, 5}};
    M_Input& in = b.input();

    ASSERT_EQ(in.TowerList.size(), 3u);
    // The list must hold the board's own tower objects from left to right, because the other tests
    // address towers by index.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(in.TowerList[i].get(), &b.towerObject(i));
    EXPECT_EQ(in.fillImage.get(), &b.fill());
    EXPECT_EQ(in.fillImageFreeze.get(), &b.frozenFill());
    EXPECT_EQ(in.BombPriceText->text, "120");
    EXPECT_EQ(in.ChangePriceText->text, "90");
    EXPECT_EQ(in.ShufflePriceText->text, "60");
    EXPECT_EQ(b.waveLabel().text, "WAVE 0");
    // The range comes from the blocks on the whole board: 5 is on top of the last tower and 1 at
    // the bottom of the first.
    EXPECT_EQ(b.level().MaksNumberInGame, 5);
    EXPECT_EQ(b.level().MinNumberInGame, 1);
    EXPECT_EQ(in.RandomNumberCurve.evaluate(0.0f), in.RandomCurves[0].evaluate(0.0f));

    // The ghost block has its own material, which the lift colours.
    auto* renderer = in.FadeBlockMesh->getComponent<MeshRenderer>();
    ASSERT_TRUE(in.FadeBlockMaterial);
    // The renderer must use the very material the controller keeps, or a colour set on it would
    // not show on the ghost.
    EXPECT_EQ(renderer->sharedMaterial, in.FadeBlockMaterial);
}

TEST(ControllerStarter, TowerListFollowsTheRowNotTheCreationOrder) {
    ControllerBoard b{{1}, {2}, {3}};
    // The rightmost tower moves to the front of the row.
    b.towerObject(2).transform().setSiblingIndex(0);
    // The controller was already prepared once with the board, so this second call also shows that
    // the list is rebuilt: it holds 3 towers afterwards, not 6.
    b.input().Starter();
    ASSERT_EQ(b.input().TowerList.size(), 3u);
    EXPECT_EQ(b.input().TowerList[0].get(), &b.towerObject(2));
    EXPECT_EQ(b.input().TowerList[1].get(), &b.towerObject(0));
    EXPECT_EQ(b.input().TowerList[2].get(), &b.towerObject(1));
}

TEST(ControllerStep, DoesNothingBeforeTheGameStartsOrAfterItEnds) {
    struct Case {
        bool started, ended;
    };
    // Started and ended is a state of its own: isGameStarted stays true after the end, so the
    // guard has to look at both flags.
    for (Case c : {Case{.started = false, .ended = false}, Case{.started = true, .ended = true}}) {
        ControllerBoard b{{1}, {2}};
        b.input().isGameStarted = c.started;
        b.input().isGameEnded = c.ended;
        b.tapTower(0);
        b.seconds(1.0);
        EXPECT_FALSE(b.input().Block_) << c.started << c.ended;
        // A whole second has passed, so a counter still at 0 shows that the step left early and
        // did not merely ignore the tap.
        EXPECT_EQ(b.input().TimeCounter, 0.0f);
    }
}

TEST(Tap, LiftsTheTopBlockToTheEntryPoint) {
    ControllerBoard b{{1, 4}, {2}};
    M_Input& in = b.input();
    b.tapTower(0);

    EXPECT_EQ(b.liftedNumber(), 4);
    EXPECT_EQ(in.Tower_.get(), &b.towerObject(0));
    // The block leaves its tower's list at the tap, not when the lift ends. The origin is not
    // reserved, since nothing is on its way to it yet.
    EXPECT_EQ(b.numbers(0), Numbers{1});
    EXPECT_FALSE(in.isAvailable);
    EXPECT_TRUE(in.isBlockTask);
    EXPECT_FALSE(b.tower(0).TowerTask);

    ASSERT_TRUE(b.runUntil([&] { return liftEnded(b); }, 1.0));
    Vec3 entry = b.tower(0).EntryPos->transform().position();
    Vec3 at = in.Block_->transform().position();
    EXPECT_NEAR(at.x, entry.x, 1e-4f);
    EXPECT_NEAR(at.y, entry.y, 1e-4f);

    // The ghost takes the block's colour, cut to 8 bits a channel, and is see-through.
    Color table = in.colorPack->NumbersColor[4];
    Color ghost = in.FadeBlockMaterial->color;
    EXPECT_FLOAT_EQ(ghost.r, std::floor(table.r * 255.0f) / 255.0f);
    EXPECT_FLOAT_EQ(ghost.b, std::floor(table.b * 255.0f) / 255.0f);
    // An alpha of about 0.47.
    EXPECT_FLOAT_EQ(ghost.a, 119.0f / 255.0f);
}

TEST(Tap, SecondTapOnTheSameTowerPutsTheBlockBackIntoItsSlot) {
    ControllerBoard b{{3}, {2}};
    b.tapTower(0);
    b.runUntil([&] { return liftEnded(b); });
    b.tapTower(0);
    // The hand is empty as soon as the put-back starts, while the block is still in the air.
    EXPECT_FALSE(b.input().Block_);
    EXPECT_TRUE(b.tower(0).TowerTask);  // reserved while the block flies home

    b.settle();
    ASSERT_EQ(b.numbers(0), Numbers{3});
    // The only block of a tower rests at the start height, so it must come back to exactly that
    // slot.
    EXPECT_FLOAT_EQ(b.heights(0)[0], ControllerBoard::kStartY);
    EXPECT_FALSE(b.tower(0).TowerTask);
    EXPECT_FALSE(b.input().isBlockTask);
}

TEST(Tap, TapOnTheOriginTowerDuringTheLiftDoesNothing) {
    ControllerBoard b{{1, 3}, {2}};
    b.tapTower(0);
    b.tapTower(0);
    // Makes sure that both taps fell within the lift; after it, the second tap would have been a
    // put-back.
    ASSERT_FALSE(liftEnded(b));
    EXPECT_FALSE(b.input().isSavedInput);

    b.runUntil([&] { return liftEnded(b); });
    // The extra second would bring out a put-back that had been queued by mistake. The block has
    // to stay in hand.
    b.seconds(1.0);
    EXPECT_EQ(b.liftedNumber(), 3);
    EXPECT_EQ(b.numbers(0), Numbers{1});
    EXPECT_FALSE(b.tower(0).TowerTask);
}

TEST(Tap, TapOnAnotherTowerDuringTheLiftIsDroppedThereWhenTheLiftEnds) {
    ControllerBoard b{{1, 3}, {2}, {4}};
    M_Input& in = b.input();
    b.tapTower(0);
    b.tapTower(1);
    ASSERT_FALSE(liftEnded(b));
    EXPECT_TRUE(in.isSavedInput);
    EXPECT_EQ(in.TowerSaved.get(), &b.towerObject(1));
    // The reservation begins with the tap, although the block is still rising above its origin.
    EXPECT_TRUE(b.tower(1).TowerTask);
    EXPECT_TRUE(in.Block_);  // still lifting

    b.runUntil([&] { return liftEnded(b); });
    EXPECT_FALSE(in.Block_);
    EXPECT_FALSE(in.isSavedInput);
    EXPECT_FALSE(in.TowerSaved);
    // The number joins the new tower when the flight starts, before the block has landed; its
    // height is only final after settle().
    EXPECT_EQ(b.numbers(1), (Numbers{2, 3}));

    b.settle();
    ASSERT_EQ(b.heights(1).size(), 2u);
    // The second slot lies one step above the first.
    EXPECT_FLOAT_EQ(b.heights(1)[1], ControllerBoard::kStartY + ControllerBoard::kPerY);
    EXPECT_FALSE(b.tower(1).TowerTask);
}

TEST(Tap, SecondQueuedTapReplacesTheFirstAndFreesItsTower) {
    ControllerBoard b{{1, 3}, {2}, {4}};
    b.tapTower(0);
    b.tapTower(1);
    b.tapTower(2);
    ASSERT_FALSE(liftEnded(b));
    // A reservation left behind here would make the first tower deaf to presses, as the
    // reserved-tower case below shows.
    EXPECT_FALSE(b.tower(1).TowerTask);
    EXPECT_TRUE(b.tower(2).TowerTask);
    EXPECT_EQ(b.input().TowerSaved.get(), &b.towerObject(2));

    // The lifted 3 must land once only: tower 2 becomes 4, 3 and tower 1 keeps its single 2.
    b.settle();
    EXPECT_EQ(b.numbers(1), Numbers{2});
    EXPECT_EQ(b.numbers(2), (Numbers{4, 3}));
}

TEST(Tap, PressesThatDoNothing) {
    struct Case {
        const char* name;
        std::function<void(ControllerBoard&)> arrange;
        int pressedTower;  // -1: a press that hits no tower
    };
    const Case cases[] = {
        {.name = "no tower under the pointer",
         .arrange = [](ControllerBoard&) {},
         .pressedTower = -1},
        {.name = "an empty tower", .arrange = [](ControllerBoard&) {}, .pressedTower = 1},
        {.name = "a reserved tower",
         .arrange = [](ControllerBoard& b) { b.tower(0).TowerTask = true; },
         .pressedTower = 0},
        {.name = "a wave being placed",
         .arrange = [](ControllerBoard& b) { b.input().NewSetAnim = true; },
         .pressedTower = 0},
        {.name = "a skill armed",
         .arrange = [](ControllerBoard& b) { b.input().SkillPart = true; },
         .pressedTower = 0},
    };
    for (const Case& c : cases) {
        // The second tower is empty for the case that presses it. The first has a block to lift,
        // so only the arranged state can hold that press back.
        ControllerBoard b{{1, 2}, {}};
        c.arrange(b);
        if (c.pressedTower < 0)
            b.pressNowhere();
        else
            b.pressTower(c.pressedTower);
        b.release();
        // Long enough for a lift to finish, so a late start would be seen as well.
        b.seconds(0.5);
        EXPECT_FALSE(b.input().Block_) << c.name;
        EXPECT_EQ(b.numbers(0), (Numbers{1, 2})) << c.name;
    }
}

TEST(Tap, HeldPressActsOnceAndReleaseHidesTheGhost) {
    ControllerBoard b{{1, 2}, {3}};
    b.pressTower(0);
    // The press lasts over many physics steps. Were it taken anew in each, the block would be put
    // back as soon as the lift ended.
    b.seconds(0.5);  // the lift ends while the finger stays down
    EXPECT_EQ(b.liftedNumber(), 2);
    EXPECT_TRUE(b.input().TouchDownBool);

    // The ghost is switched on by hand so that the release has something to hide.
    b.input().FadeBlock->setActive(true);
    b.release();
    b.frames(3);
    EXPECT_FALSE(b.input().TouchDownBool);
    EXPECT_FALSE(b.input().FadeBlock->activeSelf());
    EXPECT_EQ(b.liftedNumber(), 2);  // still held: the release was no drop
}

TEST(Tap, ANewLiftMayStartWhileAnEarlierFlightIsInTheAir) {
    ControllerBoard b{{1, 3}, {2}, {5, 4}};
    b.tapTower(0);
    b.runUntil([&] { return liftEnded(b); });
    b.tapTower(1);  // 3 flies onto 2
    // Confirms that the first flight is still under way, which is the situation this test is
    // about.
    ASSERT_TRUE(b.input().isBlockTask);
    b.tapTower(2);  // lift 4 while 3 is still flying
    EXPECT_EQ(b.liftedNumber(), 4);
    b.runUntil([&] { return liftEnded(b); });
    // The 4 goes to the tower that gave up the 3. Each flight has to keep its own block and
    // target, or the new lift would redirect the 3 and the final towers would differ.
    b.tapTower(0);
    b.settle();
    EXPECT_EQ(b.numbers(0), (Numbers{1, 4}));
    EXPECT_EQ(b.numbers(1), (Numbers{2, 3}));
    EXPECT_EQ(b.numbers(2), Numbers{5});
}

TEST(SkillButtonControl, ClosedImagesShowWhatTheCoinsCannotBuy) {
    struct Case {
        int coins;
        bool bombClosed, changeClosed, shuffleClosed;
    };
    // Prices: bomb 120, change 90, shuffle 60.
    const Case cases[] = {
        {.coins = 0, .bombClosed = true, .changeClosed = true, .shuffleClosed = true},
        {.coins = 59, .bombClosed = true, .changeClosed = true, .shuffleClosed = true},
        {.coins = 60, .bombClosed = true, .changeClosed = true, .shuffleClosed = false},
        {.coins = 89, .bombClosed = true, .changeClosed = true, .shuffleClosed = false},
        {.coins = 90, .bombClosed = true, .changeClosed = false, .shuffleClosed = false},
        {.coins = 119, .bombClosed = true, .changeClosed = false, .shuffleClosed = false},
        {.coins = 120, .bombClosed = false, .changeClosed = false, .shuffleClosed = false},
        {.coins = 500, .bombClosed = false, .changeClosed = false, .shuffleClosed = false},
    };
    ControllerBoard b{{1}};
    M_Input& in = b.input();
    for (const Case& c : cases) {
        b.level().MoneyAmount = c.coins;
        // The coins are set directly in the field, so the images have to be brought up to date by
        // this call.
        in.SkillButtonControl();
        EXPECT_EQ(in.BombCloseImage->activeSelf(), c.bombClosed) << c.coins;
        EXPECT_EQ(in.ChangeCloseImage->activeSelf(), c.changeClosed) << c.coins;
        EXPECT_EQ(in.ShuffleCloseImage->activeSelf(), c.shuffleClosed) << c.coins;
    }
}

TEST(SkillButtonControl, AFreeSkillIsAlwaysOpen) {
    ControllerBoard b{{1}};
    // A skill is closed only when the coins are fewer than its price, and 0 is not less than 0.
    // The bomb keeps its price and stays closed, so the images are judged one by one.
    b.input().ShufflePrice = 0;
    b.level().MoneyAmount = 0;
    b.input().SkillButtonControl();
    EXPECT_FALSE(b.input().ShuffleCloseImage->activeSelf());
    EXPECT_TRUE(b.input().BombCloseImage->activeSelf());
}

}  // namespace
}  // namespace zel::test
