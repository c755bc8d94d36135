// Pointer and touch input: presses seen by frames and physics steps, the mouse as touch 0.
#include <gtest/gtest.h>

#include "support/Harness.h"

namespace zel {
namespace {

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

}  // namespace
}  // namespace zel
