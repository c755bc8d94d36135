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

// Each phase visits only the components that have that step, and none under an inactive
// parent; a component that was never active has not started yet.
TEST(EngineLoop, PhasesVisitTheComponentsThatHaveThemWhileActive) {
    struct FixedOnly : Component {
        int fixedUpdates = 0;
        void fixedUpdate() override { ++fixedUpdates; }
    };
    struct UpdateOnly : Component {
        int updates = 0;
        void update() override { ++updates; }
    };
    test::Harness h;
    auto& fixedOnly = h.scene().createObject("fixed").addComponent<FixedOnly>();
    auto& updateOnly = h.scene().createObject("update").addComponent<UpdateOnly>();
    h.scene().createObject("plain").addComponent<Component>();
    auto& hidden = h.scene().createObject("hidden");
    hidden.setActive(false);
    auto& late = h.scene().createObject("late", &hidden.transform()).addComponent<Counter>();
    h.seconds(1.0);
    EXPECT_EQ(fixedOnly.fixedUpdates, 50);
    EXPECT_EQ(updateOnly.updates, 120);
    EXPECT_EQ(late.starts, 0);
    EXPECT_EQ(late.updates, 0);

    hidden.setActive(true);
    h.frames(1);
    EXPECT_EQ(late.starts, 1);
    EXPECT_EQ(late.updates, 1);
    EXPECT_EQ(late.updatesBeforeStart, 0);

    // Components made later, also of the classes already seen, join the phases they have.
    auto& fixedLater = h.scene().createObject("fixed2").addComponent<FixedOnly>();
    auto& updateLater = h.scene().createObject("update2").addComponent<UpdateOnly>();
    h.seconds(1.0);
    EXPECT_EQ(fixedLater.fixedUpdates, 50);
    EXPECT_EQ(updateLater.updates, 120);
}

// Knowing that a class has no start of its own never keeps one of its components from
// updating: not one made by another's start in a pass that learns something, not one inactive
// at its first pass, and not one of a scene rebuilt after the class was learnt (the saved
// game's autosave is such a component, made by the game manager's start).
TEST(EngineLoop, AComponentWithoutStartUpdatesHoweverItJoins) {
    struct UpdateOnly : Component {
        int updates = 0;
        void update() override { ++updates; }
    };
    struct StartOnly : Component {
        void start() override {}
    };
    struct Maker : Component {
        UpdateOnly* made = nullptr;
        void start() override {
            made = &scene().createObject("made").addComponent<UpdateOnly>();
            // A class seen for the first time in the same pass: the pass learns about it.
            scene().createObject("plain").addComponent<Component>();
        }
    };
    test::Harness h;
    Maker* maker = nullptr;
    UpdateOnly* hiddenOne = nullptr;
    GameObject* hidden = nullptr;
    h.engine().loadScene([&](Scene& scene) {
        scene.createObject("first").addComponent<UpdateOnly>();
        scene.createObject("starter").addComponent<StartOnly>();
        hidden = &scene.createObject("hidden");
        hidden->setActive(false);
        hiddenOne = &scene.createObject("late", &hidden->transform()).addComponent<UpdateOnly>();
        maker = &scene.createObject("maker").addComponent<Maker>();
    });
    for (int scene = 0; scene < 3; ++scene) {
        SCOPED_TRACE("scene " + std::to_string(scene + 1));
        h.frames(3);
        ASSERT_NE(maker->made, nullptr);
        EXPECT_GE(maker->made->updates, 1);
        EXPECT_EQ(hiddenOne->updates, 0);
        hidden->setActive(true);
        h.frames(2);
        EXPECT_EQ(hiddenOne->updates, 2);
        h.engine().requestReload();
        h.frames(1);
    }
}

// A component made while another's destruction takes effect (it may take the freed one's
// place in memory) still runs.
TEST(EngineLoop, AComponentMadeDuringADestructionRuns) {
    struct Replacer : Component {
        Counter** made = nullptr;
        void update() override {}
        void onDestroy() override {
            *made = &scene().createObject("replacement").addComponent<Counter>();
        }
    };
    test::Harness h;
    Counter* made = nullptr;
    auto& object = h.scene().createObject("old");
    auto& replacer = object.addComponent<Replacer>();
    replacer.made = &made;
    h.frames(1);
    h.scene().destroy(replacer);
    h.frames(1);
    ASSERT_NE(made, nullptr);
    h.frames(2);
    EXPECT_EQ(made->starts, 1);
    EXPECT_EQ(made->updates, 2);
}

// The active flag of an object follows every change of its own flag, an ancestor's flag and
// its parent, however deep.
TEST(EngineLoop, ActiveInHierarchyFollowsFlagsAndParents) {
    test::Harness h;
    auto& root = h.scene().createObject("root");
    auto& middle = h.scene().createObject("middle", &root.transform());
    auto& leaf = h.scene().createObject("leaf", &middle.transform());
    auto& other = h.scene().createObject("other");
    auto& c = leaf.addComponent<Counter>();
    h.frames(1);
    EXPECT_TRUE(leaf.activeInHierarchy());

    root.setActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    h.frames(1);
    EXPECT_EQ(c.updates, 1);

    middle.transform().setParent(&other.transform());
    EXPECT_TRUE(leaf.activeInHierarchy());
    other.setActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    middle.transform().setParent(nullptr);
    EXPECT_TRUE(leaf.activeInHierarchy());
    h.frames(1);
    EXPECT_EQ(c.updates, 2);

    leaf.setActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_TRUE(middle.activeInHierarchy());
}

}  // namespace
}  // namespace zel
