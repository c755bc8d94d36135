// The shake: a jolt about the rest position along the curve that ends at rest, also when
// shakes overlap, stands still with time, and can be cut short.
#include <gtest/gtest.h>

#include "feedback/Shake.h"
#include "support/Harness.h"

namespace zel {
namespace {

const Vec3 kRest(0.0f, 3.7f, -10.6f);
constexpr float kStrength = 0.1f;

class ShakeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject& camera = h.scene().createObject("Main Camera");
        camera.transform().setPosition(kRest);
        shake = &camera.addComponent<Shake>();
        shake->curve = Curve::linear(0.0f, kStrength, 1.0f, kStrength);
        shake->duration = 0.5f;
        h.frames(1);
    }
    Vec3 position() const { return shake->transform().position(); }
    float distanceFromRest() const { return glm::distance(position(), kRest); }
    // Frames until the object is back at rest (and stays there), up to a limit.
    int framesUntilRest(int limit) {
        for (int n = 1; n <= limit; ++n) {
            h.frames(1);
            if (position() == kRest) return n;
        }
        return -1;
    }

    test::Harness h;
    Shake* shake = nullptr;
};

TEST_F(ShakeTest, JoltsWithinTheCurvesStrengthForItsDurationThenRests) {
    shake->start_ = true;
    h.frames(1);
    EXPECT_FALSE(shake->start_) << "the request is consumed";
    float furthest = distanceFromRest();
    int moving = 1;
    while (position() != kRest && moving < 200) {
        furthest = std::max(furthest, distanceFromRest());
        h.frames(1);
        ++moving;
    }
    EXPECT_GT(furthest, 0.0f);
    EXPECT_LE(furthest, kStrength + 1e-5f);
    // About duration / frame time frames: 0.5 s at 120 frames a second.
    EXPECT_NEAR(moving, 61, 2);
    h.frames(30);
    EXPECT_EQ(position(), kRest);
}

TEST_F(ShakeTest, ZeroCurveLeavesTheObjectStill) {
    shake->curve = Curve::linear(0.0f, 0.0f, 1.0f, 0.0f);
    shake->start_ = true;
    for (int i = 0; i < 80; ++i) {
        h.frames(1);
        ASSERT_EQ(position(), kRest) << "frame " << i;
    }
}

TEST_F(ShakeTest, StandsStillWithTimeAndEndsWhenTimeRunsAgain) {
    h.engine().time().setTimeScale(0.0f);
    shake->start_ = true;
    h.frames(300);
    EXPECT_NE(position(), kRest) << "still shaking";
    h.engine().time().setTimeScale(1.0f);
    int frames = framesUntilRest(200);
    EXPECT_NEAR(frames, 61, 2);
}

TEST_F(ShakeTest, OverlappingShakesComeToRestAtTheFirstRestPosition) {
    struct Case {
        int framesBetween;
        int requests;
    };
    const Case cases[] = {{.framesBetween = 5, .requests = 2},
                          {.framesBetween = 20, .requests = 2},
                          {.framesBetween = 3, .requests = 5}};
    for (const Case& c : cases) {
        for (int r = 0; r < c.requests; ++r) {
            shake->start_ = true;
            h.frames(c.framesBetween);
            ASSERT_NE(position(), kRest);
        }
        EXPECT_EQ(shake->startlocalPosition, kRest);
        EXPECT_GT(framesUntilRest(200), 0);
        h.frames(60);
        EXPECT_EQ(position(), kRest) << c.framesBetween << " frames apart";
    }
}

TEST_F(ShakeTest, LaterShakeStartsFromWhereTheObjectWasMoved) {
    shake->start_ = true;
    h.frames(100);
    Vec3 moved = kRest + Vec3(2.0f, 0.0f, -4.0f);  // a wider row pulls the camera back
    shake->transform().setPosition(moved);
    shake->start_ = true;
    h.frames(100);
    EXPECT_EQ(position(), moved);
}

TEST_F(ShakeTest, FinishShakeStopsEveryShakeAtRest) {
    shake->start_ = true;
    h.frames(3);
    shake->start_ = true;
    h.frames(3);
    shake->FinishShake();
    EXPECT_EQ(position(), kRest);
    for (int i = 0; i < 80; ++i) {
        h.frames(1);
        ASSERT_EQ(position(), kRest);
    }
    // A request after it records the rest position afresh and ends there.
    shake->start_ = true;
    h.frames(2);
    EXPECT_NE(position(), kRest);
    EXPECT_GT(framesUntilRest(200), 0);
}

}  // namespace
}  // namespace zel
