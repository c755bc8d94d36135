#include "Tap.h"

#include "Engine.h"

namespace zel {

namespace {
// A physics step falls within a few frames at any frame rate the engine runs; the bound only
// keeps a stopped clock (time scale 0) from hanging the caller.
constexpr int kMaxFrames = 1000;

// Runs at least one frame, then frames until no press or release waits for a physics step.
void runUntilStepsHaveSeenAll(Engine& engine) {
    for (int i = 0; i < kMaxFrames; ++i) {
        engine.frame();
        if (!engine.input().changesWaitingForSteps()) return;
    }
}
}  // namespace

void pressUntilSeen(Engine& engine, Vec2 screen) {
    engine.input().pointerDown(screen);
    runUntilStepsHaveSeenAll(engine);
}

void releaseUntilSeen(Engine& engine) {
    engine.input().pointerUp();
    runUntilStepsHaveSeenAll(engine);
}

void pressKey(Engine& engine, Key key) {
    engine.input().keyDown(key);
    engine.frame();
    runUntilStepsHaveSeenAll(engine);
}

void tapAt(Engine& engine, Vec2 screen) {
    engine.input().pointerDown(screen);
    engine.input().pointerUp();
    runUntilStepsHaveSeenAll(engine);
}

}  // namespace zel
