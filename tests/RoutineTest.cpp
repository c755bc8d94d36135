// Timed routines and delayed calls by name, on game time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Harness.h"

namespace zel {
namespace {

// Runs coroutine routines and calls queued by name on a test harness and checks the frame in which
// each step happens. Recorder's routines append a label and the current frame number to events,
// and the tests compare that list after stepping a set number of frames. One frame is 1/120 s of
// game time, so a wait in seconds becomes an exact frame count.
struct Recorder : Component {
    std::vector<std::string> events;
    void note(const std::string& what) {
        events.push_back(what + "@" + std::to_string(engine().time().frameCount()));
    }

    Routine waits() {
        note("start");
        co_await nextFrame();
        note("next");
        co_await waitSeconds(0.5f);
        note("half");
        co_await endOfFrame();
        note("end");
    }
    Routine child() {
        co_await waitSeconds(0.1f);
        note("child");
    }
    Routine parent() {
        co_await child();
        note("parent");
    }
    // Has no end of its own, so it runs until something outside stops it; the wait in each turn
    // hands control back to the engine.
    Routine forever() {
        for (;;) {
            note("tick");
            co_await nextFrame();
        }
    }
    // Registers the names that invoke() can reach; "Nope" is left out, which the last test relies
    // on.
    void awake() override {
        defineMethod("Ping", [this] { note("ping"); });
        defineMethod("Spin", [this] { startRoutine(forever()); });
    }
};

TEST(Routine, WaitsForFramesGameTimeAndTheEndOfTheFrame) {
    test::Harness h;
    auto& r = h.scene().createObject("r").addComponent<Recorder>();
    h.frames(1);
    r.startRoutine(r.waits());  // runs at once up to its first wait (frame 1)
    h.frames(70);
    // Next frame: 2; half a second later: frame 62 (60 frames of 1/120 s); the end of that
    // same frame.
    EXPECT_EQ(r.events, (std::vector<std::string>{"start@1", "next@2", "half@62", "end@62"}));
}

TEST(Routine, AwaitsAChildRoutineToItsEnd) {
    test::Harness h;
    auto& r = h.scene().createObject("r").addComponent<Recorder>();
    r.startRoutine(r.parent());
    h.frames(20);
    // 0.1 s is 12 frames from frame 0, and the parent goes on in the same frame in which its child
    // ends.
    EXPECT_EQ(r.events, (std::vector<std::string>{"child@12", "parent@12"}));
}

TEST(Routine, StandsStillAtTimeScaleZero) {
    test::Harness h;
    auto& r = h.scene().createObject("r").addComponent<Recorder>();
    h.engine().time().setTimeScale(0.0f);
    r.startRoutine(r.waits());
    // Waiting for the next frame counts frames and still passes, but the half second counts scaled
    // time, which stands still here.
    h.frames(200);
    EXPECT_EQ(r.events, (std::vector<std::string>{"start@0", "next@1"}));
    h.engine().time().setTimeScale(1.0f);
    h.frames(61);
    EXPECT_EQ(r.events.size(), 4u);
}

TEST(Routine, StopsWithItsOwnerButNotWithObjectsItWorksOn) {
    test::Harness h;
    auto& owner = h.scene().createObject("owner").addComponent<Recorder>();
    auto& other = h.scene().createObject("other");
    // Taken before the destruction, since the plain reference must not be used once the object is
    // gone.
    Handle<GameObject> otherHandle(other);
    owner.startRoutine(owner.forever());
    h.scene().destroy(other);
    h.frames(3);
    EXPECT_FALSE(otherHandle.alive());
    EXPECT_EQ(owner.events.size(), 4u);  // started, then one tick a frame

    h.scene().destroy(owner.gameObject());
    h.frames(1);  // the last tick: the destruction takes effect at the end of the frame
    EXPECT_EQ(h.engine().routines().running(), 0u);
}

TEST(DelayedCall, CallsByNameAfterGameTimeUnlessTheComponentIsGone) {
    test::Harness h;
    auto& r = h.scene().createObject("r").addComponent<Recorder>();
    r.invoke("Ping", 0.25f);
    EXPECT_TRUE(r.isInvoking("Ping"));
    // 0.25 s is 30 frames, so after 29 the call is still pending.
    h.frames(29);
    EXPECT_TRUE(r.events.empty());
    h.frames(1);
    EXPECT_EQ(r.events, (std::vector<std::string>{"ping@30"}));

    r.invoke("Ping", 0.1f);
    r.cancelInvoke("Ping");
    r.invoke("Spin", 0.0f);  // a routine started by name
    h.frames(2);
    // Tests only the prefix, leaving the tick's frame number open.
    EXPECT_EQ(r.events.back().rfind("tick", 0), 0u);

    auto& gone = h.scene().createObject("gone").addComponent<Recorder>();
    gone.invoke("Ping", 0.1f);
    h.scene().destroy(gone.gameObject());
    h.frames(30);
    // The queue is shared by the whole engine, so r's cancelled and completed calls must have left
    // it too.
    EXPECT_EQ(h.engine().delayedCalls().size(), 0u);
}

TEST(DelayedCall, UnknownNameIsLoggedNotCalled) {
    test::Harness h;
    auto& r = h.scene().createObject("r").addComponent<Recorder>();
    r.invoke("Nope", 0.0f);
    h.frames(1);
    EXPECT_TRUE(h.log().contains("Nope"));
}

}  // namespace
}  // namespace zel
