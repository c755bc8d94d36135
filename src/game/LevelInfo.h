// The authored level table and the difficulty levels that level mode takes its parameters from.
#pragma once

#include <string>
#include <vector>

#include "game/LevelRules.h"
#include "platform/Curve.h"
#include "platform/GameObject.h"

namespace zel {

class LevelInfo : public Component {
  public:
    // One level of the table; the game never reads its name.
    struct LevelParams : LevelRules {
        std::string name = "Level x";
    };
    struct DifficultyParams {
        int DifficualtyLevel = 0;
        std::vector<Curve> RandomCurves;
        std::vector<float> RandomMultiplyFloat;
    };

    static inline thread_local LevelInfo* I = nullptr;

    std::vector<LevelParams> LevelInfoObjs;
    std::vector<DifficultyParams> DifficultyLevels;
    // The picture of the block with number n is at index n - 1: a block is pictured as a
    // rounded tile in its colour, so a picture is that colour.
    std::vector<Color> CheckPointBlockImages;

    void awake() override { I = this; }
    void onDestroy() override {
        if (I == this) I = nullptr;
    }
};

}  // namespace zel
