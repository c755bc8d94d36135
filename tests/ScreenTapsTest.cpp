// Taps through the real play scene as a player makes them: screens and panels stop the taps
// meant for what lies under them, a quick tap or a finger lifts a block, the snapshot lists the
// buttons a tap would reach, a game that has ended takes no more waves, and a tower that takes
// no block tells the player why.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "app/headless/ScriptRunner.h"
#include "app/headless/Snapshot.h"
#include "feedback/M_Settings.h"
#include "platform/Camera.h"
#include "platform/Tap.h"
#include "scene/KeyboardControls.h"
#include "support/FlowFixture.h"
#include "support/SkillScene.h"

namespace zel {
namespace {

using test::FlowHarness;
using test::shown;
using Board = std::vector<std::vector<int>>;

int blocksOnBoard(FlowHarness& h) {
    int count = 0;
    for (Tower* tower : h.towers()) count += tower->blockCount();
    return count;
}

Vec2 towerScreen(FlowHarness& h, int index) {
    return Vec2(Camera::main()->worldToScreenPoint(towerTouchPoint(*h.towers().at(index))));
}

// The centre of the (topmost) button bound to the handler, wherever it is drawn.
Vec2 buttonCentre(FlowHarness& h, const std::string& handler, const std::string& arg = {}) {
    auto found = UiEvents::findButtons(h.scene(), handler, arg);
    EXPECT_FALSE(found.empty()) << handler;
    return found.empty() ? Vec2(0.0f) : UiEvents::centreOf(*found.back());
}

// An endless game from the start screen's play button.
void startEndless(FlowHarness& h) {
    h.begin();
    ASSERT_TRUE(h.click("PlayButton", "1"));
    h.frames(2);
}

// The game is lost; the fail screen is up once its pause has passed.
void loseAndShowFailScreen(FlowHarness& h) {
    h.level().IsFail = true;
    h.seconds(4.0);
    ASSERT_TRUE(shown(h.level().FailScreen));
}

TEST(ScreenTaps, ATapUnderAScreenChangesNothingUnderIt) {
    struct Case {
        const char* name;
        bool failScreen;  // else the pause screen
        const char* under;
    };
    const Case cases[] = {
        {.name = "pause screen over the wave button", .failScreen = false, .under = "NewSetButton"},
        {.name = "pause screen over a tower", .failScreen = false, .under = "tower"},
        {.name = "fail screen over the wave button", .failScreen = true, .under = "NewSetButton"},
        {.name = "fail screen over the pause button", .failScreen = true, .under = "PauseButton"},
        {.name = "fail screen over the settings button",
         .failScreen = true,
         .under = "SettingsBarButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowHarness h(false);
        startEndless(h);
        std::string under = c.under;
        Vec2 point = under == "tower" ? towerScreen(h, 0) : buttonCentre(h, under);
        if (c.failScreen)
            loseAndShowFailScreen(h);
        else
            h.level().PauseButton(true);
        int blocks = blocksOnBoard(h);

        tapAt(h.engine(), point);
        if (!c.failScreen) h.level().PauseButton(false);
        h.seconds(1.0);

        EXPECT_EQ(blocksOnBoard(h), blocks) << "no wave";
        EXPECT_EQ(h.input().liftedBlock(), nullptr) << "no lift";
        EXPECT_EQ(h.engine().time().timeScale(), 1.0f) << "not paused";
        EXPECT_FALSE(shown(h.level().playScreen));
        EXPECT_FALSE(stateSnapshot(h.engine())["screens"]["settings"].get<bool>());
    }
}

TEST(ScreenTaps, TheButtonsOnAScreenStillWork) {
    FlowHarness h(false);
    startEndless(h);
    loseAndShowFailScreen(h);
    Handle<M_Level> before = &h.level();
    tapAt(h.engine(), buttonCentre(h, "restartButton"));
    h.frames(2);
    EXPECT_FALSE(before.alive()) << "RESTART reloaded the scene";
}

TEST(ScreenTaps, RestartFromAPausedFailScreenGivesAGameWhoseTimeRuns) {
    FlowHarness h(false);
    startEndless(h);
    loseAndShowFailScreen(h);
    h.level().PauseButton(true);
    h.level().restartButton();
    h.frames(2);
    EXPECT_EQ(h.engine().time().timeScale(), 1.0f);
    ASSERT_TRUE(h.click("PlayButton", "1"));
    double before = h.engine().time().time();
    h.seconds(1.0);
    EXPECT_GT(h.engine().time().time(), before + 0.9);
    EXPECT_GT(h.input().TimeCounter, 0.9f) << "the wave timer runs";
}

TEST(ScreenTaps, AGameThatHasEndedTakesNoMoreWaves) {
    FlowHarness h(false);
    startEndless(h);
    h.level().IsFail = true;
    h.frames(1);
    ASSERT_TRUE(h.input().isGameEnded);
    int blocks = blocksOnBoard(h);
    // The wave button is still shown until the fail screen comes up.
    tapAt(h.engine(), buttonCentre(h, "NewSetButton"));
    h.input().NewSetButton();
    h.seconds(1.0);
    EXPECT_EQ(blocksOnBoard(h), blocks);
}

TEST(ScreenTaps, QuickTapsAtEveryPhaseOfThePhysicsStepLiftABlock) {
    for (double rate : {60.0, 120.0, 240.0}) {
        for (int phase = 0; phase < 4; ++phase) {
            SCOPED_TRACE(std::to_string(rate) + " Hz, phase " + std::to_string(phase));
            FlowHarness h(false);
            startEndless(h);
            for (int i = 0; i < phase; ++i) h.engine().frame(1.0 / rate);
            int top = h.towers().at(0)->blockCount();
            ASSERT_GT(top, 0);
            // An instant click: press and release reach the engine together.
            h.press(towerScreen(h, 0));
            h.release();
            for (int i = 0; i < static_cast<int>(rate / 10); ++i) h.engine().frame(1.0 / rate);
            EXPECT_NE(h.input().liftedBlock(), nullptr);
            EXPECT_EQ(h.towers().at(0)->blockCount(), top - 1);
        }
    }
}

TEST(ScreenTaps, AFingerTapsTheTowerUnderIt) {
    FlowHarness h(false);
    startEndless(h);
    h.move(towerScreen(h, 2));  // the mouse rests over another tower
    h.frames(3);
    Input& in = h.engine().input();
    in.touchDown(0, towerScreen(h, 0));
    in.touchUp(0);
    h.frames(6);
    ASSERT_NE(h.input().liftedBlock(), nullptr);
    EXPECT_EQ(h.input().Tower_.get(), &h.towers().at(0)->gameObject());
}

TEST(ScreenTaps, TheSnapshotListsTheButtonsATapWouldReach) {
    FlowHarness h(false);
    h.begin();
    auto handlers = [&] {
        std::vector<std::string> out;
        auto state = stateSnapshot(h.engine());
        for (const auto& b : state["buttons"])
            out.push_back(b["handler"].get<std::string>() +
                          (b["arg"].is_null() ? "" : " " + b["arg"].get<std::string>()));
        return out;
    };
    auto lists = [&](const std::string& button) {
        std::vector<std::string> all = handlers();
        return std::find(all.begin(), all.end(), button) != all.end();
    };
    // The start screen covers the in-game bar.
    for (const char* shown : {"PlayButton 1", "PlayButton 5", "PlayButton 10"})
        EXPECT_TRUE(lists(shown)) << shown;
    for (const char* covered : {"PauseButton 1", "NewSetButton"})
        EXPECT_FALSE(lists(covered)) << covered;
    ASSERT_TRUE(h.click("PlayButton", "1"));
    h.frames(2);
    EXPECT_TRUE(lists("PauseButton 1"));
    EXPECT_TRUE(lists("NewSetButton"));
    EXPECT_FALSE(lists("PlayButton 1"));

    // A tap at a listed centre is what the button does.
    auto state = stateSnapshot(h.engine());
    for (const auto& b : state["buttons"]) {
        if (b["handler"] != "PauseButton") continue;
        tapAt(h.engine(), Vec2(b["centre"][0].get<float>(), b["centre"][1].get<float>()));
    }
    EXPECT_EQ(h.engine().time().timeScale(), 0.0f);
    EXPECT_TRUE(lists("PauseButton 0"));
    EXPECT_FALSE(lists("NewSetButton")) << "under the pause screen";
}

// What the snapshot says of the refusal shown now (null when none shows), and the word.
nlohmann::ordered_json refusalOf(FlowHarness& h) {
    return stateSnapshot(h.engine())["refusal"];
}
std::string refusalWord(FlowHarness& h) {
    return stateSnapshot(h.engine())["labels"]["refusal"].get<std::string>();
}

int refusalSounds(FlowHarness& h) {
    int count = 0;
    for (const AudioPlay& play : h.engine().audio().recorder()->plays())
        count += play.clip == "refuse";
    return count;
}

// The world x of tower i over the next second, from its place at rest: how far it strayed,
// and where it ended.
struct Wiggle {
    float farthest = 0.0f, end = 0.0f;
};
Wiggle watchTower(test::SkillScene& s, int i, float rest) {
    Wiggle w;
    for (int frame = 0; frame < 120; ++frame) {
        s.h.frames(1);
        float x = s.tower(i).transform().position().x - rest;
        w.farthest = std::max(w.farthest, std::abs(x));
        w.end = x;
    }
    return w;
}

TEST(Refusals, AFullTowerSaysSoWigglesAndSendsTheBlockHome) {
    struct Case {
        const char* name;
        bool queued;  // the full tower was tapped during the lift
    };
    const Case cases[] = {{.name = "tap after the lift", .queued = false},
                          {.name = "tap during the lift", .queued = true}};
    for (const Case& c : cases) {
        // Tower 1 is full (seven blocks), its top equal to the block that is lifted.
        test::SkillScene s({{1, 3}, {2, 4, 2, 4, 2, 4, 3}, {5}});
        float rest = s.tower(1).transform().position().x;
        s.tapTower(0);
        if (!c.queued) s.seconds(0.3);
        s.tapTower(1);
        // A queued drop is refused when the lift ends.
        for (int frame = 0; frame < 60 && refusalOf(s.h).is_null(); ++frame) s.h.frames(1);
        EXPECT_EQ(refusalOf(s.h),
                  (nlohmann::ordered_json{{"reason", "full"}, {"word", "FULL"}, {"tower", 1}}))
            << c.name;
        EXPECT_EQ(refusalWord(s.h), "FULL") << c.name;
        EXPECT_EQ(refusalSounds(s.h), 1) << c.name;

        Wiggle w = watchTower(s, 1, rest);
        EXPECT_GT(w.farthest, 0.02f) << c.name;
        EXPECT_NEAR(w.end, 0.0f, 1e-5f) << c.name << ": back in its place";
        s.seconds(1.0);
        EXPECT_TRUE(refusalOf(s.h).is_null()) << c.name << ": the word has gone";
        EXPECT_EQ(refusalWord(s.h), "") << c.name;
        // The move's rules are as they were: the block is home, nothing merged.
        EXPECT_EQ(s.board(), (Board{{1, 3}, {2, 4, 2, 4, 2, 4, 3}, {5}})) << c.name;
        EXPECT_FALSE(s.tower(1).TowerTask) << c.name;
    }
}

TEST(Refusals, ABusyTowerSaysSoButTheTowerChosenDuringTheLiftIsNoRefusal) {
    struct Case {
        const char* name;
        bool holding;  // a block is lifted when the busy tower is tapped
    };
    const Case cases[] = {{.name = "lift from a merging tower", .holding = false},
                          {.name = "drop on a merging tower", .holding = true}};
    for (const Case& c : cases) {
        test::SkillScene s({{1, 3}, {2, 3}, {4, 5}});
        s.tapTower(0);
        s.seconds(0.3);
        s.tapTower(1);  // a merge drop: tower 1 is held until the merge is done
        ASSERT_TRUE(s.tower(1).TowerTask);
        if (c.holding) {
            s.tapTower(2);
            s.seconds(0.2);
            ASSERT_TRUE(s.input().isAvailable && s.input().Block_);
        }
        ASSERT_TRUE(s.tower(1).TowerTask) << c.name;
        s.tapTower(1);
        EXPECT_EQ(refusalOf(s.h),
                  (nlohmann::ordered_json{{"reason", "busy"}, {"word", "BUSY"}, {"tower", 1}}))
            << c.name;
        EXPECT_EQ(refusalSounds(s.h), 1) << c.name;
        EXPECT_EQ(s.input().Block_ ? 1 : 0, c.holding ? 1 : 0) << c.name << ": still held";
    }

    // The tower tapped during the lift is reserved for the player's own block: a second tap on
    // it is no refusal, and the block drops there.
    test::SkillScene s({{1, 3}, {2}, {4, 1}});
    s.tapTower(0);
    s.tapTower(1);
    ASSERT_TRUE(s.input().isSavedInput);
    s.tapTower(1);
    EXPECT_TRUE(refusalOf(s.h).is_null());
    EXPECT_EQ(refusalSounds(s.h), 0);
    s.seconds(1.0);
    EXPECT_EQ(s.board(), (Board{{1}, {2, 3}, {4, 1}}));
}

KeyboardControls& keysOf(FlowHarness& h) {
    return *h.scene().findComponent<KeyboardControls>();
}

int liftedNumber(test::SkillScene& s) {
    const Block* block = s.input().liftedBlock();
    return block ? block->BlockNumber : 0;
}

TEST(Keys, TowerKeysAndTheArrowsWithEnterLiftAndDropAsTapsDo) {
    struct Case {
        const char* name;
        std::vector<Key> lift, drop;  // the keys pressed for each half of the move
    };
    const Case cases[] = {
        {.name = "digits", .lift = {Key::Digit1}, .drop = {Key::Digit2}},
        // The first arrow shows the cursor on the middle tower.
        {.name = "arrows",
         .lift = {Key::Left, Key::Left, Key::Enter},
         .drop = {Key::Right, Key::Enter}},
    };
    for (const Case& c : cases) {
        test::SkillScene s({{1, 3}, {2, 3}, {4, 1}});
        for (Key key : c.lift) pressKey(s.h.engine(), key);
        EXPECT_EQ(liftedNumber(s), 3) << c.name;
        s.seconds(0.3);
        for (Key key : c.drop) pressKey(s.h.engine(), key);
        EXPECT_EQ(liftedNumber(s), 0) << c.name;
        s.seconds(1.0);
        EXPECT_EQ(s.board(), (Board{{1}, {2, 4}, {4, 1}})) << c.name << ": 3 onto 3";
    }

    // The cursor marks the chosen tower, stays within the row, and a digit moves it.
    test::SkillScene s({{1, 3}, {2, 3}, {4, 1}});
    KeyboardControls& keys = keysOf(s.h);
    EXPECT_FALSE(shown(keys.cursor)) << "hidden until an arrow is used";
    for (Key key : {Key::Right, Key::Right, Key::Right}) pressKey(s.h.engine(), key);
    EXPECT_EQ(keys.chosenTower(), 2);
    EXPECT_TRUE(shown(keys.cursor));
    EXPECT_NEAR(keys.cursor->transform().position().x, s.tower(2).transform().position().x, 1e-4f);
    pressKey(s.h.engine(), Key::Digit1);
    EXPECT_EQ(keys.chosenTower(), 0);
    EXPECT_EQ(liftedNumber(s), 3);

    // Scripts press keys by name; a name no key has is an error that lists the names.
    std::ostringstream out, err;
    ScriptRunner script(s.h.engine(), out, err);
    script.runLine("wait 0.3");
    script.runLine("key 3");
    EXPECT_EQ(s.board(), (Board{{1}, {2, 3}, {4, 1, 3}}));
    script.runLine("key Tab", 7);
    EXPECT_EQ(err.str(),
              "error: line 7: no key is named 'Tab' (keys: 1, 2, 3, 4, 5, 6, 7, 8, 9, Left, Right, "
              "Enter, Space, Escape, F11)\n");
}

// A key press lasts no time at all: it is kept for the frame after it, which taps, and the tap
// is held until a physics step has seen it, even when that frame runs no step.
TEST(Keys, AKeyBetweenPhysicsStepsStillTaps) {
    test::SkillScene s({{1, 3}, {2}, {4, 1}});
    Engine& e = s.h.engine();
    long steps = e.time().fixedStepCount();
    while (e.time().fixedStepCount() == steps) e.frame();
    steps = e.time().fixedStepCount();
    e.input().keyDown(Key::Digit1);
    e.frame();
    ASSERT_EQ(e.time().fixedStepCount(), steps) << "the key's frame runs no physics step";
    s.h.frames(4);
    EXPECT_EQ(liftedNumber(s), 3);
}

TEST(Keys, ButtonKeysClickOnlyWhatATapCouldReach) {
    FlowHarness h(false);
    h.begin();
    // The start screen covers the board, the wave button and the pause button.
    for (Key key : {Key::Escape, Key::Space, Key::Digit1}) pressKey(h.engine(), key);
    EXPECT_EQ(h.engine().time().timeScale(), 1.0f);
    EXPECT_TRUE(shown(h.level().StartScene));

    ASSERT_TRUE(h.click("PlayButton", "1"));
    h.frames(2);
    int before = blocksOnBoard(h);
    pressKey(h.engine(), Key::Space);
    h.seconds(1.0);
    EXPECT_EQ(blocksOnBoard(h), before + 3) << "a wave: a block on each tower";

    pressKey(h.engine(), Key::Escape);
    EXPECT_EQ(h.engine().time().timeScale(), 0.0f);
    EXPECT_TRUE(shown(h.level().playScreen));
    // Under the pause screen a tower key does nothing, then or later.
    pressKey(h.engine(), Key::Digit1);
    pressKey(h.engine(), Key::Escape);
    EXPECT_EQ(h.engine().time().timeScale(), 1.0f);
    h.seconds(0.5);
    EXPECT_FALSE(h.input().Block_);
}

TEST(Keys, TheSettingsPanelListsTheKeysOnlyWhereThereIsAKeyboard) {
    for (bool keyboard : {false, true}) {
        FlowHarness h(false);
        h.engine().input().setKeyboard(keyboard);
        h.engine().requestReload();
        h.begin();
        M_Settings* settings = h.scene().findComponent<M_Settings>();
        ASSERT_TRUE(settings);
        bool listed = false;
        for (Transform* child : settings->SettingsBar->transform().children())
            listed = listed || child->gameObject().name() == "KeyboardHelp";
        EXPECT_EQ(listed, keyboard);
    }
}

}  // namespace
}  // namespace zel
