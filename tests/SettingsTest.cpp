// The settings bar: the first start, the sound and haptic switches as preferences and on the
// panel, the panel's button, and the haptic component found by its name.
#include <gtest/gtest.h>

#include "feedback/M_Haptic.h"
#include "feedback/M_Settings.h"
#include "support/Harness.h"

namespace zel {
namespace {

// A device motor that records the pulses it is given.
struct RecordingMotor : HapticBackend {
    // Pulses are written into the caller's vector through a reference, so a test can hand the
    // motor to the engine and still read what arrived. The vector has to exist for as long as
    // pulses may come.
    explicit RecordingMotor(std::vector<int>& pulses) : pulses(pulses) {}
    void pulse(int milliseconds) override { pulses.push_back(milliseconds); }
    std::vector<int>& pulses;
};

// A panel like the authored one: the bar, the sound switch's two looks, and the haptic row
// holding the haptic switch's two looks.
class SettingsFixture {
  public:
    // Preferences as they are on disk before the game starts.
    explicit SettingsFixture(const std::vector<std::pair<std::string, int>>& stored = {}) {
        // The values have to be stored before the scene is built, because M_Settings writes its
        // first-start values during the build: FreshInstallTurnsSoundAndHapticsOn reads them
        // before any frame has run. An empty list stands for a fresh install.
        for (const auto& [key, value] : stored) prefs().setInt(key, value);
        Scene& scene = h.scene();
        scene.build([&] {
            GameObject& canvas = scene.createObject("Canvas");
            bar = &scene.createObject("SettingsBar", &canvas.transform());
            soundOn = &scene.createObject("SoundOn", &bar->transform());
            soundOff = &scene.createObject("SoundOff", &bar->transform());
            hapticRow = &scene.createObject("HapticRow", &bar->transform());
            hapticOn = &scene.createObject("HapticOn", &hapticRow->transform());
            hapticOff = &scene.createObject("HapticOff", &hapticRow->transform());
            // The component sits on the canvas, above the bar, so closing the bar does not switch
            // off the object whose button has to open it again.
            settings = &canvas.addComponent<M_Settings>();
            settings->SettingsBar = bar;
            settings->SoundOn = soundOn;
            settings->SoundOff = soundOff;
            // M_Settings gets the two haptic looks but no field for the row that holds them,
            // although the row itself is expected to be hidden or shown.
            settings->HapticOn = hapticOn;
            settings->HapticOff = hapticOff;
        });
    }

    Prefs& prefs() { return h.engine().prefs(); }
    // Both looks are checked, so two shown at once, or none, counts neither as on nor as off. That
    // is why soundShownOff is not written as the opposite of this.
    bool soundShownOn() const { return soundOn->activeSelf() && !soundOff->activeSelf(); }
    bool soundShownOff() const { return !soundOn->activeSelf() && soundOff->activeSelf(); }

    // The harness holds the scene; the pointers below are borrowed from it and are good only while
    // their objects exist.
    test::Harness h;
    M_Settings* settings = nullptr;
    GameObject *bar = nullptr, *soundOn = nullptr, *soundOff = nullptr;
    GameObject *hapticRow = nullptr, *hapticOn = nullptr, *hapticOff = nullptr;
};

TEST(SettingsStart, FreshInstallTurnsSoundAndHapticsOn) {
    SettingsFixture f;
    // Read before the first frame, so the defaults must be written by the build itself. The exact
    // text also rules out any further stored key.
    EXPECT_EQ(f.prefs().toJson(), R"({"IsFirstOpen":1,"IsHapticActive":1,"IsSoundActive":1})");
    f.h.frames(1);
    EXPECT_TRUE(f.settings->SoundIsActive);
    EXPECT_TRUE(f.settings->HapticIsActive);
    EXPECT_TRUE(f.soundShownOn());
    EXPECT_FALSE(f.hapticRow->activeSelf()) << "the haptic row is hidden";
}

TEST(SettingsStart, ADeviceWithHapticsShowsTheHapticRow) {
    std::vector<int> pulses;
    SettingsFixture f;
    // The motor has to be in place before the first frame: the same frame without a motor leaves
    // the row hidden, as the test above shows.
    f.h.engine().haptics().setBackend(std::make_unique<RecordingMotor>(pulses));
    f.h.frames(1);
    EXPECT_TRUE(f.hapticRow->activeSelf());
    EXPECT_TRUE(f.hapticOn->activeSelf());
    EXPECT_FALSE(f.hapticOff->activeSelf());
}

TEST(SettingsStart, LaterStartsShowWhatIsStored) {
    struct Case {
        int sound, haptic;
        bool soundShown, hapticShown;
    };
    // Values other than 0 and 1 show as off.
    const Case cases[] = {{.sound = 0, .haptic = 1, .soundShown = false, .hapticShown = true},
                          {.sound = 1, .haptic = 0, .soundShown = true, .hapticShown = false},
                          {.sound = 2, .haptic = -1, .soundShown = false, .hapticShown = false}};
    for (const Case& c : cases) {
        // A first start leaves IsFirstOpen at 1, so storing it here makes this a later start, and
        // the defaults do not overwrite the values of the case.
        SettingsFixture f(
            {{"IsFirstOpen", 1}, {"IsSoundActive", c.sound}, {"IsHapticActive", c.haptic}});
        f.h.frames(1);
        EXPECT_EQ(f.prefs().getInt("IsSoundActive"), c.sound) << "nothing rewritten";
        EXPECT_EQ(f.prefs().getInt("IsHapticActive"), c.haptic);
        EXPECT_EQ(f.settings->SoundIsActive, c.soundShown);
        EXPECT_EQ(f.settings->HapticIsActive, c.hapticShown);
        EXPECT_EQ(f.soundShownOn(), c.soundShown);
        EXPECT_EQ(f.soundShownOff(), !c.soundShown);
        // activeSelf reads the object's own flag. The row is hidden here for want of a motor, yet
        // the look inside it must still match the stored value.
        EXPECT_EQ(f.hapticOn->activeSelf(), c.hapticShown);
        EXPECT_EQ(f.hapticOff->activeSelf(), !c.hapticShown);
    }
}

TEST(SettingsSwitch, PressingTwiceReturnsToTheFirstValue) {
    struct Case {
        const char* key;
        int first;
    };
    const Case cases[] = {{.key = "IsSoundActive", .first = 0},
                          {.key = "IsSoundActive", .first = 1},
                          {.key = "IsHapticActive", .first = 0},
                          {.key = "IsHapticActive", .first = 1}};
    for (const Case& c : cases) {
        SettingsFixture f({{"IsFirstOpen", 1}, {c.key, c.first}});
        f.h.frames(1);
        bool sound = std::string(c.key) == "IsSoundActive";
        auto press = [&] { sound ? f.settings->SoundButton() : f.settings->HapticButton(); };
        // A reference to the component's own flag, so it shows the new value after each press
        // without being fetched again.
        bool& shown = sound ? f.settings->SoundIsActive : f.settings->HapticIsActive;

        press();
        // From 0 the first press stores 1 and the second 0; from 1 it goes 0, then 1. No frame
        // runs in between, so both the preference and the flag must change inside the button call.
        EXPECT_EQ(f.prefs().getInt(c.key), 1 - c.first) << c.key;
        EXPECT_EQ(shown, c.first == 0);
        press();
        EXPECT_EQ(f.prefs().getInt(c.key), c.first) << c.key;
        EXPECT_EQ(shown, c.first == 1);
    }
}

TEST(SettingsSwitch, OddValuesAreLeftAloneByTheButtons) {
    // The buttons switch between exactly 0 and 1. Any other number must survive a press and a
    // frame, and the panel goes on showing it as off.
    for (int odd : {2, -1, 7}) {
        SettingsFixture f({{"IsFirstOpen", 1}, {"IsSoundActive", odd}, {"IsHapticActive", odd}});
        f.h.frames(1);
        f.settings->SoundButton();
        f.settings->HapticButton();
        f.h.frames(1);
        EXPECT_EQ(f.prefs().getInt("IsSoundActive"), odd);
        EXPECT_EQ(f.prefs().getInt("IsHapticActive"), odd);
        EXPECT_TRUE(f.soundShownOff());
    }
}

TEST(SettingsSwitch, PanelShowsTheNewStateOnTheNextFrame) {
    SettingsFixture f;
    f.h.frames(1);
    // The press changes the preference and the flag at once, but the two looks are only switched
    // when a frame runs, hence the old look just after it.
    f.settings->SoundButton();
    EXPECT_TRUE(f.soundShownOn()) << "not yet";
    f.h.frames(1);
    EXPECT_TRUE(f.soundShownOff());
}

TEST(SettingsBar, ButtonOpensAndClosesThePanel) {
    SettingsFixture f;
    f.h.frames(1);
    // The bar is built active, so the first press closes it and the second opens it.
    f.settings->SettingsBarButton();
    EXPECT_FALSE(f.bar->activeSelf());
    f.settings->SettingsBarButton();
    EXPECT_TRUE(f.bar->activeSelf());
}

class HapticTest : public ::testing::Test {
  protected:
    // II is static and outlives the test. Without the reset, the next test could start with a
    // pointer into a scene that was destroyed along with its harness.
    void TearDown() override { M_Haptic::II = nullptr; }
    test::Harness h;
};

TEST_F(HapticTest, FoundByNameWhenNoneIsKnown) {
    M_Haptic& haptic = h.scene().createObject("M_Haptic").addComponent<M_Haptic>();
    // Clearing II forces I() to search the scene by name; the last check shows that the result is
    // then kept in II.
    M_Haptic::II = nullptr;
    EXPECT_EQ(M_Haptic::I(), &haptic);
    EXPECT_EQ(M_Haptic::II, &haptic);
}

TEST_F(HapticTest, ADestroyedOneIsReplacedByTheLiveOne) {
    GameObject& old = h.scene().createObject("M_Haptic");
    old.addComponent<M_Haptic>();
    h.scene().destroy(old);
    // The frame lets the destruction take effect before the lookup.
    h.frames(1);
    EXPECT_EQ(M_Haptic::I(), nullptr) << "none left to find";

    h.scene().createObject("Elsewhere").addComponent<M_Haptic>();
    M_Haptic::II = nullptr;
    EXPECT_EQ(M_Haptic::I(), nullptr) << "only the object named M_Haptic counts";

    M_Haptic& fresh = h.scene().createObject("M_Haptic").addComponent<M_Haptic>();
    // II is not cleared this time: a lookup that found nothing must not stop a later one from
    // finding the new object.
    EXPECT_EQ(M_Haptic::I(), &fresh);
}

TEST_F(HapticTest, PulsesReachTheDeviceOnlyWhileTheSwitchIsOn) {
    M_Haptic& haptic = h.scene().createObject("M_Haptic").addComponent<M_Haptic>();
    haptic.setIsHapticActive(true);
    haptic.SoftImpact();  // no motor: nothing to reach, nothing breaks

    std::vector<int> pulses;
    h.engine().haptics().setBackend(std::make_unique<RecordingMotor>(pulses));
    haptic.SoftImpact();
    haptic.setIsHapticActive(false);
    haptic.SoftImpact();
    // Written straight to the preferences, past the setter, since the setter takes only on or off.
    h.engine().prefs().setInt("IsHapticActive", 7);  // neither on nor off
    haptic.SoftImpact();
    // Of the four impacts only the second arrives: the first had no motor, the third came with the
    // switch off, and the fourth with 7 stored, which does not count as on.
    EXPECT_EQ(pulses, std::vector<int>{M_Haptic::kSoftPulseMilliseconds});
}

TEST_F(HapticTest, SwitchIsStoredAndReadsOff) {
    M_Haptic& haptic = h.scene().createObject("M_Haptic").addComponent<M_Haptic>();
    haptic.setIsHapticActive(true);
    EXPECT_EQ(h.engine().prefs().getInt("IsHapticActive"), 1);
    // The getter is expected to answer false right after the setter stored 1, so the preference,
    // not the getter, tells whether pulses go out.
    EXPECT_FALSE(haptic.IsHapticActive());
    haptic.setIsHapticActive(false);
    EXPECT_EQ(h.engine().prefs().getInt("IsHapticActive"), 0);
    haptic.SoftImpact();
}

}  // namespace
}  // namespace zel
