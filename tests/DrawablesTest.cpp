// Materials shared and copied, 3D labels on the front face, and particle bursts that live,
// fall and clean up after themselves.
#include <gtest/gtest.h>

#include "platform/Drawables.h"
#include "support/Harness.h"

namespace zel {
namespace {

TEST(Materials, SharedUntilAnObjectTakesItsOwnCopy) {
    test::Harness h;
    auto red = makeMaterial({1, 0, 0, 1}, "red");
    auto& a = h.scene().createObject("a").addComponent<MeshRenderer>(MeshRenderer::Mesh::Cube, red);
    auto& b = h.scene().createObject("b").addComponent<MeshRenderer>(MeshRenderer::Mesh::Cube, red);

    // Both renderers hold the same material, so a write through the original pointer shows in
    // each.
    red->color = {0, 0, 1, 1};
    EXPECT_EQ(a.color(), Color(0, 0, 1, 1));
    EXPECT_EQ(b.color(), Color(0, 0, 1, 1));

    // Asking for material() is what splits a from the others, even before anything is written.
    // Code that means to recolour every user must go through the shared pointer instead.
    a.material().color = {0, 1, 0, 1};
    EXPECT_EQ(a.color(), Color(0, 1, 0, 1));
    EXPECT_EQ(b.color(), Color(0, 0, 1, 1));
    EXPECT_EQ(red->color, Color(0, 0, 1, 1));
    EXPECT_EQ(a.sharedMaterial->name, "red");
    // The copy is made once: later calls change the same private material.
    Material* own = &a.material();
    // Addresses are compared because a fresh copy on each call would have equal contents, yet
    // would leave earlier references pointing at a material no longer drawn.
    EXPECT_EQ(&a.material(), own);
}

TEST(Materials, ColourTweenChangesEveryObjectSharingTheMaterial) {
    test::Harness h;
    auto shared = makeMaterial({1, 1, 1, 1});
    auto& a =
        h.scene().createObject("a").addComponent<MeshRenderer>(MeshRenderer::Mesh::Cube, shared);
    auto& b =
        h.scene().createObject("b").addComponent<MeshRenderer>(MeshRenderer::Mesh::Cube, shared);
    // The tween writes to the material itself; b is never passed in and still changes.
    tween::materialColor(Handle<Object>(a), shared, {0, 0, 0, 1}, 0.5f);
    h.seconds(0.25);
    // Only strictly between the ends is asked for, which leaves the easing free.
    EXPECT_GT(a.color().r, 0.0f);
    EXPECT_LT(a.color().r, 1.0f);
    h.seconds(0.3);
    // 0.25 + 0.3 s is past the 0.5 s duration, and the end colour must be hit exactly, not
    // approached.
    EXPECT_EQ(a.color(), Color(0, 0, 0, 1));
    EXPECT_EQ(b.color(), Color(0, 0, 0, 1));
}

TEST(TextLabels, SitOnTheFaceTowardTheCameraAtAnyScale) {
    test::Harness h;
    auto& cube = h.scene().createObject("cube");
    cube.transform().setLocalPosition({2, 1, 0});
    cube.transform().setLocalScale({1, 1, 1});
    auto& label = cube.addComponent<TextLabel3D>();
    Vec3 c = label.worldCenter();
    EXPECT_NEAR(c.x, 2.0f, 1e-5f);
    EXPECT_NEAR(c.y, 1.0f, 1e-5f);
    // The unit cube's near face is at z = -0.5. The label sits in front of it by less than 0.01,
    // so it is not level with the surface.
    EXPECT_LT(c.z, -0.5f);
    EXPECT_GT(c.z, -0.51f);

    // Half as deep: the face moves in with it. Turned half round: the label turns too.
    cube.transform().setLocalScale({1, 1, 0.5f});
    EXPECT_LT(label.worldCenter().z, -0.25f);
    EXPECT_GT(label.worldCenter().z, -0.26f);
    cube.transform().setLocalEulerAngles({0, 180, 0});
    // Half a turn about y carries the face from -0.25 to +0.25, so the offset follows the object's
    // rotation and not the camera.
    EXPECT_GT(label.worldCenter().z, 0.25f);
}

// The fields are set after the component is added, which works because nothing is emitted until
// the first frame. The returned reference is good only until the burst destroys its object.
ParticleBurst& addBurst(test::Harness& h, int count) {
    auto& o = h.scene().createObject("burst");
    o.transform().setLocalPosition({0, 5, 0});
    auto& burst = o.addComponent<ParticleBurst>();
    burst.count = count;
    burst.lifetime = 0.5f;
    burst.speed = 2.0f;
    burst.material = makeMaterial({1, 0.5f, 0, 1});
    return burst;
}

TEST(ParticleBursts, EmitAtStartFallAndDestroyTheirObjectWhenDone) {
    test::Harness h;
    auto& burst = addBurst(h, 30);
    // The handle is taken while the object exists, since it can still be asked whether the object
    // is alive once the burst reference is dead.
    Handle<GameObject> object(burst.gameObject());
    EXPECT_TRUE(burst.particles().empty()) << "nothing before the first frame";
    h.frames(1);
    ASSERT_EQ(burst.aliveCount(), 30);
    for (auto& p : burst.particles()) {
        EXPECT_LT(glm::distance(p.position, Vec3(0, 5, 0)), 0.1f);
        EXPECT_LE(p.lifetime, 0.5f);
        // Lifetimes vary from 0.3 to 0.5 s, that is from 60% of the set lifetime up to all of it;
        // the small slack is for float rounding.
        EXPECT_GE(p.lifetime, 0.3f - 1e-6f);
    }
    // Still short of the shortest lifetime of 0.3 s, so all 30 particles count and dividing by 30
    // below gives a true mean.
    h.seconds(0.25);
    ASSERT_TRUE(object.alive());
    float meanY = 0;
    for (auto& p : burst.particles()) meanY += p.position.y / 30.0f;
    EXPECT_LT(meanY, 5.0f) << "gravity pulls the burst down";

    // The total now exceeds the longest lifetime of 0.5 s. From here burst must not be touched.
    h.seconds(0.3);
    EXPECT_FALSE(object.alive());
}

TEST(ParticleBursts, SameSeedSameBurst) {
    auto positionsAfter = [](std::uint32_t seed) {
        test::Harness h(seed);
        auto& burst = addBurst(h, 10);
        h.frames(10);
        std::vector<Vec3> out;
        // Positions are copied out because the harness, and the burst with it, ends with the
        // lambda.
        for (auto& p : burst.particles()) out.push_back(p.position);
        return out;
    };
    // Each call builds a new harness, so the seed is all that the two runs share, and the
    // positions must match exactly.
    EXPECT_EQ(positionsAfter(7), positionsAfter(7));
    EXPECT_NE(positionsAfter(7), positionsAfter(8));
}

TEST(ParticleBursts, EmptyBurstCleansUpAtOnce) {
    test::Harness h;
    // With a count of 0 no particle ever expires, so the clean-up cannot depend on one dying.
    Handle<GameObject> object(addBurst(h, 0).gameObject());
    h.frames(1);
    EXPECT_FALSE(object.alive());
}

}  // namespace
}  // namespace zel
