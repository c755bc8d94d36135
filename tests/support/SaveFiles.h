// The saved-game file of each mode: named after that scene's level object in the shipped data.
#pragma once

#include <string>

#include "levels/LevelSaveSystem.h"
#include "scene/GameData.h"

namespace zel::test {

inline std::string saveFileOf(bool levelMode) {
    return LevelSaveSystem::fileNameFor(GameData::shipped().scene(levelMode).levelObjectName);
}

}  // namespace zel::test
