// The main camera: which camera is main, and conversions between screen pixels (origin bottom
// left) and world points.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Camera.h"
#include "platform/Physics.h"
#include "support/Harness.h"

namespace zel {
namespace {

// Checks the camera's conversions against each other, so that a pixel, its world point, its ray
// and the matrices all tell of the same place. The fixture puts cameras into a harness scene with
// a portrait screen, and most tests send the shared pixels and depths out into the world and back.
// Depth here is the distance along the camera's forward axis, not along the ray through the pixel.
// Tolerances grow with depth where the rounding error does.
void expectVec(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraFixture : public ::testing::Test {
  protected:
    // The default tag makes the camera a candidate for Camera::main(); angles are in degrees. The
    // camera belongs to its scene object, so the returned reference is good only while that object
    // lives.
    Camera& camera(Vec3 position, Vec3 eulerDegreesRotation, const char* tag = "MainCamera") {
        auto& o = h.scene().createObject("camera");
        o.setTag(tag);
        o.transform().setLocalPosition(position);
        o.transform().setLocalRotation(eulerDegrees(eulerDegreesRotation));
        return o.addComponent<Camera>();
    }

    // A new harness is built for every test, so no camera is left over to be taken as main.
    test::Harness h;
};

// This has to equal the harness's starting screen size, since the expected pixels are worked out
// from it.
const Vec2 kScreen(1080.0f, 1920.0f);

// The centre, the four corners and two points off both axes, where a swapped or mirrored axis
// shows.
const Vec2 kScreenPoints[] = {
    {540, 960}, {0, 0}, {1080, 1920}, {0, 1920}, {1080, 0}, {123, 1700}, {900, 250},
};
const float kDepths[] = {0.3f, 1.0f, 7.5f, 60.0f};

TEST_F(CameraFixture, MainIsTheFirstActiveEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    camera({0, 0, 0}, {0, 0, 0}, "Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = camera({1, 0, 0}, {0, 0, 0});
    Camera& second = camera({2, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), &first);
    // An inactive object and a disabled component each take a camera out of the choice, so the
    // role passes to the second and then to none.
    first.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), &second);
    second.setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraFixture, ScreenToWorldToScreenRoundTrips) {
    // Turned about all three axes, so that a wrong rotation order or sign cannot cancel out.
    Camera& cam = camera({1.5f, 4, -10}, {12, -20, 3});
    const Vec3 forward = cam.transform().forward();
    for (Vec2 p : kScreenPoints) {
        for (float depth : kDepths) {
            Vec3 world = cam.screenToWorldPoint(Vec3(p, depth));
            EXPECT_NEAR(glm::dot(world - cam.transform().position(), forward), depth, 1e-4f);
            // At depth 60 the tolerance is 0.002 * 61, about 0.12 pixels.
            expectVec(cam.worldToScreenPoint(world), Vec3(p, depth), 2e-3f * (1 + depth));
        }
    }
}

TEST_F(CameraFixture, RayThroughAScreenPointPassesThroughTheWorldPointShownThere) {
    Camera& cam = camera({-3, 6, -12}, {25, 10, 0});
    const Vec3 eye = cam.transform().position();
    const Vec3 forward = cam.transform().forward();
    for (Vec2 p : kScreenPoints) {
        Ray ray = cam.screenPointToRay(p);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        EXPECT_GT(glm::dot(ray.direction, forward), 0.0f);
        // The ray begins on the near plane and not at the eye, so nothing nearer than that plane
        // can be hit.
        EXPECT_NEAR(glm::dot(ray.origin - eye, forward), cam.nearClipPlane, 1e-5f);
        for (float depth : kDepths) {
            Vec3 world = cam.screenToWorldPoint(Vec3(p, depth));
            Vec3 toWorld = world - ray.origin;
            // Taking away the part along the ray leaves the distance from its line. This holds
            // only for a direction of length 1, which is checked above.
            Vec3 offLine = toWorld - glm::dot(toWorld, ray.direction) * ray.direction;
            EXPECT_NEAR(glm::length(offLine), 0.0f, 1e-4f * (1 + depth)) << p.x << "," << p.y;
        }
    }
}

TEST_F(CameraFixture, RayFromTheScreenFindsTheBoxShownThere) {
    Camera& cam = camera({0, 5, -10}, {15, 0, 0});
    auto& target = h.scene().createObject("target");
    target.transform().setLocalPosition({2, 3, 4});
    target.addComponent<BoxCollider>();
    Vec3 shownAt = cam.worldToScreenPoint({2, 3, 4});
    // Only the pixel is passed on, without the depth, so the ray must find the box by direction
    // alone.
    auto hit =
        h.engine().physics().raycast(cam.screenPointToRay(Vec2(shownAt)), 100.0f, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &target);
}

TEST_F(CameraFixture, ScreenOriginIsBottomLeftWithYUpAndXToTheCameraRight) {
    Camera& cam = camera({0, 0, 0}, {0, 0, 0});
    Vec3 centre = cam.worldToScreenPoint({0, 0, 10});
    expectVec(centre, {540, 960, 10}, 1e-3f);
    Vec3 above = cam.worldToScreenPoint({0, 1, 10});
    EXPECT_GT(above.y, centre.y);
    EXPECT_NEAR(above.x, centre.x, 1e-3f);
    EXPECT_GT(cam.worldToScreenPoint({1, 0, 10}).x, centre.x);
    EXPECT_LT(cam.screenPointToRay({540, 0}).direction.y, 0.0f);  // bottom edge looks down

    // A camera turned half round about y still has the picture's right on its own +x.
    Camera& back = camera({0, 0, 0}, {0, 180, 0}, "Untagged");
    Vec3 right = back.transform().right();
    EXPECT_GT(back.worldToScreenPoint(back.transform().forward() * 10.0f + right).x, 540.0f);
}

TEST_F(CameraFixture, FieldOfViewIsVerticalAndAspectFollowsTheScreen) {
    struct Case {
        Vec2 screen;
    } cases[] = {{.screen = kScreen}, {.screen = {540, 960}}, {.screen = {1920, 1080}}};
    Camera& cam = camera({0, 0, 0}, {0, 0, 0});
    // Half of a vertical field of view of 60 degrees.
    const float tanHalf = std::tan(glm::radians(30.0f));
    for (const Case& c : cases) {
        // The camera already exists when the size changes, so it must take the aspect from the
        // current screen and not from its creation.
        h.engine().setScreenSize(c.screen);
        const float aspect = c.screen.x / c.screen.y;
        EXPECT_FLOAT_EQ(cam.aspect(), aspect);
        // At depth 10 the top edge is 10 tan 30° up and the right edge aspect times that.
        expectVec(cam.worldToScreenPoint({0, 10 * tanHalf, 10}), {c.screen.x / 2, c.screen.y, 10},
                  0.05f);
        // For 1080 by 1920 the aspect is 0.5625, so the right edge at depth 10 lies about 3.25
        // units out and the top edge about 5.77.
        expectVec(cam.worldToScreenPoint({10 * tanHalf * aspect, 0, 10}),
                  {c.screen.x, c.screen.y / 2, 10}, 0.05f);
    }
}

TEST_F(CameraFixture, MatricesShowWhatIsInFrontWhereTheScreenConversionSays) {
    Camera& cam = camera({1, 2, -8}, {10, 30, 0});
    const Mat4 viewProjection = cam.projectionMatrix() * cam.viewMatrix();
    for (Vec2 p : kScreenPoints) {
        for (float depth : {0.5f, 5.0f, 50.0f}) {
            Vec3 world = cam.screenToWorldPoint(Vec3(p, depth));
            Vec4 clip = viewProjection * Vec4(world, 1.0f);
            ASSERT_GT(clip.w, 0.0f);
            // The division by w gives coordinates from -1 to 1 over the screen, with z in the same
            // range between the near and far planes. Pixel x = 540 of 1080 corresponds to 0.
            Vec3 ndc = Vec3(clip) / clip.w;
            EXPECT_GT(ndc.z, -1.0f);
            EXPECT_LT(ndc.z, 1.0f);
            EXPECT_NEAR((ndc.x + 1) * 0.5f * kScreen.x, p.x, 0.05f);
            EXPECT_NEAR((ndc.y + 1) * 0.5f * kScreen.y, p.y, 0.05f);
        }
    }
    // A point behind the camera is clipped away.
    Vec3 behind = cam.transform().position() - cam.transform().forward() * 5.0f;
    EXPECT_LT((viewProjection * Vec4(behind, 1.0f)).w, 0.0f);
    EXPECT_LT(cam.worldToScreenPoint(behind).z, 0.0f);
}

TEST_F(CameraFixture, DegenerateScreenAndCameraPointsStayFinite) {
    Camera& cam = camera({0, 0, 0}, {0, 0, 0});
    // The eye itself has depth 0, which a plain perspective division would divide by.
    Vec3 atEye = cam.worldToScreenPoint({0, 0, 0});
    EXPECT_TRUE(std::isfinite(atEye.x) && std::isfinite(atEye.y));
    h.engine().setScreenSize({0, 0});
    // A screen without size would give 0 / 0, so the aspect falls back to 1 and the ray below
    // stays finite.
    EXPECT_FLOAT_EQ(cam.aspect(), 1.0f);
    Ray ray = cam.screenPointToRay({10, 10});
    EXPECT_TRUE(std::isfinite(ray.direction.x) && std::isfinite(ray.origin.z));
}

}  // namespace
}  // namespace zel
