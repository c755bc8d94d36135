// The saved-game system's authored values: the seconds between two autosaves and the ground
// pieces' widths for rows of 3, 4 and 5 towers. LevelSaveSystem is built from this record; each
// default is stated here once.
#pragma once

#include <vector>

namespace zel {

struct AutosaveData {
    float perTime = 5.0f;
    // x scales of the upper and lower ground piece; index = tower count - 3.
    std::vector<float> TopBlockSizes;
    std::vector<float> BottomBlockSizes;
};

}  // namespace zel
