// Placement under parents: world and local positions, rotations and scales, re-parenting and
// the order of children.
#include <gtest/gtest.h>

#include "support/Harness.h"

namespace zel {
namespace {

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// The parent is turned and scaled unevenly, so the order of scale, rotation and translation
// matters. The matrix serves as the reference, and the point conversions must match it in both
// directions.
TEST(Transform, WorldAndLocalAgreeWithTheMatrixUnderRotatedScaledParents) {
    test::Harness h;
    auto& root = h.scene().createObject("root");
    root.transform().setLocalPosition({1, 2, 3});
    root.transform().setLocalRotation(eulerDegrees({0, 90, 0}));
    root.transform().setLocalScale({2, 1, 0.5f});
    auto& child = h.scene().createObject("child", &root.transform());
    child.transform().setLocalPosition({1, 0, 0});
    child.transform().setLocalRotation(eulerDegrees({30, 0, 10}));
    child.transform().setLocalScale({1, 3, 1});

    Vec3 local(0.5f, -1.0f, 2.0f);
    Vec3 byMatrix = Vec3(child.transform().localToWorldMatrix() * Vec4(local, 1.0f));
    expectNear(child.transform().transformPoint(local), byMatrix);
    expectNear(child.transform().inverseTransformPoint(byMatrix), local);
    // The parent's x axis turned to -z and scaled by 2: the child sits 2 units along -z.
    expectNear(child.transform().position(), {1, 2, 1});

    // Setting a world position has to undo the parent's offset, rotation and scale to find the
    // local one. Reading it back checks that round trip.
    child.transform().setPosition({5, 5, 5});
    expectNear(child.transform().position(), {5, 5, 5});
}

TEST(Transform, ReparentingKeepsTheWorldPlacementOrTheLocalValues) {
    test::Harness h;
    auto& a = h.scene().createObject("a");
    a.transform().setLocalPosition({10, 0, 0});
    a.transform().setLocalScale(Vec3(2.0f));
    auto& b = h.scene().createObject("b");
    b.transform().setLocalPosition({1, 1, 1});

    // Keeping the world placement rewrites the local values: (1 - 10) / 2 = -4.5 in x, 0.5 in y
    // and z, and a local scale of 0.5 to cancel the parent's 2.
    b.transform().setParent(&a.transform(), true);
    expectNear(b.transform().position(), {1, 1, 1});
    expectNear(b.transform().lossyScale(), {1, 1, 1});

    // Without keeping the world placement the local values stay as they are, so detaching and
    // attaching again brings the object back to the same world position.
    b.transform().setParent(nullptr, false);
    b.transform().setParent(&a.transform(), false);
    expectNear(b.transform().localPosition(), {-4.5f, 0.5f, 0.5f});
    expectNear(b.transform().position(), {1, 1, 1});
}

TEST(Transform, ChildrenKeepTheirOrderAndSiblingIndex) {
    test::Harness h;
    auto& parent = h.scene().createObject("parent");
    auto& c0 = h.scene().createObject("c0", &parent.transform());
    auto& c1 = h.scene().createObject("c1", &parent.transform());
    auto& c2 = h.scene().createObject("c2", &parent.transform());
    EXPECT_EQ(parent.transform().child(1), &c1.transform());
    EXPECT_EQ(c2.transform().siblingIndex(), 2);
    // Moving the last child to the front pushes the others back by one, so c0 goes to 1 and c1 to
    // 2. Once c0 is gone, c1 closes the gap and is at 1.
    c2.transform().setSiblingIndex(0);
    EXPECT_EQ(parent.transform().child(0), &c2.transform());
    EXPECT_EQ(c0.transform().siblingIndex(), 1);
    EXPECT_EQ(parent.transform().child(7), nullptr);

    // A destroyed child leaves the order at the end of the frame.
    h.scene().destroy(c0);
    EXPECT_EQ(parent.transform().childCount(), 3);
    h.frames(1);
    EXPECT_EQ(parent.transform().childCount(), 2);
    EXPECT_EQ(c1.transform().siblingIndex(), 1);
}

}  // namespace
}  // namespace zel
