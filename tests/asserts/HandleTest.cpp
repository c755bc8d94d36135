// A handle to a scene object or component: null once the target is gone, an identity that stays
// comparable after it, and an assert when a dead handle is dereferenced.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Handle.h"
#include "support/Harness.h"

namespace zel {
namespace {

// A target of this file's own, so that the handle's code here is the one built with asserts.
struct Probe : Object {
    int value = 7;
};

struct Probed : Component {
    int value = 3;
};

TEST(Handle, AnswersNullOnceTheTargetIsDestroyedAndKeepsItsKey) {
    test::Harness h;
    auto& object = h.scene().createObject("object");
    auto& component = object.addComponent<Probed>();
    Handle<Probed> handle(component);
    Handle<Component> widened = handle;
    Handle<Probed> empty;
    EXPECT_EQ(handle->value, 3);
    EXPECT_EQ(widened.key(), &component);
    EXPECT_EQ(empty.key(), nullptr);

    h.scene().destroy(object);
    EXPECT_TRUE(handle.alive());  // until the end of the frame
    h.frames(1);
    EXPECT_FALSE(handle.alive());
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(handle.lock(), nullptr);
    EXPECT_EQ(handle.remains(), nullptr);  // freed with its object
    // What the engine's lists compare by: still the same target after it died.
    EXPECT_EQ(handle.key(), static_cast<const Object*>(&component));
    EXPECT_EQ(Handle<Component>(handle).key(), handle.key());
    EXPECT_TRUE(handle == empty);  // both name nothing alive
}

TEST(Handle, LockKeepsTheTargetInMemory) {
    auto owner = std::make_shared<Probe>();
    Handle<Probe> handle(owner.get());
    std::shared_ptr<Probe> held = handle.lock();
    owner.reset();
    ASSERT_TRUE(handle.alive());
    EXPECT_EQ(handle->value, 7);
    held.reset();
    EXPECT_FALSE(handle.alive());
}

TEST(HandleDeathTest, DereferencingADeadHandleAsserts) {
    auto owner = std::make_shared<Probe>();
    Handle<Probe> handle(owner.get());
    Handle<Probe> never;
    owner.reset();
    EXPECT_DEATH((void)handle->value, "dead handle");
    EXPECT_DEATH((void)(*handle).value, "dead handle");
    EXPECT_DEATH((void)never->value, "dead handle");
}

}  // namespace
}  // namespace zel
