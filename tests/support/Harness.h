// An engine for tests: a fresh data directory, a fixed seed, a quiet log, and helpers to run
// frames and to press, move and release the pointer at screen points.
#pragma once

#include <memory>

#include "TempDir.h"
#include "platform/Engine.h"

namespace zel::test {

class Harness {
  public:
    explicit Harness(std::uint32_t seed = 1) : Harness(std::make_shared<TempDir>(), seed) {}
    // Shares the data directory of an earlier harness, as a restart of the game would.
    Harness(std::shared_ptr<TempDir> dir, std::uint32_t seed = 1)
        : dir_(std::move(dir)), engine_(makeConfig(dir_->path(), seed)) {}

    Engine& engine() { return engine_; }
    Scene& scene() { return engine_.scene(); }
    Log& log() { return engine_.log(); }
    std::shared_ptr<TempDir> dir() const { return dir_; }
    const std::filesystem::path& dataDir() const { return dir_->path(); }

    void frames(int n) { engine_.runFrames(n); }
    void seconds(double s) { engine_.runSeconds(s); }
    void press(Vec2 screen) { engine_.input().pointerDown(screen); }
    void move(Vec2 screen) { engine_.input().pointerMove(screen); }
    void release() { engine_.input().pointerUp(); }
    // Press, run frames until a physics step has seen it, release, run frames until a physics
    // step has seen the release.
    void tap(Vec2 screen) {
        press(screen);
        do frames(1);
        while (engine_.input().fixedStepsSincePress() < 1);
        release();
        long steps = engine_.time().fixedStepCount();
        do frames(1);
        while (engine_.time().fixedStepCount() == steps);
    }

  private:
    static EngineConfig makeConfig(const std::filesystem::path& dir, std::uint32_t seed) {
        EngineConfig c;
        c.dataDir = dir;
        c.seed = seed;
        c.echoLog = false;
        return c;
    }
    std::shared_ptr<TempDir> dir_;
    Engine engine_;
};

}  // namespace zel::test
