// Starting a game: what the scene start reads and shows in each mode, the level table, the
// paid starts of endless mode and the start rules of level mode.
#include <gtest/gtest.h>

#include "board/LevelSettings.h"
#include "game/LevelInfo.h"
#include "game/Limits.h"
#include "support/FlowFixture.h"
#include "support/SaveFiles.h"

namespace zel {
namespace {

using test::FlowHarness;
using test::shown;
using test::textOf;

// Boots a whole game scene per case and checks what its start leaves behind. Preferences, changed
// game data or a saved game go in before begin(), because the start reads them once; the tests
// then compare the resulting M_Level, its labels, the input controller, the board settings, the
// clock and the analytics events. Endless mode builds its board when a start is chosen, level mode
// builds it at once and freezes time, and a saved game goes straight into play. settingsOf reaches
// the board settings through the level object, so it needs a begun scene.
LevelSettings& settingsOf(M_Level& level) {
    return *level.LevelObject->getComponent<LevelSettings>();
}

TEST(GameStart, EndlessModeWaitsOnTheStartScreen) {
    // The harness flag picks the mode: false is endless, true is level mode.
    FlowHarness h(false);
    h.setPrefs({{"MoneyAmount", 120}, {"HighScore", 340}, {"BestFinishScore", 2}});
    h.begin();
    M_Level& level = h.level();

    EXPECT_TRUE(shown(level.StartScene));
    EXPECT_FALSE(shown(level.InGameBar));
    // Time runs although the start screen is up: no tower exists yet, so there is nothing to hold
    // still. Level mode differs, with a board already built and a time scale of 0.
    EXPECT_EQ(h.engine().time().timeScale(), 1.0f);
    EXPECT_FALSE(h.input().isGameStarted);
    EXPECT_TRUE(h.towers().empty());
    EXPECT_EQ(level.levelInfo.Target, 15);
    EXPECT_EQ(settingsOf(level).TowerNumber, 3);
    EXPECT_EQ(h.engine().time().targetFrameRate(), 120);

    // Endless mode leaves the level label as authored.
    EXPECT_EQ(textOf(level.LevelText), "ENDLESS");
    EXPECT_EQ(textOf(level.MoneyText), "120");
    EXPECT_EQ(textOf(level.HighScoreText), "340");
    EXPECT_EQ(textOf(level.FinishBlockAmountBestText), "2");
    EXPECT_EQ(textOf(level.StartPricesTexts[0]), "50");
    EXPECT_EQ(textOf(level.StartPricesTexts[1]), "200");
    EXPECT_EQ(textOf(level.StartMoneyText), "120");

    // The event belongs to the scene start, not to the choice of a start: it is already there
    // although nothing was pressed. The count is asserted because the next line indexes the first
    // event.
    auto started = h.eventsNamed(Analytics::kGameStarted);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].args["level"], "Level 001");
}

TEST(GameStart, ManualBoardOnlyInEndlessMode) {
    // Edits the game data before the scene is built from it. The same edit goes to both modes, so
    // any difference below comes from the mode alone.
    auto manual = [](GameData& d) {
        d.game.Manuel = true;
        d.game.ManuelTowerNumber = 5;
        d.game.ManuelTowerHeight = 8;
        d.game.ManuelGapPerTower = 2.0f;
    };
    {
        FlowHarness endless(false, manual);
        endless.begin();
        LevelSettings& s = settingsOf(endless.level());
        EXPECT_EQ(s.TowerNumber, 5);
        EXPECT_EQ(s.ManuelTowerHeight, 8);
        EXPECT_FLOAT_EQ(s.ManuelGapPerTower, 2.0f);
    }
    FlowHarness levels(true, manual);
    levels.begin();
    LevelSettings& l = settingsOf(levels.level());
    // With no level number stored, the first table entry applies. Its tower count wins over the
    // manual 5, and the manual height and gap stay 0 instead of 8 and 2.
    EXPECT_EQ(l.TowerNumber, LevelInfo::I->LevelInfoObjs[0].TowerAmount);
    EXPECT_EQ(l.ManuelTowerHeight, 0);
    EXPECT_FLOAT_EQ(l.ManuelGapPerTower, 0.0f);
}

TEST(GameStart, LevelModeStartsTheLevelOfTheStoredNumber) {
    // The stored number counts from 0, while the label and the event show one more, the event
    // padded to three digits. A stored 2 gives "LEVEL 3", "Level 003" and table entry 2; a stored
    // 10 keeps its own label but wraps to entry 0.
    struct Case {
        int levelNumber;
        const char* label;
        const char* event;
        int tableEntry;
    };
    // The shipped table has 10 levels; the 11th plays the first again.
    const Case cases[] = {
        {.levelNumber = 0, .label = "LEVEL 1", .event = "Level 001", .tableEntry = 0},
        {.levelNumber = 2, .label = "LEVEL 3", .event = "Level 003", .tableEntry = 2},
        {.levelNumber = 10, .label = "LEVEL 11", .event = "Level 011", .tableEntry = 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelNumber);
        FlowHarness h(true);
        h.setPrefs({{"LevelNumber", c.levelNumber}, {"FirstOpen", 1}});
        h.begin();
        M_Level& level = h.level();
        // Expected values come from the loaded table, so retuning a level does not break this
        // test. Changing the number of levels does, because the wrap to entry 0 assumes ten.
        const LevelInfo::LevelParams& entry = LevelInfo::I->LevelInfoObjs[c.tableEntry];

        EXPECT_EQ(textOf(level.LevelText), c.label);
        EXPECT_EQ(level.levelInfo.Target, entry.Target);
        EXPECT_EQ(level.levelInfo.TargetAmount, entry.TargetAmount);
        EXPECT_EQ(textOf(level.levelInfo.TargetIntText), std::to_string(entry.Target));
        EXPECT_EQ(textOf(level.levelInfo.TargetAmountText),
                  "x" + std::to_string(entry.TargetAmount));
        // Target counts from 1 and the colours from 0, so a target of 1 takes colour 0. A table
        // entry with target 0 would index before the start.
        EXPECT_EQ(level.levelInfo.BlockImage->color,
                  LevelInfo::I->CheckPointBlockImages[entry.Target - 1]);
        EXPECT_EQ(settingsOf(level).TowerNumber, entry.TowerAmount);
        EXPECT_FLOAT_EQ(h.input().SetTime, static_cast<float>(entry.WaveTime));
        EXPECT_EQ(h.input().LevelWaveCounter, entry.Wave);
        // The difficulty in the table also counts from 1, hence the same shift by one.
        const auto& difficulty = LevelInfo::I->DifficultyLevels[entry.difficulty - 1];
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(h.input().RandomMultiplyFloats[k], difficulty.RandomMultiplyFloat[k]);

        // The new board stands behind the start screen, held still.
        EXPECT_EQ(static_cast<int>(h.towers().size()), entry.TowerAmount);
        // The started flag does not mean that play is moving. In level mode it is already true
        // behind the start screen, and the time scale of 0 is what holds the game.
        EXPECT_TRUE(h.input().isGameStarted);
        EXPECT_EQ(h.engine().time().timeScale(), 0.0f);
        EXPECT_TRUE(shown(level.StartScene));
        EXPECT_FALSE(shown(level.InGameBar));

        auto started = h.eventsNamed(Analytics::kGameStarted);
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].args["level"], c.event);
    }
}

TEST(GameStart, LevelPlayControlReleasesTheHeldBoard) {
    FlowHarness h(true);
    h.begin();
    // Sixty frames at time scale 0 add nothing to the wave timer, so an exact comparison with 0 is
    // right here.
    h.frames(60);
    EXPECT_EQ(h.input().TimeCounter, 0.0f);

    ASSERT_TRUE(h.click("PlayButtonForLevelFake"));
    EXPECT_EQ(h.engine().time().timeScale(), 1.0f);
    EXPECT_TRUE(shown(h.level().InGameBar));
    EXPECT_FALSE(shown(h.level().StartScene));
    // The same sixty frames now advance the timer, which shows that the click released it and not
    // the mere passing of frames.
    h.frames(60);
    EXPECT_GT(h.input().TimeCounter, 0.0f);
}

TEST(GameStart, PaidStartCoversAreDecidedOnce) {
    // The two covers are judged separately, each by its own unlock and price. With 150 coins and
    // both unlocked, 150 covers the 50 but not the 200, so the first cover is gone and the second
    // shows.
    struct Case {
        int money, unlocked5, unlocked10;
        bool cover5, cover10;
    };
    // Prices 50 and 200: a cover shows while a start is locked or too dear.
    const Case cases[] = {
        {.money = 0, .unlocked5 = 0, .unlocked10 = 0, .cover5 = true, .cover10 = true},
        {.money = 100, .unlocked5 = 0, .unlocked10 = 0, .cover5 = true, .cover10 = true},
        {.money = 100, .unlocked5 = 1, .unlocked10 = 0, .cover5 = false, .cover10 = true},
        {.money = 40, .unlocked5 = 1, .unlocked10 = 1, .cover5 = true, .cover10 = true},
        {.money = 250, .unlocked5 = 1, .unlocked10 = 1, .cover5 = false, .cover10 = false},
        {.money = 150, .unlocked5 = 1, .unlocked10 = 1, .cover5 = false, .cover10 = true},
    };
    for (const Case& c : cases) {
        // The two unlock flags print side by side: "unlocks 10" means the 5 start is open and the
        // 10 start is locked, not the number ten.
        SCOPED_TRACE(testing::Message()
                     << c.money << " coins, unlocks " << c.unlocked5 << c.unlocked10);
        FlowHarness h(false);
        h.setPrefs({{"MoneyAmount", c.money},
                    {"StartPointsCheck5", c.unlocked5},
                    {"StartPointsCheck10", c.unlocked10}});
        h.begin();
        M_Level& level = h.level();
        EXPECT_EQ(shown(level.StartButtonsCloseObjects[0]), c.cover5);
        EXPECT_EQ(shown(level.StartButtonsCloseObjects[1]), c.cover10);
        // The skill bar waits inside the hidden in-game bar.
        EXPECT_EQ(level.SkillBar->activeSelf(), c.unlocked10 == 1);

        // Coins earned later in the scene do not lift a cover.
        level.MoneyFunc(1000);
        // Two frames give any per-frame update the chance to change the covers. The telling case
        // is 40 coins with both unlocked: 1040 would now pay for either start, yet both covers
        // must stay.
        h.frames(2);
        EXPECT_EQ(shown(level.StartButtonsCloseObjects[0]), c.cover5);
        EXPECT_EQ(shown(level.StartButtonsCloseObjects[1]), c.cover10);
    }
}

TEST(GameStart, EndlessStartChoices) {
    // A start is refused when it is locked, too dear or not one of 1, 5 and 10. Start 1 is free
    // and keeps the start number at 0; 5 costs 50, so 60 coins leave 10; 10 costs 200, so 250
    // leave 50. Start 10 marks the second checkpoint without the first. The zero ranges in refused
    // rows are fillers: those cases are compared with the authored range instead.
    struct Case {
        int money, unlocked5, unlocked10;
        int choice;
        bool accepted;
        int moneyAfter, rangeMin, rangeMax, startNumber;
        std::vector<bool> checkPoints;
    };
    const Case cases[] = {
        {.money = 0,
         .unlocked5 = 0,
         .unlocked10 = 0,
         .choice = 1,
         .accepted = true,
         .moneyAfter = 0,
         .rangeMin = 1,
         .rangeMax = 2,
         .startNumber = 0,
         .checkPoints = {false, false, false}},
        {.money = 40,
         .unlocked5 = 1,
         .unlocked10 = 1,
         .choice = 5,
         .accepted = false,
         .moneyAfter = 40,
         .rangeMin = 0,
         .rangeMax = 0,
         .startNumber = 0,
         .checkPoints = {false, false, false}},
        {.money = 100,
         .unlocked5 = 0,
         .unlocked10 = 1,
         .choice = 5,
         .accepted = false,
         .moneyAfter = 100,
         .rangeMin = 0,
         .rangeMax = 0,
         .startNumber = 0,
         .checkPoints = {false, false, false}},
        {.money = 60,
         .unlocked5 = 1,
         .unlocked10 = 0,
         .choice = 5,
         .accepted = true,
         .moneyAfter = 10,
         .rangeMin = 2,
         .rangeMax = 5,
         .startNumber = 5,
         .checkPoints = {true, false, false}},
        {.money = 250,
         .unlocked5 = 1,
         .unlocked10 = 1,
         .choice = 10,
         .accepted = true,
         .moneyAfter = 50,
         .rangeMin = 5,
         .rangeMax = 10,
         .startNumber = 10,
         .checkPoints = {false, true, false}},
        {.money = 250,
         .unlocked5 = 1,
         .unlocked10 = 0,
         .choice = 10,
         .accepted = false,
         .moneyAfter = 250,
         .rangeMin = 0,
         .rangeMax = 0,
         .startNumber = 0,
         .checkPoints = {false, false, false}},
        {.money = 500,
         .unlocked5 = 1,
         .unlocked10 = 1,
         .choice = 7,
         .accepted = false,
         .moneyAfter = 500,
         .rangeMin = 0,
         .rangeMax = 0,
         .startNumber = 0,
         .checkPoints = {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.choice << " with " << c.money);
        FlowHarness h(false);
        h.setPrefs({{"MoneyAmount", c.money},
                    {"StartPointsCheck5", c.unlocked5},
                    {"StartPointsCheck10", c.unlocked10},
                    {"FirstOpen", 1}});
        h.begin();
        M_Level& level = h.level();
        LevelSettings& settings = settingsOf(level);
        // Copied before the choice, because an accepted start overwrites both numbers in the
        // settings.
        int authoredMin = settings.StartMinNumber, authoredMax = settings.StartMaxNumber;

        // Called directly instead of through a click, so that covered starts and the unoffered 7
        // reach the method's own checks.
        level.PlayButton(c.choice);

        EXPECT_EQ(level.MoneyAmount, c.moneyAfter);
        // Paid at once, before a frame has run.
        EXPECT_EQ(h.pref("MoneyAmount"), c.moneyAfter);
        EXPECT_EQ(textOf(level.MoneyText), std::to_string(c.moneyAfter));
        EXPECT_EQ(level.CheckPointBools, c.checkPoints);
        EXPECT_EQ(h.input().isGameStarted, c.accepted);
        EXPECT_EQ(shown(level.StartScene), !c.accepted);
        EXPECT_EQ(shown(level.InGameBar), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(settings.StartMinNumber, c.rangeMin);
            EXPECT_EQ(settings.StartMaxNumber, c.rangeMax);
            EXPECT_EQ(level.levelInfo.StartWith, c.startNumber);
            // The board is built inside the PlayButton call itself, as no frame has run since.
            EXPECT_EQ(h.towers().size(), 3u);
        } else {
            // A refusal must leave no trace: range, coins, checkpoints and screens stay as they
            // were, and no tower is built.
            EXPECT_EQ(settings.StartMinNumber, authoredMin);
            EXPECT_EQ(settings.StartMaxNumber, authoredMax);
            EXPECT_TRUE(h.towers().empty());
        }
    }
}

TEST(GameStart, StartGamePreparesBoardControllerAndSave) {
    FlowHarness h(false);
    h.begin();
    // Goes through the real button, unlike the direct calls in the test above. The checks below
    // mean nothing unless this click started the game.
    ASSERT_TRUE(h.click("PlayButton", "1"));
    M_Level& level = h.level();
    auto* save = level.LevelObject->getComponent<LevelSaveSystem>();

    EXPECT_EQ(save->LevelObject.get(), level.LevelObject.get());
    EXPECT_EQ(LevelSaveSystem::I, save);
    EXPECT_GE(save->timeCounter, 999.0f);
    EXPECT_TRUE(h.input().isGameStarted);
    // The controller was started after the board existed: it knows every tower.
    ASSERT_EQ(h.input().TowerList.size(), 3u);
    // Compares addresses, so both identity and order count: entry i of the controller's list must
    // be the object of tower i.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(h.input().TowerList[i].get(), &h.towers()[i]->gameObject());
    EXPECT_TRUE(shown(level.InGameBar));
    EXPECT_FALSE(shown(level.StartScene));
}

TEST(GameStart, LevelStartRules) {
    // A StartWith of 1 means a plain start: range 1 to 2 and start number 0. The larger values run
    // from 2 up to StartWith and use it as the start number. Checkpoints add up here: 4 marks the
    // first, while 10 and 12 mark the first two, unlike the paid start 10 of endless mode.
    struct Case {
        int startWith;
        int rangeMin, rangeMax, startNumber;
        std::vector<bool> checkPoints;
    };
    const Case cases[] = {
        {.startWith = 1,
         .rangeMin = 1,
         .rangeMax = 2,
         .startNumber = 0,
         .checkPoints = {false, false, false}},
        {.startWith = 4,
         .rangeMin = 2,
         .rangeMax = 4,
         .startNumber = 4,
         .checkPoints = {true, false, false}},
        {.startWith = 10,
         .rangeMin = 2,
         .rangeMax = 10,
         .startNumber = 10,
         .checkPoints = {true, true, false}},
        {.startWith = 12,
         .rangeMin = 2,
         .rangeMax = 12,
         .startNumber = 12,
         .checkPoints = {true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startWith);
        // No level number is stored, so entry 0 is the level that starts and the one to edit. Its
        // target of 14 lies above every StartWith tried here.
        FlowHarness h(true, [&](GameData& d) {
            d.levelTable[0].StartWith = c.startWith;
            d.levelTable[0].Target = 14;
        });
        h.setPrefs({{"FirstOpen", 1}});
        h.begin();
        M_Level& level = h.level();
        // No button is pressed: level mode applies the start rules during begin().
        EXPECT_EQ(settingsOf(level).StartMinNumber, c.rangeMin);
        EXPECT_EQ(settingsOf(level).StartMaxNumber, c.rangeMax);
        EXPECT_EQ(level.levelInfo.StartWith, c.startNumber);
        EXPECT_EQ(level.CheckPointBools, c.checkPoints);
    }
}

TEST(GameStart, SavedGameSkipsTheStartScreen) {
    for (bool levelMode : {false, true}) {
        SCOPED_TRACE(levelMode);
        FlowHarness h(levelMode);
        // Must be written before begin(), which looks for it. The save holds three towers, the
        // first with a single block of number 2 at height 0.42 and the others empty. Both modes
        // get the same content, each under its own file name.
        h.engine().files().write(
            test::saveFileOf(levelMode),
            R"({"LevelName":"LevelObject","TowerAmount":3,"FinishBlockAmount":0,"ScoreInt":0,)"
            R"("CheckPoints":[false,false,false],"BlockInfos":[{"BlockAmount":1,"BlockYPos":)"
            R"([0.42],"BlockNumber":[2]},{"BlockAmount":0,"BlockYPos":[],"BlockNumber":[]},)"
            R"({"BlockAmount":0,"BlockYPos":[],"BlockNumber":[]}],"LevelRemainWaveAmount":3})");
        h.begin();
        M_Level& level = h.level();

        EXPECT_FALSE(shown(level.StartScene));
        EXPECT_TRUE(shown(level.InGameBar));
        // A resumed level game runs at once, whereas a fresh one would be frozen at 0 until its
        // play control is pressed.
        EXPECT_EQ(h.engine().time().timeScale(), 1.0f);
        EXPECT_TRUE(h.input().isGameStarted);
        EXPECT_EQ(h.input().TowerList.size(), h.towers().size());
        // Keeps the size comparison above from passing with two empty lists.
        EXPECT_FALSE(h.towers().empty());
        EXPECT_EQ(h.eventsNamed(Analytics::kGameStarted).size(), 1u);
        // The file stays until the game ends.
        EXPECT_TRUE(h.engine().files().exists(test::saveFileOf(levelMode)));
    }
}

TEST(GameStart, StoredNumbersBeyondWhatTheGameCanUseAreHeldInRange) {
    FlowHarness h(true);
    h.setPrefs({{"LevelNumber", 2147483647},
                {"MoneyAmount", -40},
                {"HighScore", 2147483647},
                {"BestFinishScore", -1},
                {"StartPointsCheck5", 7},
                {"FirstOpen", 1}});
    h.begin();
    M_Level& level = h.level();
    // The label adds one to the stored number, which would overflow an int at 2147483647. Clamping
    // first leaves room for that step.
    EXPECT_EQ(textOf(level.LevelText), "LEVEL " + std::to_string(limits::kMaxLevelNumber + 1));
    EXPECT_EQ(h.eventsNamed(Analytics::kGameStarted)[0].args["level"],
              "Level " + std::to_string(limits::kMaxLevelNumber + 1));
    // Each value is pulled to the nearest end of its own range: -40 coins and a best of -1 become
    // 0, the score stops at its maximum, and an unlock of 7 becomes a plain 1.
    EXPECT_EQ(level.MoneyAmount, 0);
    EXPECT_EQ(level.HighScoreInt, limits::kMaxScore);
    EXPECT_EQ(level.FinishBlockAmountBest, 0);
    EXPECT_EQ(level.StartPointsCheck[0], 1);
    EXPECT_EQ(h.pref("LevelNumber"), limits::kMaxLevelNumber) << "stored as it is used";
    // The log keeps the number as it was found, since the preference itself has already been
    // replaced.
    EXPECT_TRUE(h.log().contains("\"LevelNumber\" is 2147483647"));
}

TEST(GameStart, CoinsAndTheLevelNumberSaturateInsteadOfWrapping) {
    FlowHarness h(true);
    h.setPrefs({{"MoneyAmount", limits::kMaxCoins - 3},
                {"LevelNumber", limits::kMaxLevelNumber},
                {"FirstOpen", 1}});
    h.begin();
    M_Level& level = h.level();
    // Three below the cap, adding 5 would pass it by 2. The next call adds the largest int to a
    // full purse, where a plain int sum would overflow.
    level.MoneyFunc(5);
    level.MoneyFunc(2147483647);
    EXPECT_EQ(level.MoneyAmount, limits::kMaxCoins);
    EXPECT_EQ(h.pref("MoneyAmount"), limits::kMaxCoins);
    // The lower bound mirrors the upper one. A running game may thus hold a negative amount,
    // although a negative stored amount is read as 0 at the next start.
    level.MoneyFunc(-2147483647);
    level.MoneyFunc(-2147483647);
    EXPECT_EQ(level.MoneyAmount, -limits::kMaxCoins);
    // Moving on from the last allowed level stores the same number again instead of one beyond the
    // limit.
    level.nextButton();
    EXPECT_EQ(h.pref("LevelNumber"), limits::kMaxLevelNumber);
}

}  // namespace
}  // namespace zel
