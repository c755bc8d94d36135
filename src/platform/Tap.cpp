#include "Tap.h"

#include "Engine.h"

namespace zel {

namespace {
// A physics step falls within a few frames at any frame rate the engine runs; the bound only
// keeps a stopped clock (time scale 0) from hanging the caller.
constexpr int kMaxFrames = 1000;
}  // namespace

void pressUntilSeen(Engine& engine, Vec2 screen) {
    engine.input().pointerDown(screen);
    for (int i = 0; i < kMaxFrames; ++i) {
        engine.frame();
        if (engine.input().fixedStepsSincePress() >= 1) return;
    }
}

void releaseUntilSeen(Engine& engine) {
    engine.input().pointerUp();
    long steps = engine.time().fixedStepCount();
    for (int i = 0; i < kMaxFrames; ++i) {
        engine.frame();
        if (engine.time().fixedStepCount() > steps) return;
    }
}

void tapAt(Engine& engine, Vec2 screen) {
    pressUntilSeen(engine, screen);
    releaseUntilSeen(engine);
}

}  // namespace zel
