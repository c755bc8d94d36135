// A tower's authored values: its capacity and how many blocks a new board puts into it. Tower
// is built from this record; each default is stated here once.
#pragma once

namespace zel {

struct TowerData {
    // The most blocks the tower holds; a stack that grows past it fails the game.
    int TowerHeight = 1;
    // Blocks a new board puts into the tower (0 when a saved game is rebuilt).
    int StartBlockAmount = 0;
};

}  // namespace zel
