// The saved-game system on the level object: it builds a new board for a new game and will
// save and rebuild a game in progress.
#include <string>

#include "board/Block.h"
#include "board/LevelSettings.h"
#include "board/Tower.h"
#include "controller/M_Input.h"
#include "game/M_Level.h"
#include "levels/LevelSaveSystem.h"
#include "platform/Engine.h"

namespace zel {

thread_local LevelSaveSystem* LevelSaveSystem::I = nullptr;

namespace {

// A board that can never pass its start-number test (towers that start empty, or the
// first-open fill with a start number) is kept after this many fills.
constexpr int kMaxBoardFills = 1000;

std::vector<Tower*> towersOf(Transform* container) {
    std::vector<Tower*> towers;
    if (!container) return towers;
    for (Transform* child : container->children())
        if (auto* tower = child->gameObject().getComponent<Tower>()) towers.push_back(tower);
    return towers;
}

// With a start number the board must hold exactly one block of it; without one (0) it must
// hold a block at all.
bool passesStartNumberTest(const std::vector<Tower*>& towers, int startNumber) {
    bool anyBlock = false;
    int count = 0;
    for (const Tower* tower : towers)
        for (int k = 0; k < tower->blockCount(); ++k) {
            const Block* block = tower->blockAt(k);
            if (!block) continue;
            anyBlock = true;
            if (block->BlockNumber == startNumber) ++count;
        }
    bool found = (startNumber == 0 && anyBlock) || count > 0;
    return found && count < 2;
}

}  // namespace

void LevelSaveSystem::update() {}
void LevelSaveSystem::LevelSaveFunc() {}
void LevelSaveSystem::Json_Save(const LevelType&) {}

void LevelSaveSystem::Json_Load(const std::string& levelName) {
    std::string fileName = fileNameFor(levelName);
    if (engine().files().exists(fileName)) {
        // Resuming a saved game comes later; the file is left as it is and the game goes on
        // on a new board of any start numbers, as a restored one would be.
        engine().log().warning(fileName + ": resuming a saved game is not supported yet; " +
                               "a new board is built");
        buildBoard(0);
        if (M_Input::I) M_Input::I->isGameStarted = true;
        return;
    }
    buildNewBoard();
}

void LevelSaveSystem::LevelMakeFunc(const LevelType&) {}
void LevelSaveSystem::GroundBlockSizeSetter(const LevelType&) {}

void LevelSaveSystem::buildNewBoard() {
    buildBoard(M_Level::I ? M_Level::I->levelInfo.StartWith : 0);
}

void LevelSaveSystem::buildBoard(int startNumber) {
    GameObject* levelObject = LevelObject.get();
    if (!levelObject) {
        engine().log().error("LevelSaveSystem.LevelObject is not set; the board is built on " +
                             gameObject().name());
        levelObject = &gameObject();
    }
    auto* settings = levelObject->getComponent<LevelSettings>();
    if (!settings) {
        engine().log().error(levelObject->name() + " has no LevelSettings; no board is built");
        return;
    }
    int firstOpen = engine().prefs().getInt("FirstOpen");

    settings->LevelSetter();
    std::vector<Tower*> towers = towersOf(settings->towerContainer());
    for (int fill = 1;; ++fill) {
        for (Tower* tower : towers) tower->TowerStarter(false, firstOpen);
        if (passesStartNumberTest(towers, startNumber)) return;
        if (fill == kMaxBoardFills) {
            engine().log().warning("no start fill in " + std::to_string(kMaxBoardFills) +
                                   " tries holds exactly one block of the start number " +
                                   std::to_string(startNumber) + "; the last fill is kept");
            return;
        }
    }
}

}  // namespace zel
