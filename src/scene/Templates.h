// The object templates of the play scene: block, tower, level, coin, combo label, particles.
#pragma once

#include <memory>

#include "platform/Drawables.h"
#include "platform/Template.h"
#include "scene/GameData.h"

namespace zel {

// Physics layers of the play scene.
inline constexpr int kTowerLayer = 8;
inline constexpr int kBlockLayer = 9;

struct PlayTemplates {
    ObjectTemplate block;
    ObjectTemplate tower;
    ObjectTemplate level;
    ObjectTemplate coin;
    ObjectTemplate comboLabel;
    ObjectTemplate mergeParticle;
    ObjectTemplate mergeDoubleParticle;
    ObjectTemplate bombEffect;
    ObjectTemplate shuffleParticle;
};

// The level template is named after the level object of the scene of that mode (the name
// names the saved-game file).
PlayTemplates makePlayTemplates(const GameData& data, bool levelMode = false);

}  // namespace zel
