// Pointer and touch input: presses seen by frames and physics steps, the mouse as touch 0,
// quick taps held until a physics step has seen them, the first finger as the pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "support/Harness.h"

namespace zel {
namespace {

// Writes what each physics step sees of the pointer: 'D' held, '.' not, and where it is.
class StepProbe : public Component {
  public:
    std::string held;
    std::vector<Vec2> positions;
    std::vector<int> touchCounts;
    void fixedUpdate() override {
        const Input& in = engine().input();
        held += in.getMouseButton(0) ? 'D' : '.';
        positions.push_back(in.mousePosition());
        touchCounts.push_back(in.touchCount());
    }
};

StepProbe& addProbe(test::Harness& h) {
    return h.scene().createObject("Probe").addComponent<StepProbe>();
}

// The steps' record with the idle steps before the first press and after the last release cut.
std::string trimmed(const std::string& held) {
    auto first = held.find('D');
    if (first == std::string::npos) return "";
    return held.substr(first, held.rfind('D') - first + 2);
}

TEST(Input, MouseIsTouchZeroWhileHeld) {
    test::Harness h;
    Input& in = h.engine().input();
    h.press({100, 200});
    h.frames(1);
    EXPECT_TRUE(in.getMouseButton(0));
    EXPECT_TRUE(in.getMouseButtonDown(0));
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Began);
    h.move({130, 200});
    h.frames(1);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.getTouch(0).deltaPosition, Vec2(30, 0));
    h.release();
    h.frames(1);
    EXPECT_FALSE(in.getMouseButton(0));
    EXPECT_TRUE(in.getMouseButtonUp(0));
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, APressAndReleaseWithinOneFrameIsStillSeen) {
    test::Harness h;
    Input& in = h.engine().input();
    h.press({10, 10});
    h.release();
    h.frames(1);
    EXPECT_TRUE(in.getMouseButton(0));
    h.frames(1);
    EXPECT_FALSE(in.getMouseButton(0));
}

TEST(Input, CountsThePhysicsStepsThatHaveSeenThePress) {
    test::Harness h;
    Input& in = h.engine().input();
    h.press({10, 10});
    int frames = 0;
    do {
        h.frames(1);
        ++frames;
    } while (in.fixedStepsSincePress() < 1);
    // A physics step of 0.02 s falls within at most three frames of 1/120 s.
    EXPECT_LE(frames, 3);
}

TEST(Input, RealTouchesByFinger) {
    test::Harness h;
    Input& in = h.engine().input();
    in.touchDown(3, {50, 60});
    in.touchDown(4, {70, 80});
    h.frames(1);
    EXPECT_EQ(in.touchCount(), 2);
    EXPECT_TRUE(in.getMouseButton(0));
    in.touchUp(3);
    h.frames(1);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).fingerId, 4);
}

TEST(InputSteps, QuickTapsAtEveryPhaseOfTheStepAreSeenPressedThenReleased) {
    // Frames of 1/240 s to 1/30 s; the taps fall at each frame of a step's span in turn.
    struct Case {
        const char* name;
        bool finger;
    };
    for (Case c :
         {Case{.name = "mouse", .finger = false}, Case{.name = "finger", .finger = true}}) {
        for (double rate : {240.0, 120.0, 60.0, 30.0}) {
            for (int phase = 0; phase < 5; ++phase) {
                SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(rate) + " Hz, phase " +
                             std::to_string(phase));
                test::Harness h;
                StepProbe& probe = addProbe(h);
                Input& in = h.engine().input();
                h.frames(1);  // the probe starts
                for (int i = 0; i < phase; ++i) h.engine().frame(1.0 / rate);
                // Two taps in two frames, each a press and release inside one frame.
                for (float x : {10.0f, 20.0f}) {
                    if (c.finger) {
                        in.touchDown(3, {x, x});
                        in.touchUp(3);
                    } else {
                        h.press({x, x});
                        h.release();
                    }
                    h.engine().frame(1.0 / rate);
                }
                for (int i = 0; i < 20; ++i) h.engine().frame(1.0 / rate);
                EXPECT_FALSE(in.changesWaitingForSteps());
                // Each press is held for a step and each release is seen before the next one.
                EXPECT_EQ(trimmed(probe.held), "D.D.") << probe.held;
                std::size_t first = probe.held.find('D');
                ASSERT_NE(first, std::string::npos);
                EXPECT_EQ(probe.positions[first], Vec2(10, 10));
                EXPECT_EQ(probe.positions[first + 2], Vec2(20, 20));
            }
        }
    }
}

TEST(InputSteps, AHeldContactIsFollowedLiveOnceItsChangesAreSeen) {
    test::Harness h;
    StepProbe& probe = addProbe(h);
    h.press({10, 10});
    h.move({50, 10});  // moves before any step saw the press: the press is seen where it was
    h.frames(3);
    ASSERT_EQ(trimmed(probe.held).substr(0, 1), "D");
    EXPECT_EQ(probe.positions[probe.held.find('D')], Vec2(10, 10));
    h.frames(3);
    EXPECT_EQ(probe.positions.back(), Vec2(50, 10));
    h.move({80, 10});
    h.frames(3);
    EXPECT_EQ(probe.positions.back(), Vec2(80, 10));
    EXPECT_EQ(probe.touchCounts.back(), 1);
}

TEST(InputSteps, APressTakenByTheInterfaceIsLeftOutOfTheSteps) {
    test::Harness h;
    StepProbe& probe = addProbe(h);
    Input& in = h.engine().input();
    in.touchDown(1, {10, 10});
    in.touchDown(2, {90, 90});
    h.frames(1);
    ASSERT_EQ(in.newPresses().size(), 2u);
    in.take(1);  // as the interface does for a press that lands on it
    h.frames(3);
    EXPECT_EQ(probe.touchCounts.back(), 1);
    EXPECT_EQ(probe.positions.back(), Vec2(90, 90));
    in.touchUp(2);
    h.frames(3);
    EXPECT_EQ(probe.held.back(), '.') << "finger 1 is still down, but it belongs to the interface";
    // Frames still see both fingers (the interface's buttons work by them).
    EXPECT_EQ(in.touchCount(), 1);
}

TEST(InputSteps, TapsWaitThroughAStoppedClockAndOnlyTheLatestAreKept) {
    test::Harness h;
    StepProbe& probe = addProbe(h);
    h.engine().time().setTimeScale(0.0f);
    for (int i = 0; i < 20; ++i) {
        h.press({static_cast<float>(i), 0});
        h.release();
        h.frames(1);
    }
    EXPECT_EQ(probe.held, "");
    h.engine().time().setTimeScale(1.0f);
    h.frames(60);
    int presses = 0;
    for (std::size_t i = 0; i < probe.held.size(); ++i)
        if (probe.held[i] == 'D' && (i == 0 || probe.held[i - 1] == '.')) ++presses;
    EXPECT_EQ(presses, static_cast<int>(Input::kMaxWaitingChanges / 2));
    EXPECT_EQ(probe.positions[probe.held.rfind('D')], Vec2(19, 0));
}

TEST(Input, TheFirstFingerMovesThePointer) {
    test::Harness h;
    StepProbe& probe = addProbe(h);
    Input& in = h.engine().input();
    h.move({900, 900});
    h.frames(3);
    in.touchDown(4, {100, 200});
    h.frames(1);
    EXPECT_EQ(in.mousePosition(), Vec2(100, 200));
    in.touchDown(5, {700, 700});  // a second finger does not take the pointer
    in.touchMove(4, {120, 220});
    h.frames(6);
    EXPECT_EQ(in.mousePosition(), Vec2(120, 220));
    EXPECT_EQ(probe.positions.back(), Vec2(120, 220));
    in.touchUp(4);
    h.frames(3);
    EXPECT_EQ(in.mousePosition(), Vec2(700, 700)) << "the finger left on the screen";
    in.touchUp(5);
    h.frames(3);
    EXPECT_EQ(in.mousePosition(), Vec2(700, 700)) << "where the last finger let go";
    EXPECT_EQ(probe.positions.back(), Vec2(700, 700));
    h.move({300, 300});
    h.frames(1);
    EXPECT_EQ(in.mousePosition(), Vec2(300, 300)) << "until the mouse moves";
}

}  // namespace
}  // namespace zel
