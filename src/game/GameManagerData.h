// The game manager's authored values. M_Level is built from two records: the flags of its
// scene (which mode, how numbers are shown), which differ between the endless and the level
// scene, and the values both scenes share (the prices of the paid starts and the manual board
// of endless mode). Each default is stated here once.
#pragma once

#include <vector>

namespace zel {

struct GameModeFlags {
    // Level mode (the level table) instead of endless mode.
    bool LevelSystem = false;
    // Blocks show two to the power of their number.
    bool version_2048 = false;
};

struct GameManagerData {
    // The prices of the start from 5 and the start from 10.
    std::vector<int> StartPrices;
    // Endless mode only: build the board from the three values below.
    bool Manuel = false;
    int ManuelTowerNumber = 0;
    // 0 keeps the tower template's height.
    int ManuelTowerHeight = 0;
    // 0 keeps the usual gap.
    float ManuelGapPerTower = 0.0f;
};

}  // namespace zel
