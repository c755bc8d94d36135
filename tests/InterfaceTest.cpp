// The play scene's interface: counters that fit any value, captions that never touch their
// values, the click of every button, and what the start and end screens say.
#include <gtest/gtest.h>

#include "game/M_Level.h"
#include "platform/Ui.h"
#include "scene/ScreenNotes.h"
#include "scene/UiKit.h"
#include "support/PlayHarness.h"

namespace zel {
namespace {

// A number within maxDigits stays whole, so 12345 is untouched at five digits and becomes 12.3K at
// four. Digits past the shown ones are cut, not rounded: 19999 gives 19.9K, where rounding would
// claim 20.0K. A leading x is kept in front of the short form, while a caption that starts with a
// word comes back unchanged.
TEST(Counters, LongNumbersTakeTheirShortFormRoundedDown) {
    struct Case {
        const char* text;
        int maxDigits;
        const char* shown;
    };
    const Case cases[] = {
        {.text = "12345", .maxDigits = 5, .shown = "12345"},
        {.text = "123456", .maxDigits = 5, .shown = "123K"},
        {.text = "12345", .maxDigits = 4, .shown = "12.3K"},
        {.text = "19999", .maxDigits = 4, .shown = "19.9K"},
        {.text = "1234567", .maxDigits = 5, .shown = "1.2M"},
        {.text = "2000000000", .maxDigits = 6, .shown = "2.0B"},
        {.text = "x12345", .maxDigits = 4, .shown = "x12.3K"},
        {.text = "LEVEL 1234567", .maxDigits = 3, .shown = "LEVEL 1234567"},
        {.text = "", .maxDigits = 3, .shown = ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::compactNumber(c.text, c.maxDigits), c.shown) << c.text;
}

// A missing object is recorded as a failure, but the test goes on with an empty Rect instead of
// following a null pointer. EXPECT is used because gtest's ASSERT macros can't return from a
// function that has a result.
Rect rectOf(Scene& scene, const std::string& name) {
    GameObject* o = scene.find(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? screenRect(*o->getComponent<RectTransform>()) : Rect{};
}

TEST(Counters, TheCoinCounterShowsItsShortFormOnEveryScreen) {
    test::PlayHarness h;
    h.engine().prefs().setInt("MoneyAmount", 12345678);
    h.frames(2);
    auto labels = h.state()["labels"];
    EXPECT_EQ(labels["coins"].get<std::string>(), "12.3M");
    EXPECT_EQ(h.scene().find("StartMoneyText")->getComponent<Text>()->text, "12.3M");
}

TEST(Counters, CounterBoxesGrowWithTheirTextAndKeepItClearOfTheIcon) {
    struct Case {
        int coins, finished;
    };
    // The coins run from one digit to nine and the finished count from one to six, so the boxes
    // are measured both nearly empty and with numbers long enough to press against their edges.
    const Case cases[] = {{.coins = 0, .finished = 0},
                          {.coins = 12345, .finished = 99},
                          {.coins = 9999999, .finished = 1234},
                          {.coins = 999999999, .finished = 999999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins, " << c.finished << " finished");
        test::PlayHarness h;
        h.engine().prefs().setInt("MoneyAmount", c.coins);
        h.frames(1);
        M_Level& level = *M_Level::I;
        // The count is written straight into the level, and the two frames that follow let the
        // texts and boxes take it up before anything is measured.
        level.FinishBlockAmount = c.finished;
        h.frames(2);
        auto rectOfObject = [](const GameObject& o) {
            return screenRect(*o.getComponent<RectTransform>());
        };
        auto check = [&](const Text& text, const GameObject& icon) {
            SCOPED_TRACE(text.gameObject().name() + " \"" + text.text + "\"");
            const GameObject& box = text.transform().parent()->gameObject();
            Rect boxRect = rectOfObject(box), iconRect = rectOfObject(icon);
            Rect textRect = rectOfObject(text.gameObject());
            float scale = screenScale(*text.gameObject().getComponent<RectTransform>());
            // The width helper gives a width for font size one, so it is multiplied by the font
            // size and then by the screen scale to be comparable with the screen rectangles. The
            // sum below starts at the text's left edge, because the rectangle alone does not tell
            // how far the characters reach.
            float inked = ui::counterTextWidth(text.text) * text.fontSize * scale;
            EXPECT_LT(iconRect.max.x, textRect.min.x);
            EXPECT_LE(textRect.min.x + inked, boxRect.max.x);
            EXPECT_LE(textRect.min.x + inked, textRect.max.x + 0.5f);
        };
        for (const Handle<Text>* money : {&level.MoneyText, &level.StartMoneyText,
                                          &level.FailMoneyText, &level.SuccessMoneyText}) {
            const Text& text = **money;
            // The icon of a money counter is found by position, as the first child of the box that
            // holds the text. Putting another child before it would make this check measure the
            // wrong object.
            check(text, text.transform().parent()->child(0)->gameObject());
        }
        check(*level.FinishBlockAmountText, *level.FinishBlockTarget);
        // The top bar's two counters never meet.
        EXPECT_LT(
            rectOfObject(level.MoneyText->transform().parent()->gameObject()).max.x,
            rectOfObject(level.FinishBlockAmountText->transform().parent()->gameObject()).min.x);
    }
}

TEST(Counters, BestCaptionsKeepClearOfTheirValues) {
    test::PlayHarness h(true);
    h.frames(1);
    h.script("button PlayButtonForLevelFake\nframes 2\n");
    for (const char* row : {"HighScore", "FinishBlockAmountBest"}) {
        Rect caption = rectOf(h.scene(), std::string(row) + "Caption");
        Rect value = rectOf(h.scene(), std::string(row) + "Text");
        EXPECT_LT(caption.max.x, value.min.x) << row;
    }
}

TEST(Buttons, EveryClickTicksWhileTheSoundIsOnAndLeavesTheGameAsItWas) {
    for (bool soundOn : {true, false}) {
        test::PlayHarness h;
        h.frames(1);
        h.engine().prefs().setInt("IsSoundActive", soundOn ? 1 : 0);
        auto* recorder = h.engine().audio().recorder();
        ASSERT_NE(recorder, nullptr);
        // Drops whatever was played during start-up, so that the count below covers the two
        // presses alone.
        recorder->clear();
        // The number is drawn from a temporary copy, so looking at it does not advance the
        // engine's own generator. The same look after the clicks gives an equal number only if
        // they drew nothing.
        std::uint32_t before = Random(h.engine().random()).nextRaw();
        h.script("button SettingsBarButton\nbutton SettingsBarButton\n");
        EXPECT_EQ(Random(h.engine().random()).nextRaw(), before) << "the click drew a random";
        std::size_t clicks = 0;
        for (const AudioPlay& p : recorder->plays()) clicks += p.clip == "click";
        EXPECT_EQ(clicks, soundOn ? 2u : 0u);
    }
}

TEST(Screens, LevelStartScreenNamesTheLevelAndItsGoal) {
    test::PlayHarness h(true);
    // The stored level number counts from zero: 1 selects levelTable[1], which the title shows as
    // LEVEL 2.
    h.engine().prefs().setInt("LevelNumber", 1);
    h.frames(2);
    const auto& level = GameData::shipped().levelTable[1];
    EXPECT_EQ(h.scene().find("LevelTitle")->getComponent<Text>()->text, "LEVEL 2");
    EXPECT_EQ(h.scene().find("Goal")->getComponent<Text>()->text,
              "MAKE " + std::to_string(level.TargetAmount) + " BLOCKS OF");
    EXPECT_EQ(h.scene().find("GoalNumber")->getComponent<Text>()->text,
              std::to_string(level.Target));
}

TEST(Screens, TheEndScreenSaysWhyTheGameEnded) {
    M_Level level;
    struct Case {
        bool levelMode, towerFailed;
        const char* reason;
    };
    // An overflowing tower gives the same reason in both modes; running out of waves is asked for
    // in level mode.
    const Case cases[] = {
        {.levelMode = true, .towerFailed = true, .reason = "A TOWER OVERFLOWED"},
        {.levelMode = false, .towerFailed = true, .reason = "A TOWER OVERFLOWED"},
        {.levelMode = true, .towerFailed = false, .reason = "THE WAVES RAN OUT"},
    };
    for (const Case& c : cases) {
        level.LevelSystem = c.levelMode;
        EXPECT_EQ(endReason(level, c.towerFailed), c.reason);
    }
}

TEST(Screens, ALostGameShowsItsReasonAndANewBest) {
    test::PlayHarness h(true);
    h.frames(1);
    // The two taps pick up from tower 0 and drop on tower 1. Five new sets, 0.6 s apart, then pile
    // up blocks until a tower overflows, and the long last wait gives the fail screen time to
    // appear.
    h.script(
        "button PlayButtonForLevelFake\nframes 2\ntap-tower 0\nwait 0.3\ntap-tower 1\nwait 1\n"
        "button NewSetButton\nwait 0.6\nbutton NewSetButton\nwait 0.6\nbutton NewSetButton\n"
        "wait 0.6\nbutton NewSetButton\nwait 0.6\nbutton NewSetButton\nwait 5\n");
    ASSERT_TRUE(h.state()["screens"]["fail"]);
    GameObject* fail = h.scene().find("FailScreen");
    // Objects on different screens may share a name, so only an active one counts. The fallback
    // text makes a hidden label show up plainly in the failure message.
    auto text = [&](const char* name) {
        for (Text* t : h.scene().findComponents<Text>())
            if (t->gameObject().name() == name && t->gameObject().activeInHierarchy())
                return t->text;
        return std::string("(hidden)");
    };
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(text("Reason"), "A TOWER OVERFLOWED");
    // The badge is expected exactly when the score is above zero, so the check does not depend on
    // whether the scripted move scored.
    bool scored = h.state()["ScoreInt"].get<int>() > 0;
    // Looks through direct children only, hidden ones included, and accepts null. Calls can
    // therefore be nested: a missing Panel ends as a null badge, which the assertion below
    // catches.
    auto child = [](GameObject* o, const std::string& name) -> GameObject* {
        for (int i = 0; o && i < o->transform().childCount(); ++i)
            if (o->transform().child(i)->gameObject().name() == name)
                return &o->transform().child(i)->gameObject();
        return nullptr;
    };
    GameObject* badge = child(child(fail, "Panel"), "NewBest");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->activeInHierarchy(), scored);
}

TEST(ComboLabel, EachNewLabelCoversTheOneBeforeWhole) {
    test::PlayHarness h(false, 3);
    h.frames(1);
    // The first board's cascade: two combos in a row.
    h.script("button PlayButton 1\nframes 2\ntap-tower 0\nwait 0.3\ntap-tower 1\nwait 1.2\n");
    Transform& canvas = h.scene().findWithTag("Canvas")->transform();
    // Gathered in the canvas's child order, so the last entry is the label drawn on top.
    std::vector<GameObject*> labels;
    for (Transform* child : canvas.children())
        if (child->gameObject().name() == "ComboEffect") labels.push_back(&child->gameObject());
    ASSERT_GE(labels.size(), 2u);
    GameObject& last = *labels.back();
    GameObject& before = *labels[labels.size() - 2];
    Rect a = screenRect(*last.getComponent<RectTransform>());
    Rect b = screenRect(*before.getComponent<RectTransform>());
    EXPECT_EQ(a.min, b.min);
    EXPECT_EQ(a.max, b.max);
    // The newest is drawn last, solid, over the one before.
    EXPECT_GT(last.transform().siblingIndex(), before.transform().siblingIndex());
    EXPECT_EQ(last.getComponent<Image>()->color.a, 1.0f);
    // With two labels this expects COMBO X3. The sum holds only while every label of the chain is
    // still on the canvas.
    EXPECT_EQ(last.transform().child(0)->gameObject().getComponent<Text>()->text,
              "COMBO X" + std::to_string(labels.size() + 1));  // the chain's combos: X2, X3
}

// Whether the hint's hand is shown, and over which tower (by x), or -1 when hidden.
float hintOver(test::PlayHarness& h) {
    // A missing hand and an inactive one both give -99, which the test compares exactly, so a
    // visible hand must never stand at that x.
    GameObject* hand = h.scene().find("Hand");
    return hand && hand->activeInHierarchy() ? hand->transform().position().x : -99.0f;
}

TEST(FirstMoveHint, PointsAtTheMoveUntilTheFirstMergeAndNeverAgain) {
    // Both harnesses share this directory, so what the first one stores is there for the second.
    // The inner scope ends the first game before the next one starts.
    auto dir = std::make_shared<test::TempDir>();
    {
        test::PlayHarness h(dir, false, 3);
        h.frames(1);
        EXPECT_EQ(hintOver(h), -99.0f) << "shown over the start screen";
        h.script("button PlayButton 1\nframes 2\n");
        float first = hintOver(h);
        EXPECT_NE(first, -99.0f);
        // Held, the hand moves on to where the block should go.
        h.script("tap-tower 0\nwait 0.4\n");
        EXPECT_NE(hintOver(h), -99.0f);
        EXPECT_NE(hintOver(h), first);
        h.script("tap-tower 1\nwait 1.5\n");
        // Without a merge, the hidden hand checked next would say nothing about the rule being
        // tested.
        ASSERT_GT(h.state()["ScoreInt"].get<int>(), 0) << "the shown move should merge";
        EXPECT_EQ(hintOver(h), -99.0f);
        h.frames(2);
        EXPECT_EQ(h.engine().prefs().getInt("FirstMoveHintDone"), 1);
    }
    test::PlayHarness again(dir, false, 3);
    again.frames(1);
    // The same opening that showed the hand in the first game; the hint stored as done is what
    // keeps it hidden now.
    again.script("button PlayButton 1\nframes 2\n");
    EXPECT_EQ(hintOver(again), -99.0f);
}

}  // namespace
}  // namespace zel
