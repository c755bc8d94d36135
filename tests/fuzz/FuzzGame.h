// The real play scene for a fuzz input: a fresh engine on a fresh data directory, the shipped
// data, a quiet log, and the checks that hold on any board.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/Engine.h"

namespace zel::fuzz {

class FuzzGame {
  public:
    // Builds the scene of endless or level mode; files written to dataDir() before start()
    // are what the game finds there.
    explicit FuzzGame(bool levelMode);
    const std::filesystem::path& dataDir() const;
    Engine& engine() { return *engine_; }
    // The first frame: the start sequence runs.
    void start();
    // Numbers in range and no tower far over its height; the snapshot prints.
    void checkBoard();

  private:
    bool levelMode_;
    std::filesystem::path dataDir_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace zel::fuzz
