// What one level asks of a game: its towers, target number, goal count, waves, wave time, start
// rule and difficulty. An entry of the level table is one (LevelInfo::LevelParams), and so is
// the level in play (M_Level::LevelParams), which takes its entry in one assignment.
#pragma once

namespace zel {

struct LevelRules {
    int TowerAmount = 0;
    // The number at which a block is finished.
    int Target = 0;
    // Finished blocks needed to win.
    int TargetAmount = 0;
    // Waves granted.
    int Wave = 0;
    // Seconds of the wave timer.
    int WaveTime = 0;
    // 1: a plain start; from 2 up: the start number. The start controls rewrite it in the level
    // in play into the start number of the new board (0: none).
    int StartWith = 0;
    // One-based index into the difficulty levels.
    int difficulty = 1;
};

}  // namespace zel
