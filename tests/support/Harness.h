// An engine for tests: a fresh data directory, a fixed seed, a quiet log, and helpers to run
// frames and to press, move and release the pointer at screen points.
#pragma once

#include <memory>

#include "TempDir.h"
#include "platform/Engine.h"
#include "platform/Tap.h"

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
    // A tap as scripts play it (platform/Tap.h).
    void tap(Vec2 screen) { tapAt(engine_, screen); }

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
