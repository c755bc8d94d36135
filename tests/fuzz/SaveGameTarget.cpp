#include <fstream>
#include <string>

#include "FuzzGame.h"
#include "FuzzTargets.h"
#include "controller/M_Input.h"
#include "levels/LevelSaveSystem.h"
#include "scene/GameData.h"

namespace zel::fuzz {

namespace {
int resumed = 0;
}

int savedGamesResumed() {
    return resumed;
}

// The first byte picks the mode; the rest is the saved-game file found at the scene's start.
int saveGame(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    bool levelMode = data[0] & 1;
    FuzzGame game(levelMode);
    const GameData& shipped = GameData::shipped();
    std::string name = LevelSaveSystem::fileNameFor(shipped.scene(levelMode).levelObjectName);
    std::ofstream(game.dataDir() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    std::ofstream(game.dataDir() / "prefs.json") << "{\"FirstOpen\": 1}";
    game.start();
    if (M_Input::I && M_Input::I->isGameStarted) ++resumed;
    game.checkBoard();
    // The game plays on from what was restored: half a second of play and an autosave.
    game.engine().runFrames(60);
    game.checkBoard();
    return 0;
}

}  // namespace zel::fuzz
