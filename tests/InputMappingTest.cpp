// Mouse and finger positions from the window system become engine screen pixels (origin bottom
// left) at every window size and pixel density; fingers get small, reused numbers.
#include <gtest/gtest.h>

#include "app/InputMapping.h"

namespace zel {
namespace {

struct Window {
    const char* what;
    Vec2 points;  // window size as the window system reports it
    Vec2 pixels;  // drawable size
};

const Window kWindows[] = {
    {.what = "default window, ordinary display", .points = {540, 960}, .pixels = {540, 960}},
    {.what = "default window, double-density display",
     .points = {540, 960},
     .pixels = {1080, 1920}},
    {.what = "resized wide, 1.5 density", .points = {800, 600}, .pixels = {1200, 900}},
};

TEST(InputMapping, MousePointsBecomeDrawablePixelsFromTheBottomLeft) {
    for (const Window& w : kWindows) {
        SCOPED_TRACE(w.what);
        struct Case {
            Vec2 point;   // fraction of the window, from its top left
            Vec2 screen;  // fraction of the drawable, from its bottom left
        } cases[] = {
            {.point = {0, 0}, .screen = {0, 1}},  // top left
            {.point = {1, 1}, .screen = {1, 0}},  // bottom right
            {.point = {0.5f, 0.5f}, .screen = {0.5f, 0.5f}},
            {.point = {0.25f, 0.1f}, .screen = {0.25f, 0.9f}},
        };
        for (const Case& c : cases) {
            Vec2 got = windowPointToScreen(c.point * w.points, w.points, w.pixels);
            EXPECT_NEAR(got.x, c.screen.x * w.pixels.x, 1e-3f);
            EXPECT_NEAR(got.y, c.screen.y * w.pixels.y, 1e-3f);
        }
    }
}

TEST(InputMapping, FingersBecomeDrawablePixelsFromTheBottomLeft) {
    for (const Window& w : kWindows) {
        SCOPED_TRACE(w.what);
        Vec2 got = fingerToScreen({0.2f, 0.25f}, w.pixels);
        EXPECT_NEAR(got.x, 0.2f * w.pixels.x, 1e-3f);
        EXPECT_NEAR(got.y, 0.75f * w.pixels.y, 1e-3f);
    }
}

TEST(InputMapping, MouseAndFingerAgreeOnTheSameSpot) {
    // A touch screen reports the same place through both paths.
    for (const Window& w : kWindows) {
        Vec2 spot(0.7f, 0.35f);
        Vec2 byMouse = windowPointToScreen(spot * w.points, w.points, w.pixels);
        Vec2 byFinger = fingerToScreen(spot, w.pixels);
        EXPECT_NEAR(byMouse.x, byFinger.x, 1e-3f) << w.what;
        EXPECT_NEAR(byMouse.y, byFinger.y, 1e-3f) << w.what;
    }
}

TEST(InputMapping, FingersGetTheLowestFreeNumber) {
    FingerNumbers fingers;
    const std::int64_t a = 9001, b = 42, c = -7;
    EXPECT_EQ(fingers.press(a), 0);
    EXPECT_EQ(fingers.press(b), 1);
    EXPECT_EQ(fingers.press(a), 0) << "a finger already down keeps its number";
    EXPECT_EQ(fingers.release(a), 0);
    EXPECT_EQ(fingers.find(a), -1);
    EXPECT_EQ(fingers.press(c), 0) << "the first finger down is touch 0 again";
    EXPECT_EQ(fingers.find(b), 1);
    EXPECT_EQ(fingers.release(12345), -1);
}

}  // namespace
}  // namespace zel
