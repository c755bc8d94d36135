// Ray casts against box colliders, and rigid bodies moved by gravity, forces and torques.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/Physics.h"
#include "support/Harness.h"

namespace zel {
namespace {

// Builds small scenes of box colliders and rigid bodies and compares the physics results with
// values worked out by hand. The ray tests set up boxes and cast at once, with no step in between,
// so a cast has to see colliders and transforms as they stand at that moment. The body tests set
// velocities, forces or torques and then step with kDt, through the steps helper except where the
// engine loop itself is under test. Their expected values rest on one order within a step: the
// velocity changes first, then the position moves by the new velocity. The fixture gives each of
// its tests a fresh Harness, and the helpers hand out references into that harness's scene.
constexpr float kDt = Time::kFixedDeltaTime;
// The strength of gravity the drops are worked out with, pulling towards -y. It has to match the
// value the engine uses.
constexpr float kG = 9.81f;

// The tolerance holds for each axis by itself, not for the length of the difference, and a failure
// on one axis still lets the others be reported.
void expectVec(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class PhysicsFixture : public ::testing::Test {
  protected:
    // The position is local, so under a parent it is turned and scaled with the parent. The size
    // is also in the object's own units: a size of 1 on an object scaled 2 is 2 wide in the world.
    BoxCollider& box(const std::string& name, Vec3 position, Vec3 size = Vec3(1.0f),
                     Transform* parent = nullptr) {
        auto& o = h.scene().createObject(name, parent);
        o.transform().setLocalPosition(position);
        auto& c = o.addComponent<BoxCollider>();
        c.size = size;
        return c;
    }
    // Unlike box(), this places the object in world space, even under a turned or scaled parent.
    // It adds no collider; tests that need contact or box inertia add one themselves.
    Rigidbody& body(Vec3 position, Transform* parent = nullptr) {
        auto& o = h.scene().createObject("body", parent);
        o.transform().setPosition(position);
        return o.addComponent<Rigidbody>();
    }
    Physics& physics() { return h.engine().physics(); }
    // Calls the physics directly without running frames, so exactly n steps of kDt happen.
    void steps(int n) {
        for (int i = 0; i < n; ++i) physics().step(h.scene(), kDt);
    }
    // Turns a miss into "none", so that hits and misses compare the same way; no box may therefore
    // carry that name. The default length of 100 reaches past the furthest box used here, at z =
    // 15.
    std::string hitName(const Ray& ray, float maxDistance = 100.0f,
                        std::uint32_t mask = kAllLayers) {
        auto hit = physics().raycast(ray, maxDistance, mask);
        return hit ? hit->object->name() : "none";
    }

    test::Harness h;
};

// A unit box centred on this ray at z = d is entered at d - 0.5.
const Ray kAlongZ{Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f)};

// --- ray casts ---------------------------------------------------------------------------

TEST_F(PhysicsFixture, RayFindsTheNearestBoxWithPointNormalAndDistance) {
    // The boxes are created out of order, so neither creation order nor its reverse can pass for
    // order by distance.
    box("far", {0, 0, 15});
    box("near", {0, 0, 5});
    box("middle", {0, 0, 10});

    auto hit = physics().raycast(kAlongZ, 100.0f, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "near");
    EXPECT_EQ(hit->collider, hit->object->getComponent<BoxCollider>());
    // The near face of a unit box at z = 5 lies at 5 - 0.5 = 4.5.
    EXPECT_FLOAT_EQ(hit->distance, 4.5f);
    expectVec(hit->point, {0, 0, 4.5f});
    // The normal points out of the face that was hit, back towards the ray's origin.
    expectVec(hit->normal, {0, 0, -1});

    std::vector<std::string> order;
    // raycastAll reports every box on the ray, nearest first.
    for (auto& hit : physics().raycastAll(kAlongZ, 100.0f, kAllLayers))
        order.push_back(hit.object->name());
    EXPECT_EQ(order, (std::vector<std::string>{"near", "middle", "far"}));

    // The direction need not be a unit vector: distances stay in world units.
    auto scaled = physics().raycast(Ray{Vec3(0.0f), Vec3(0, 0, 7)}, 100.0f, kAllLayers);
    ASSERT_TRUE(scaled);
    // Measured in lengths of the direction, the distance would come out as 4.5 / 7, about 0.64.
    EXPECT_FLOAT_EQ(scaled->distance, 4.5f);
}

TEST_F(PhysicsFixture, RayStopsAtItsLengthAndIgnoresBoxesBehindOrAroundItsOrigin) {
    box("near", {0, 0, 5});
    box("behind", {0, 0, -5});
    // With a half size of 1 this box encloses the origin. A ray that starts inside must not report
    // the face it leaves by, at z = 1, which would hide "near".
    box("around", {0, 0, 0}, Vec3(2.0f));
    EXPECT_EQ(hitName(kAlongZ, 4.4f), "none");
    // The length is inclusive: a face at exactly 4.5 is still reached, while 4.4 falls short.
    EXPECT_EQ(hitName(kAlongZ, 4.5f), "near");
    EXPECT_EQ(hitName(kAlongZ, -1.0f), "none");
    // A zero direction cannot be brought to unit length, so it has to count as a miss instead of
    // spreading NaN.
    EXPECT_EQ(hitName(Ray{Vec3(0.0f), Vec3(0.0f)}), "none");
}

// Each case takes the near box out of play in a different way, and the ray must then go on to the
// box behind it. Expecting "far" rather than a miss shows that the rest of the scene still
// answers.
TEST(Raycasts, SkipBoxesThatTakeNoPart) {
    struct Case {
        const char* what;
        // Runs between two casts on the same scene. It may free the box, so nothing reads nearBox
        // afterwards.
        std::function<void(BoxCollider& nearBox, Scene&)> change;
    } cases[] = {
        {.what = "collider disabled",
         .change = [](BoxCollider& c, Scene&) { c.setEnabled(false); }},
        {.what = "object inactive",
         .change = [](BoxCollider& c, Scene&) { c.gameObject().setActive(false); }},
        {.what = "parent inactive",
         .change = [](BoxCollider& c,
                      Scene&) { c.transform().parent()->gameObject().setActive(false); }},
        {.what = "other layer",
         .change = [](BoxCollider& c, Scene&) { c.gameObject().setLayer(3); }},
        {.what = "object being destroyed",
         .change = [](BoxCollider& c, Scene& s) { s.destroy(c.gameObject()); }},
        {.what = "collider destroyed",
         .change =
             [](BoxCollider& c, Scene& s) {
                 // Destroys the component alone; its object stays in the scene. The flush carries
                 // the removal out now, whereas the "being destroyed" case leaves it out to show
                 // that a mere request to destroy already hides the box.
                 s.destroy(c);
                 s.flushDestroyed();
             }},
        {.what = "object destroyed and freed",
         .change =
             [](BoxCollider& c, Scene& s) {
                 // Destroying the holder takes its child "near" along, and after the flush the
                 // reference c is no longer valid.
                 s.destroy(c.transform().parent()->gameObject());
                 s.flushDestroyed();
             }},
    };
    // The near box starts on layer 0 and the far one is put on layer 5. Layer 3, used by the
    // "other layer" case, is left out.
    const std::uint32_t mask = layerBit(0) | layerBit(5);
    for (const Case& c : cases) {
        // A new harness for each case keeps one change from reaching the next.
        test::Harness local;
        Scene& scene = local.scene();
        auto& holder = scene.createObject("holder");
        auto& nearObject = scene.createObject("near", &holder.transform());
        nearObject.transform().setLocalPosition({0, 0, 5});
        auto& nearBox = nearObject.addComponent<BoxCollider>();
        auto& farObject = scene.createObject("far");
        farObject.transform().setLocalPosition({0, 0, 10});
        farObject.setLayer(5);
        farObject.addComponent<BoxCollider>();

        // This first cast proves that the near box was in the way, and also that nothing
        // remembered from it may decide the second cast.
        auto before = local.engine().physics().raycast(kAlongZ, 100.0f, mask);
        ASSERT_TRUE(before) << c.what;
        EXPECT_EQ(before->object->name(), "near") << c.what;
        c.change(nearBox, scene);
        auto after = local.engine().physics().raycast(kAlongZ, 100.0f, mask);
        ASSERT_TRUE(after) << c.what;
        EXPECT_EQ(after->object->name(), "far") << c.what;
    }
}

TEST_F(PhysicsFixture, LayerMaskSelectsLayers) {
    box("default", {0, 0, 5});
    box("towers", {0, 0, 10}).gameObject().setLayer(8);
    box("blocks", {0, 0, 15}).gameObject().setLayer(9);
    // The box at z = 5 is nearer but its layer is not selected, so the ray passes through it.
    EXPECT_EQ(hitName(kAlongZ, 100.0f, layerBit(8) | layerBit(9)), "towers");
    EXPECT_EQ(hitName(kAlongZ, 100.0f, layerBit(9)), "blocks");
    EXPECT_EQ(hitName(kAlongZ, 100.0f, 0u), "none");
    EXPECT_EQ(layerBit(31), 0x80000000u);
    // Shifting a 32-bit value by 32 or by a negative count is undefined in C++, so layers outside
    // 0 to 31 must give an empty mask instead.
    EXPECT_EQ(layerBit(32), 0u);
    EXPECT_EQ(layerBit(-1), 0u);
}

TEST_F(PhysicsFixture, RotatedBoxIsHitExactlyNotByItsBounds) {
    // A long thin bar across x, turned 45 degrees about z: it lies along the diagonal (1, 1).
    auto& bar = box("bar", {0, 0, 10}, {4.0f, 0.2f, 0.2f});
    auto ray = [](float x, float y) { return Ray{Vec3(x, y, 0), Vec3(0, 0, 1)}; };
    const Ray onDiagonal = ray(1.0f, 1.0f);
    // Once turned, the bar's bounds reach (2 + 0.1) / sqrt(2), about 1.48, along x and y, so they
    // contain (1, -1). The bar itself is only 0.1 to each side of its axis, and this point is 1.41
    // away from it.
    const Ray acrossDiagonal = ray(1.0f, -1.0f);  // inside the turned bar's bounds
    const Ray onXAxis = ray(1.5f, 0.0f);

    // Before the turn the bar covers x from -2 to 2 but y only from -0.1 to 0.1, so y = 1 and y =
    // -1 both miss.
    EXPECT_EQ(hitName(onDiagonal), "none");
    EXPECT_EQ(hitName(acrossDiagonal), "none");
    EXPECT_EQ(hitName(onXAxis), "bar");

    bar.transform().setLocalRotation(eulerDegrees({0, 0, 45}));
    EXPECT_EQ(hitName(onDiagonal), "bar");
    EXPECT_EQ(hitName(acrossDiagonal), "none");
    // The point (1.5, 0) is now 1.5 / sqrt(2), about 1.06, from the bar's axis.
    EXPECT_EQ(hitName(onXAxis), "none");
}

TEST_F(PhysicsFixture, TurnedAndScaledBoxGivesWorldDistanceAndFaceNormal) {
    // A unit cube scaled 2 and turned 45 degrees about y: an edge points at the ray's origin,
    // 10 - sqrt(2) away; right of that edge the face rises at 45 degrees.
    auto& cube = box("cube", {0, 0, 10});
    cube.transform().setLocalScale(Vec3(2.0f));
    cube.transform().setLocalRotation(eulerDegrees({0, 45, 0}));
    const float edge = 10.0f - std::sqrt(2.0f);

    // Starting 0.3 to the right of the edge moves the hit back by the same 0.3, since the face
    // rises at 45 degrees: 8.586 + 0.3 = 8.886.
    auto hit = physics().raycast(Ray{Vec3(0.3f, 0, 0), Vec3(0, 0, 1)}, 100.0f, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, edge + 0.3f, 1e-4f);
    expectVec(hit->point, {0.3f, 0, edge + 0.3f});
    expectVec(hit->normal, Vec3(1, 0, -1) / std::sqrt(2.0f));
    // The turned cube reaches sqrt(2), about 1.414, to each side, so 1.45 just misses.
    EXPECT_EQ(hitName(Ray{Vec3(1.45f, 0, 0), Vec3(0, 0, 1)}), "none");  // past the corner
}

TEST_F(PhysicsFixture, BoxFollowsParentScaleAndItsOwnCentre) {
    // Parent scaled 2 at z = 10; the collider's centre (0, 0, 0.5) becomes z = 11, its half
    // size of 0.5 becomes 1, so the near face is at z = 10 and the box is 2 wide.
    auto& parent = h.scene().createObject("parent");
    parent.transform().setLocalPosition({0, 0, 10});
    parent.transform().setLocalScale(Vec3(2.0f));
    auto& child = box("child", {0, 0, 0}, Vec3(1.0f), &parent.transform());
    child.centre = {0, 0, 0.5f};

    auto hit = physics().raycast(kAlongZ, 100.0f, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 10.0f, 1e-4f);
    expectVec(hit->normal, {0, 0, -1});
    // The half width is 1 in the world, so 0.9 is inside and 1.1 outside.
    EXPECT_EQ(hitName(Ray{Vec3(0.9f, 0, 0), Vec3(0, 0, 1)}), "child");
    EXPECT_EQ(hitName(Ray{Vec3(1.1f, 0, 0), Vec3(0, 0, 1)}), "none");

    // A scale of zero has no inverse, so the ray cannot be carried into the box's own space. The
    // box must drop out, even though this ray runs within the plane it was flattened to.
    child.transform().setLocalScale(Vec3(1.0f, 0.0f, 1.0f));  // flattened to nothing
    EXPECT_EQ(hitName(kAlongZ), "none");
}

// --- rigid bodies ------------------------------------------------------------------------

TEST_F(PhysicsFixture, BodyFallsUnderGravityInWorldSpaceThroughTheEngineLoop) {
    // Semi-implicit Euler from rest: after n steps v = -g dt n and the drop is g dt² n(n+1)/2.
    auto& tilted = h.scene().createObject("tilted parent");
    // The tilt and the scale must not leak into the fall: the child drops straight down in the
    // world and as far as the free body.
    tilted.transform().setLocalRotation(eulerDegrees({90, 0, 30}));
    tilted.transform().setLocalScale(Vec3(2.0f));
    Rigidbody& free = body({0, 10, 0});
    Rigidbody& child = body({5, 10, 0}, &tilted.transform());

    const long n = 50;
    while (h.engine().time().fixedStepCount() < n) h.frames(1);
    // A frame may run more than one fixed step, so this makes sure that the loop did not overshoot
    // the count the formula uses.
    ASSERT_EQ(h.engine().time().fixedStepCount(), n);

    // Step k moves the body by g dt² k, and the sum for k = 1 to 50 is 1275 g dt². Moving before
    // updating the velocity would give 1225 instead.
    const float drop = kG * kDt * kDt * n * (n + 1) / 2.0f;
    expectVec(free.transform().position(), {0, 10 - drop, 0}, 1e-3f);
    expectVec(child.transform().position(), {5, 10 - drop, 0}, 1e-3f);
    expectVec(free.velocity, {0, -kG * kDt * n, 0}, 1e-3f);
}

TEST_F(PhysicsFixture, BodyIsLeftAloneWhenKinematicWithoutGravityOrInactive) {
    Rigidbody& kinematic = body({0, 0, 0});
    kinematic.isKinematic = true;
    // An impulse normally changes the velocity at once, so the velocity check below shows that a
    // kinematic body ignores it.
    kinematic.addForce({100, 0, 0}, ForceMode::Impulse);
    Rigidbody& weightless = body({1, 0, 0});
    weightless.useGravity = false;
    Rigidbody& inactive = body({2, 0, 0});
    inactive.gameObject().setActive(false);
    steps(10);
    expectVec(kinematic.transform().position(), {0, 0, 0});
    expectVec(weightless.transform().position(), {1, 0, 0});
    expectVec(inactive.transform().position(), {2, 0, 0});
    expectVec(kinematic.velocity, Vec3(0.0f));
}

// With a push of 10 on a mass of 2, Force gives 5 dt after one step, Impulse gives 5 at once, and
// VelocityChange gives 10 because it leaves the mass out.
TEST_F(PhysicsFixture, ForceActsOverOneStepImpulseAndVelocityChangeAtOnce) {
    const Vec3 push(10, 0, 0);
    const float mass = 2.0f;
    struct Case {
        ForceMode mode;
        Vec3 velocityBeforeStep;
        Vec3 velocityAfterSteps;
    } cases[] = {
        {.mode = ForceMode::Force,
         .velocityBeforeStep = Vec3(0.0f),
         .velocityAfterSteps = push / mass * kDt},
        {.mode = ForceMode::Impulse,
         .velocityBeforeStep = push / mass,
         .velocityAfterSteps = push / mass},
        {.mode = ForceMode::VelocityChange, .velocityBeforeStep = push, .velocityAfterSteps = push},
    };
    for (const Case& c : cases) {
        Rigidbody& b = body({0, 0, 0});
        b.useGravity = false;
        b.mass = mass;
        b.addForce(push, c.mode);
        expectVec(b.velocity, c.velocityBeforeStep);
        steps(3);  // a force of mode Force is used up in the first step
        expectVec(b.velocity, c.velocityAfterSteps);
        // The first step already moves at the new velocity, so three steps cover exactly three
        // times v dt in each mode.
        expectVec(b.transform().position(), c.velocityAfterSteps * (3 * kDt));
        h.scene().destroy(b.gameObject());
        h.scene().flushDestroyed();
    }
}

TEST_F(PhysicsFixture, DragSlowsTheBody) {
    Rigidbody& b = body({0, 0, 0});
    b.useGravity = false;
    b.drag = 5.0f;
    b.velocity = {1, 0, 0};
    steps(2);
    // Each step scales the velocity by this factor before moving. If dt were 0.02, it would be
    // 0.9: two steps leave a speed of 0.81 and a path of (0.9 + 0.81) × 0.02 = 0.0342.
    const float kept = 1.0f - 5.0f * kDt;
    EXPECT_NEAR(b.velocity.x, kept * kept, 1e-5f);
    EXPECT_NEAR(b.transform().position().x, (kept + kept * kept) * kDt, 1e-5f);
}

TEST_F(PhysicsFixture, TorqueSpinsTheBodyByItsBoxInertiaAndTheRotationFollows) {
    // A solid 1 x 1 x 1 box of 3 kg: inertia 3 × 3 / 18 = 0.5.
    Rigidbody& b = body({0, 0, 0});
    b.useGravity = false;
    b.mass = 3.0f;
    b.gameObject().addComponent<BoxCollider>();
    EXPECT_FLOAT_EQ(b.inertia(), 0.5f);

    b.addTorque({0, 2, 0}, ForceMode::Force);
    steps(1);
    const float keep = 1.0f - b.angularDrag * kDt;
    // The torque of 2 over an inertia of 0.5 gives 4 dt in one step, and the angular drag is then
    // taken off in that same step.
    const float spin = 2.0f / 0.5f * kDt * keep;
    expectVec(b.angularVelocity, {0, spin, 0}, 1e-6f);

    // Without drag the spin stays constant, so the angle is simply spin times time. The first step
    // counts too, since it already turned the body by the damped spin.
    b.angularDrag = 0.0f;
    steps(9);
    // Ten steps at the same spin about +y turn forward (+z) toward +x.
    const float angle = spin * kDt * 10;
    expectVec(b.transform().forward(), {std::sin(angle), 0, std::cos(angle)}, 1e-5f);

    // The impulse adds 1 / 0.5 = 2 about z at once and leaves the spin about y untouched.
    b.addTorque({0, 0, 1}, ForceMode::Impulse);
    expectVec(b.angularVelocity, {0, spin, 2.0f}, 1e-6f);
}

TEST_F(PhysicsFixture, TorqueWithoutColliderUsesUnitInertia) {
    Rigidbody& b = body({0, 0, 0});
    b.mass = 10.0f;
    // Without a box to measure, the inertia is 1 whatever the mass, so an impulse of 3 gives a
    // spin of 3.
    EXPECT_FLOAT_EQ(b.inertia(), 1.0f);
    b.addTorque({0, 3, 0}, ForceMode::Impulse);
    expectVec(b.angularVelocity, {0, 3, 0});
}

TEST_F(PhysicsFixture, SpinIsLimitedAndKeepsItsAxis) {
    Rigidbody& b = body({0, 0, 0});
    b.angularDrag = 0.0f;
    // The spin has a length of 500 and is shortened as a whole, keeping the direction (3, 0, 4) /
    // 5. Cutting each axis by itself would tilt it.
    b.addTorque({300, 0, 400}, ForceMode::Impulse);
    steps(1);
    expectVec(b.angularVelocity, Vec3(3, 0, 4) / 5.0f * b.maxAngularVelocity);
}

TEST_F(PhysicsFixture, BodyLandsOnAnEnabledStaticColliderAndStaysThere) {
    // Ground top at y = 0.5; a unit box resting on it has its centre at y = 1.
    auto& ground = box("ground", {0, 0, 0}, {10, 1, 10});
    Rigidbody& b = body({0, 5, 0});
    b.gameObject().addComponent<BoxCollider>();
    box("own part", {0, 0, 0}, Vec3(0.5f), &b.transform());  // moves with it, holds nothing up

    steps(150);
    EXPECT_NEAR(b.transform().position().y, 1.0f, 1e-3f);
    EXPECT_NEAR(b.velocity.y, 0.0f, 0.25f);  // at most one step of gravity
    // The longer wait shows that the body neither sinks nor creeps upwards while resting.
    steps(100);
    EXPECT_NEAR(b.transform().position().y, 1.0f, 1e-3f);

    ground.setEnabled(false);
    steps(50);
    EXPECT_LT(b.transform().position().y, 0.0f);
}

TEST_F(PhysicsFixture, LandingBodyBouncesALittleAndFrictionStopsItsSlide) {
    box("ground", {0, 0, 0}, {100, 1, 100});
    Rigidbody& b = body({0, 1.05f, 0});
    b.gameObject().addComponent<BoxCollider>();
    // The box starts 0.05 above its resting height, and this fall closes the gap within one step.
    b.velocity = {3, -5, 0};
    steps(1);
    // The landing step: the speed into the ground comes back at a fifth of itself.
    const float into = 5.0f + kG * kDt;
    EXPECT_NEAR(b.velocity.y, into * Physics::kRestitution, 1e-4f);
    // Friction takes off an amount in proportion to the speed into the ground, measured before the
    // bounce and including this step's gravity.
    EXPECT_NEAR(b.velocity.x, 3.0f - Physics::kFriction * into, 1e-4f);
    steps(200);
    // Friction may stop the slide but must not turn it round.
    EXPECT_NEAR(b.velocity.x, 0.0f, 1e-6f);
    EXPECT_NEAR(b.transform().position().y, 1.0f, 1e-3f);
}

TEST_F(PhysicsFixture, BodyIsPushedOutSidewaysAlongTheSmallestOverlap) {
    box("wall", {0, 0, 0}, {1, 10, 10});
    // The box touches the wall at x = 0.5 + 0.5 = 1, so at 0.9 it overlaps by 0.1 along x but by
    // 5.5 along y and z. The shortest way out is +x.
    Rigidbody& b = body({0.9f, 0, 0});
    b.useGravity = false;
    b.velocity = {-0.3f, 0, 0};
    b.gameObject().addComponent<BoxCollider>();
    steps(1);
    EXPECT_NEAR(b.transform().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.velocity.x, 0.0f, 1e-6f);  // slow: no bounce
}

TEST_F(PhysicsFixture, BodiesDoNotHoldEachOtherUp) {
    Rigidbody& lower = body({0, 0, 0});
    // Holding the lower body still makes the upper one meet it; otherwise both would fall side by
    // side.
    lower.isKinematic = true;
    lower.gameObject().addComponent<BoxCollider>();
    Rigidbody& upper = body({0, 1.5f, 0});
    upper.gameObject().addComponent<BoxCollider>();
    steps(50);
    // A centre below -1 means that the upper box has passed right through the lower one. A
    // collider that belongs to another body is no ground.
    EXPECT_LT(upper.transform().position().y, -1.0f);
}

}  // namespace
}  // namespace zel
