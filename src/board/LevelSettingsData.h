// The board settings' authored values: the start range of a new board and the number of towers
// (the game manager rewrites all three for the game it starts). LevelSettings is built from
// this record; each default is stated here once.
#pragma once

namespace zel {

struct LevelSettingsData {
    // A new board's blocks are drawn from StartMinNumber to StartMaxNumber.
    int StartMinNumber = 1;
    int StartMaxNumber = 2;
    int TowerNumber = 3;
};

}  // namespace zel
