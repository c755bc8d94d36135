// The frame loop: fixed steps, updates, start order, time scale and deferred destruction.
#include <gtest/gtest.h>

#include "support/Harness.h"

namespace zel {
namespace {

struct Counter : Component {
    int awakes = 0, starts = 0, updates = 0, fixedUpdates = 0, destroys = 0;
    int updatesBeforeStart = 0;
    void awake() override { ++awakes; }
    void start() override { ++starts; }
    void update() override {
        if (starts == 0) ++updatesBeforeStart;
        ++updates;
    }
    void fixedUpdate() override { ++fixedUpdates; }
    void onDestroy() override { ++destroys; }
};

TEST(EngineLoop, OneSecondRuns50FixedStepsAnd120Updates) {
    test::Harness h;
    auto& c = h.scene().createObject("counter").addComponent<Counter>();
    h.seconds(1.0);
    EXPECT_EQ(c.fixedUpdates, 50);
    EXPECT_EQ(c.updates, 120);
    EXPECT_EQ(c.awakes, 1);
    EXPECT_EQ(c.starts, 1);
    EXPECT_EQ(c.updatesBeforeStart, 0);
    EXPECT_NEAR(h.engine().time().time(), 1.0, 1e-9);
}

TEST(EngineLoop, TimeScaleZeroStopsFixedStepsAndGameTimeButNotUpdates) {
    test::Harness h;
    auto& c = h.scene().createObject("counter").addComponent<Counter>();
    h.frames(1);
    int fixedBefore = c.fixedUpdates;
    double timeBefore = h.engine().time().time();
    h.engine().time().setTimeScale(0.0f);
    h.seconds(1.0);
    EXPECT_EQ(c.fixedUpdates, fixedBefore);
    EXPECT_EQ(c.updates, 121);
    EXPECT_EQ(h.engine().time().time(), timeBefore);
}

TEST(EngineLoop, DestructionTakesEffectAtTheEndOfTheFrame) {
    test::Harness h;
    auto& parent = h.scene().createObject("parent");
    auto& child = h.scene().createObject("child", &parent.transform());
    auto& c = child.addComponent<Counter>();
    Handle<GameObject> parentHandle(parent);
    Handle<Counter> componentHandle(c);
    h.frames(1);

    struct Destroyer : Component {
        Handle<GameObject> target;
        bool aliveAfterDestroy = false;
        void update() override {
            if (auto* t = target.get()) {
                scene().destroy(*t);
                aliveAfterDestroy = target.alive();
            }
        }
    };
    auto& d = h.scene().createObject("destroyer").addComponent<Destroyer>();
    d.target = parentHandle;
    h.frames(1);  // start
    EXPECT_TRUE(d.aliveAfterDestroy);
    EXPECT_FALSE(parentHandle.alive());
    EXPECT_FALSE(componentHandle.alive());
    EXPECT_EQ(componentHandle.get(), nullptr);
}

}  // namespace
}  // namespace zel
