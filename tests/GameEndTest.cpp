// While a game runs and when it ends: checkpoints and unlocks, finished blocks and their
// flight, the level goal, the end screens with their coins, next and restart, pause.
#include <gtest/gtest.h>

#include "game/LevelInfo.h"
#include "platform/Camera.h"
#include "platform/TweenAnimation.h"
#include "support/FlowFixture.h"
#include "support/SaveFiles.h"

namespace zel {
namespace {

using test::FlowHarness;
using test::shown;
using test::textOf;

// Turns seconds into a whole number of frames by the engine's own frame length; the cast drops any
// fraction. Frames run even while game time is stopped, so in a paused game this passes frames but
// no game time.
void framesFor(FlowHarness& h, double seconds) {
    h.frames(static_cast<int>(h.engine().framesIn(seconds)));
}

// Level mode with its play control pressed, so that game time runs.
void playLevel(FlowHarness& h) {
    // begin() is called in here, so a test has to set its stored values before calling this
    // function.
    h.begin();
    h.level().PlayButtonForLevelFake();
}

TEST(Checkpoints, PassedOnlyAtTheirExactNumbersOncePerGame) {
    // One game per case. The entries of preset and passed stand for the checkpoints 5, 10 and 15
    // in that order, and coins is the change in money, not the total.
    struct Case {
        const char* name;
        bool levelMode;
        std::vector<bool> preset;
        std::vector<int> highest;  // the highest number on the board, one frame each
        std::vector<bool> passed;
        int coins;
        int unlocked5, unlocked10;
        int screen;  // the checkpoint screen shown (endless only), or -1
        bool skillBarFirst;
    };
    // The checkpoints pay 50, 100 and 250. Reaching 10 unlocks both start points although the
    // entry for 5 stays false, so a later 5 in the same game still pays. With the entry for 10
    // already set, 10 brings neither coins nor a screen, but the unlocks are stored all the same.
    const Case cases[] = {
        {.name = "5",
         .levelMode = false,
         .preset = {false, false, false},
         .highest = {5},
         .passed = {true, false, false},
         .coins = 50,
         .unlocked5 = 1,
         .unlocked10 = 0,
         .screen = 0,
         .skillBarFirst = false},
        {.name = "10",
         .levelMode = false,
         .preset = {false, false, false},
         .highest = {10},
         .passed = {false, true, false},
         .coins = 100,
         .unlocked5 = 1,
         .unlocked10 = 1,
         .screen = 1,
         .skillBarFirst = true},
        {.name = "15",
         .levelMode = false,
         .preset = {false, false, false},
         .highest = {15},
         .passed = {false, false, true},
         .coins = 250,
         .unlocked5 = 0,
         .unlocked10 = 0,
         .screen = 2,
         .skillBarFirst = false},
        {.name = "4 straight to 6",
         .levelMode = false,
         .preset = {false, false, false},
         .highest = {4, 6},
         .passed = {false, false, false},
         .coins = 0,
         .unlocked5 = 0,
         .unlocked10 = 0,
         .screen = -1,
         .skillBarFirst = false},
        {.name = "5 twice",
         .levelMode = false,
         .preset = {false, false, false},
         .highest = {5, 6, 5},
         .passed = {true, false, false},
         .coins = 50,
         .unlocked5 = 1,
         .unlocked10 = 0,
         .screen = 0,
         .skillBarFirst = false},
        {.name = "after a start from 10",
         .levelMode = false,
         .preset = {false, true, false},
         .highest = {10},
         .passed = {false, true, false},
         .coins = 0,
         .unlocked5 = 1,
         .unlocked10 = 1,
         .screen = -1,
         .skillBarFirst = false},
        {.name = "after a start from 10, then 5",
         .levelMode = false,
         .preset = {false, true, false},
         .highest = {10, 5},
         .passed = {true, true, false},
         .coins = 50,
         .unlocked5 = 1,
         .unlocked10 = 1,
         .screen = 0,
         .skillBarFirst = false},
        {.name = "level 5",
         .levelMode = true,
         .preset = {false, false, false},
         .highest = {5},
         .passed = {true, false, false},
         .coins = 50,
         .unlocked5 = 1,
         .unlocked10 = 0,
         .screen = -1,
         .skillBarFirst = false},
        {.name = "level 10",
         .levelMode = true,
         .preset = {false, false, false},
         .highest = {10},
         .passed = {false, true, false},
         .coins = 100,
         .unlocked5 = 1,
         .unlocked10 = 1,
         .screen = -1,
         .skillBarFirst = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowHarness h(c.levelMode);
        h.setPrefs({{"FirstOpen", 1}});
        if (c.levelMode) {
            playLevel(h);
        } else {
            h.begin();
        }
        M_Level& level = h.level();
        // Set after the scene is built and before the first frame with a number, so these values
        // are the ones the check starts from.
        level.CheckPointBools = c.preset;
        int money = level.MoneyAmount;
        for (int n : c.highest) {
            // Each number gets a frame of its own because the check runs once a frame: with 4 and
            // 6 set in the same frame, the 4 would never be seen.
            level.MaksNumberInGame = n;
            h.frames(1);
        }
        EXPECT_EQ(level.CheckPointBools, c.passed);
        EXPECT_EQ(h.pref("StartPointsCheck5"), c.unlocked5);
        EXPECT_EQ(h.pref("StartPointsCheck10"), c.unlocked10);
        // The unlocks must agree in two places, the stored values and the level's own list, which
        // holds the 5 first and then the 10.
        EXPECT_EQ(level.StartPointsCheck, (std::vector<int>{c.unlocked5, c.unlocked10}));
        // For screen -1 no index matches, so all three screens have to be hidden.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(level.CheckPointScreens[i]->activeSelf(), i == c.screen) << "screen " << i;
        EXPECT_EQ(level.SkillBarFirst->activeSelf(), c.skillBarFirst);

        // After this time the coins have landed and been added, and the checkpoint screen has
        // closed again.
        framesFor(h, 2.1);
        EXPECT_EQ(level.MoneyAmount - money, c.coins);
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(level.CheckPointScreens[i]->activeSelf());
    }
}

TEST(Checkpoints, SkillBarFirstOnlyWhileTheSkillBarIsHidden) {
    FlowHarness h(false);
    h.setPrefs({{"StartPointsCheck10", 1}});
    h.begin();
    // The stored unlock of 10 shows the skill bar from the start. Without that the test would
    // prove nothing, hence the ASSERT.
    ASSERT_TRUE(h.level().SkillBar->activeSelf());
    h.click("PlayButton", "1");
    h.level().MaksNumberInGame = 10;
    h.frames(1);
    // The checkpoint itself is still passed; only the first-time bar stays away.
    EXPECT_TRUE(h.level().CheckPointBools[1]);
    EXPECT_FALSE(h.level().SkillBarFirst->activeSelf());
}

// A finished block's flight, watched from a tower of the test's own beside the board.
struct FinishScene {
    explicit FinishScene(bool levelMode = false) : h(levelMode) {
        h.setPrefs({{"FirstOpen", 1}});
        if (levelMode) {
            playLevel(h);
        } else {
            h.begin();
        }
        // Three blocks, so a test can finish the top one more than once. The tower stands beside
        // the board.
        tower = &h.standAloneTower(Vec3(4.0f, 0.0f, 2.0f), {3, 6, 2});
        h.frames(1);  // the blocks take their target number
    }
    // Gives the top block the target number and checks it, as a merge does.
    Block& finishTop() {
        // Taking the block out of its tower does not destroy it, so the returned reference stays
        // usable during the flight, but no longer than that.
        Block& top = *tower->topBlock();
        top.BlockNumber = h.level().levelInfo.Target;
        top.BlockFinishCheck();
        return top;
    }
    // The tower belongs to the scene inside h, so the pointer below is valid only while h lives
    // and its scene is not reloaded.
    FlowHarness h;
    Tower* tower = nullptr;
};

TEST(FinishedBlock, LeavesItsTowerAndFliesIntoTheIcon) {
    FinishScene s;
    M_Level& level = s.h.level();
    level.ScoreInt = 321;
    Block& block = s.finishTop();
    // The handle can tell when the object is gone. The references block and t cannot, and must not
    // be used after the landing.
    Handle<GameObject> object = block.gameObject();
    Transform& t = block.transform();
    Vec3 start = t.position();
    Vec3 entry = s.tower->EntryPos->transform().position();
    Vec3 screen = M_Level::screenPositionOf(*level.FinishBlockTarget);
    Camera& camera = *Camera::main();
    // The icon is a screen position. Taken back into the world at the near plane, it gives the
    // point where the flight should end.
    Vec3 finish = camera.screenToWorldPoint(Vec3(screen.x, screen.y, camera.nearClipPlane));

    // The counts below are checked before any frame runs, so they have to change within
    // BlockFinishCheck() itself and not during the flight.
    EXPECT_EQ(s.tower->blockCount(), 2) << "taken out of its tower at once";
    EXPECT_EQ(t.parent(), &s.tower->BlockParent->transform()) << "but still in the scene";
    EXPECT_EQ(level.FinishBlockAmount, 1);
    EXPECT_EQ(level.levelInfo.TargetCounter, 1);
    EXPECT_EQ(level.MaksNumberInGame, 15);
    EXPECT_TRUE(s.h.input().isFinishBlockAnim);
    // The finish screen shows the target block and starts its 100 coins.
    GameObject& finishScreen = *level.CheckPointScreenLevelSystem;
    EXPECT_TRUE(finishScreen.activeSelf());
    EXPECT_EQ(finishScreen.transform().child(2)->gameObject().getComponent<Text>()->text, "15");
    // The colours are indexed from 0, so number 15 has entry 14.
    EXPECT_EQ(finishScreen.transform().child(1)->gameObject().getComponent<Image>()->color,
              LevelInfo::I->CheckPointBlockImages[14]);
    // The amount is split over the flying coins: 100 over 20 makes 5 each.
    EXPECT_EQ(s.h.coinsInFlight(), 20);

    // Checked again (another merge step), the block is not finished twice.
    block.BlockFinishCheck();
    EXPECT_EQ(level.FinishBlockAmount, 1);
    EXPECT_EQ(level.levelInfo.TargetCounter, 1);

    framesFor(s.h, 0.15);  // stays in place
    EXPECT_NEAR(glm::distance(t.position(), start), 0.0f, 1e-4f);
    // The steps add up to 0.6 s here, then 0.9, 1.22 and 1.55 s, each placed inside one stage of
    // the flight rather than on its edge.
    framesFor(s.h, 0.45);  // up to the entry point, then toward the middle at that height
    EXPECT_NEAR(t.position().y, entry.y, 1e-3f);
    // The middle is at x = 0, so a smaller distance from it than the entry point's shows that the
    // sideways part has begun.
    EXPECT_LT(std::abs(t.position().x), std::abs(entry.x));
    framesFor(s.h, 0.3);  // 0.9 s: waiting in the middle
    EXPECT_NEAR(glm::distance(t.position(), Vec3(0.0f, entry.y, 0.0f)), 0.0f, 1e-3f);
    EXPECT_EQ(t.localScale(), Vec3(1.0f));
    // The finish screen's 20 coins and, since 15 is now passed, the checkpoint's 50.
    EXPECT_EQ(s.h.coinsInFlight(), 70);
    framesFor(s.h, 0.32);  // 1.22 s: shrinking into the icon, its own 10 coins flying
    EXPECT_LT(t.localScale().x, 1.0f);
    EXPECT_LT(glm::distance(t.position(), finish),
              glm::distance(Vec3(0.0f, entry.y, 0.0f), finish));
    // By now there are three groups: the finish screen's, the checkpoint's and the icon's. The
    // icon's started last and is therefore at the back.
    EXPECT_EQ(level.coinEffects.size(), 3u);
    EXPECT_EQ(level.coinEffects.back()->coins.size(), 10u);
    // The finish is reported only when the block lands, although it was counted at the start.
    EXPECT_TRUE(s.h.eventsNamed(Analytics::kGameFinished).empty());
    framesFor(s.h, 0.33);  // 1.55 s: the finish screen has closed
    EXPECT_FALSE(finishScreen.activeSelf());

    Vec3 lastSeen = t.position();
    int frames = 0;
    // alive() is asked before the position is read again, because t refers to nothing once the
    // object is destroyed. lastSeen therefore keeps the place from just before the final frame.
    // The limit of 60 ends the loop if the block never lands.
    for (; object.alive() && frames < 60; ++frames) {
        lastSeen = t.position();
        s.h.frames(1);
    }
    // Landed at 1.7 s (each stage may start a frame after the one before ends).
    EXPECT_GE(frames, 17);
    EXPECT_LE(frames, 24);
    EXPECT_LT(glm::distance(lastSeen, finish), 0.01f);
    EXPECT_FALSE(object.alive());
    EXPECT_FALSE(s.h.input().isFinishBlockAnim);
    // The landing moves the autosave's counter far ahead, so that the finished block is saved soon
    // instead of after the rest of the interval.
    EXPECT_GE(LevelSaveSystem::I->timeCounter, 999.0f);
    auto finished = s.h.eventsNamed(Analytics::kGameFinished);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].args["success"], true);
    EXPECT_EQ(finished[0].args["score"], 321);
    EXPECT_EQ(finished[0].args["level"], "Zelvora");
}

TEST(FinishedBlock, PaysItsFinishAndTheFirstTimeTheCheckpointOfFifteen) {
    FinishScene s;
    M_Level& level = s.h.level();
    s.finishTop();
    framesFor(s.h, 4.0);
    // 100 from the finish screen, 50 from the coins at the icon and 250 for passing checkpoint 15.
    EXPECT_EQ(level.MoneyAmount, 100 + 50 + 250);
    EXPECT_EQ(s.h.pref("MoneyAmount"), 400);

    // This takes the next block of the same tower. Checkpoint 15 is already passed in this game,
    // so only 100 + 50 are added, making 550.
    s.finishTop();
    framesFor(s.h, 4.0);
    EXPECT_EQ(level.MoneyAmount, 400 + 150);
    EXPECT_EQ(level.FinishBlockAmount, 2);
    EXPECT_EQ(textOf(level.FinishBlockAmountText), "x2");
    EXPECT_EQ(level.FinishBlockAmountBest, 2);
    EXPECT_EQ(s.h.eventsNamed(Analytics::kGameFinished).size(), 2u);
}

TEST(FinishedBlock, LevelGoalReachedWhileTheLastBlockStillFlies) {
    FinishScene s(true);
    M_Level& level = s.h.level();
    level.levelInfo.TargetAmount = 3;
    // One block short of the goal, so the finish below brings the counter from 2 to 3.
    level.levelInfo.TargetCounter = 2;
    level.ScoreInt = 555;
    Block& block = s.finishTop();
    Handle<GameObject> object = block.gameObject();
    EXPECT_EQ(level.levelInfo.TargetCounter, 3);

    s.h.frames(1);
    // The goal takes two frames: the first sets IsSuccess, the second sees it and ends the game.
    EXPECT_TRUE(level.IsSuccess);
    EXPECT_FALSE(s.h.input().isGameEnded) << "acted on by the next frame";
    // The label shows what is left, 3 - 3, not what has been done.
    EXPECT_EQ(textOf(level.levelInfo.TargetAmountText), "x0");
    EXPECT_FALSE(level.FreezeBar->activeSelf());
    // The second child of the bar's parent is hidden along with the bar itself.
    EXPECT_FALSE(level.FreezeBar->transform().parent()->child(1)->gameObject().activeSelf());
    EXPECT_TRUE(object.alive());

    s.h.frames(1);
    EXPECT_TRUE(s.h.input().isGameEnded);
    EXPECT_TRUE(level.IsScreen);
    // The success screen waits 2.0 s. The two steps look at 1.95 s and 2.05 s, just before and
    // just after it.
    framesFor(s.h, 1.95);
    EXPECT_FALSE(shown(level.SuccessScreen));
    framesFor(s.h, 0.1);
    EXPECT_TRUE(shown(level.SuccessScreen));
    EXPECT_FALSE(shown(level.InGameBar));
}

// Sets the end flags directly, so each case depends only on the flags and the score and not on
// play.
TEST(GameEnd, EndScreensFollowAfterTheirPauseWithTheirCoins) {
    struct Case {
        const char* name;
        bool fail, success;
        int score;
        double delay;
        bool failScreen;
        int flyingCoins, paid;
    };
    // The pay is a tenth of the score without the remainder: 987 gives 98 and 9 gives nothing. A
    // loss shows the pay as flying coins, one for each coin paid; a win pays the same amount
    // without them. When both flags are set, the loss decides the screen and the delay.
    const Case cases[] = {
        {.name = "lost with 987",
         .fail = true,
         .success = false,
         .score = 987,
         .delay = 3.8,
         .failScreen = true,
         .flyingCoins = 98,
         .paid = 98},
        {.name = "lost with 9",
         .fail = true,
         .success = false,
         .score = 9,
         .delay = 3.8,
         .failScreen = true,
         .flyingCoins = 0,
         .paid = 0},
        {.name = "won with 987",
         .fail = false,
         .success = true,
         .score = 987,
         .delay = 2.0,
         .failScreen = false,
         .flyingCoins = 0,
         .paid = 98},
        {.name = "lost and won in one frame",
         .fail = true,
         .success = true,
         .score = 987,
         .delay = 3.8,
         .failScreen = true,
         .flyingCoins = 98,
         .paid = 98},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowHarness h(true);
        // The stored best is above every score used here, so the end screen has to show 2000 and
        // not the score just made.
        h.setPrefs({{"MoneyAmount", 30}, {"HighScore", 2000}});
        playLevel(h);
        M_Level& level = h.level();
        // A save is put in place by hand, so that its deletion in the next frame can be seen.
        h.engine().files().write(level.saveFileName(), "{}");
        level.ScoreInt = c.score;
        level.FinishBlockAmount = 2;
        level.IsFail = c.fail;
        level.IsSuccess = c.success;
        h.frames(1);

        EXPECT_TRUE(h.input().isGameEnded);
        EXPECT_TRUE(level.IsScreen);
        EXPECT_FALSE(h.engine().files().exists(level.saveFileName())) << "the save is deleted";
        // The end is handled once: a file written now stays, the controller stays stopped.
        h.engine().files().write(level.saveFileName(), "{}");
        // Cleared by hand to show that the level sets it again in each frame after the end, not
        // only in the first.
        h.input().isGameEnded = false;
        h.frames(1);
        EXPECT_TRUE(h.input().isGameEnded);

        // The delay is bracketed closely: for 3.8 s the screen must still be hidden at about 3.77
        // s and shown at about 3.81 s.
        framesFor(h, c.delay - 0.03);
        EXPECT_FALSE(shown(level.FailScreen));
        EXPECT_FALSE(shown(level.SuccessScreen));
        framesFor(h, 0.04);
        Handle<GameObject> screen = c.failScreen ? level.FailScreen : level.SuccessScreen;
        ASSERT_TRUE(shown(screen));
        EXPECT_EQ(h.coinsInFlight(), c.flyingCoins);
        const Handle<Text>& score = c.failScreen ? level.FailScoreText : level.SuccessScoreText;
        const Handle<Text>& best =
            c.failScreen ? level.FailBestScoreText : level.SuccessBestScoreText;
        const Handle<Text>& done =
            c.failScreen ? level.FailFinishBlockText : level.SuccessFinishBlockText;
        EXPECT_EQ(textOf(score), std::to_string(c.score));
        EXPECT_EQ(textOf(best), "2000");
        EXPECT_EQ(textOf(done), "x2");
        // The bar of the running game stays behind the fail screen but is hidden by the success
        // screen.
        EXPECT_EQ(shown(level.InGameBar), c.failScreen);

        // Once the coins have landed, the level, the stored value and the screen's label must
        // agree: 30 + 98 = 128 for a score of 987.
        framesFor(h, 2.1);
        EXPECT_EQ(level.MoneyAmount, 30 + c.paid);
        EXPECT_EQ(h.pref("MoneyAmount"), 30 + c.paid);
        EXPECT_EQ(textOf(c.failScreen ? level.FailMoneyText : level.SuccessMoneyText),
                  std::to_string(30 + c.paid));
        // This long wait goes well past both delays, so the other end screen would have appeared
        // by now if it were still due.
        framesFor(h, 3.0);
        EXPECT_FALSE(shown(c.failScreen ? level.SuccessScreen : level.FailScreen));
        EXPECT_TRUE(h.engine().files().exists(level.saveFileName()));
    }
}

// Points scored after the last autosave are the game's too: the end of the game stores its
// bests, so the next game shows the best the end screen showed.
TEST(GameEnd, TheBestsAreStoredWhenTheGameEnds) {
    for (bool won : {false, true}) {
        SCOPED_TRACE(won ? "won" : "lost");
        FlowHarness h(true);
        // Both stored bests lie below what the game reaches, so each has to be replaced.
        h.setPrefs({{"HighScore", 2000}, {"BestFinishScore", 1}});
        playLevel(h);
        M_Level& level = h.level();
        level.ScoreInt = 2500;
        level.FinishBlockAmount = 3;
        (won ? level.IsSuccess : level.IsFail) = true;
        // One frame is enough: the bests are stored when the end is noticed, not when the end
        // screen opens.
        h.frames(1);
        EXPECT_EQ(h.pref("HighScore"), 2500);
        EXPECT_EQ(h.pref("BestFinishScore"), 3);

        level.restartButton();
        h.frames(2);
        // level() is asked for again because the reference above belongs to the scene that the
        // restart replaced.
        EXPECT_EQ(h.level().HighScoreInt, 2500);
        EXPECT_EQ(h.level().FinishBlockAmountBest, 3);
    }
}

TEST(GameEnd, NextAndRestartReloadTheScene) {
    struct Case {
        const char* button;
        int levelAfter;
        bool success;
        bool saveKept;
    };
    const Case cases[] = {
        {.button = "nextButton", .levelAfter = 5, .success = true, .saveKept = false},
        {.button = "restartButton", .levelAfter = 4, .success = false, .saveKept = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        FlowHarness h(true);
        // Levels are stored from 0 and reported from 1, so the stored 4 is "Level 005" and the
        // next one, 5, is "Level 006".
        h.setPrefs({{"LevelNumber", 4}, {"FirstOpen", 1}});
        playLevel(h);
        M_Level* before = &h.level();
        // After the reload the plain pointer must not be used. The handle can still be asked
        // whether its object lives.
        Handle<M_Level> old = before;
        // A real save is written first, so that next can be seen to delete it and restart to keep
        // it.
        LevelSaveSystem::I->LevelSaveFunc();
        if (std::string(c.button) == "nextButton") {
            before->nextButton();
        } else {
            before->restartButton();
        }

        EXPECT_EQ(h.pref("LevelNumber"), c.levelAfter);
        auto finished = h.eventsNamed(Analytics::kGameFinished);
        ASSERT_EQ(finished.size(), 1u);
        EXPECT_EQ(finished[0].args["success"], c.success);
        EXPECT_EQ(finished[0].args["score"], 1000);
        // Checked on its own because a json integer 1000 would equal the float as well, and the
        // comparison above would not notice the wrong type.
        EXPECT_TRUE(finished[0].args["score"].is_number_float());
        EXPECT_EQ(finished[0].args["level"], "Level 005") << "the level just played";
        EXPECT_EQ(h.engine().files().exists(test::saveFileOf(true)), c.saveKept);
        // The buttons only ask for the reload. The old scene stays until the frames below run,
        // which is why the stored values and events can be checked first.
        EXPECT_TRUE(h.engine().reloadPending());

        h.frames(2);
        ASSERT_NE(M_Level::I, nullptr);
        EXPECT_FALSE(old.alive()) << "a new scene was built";
        EXPECT_EQ(M_Level::I->LevelNumber, c.levelAfter);
        // A kept save resumes at once; otherwise the start screen waits.
        EXPECT_EQ(shown(M_Level::I->StartScene), !c.saveKept);
        auto started = h.eventsNamed(Analytics::kGameStarted);
        // One start from the first scene and one from the reloaded scene, each counted once.
        ASSERT_EQ(started.size(), 2u);
        EXPECT_EQ(started[1].args["level"], c.levelAfter == 5 ? "Level 006" : "Level 005");
    }
}

TEST(GameEnd, DeletingAMissingSaveIsNoError) {
    FlowHarness h(false);
    h.begin();
    h.level().DeleteSave();
    // The log must be completely empty, so even a warning about the missing file would fail the
    // test.
    EXPECT_TRUE(h.log().lines().empty());
}

TEST(Pause, StopsGameTimeWhileThePerFrameStepRuns) {
    FlowHarness h(false);
    h.setPrefs({{"FirstOpen", 1}});
    h.begin();
    h.click("PlayButton", "1");
    M_Level& level = h.level();

    // The button's argument chooses the direction: "1" pauses and "0" resumes.
    ASSERT_TRUE(h.click("PauseButton", "1"));
    EXPECT_EQ(h.engine().time().timeScale(), 0.0f);
    EXPECT_FALSE(level.pauseButton->activeSelf());
    EXPECT_TRUE(shown(level.playScreen));

    level.ScoreInt = 70;
    level.IsFail = true;
    // Even at time scale 0 this frame refreshes the score and acts on the loss. Only what waits
    // for game time is held back.
    h.frames(1);
    EXPECT_EQ(textOf(level.ScoreText), "70");
    EXPECT_TRUE(h.input().isGameEnded);
    // Ten seconds of frames are far more than the fail screen's 3.8 s, so it would be open by now
    // if it counted frames instead of game time.
    framesFor(h, 10.0);
    EXPECT_FALSE(shown(level.FailScreen)) << "the fail screen waits for game time";

    ASSERT_TRUE(h.click("PauseButton", "0"));
    EXPECT_EQ(h.engine().time().timeScale(), 1.0f);
    EXPECT_FALSE(shown(level.playScreen));
    EXPECT_TRUE(level.pauseButton->activeSelf());
    // None of the delay passed during the pause, so all 3.8 s have to run from here.
    framesFor(h, 3.85);
    EXPECT_TRUE(shown(level.FailScreen));
}

TEST(Pause, PuttingTheAppAsidePausesOnlyARunningGame) {
    struct Case {
        const char* name;
        bool levelMode;
        bool start, end;
        bool paused;
    };
    const Case cases[] = {
        {.name = "start screen", .levelMode = false, .start = false, .end = false, .paused = false},
        {.name = "running", .levelMode = false, .start = true, .end = false, .paused = true},
        {.name = "ended", .levelMode = false, .start = true, .end = true, .paused = false},
        {.name = "level held behind its start screen",
         .levelMode = true,
         .start = false,
         .end = false,
         .paused = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowHarness h(c.levelMode);
        h.setPrefs({{"FirstOpen", 1}});
        h.begin();
        // Kept for the cases that must not pause: there the time scale has to stay as it was,
        // whatever value the start screen left it at.
        float before = h.engine().time().timeScale();
        if (c.start) h.level().PlayButton(1);
        if (c.end) {
            h.level().IsFail = true;
            // The end is acted on in this frame. Without it the game would still count as running
            // when the app is put aside.
            h.frames(1);
        }
        h.level().onFocusLost();
        EXPECT_EQ(shown(h.level().playScreen), c.paused);
        EXPECT_EQ(h.engine().time().timeScale(), c.paused ? 0.0f : before);
    }
}

TEST(Freeze, RestartsTheFreezeBarAnimation) {
    FlowHarness h(false);
    h.begin();
    auto* animation = h.level().FreezeBar->getComponent<TweenAnimation>();
    ASSERT_NE(animation, nullptr);
    // The animation must be idle before the call, or the check after it would pass without
    // FreezeFunc() doing anything.
    EXPECT_FALSE(animation->isPlaying());
    h.level().FreezeFunc();
    EXPECT_TRUE(animation->isPlaying());
}

}  // namespace
}  // namespace zel
