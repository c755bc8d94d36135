// The authored data of the game, read from assets/: scene values (game.json), the level table
// (levels.json) and the sound pack (sounds.json). Loading checks every value the game relies on
// and throws a DataError naming the file and the field of the first problem.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/ColorScriptable.h"
#include "board/LevelSettingsData.h"
#include "board/TowerData.h"
#include "controller/ControllerData.h"
#include "feedback/ShakeData.h"
#include "feedback/SoundPackSO.h"
#include "game/GameManagerData.h"
#include "game/LevelInfo.h"
#include "levels/AutosaveData.h"
#include "platform/Curve.h"
#include "platform/Math.h"
#include "scene/DataError.h"

namespace zel {

// The flags of one scene (endless or levels) and the name of its level object, which names
// the saved-game file: each scene's own (the endless scene's is the name both once shared, so
// an endless game saved then is still found).
struct SceneFlags : GameModeFlags {
    std::string levelObjectName = "LevelObject";
};

// Each record is the base of the component that carries it: the controller's values of
// M_Input, a tower's of Tower, the board settings of LevelSettings, the game manager's of M_Level,
// the autosave's of LevelSaveSystem, the shake's of Shake, a level of the table of LevelInfo.
struct GameData {
    SceneFlags endless;
    SceneFlags levels;
    ControllerData controller;
    TowerData tower;
    LevelSettingsData levelSettings;
    GameManagerData game;
    AutosaveData save;
    ShakeData shake;
    Vec3 cameraPosition{0.0f, 3.7f, -10.6f};
    float cameraPitchDegrees = 9.0f;
    float cameraFieldOfView = 60.0f;
    std::shared_ptr<ColorScriptable> colors;
    std::vector<LevelInfo::LevelParams> levelTable;
    std::vector<LevelInfo::DifficultyParams> difficulties;
    std::shared_ptr<SoundPackSO> sounds;

    const SceneFlags& scene(bool levelMode) const { return levelMode ? levels : endless; }

    // Reads and checks everything under the assets folder.
    static GameData load(const std::filesystem::path& assetsDir);
    // The data shipped with the game, read once from assetsDir().
    static const GameData& shipped();
    static std::filesystem::path assetsDir();
    // Where the shipped data lives (the build sets a default; the web build mounts it elsewhere).
    static void setAssetsDir(std::filesystem::path dir);
};

}  // namespace zel
