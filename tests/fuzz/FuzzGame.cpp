/*
 * Runs the play scene for one fuzz input and aborts through broken() when a rule of the board
 * fails. The constructor empties the data directory, start() builds the engine on it and runs one
 * frame, and checkBoard() reads the managers and the snapshot. The engine exists only after
 * start(), so engine() and checkBoard() must come later.
 */
#include "FuzzGame.h"

#include <nlohmann/json.hpp>

#include "FuzzTargets.h"
#include "FuzzWorkspace.h"
#include "app/headless/Snapshot.h"
#include "board/Block.h"
#include "board/Tower.h"
#include "controller/M_Input.h"
#include "game/M_Level.h"
#include "scene/PlayScene.h"

namespace zel::fuzz {

// The directory is emptied once, here: what the target writes into it before start() is what
// the game finds.
FuzzGame::FuzzGame(bool levelMode) : levelMode_(levelMode), dataDir_(Workspace::fresh()) {}

const std::filesystem::path& FuzzGame::dataDir() const {
    return dataDir_;
}

void FuzzGame::start() {
    EngineConfig config;
    config.dataDir = dataDir_;
    // A fixed seed lets a failing input replay the same way.
    config.seed = 7;
    config.echoLog = false;
    engine_ = std::make_unique<Engine>(config);
    // A local copy, so the scene builder does not capture this object.
    bool levelMode = levelMode_;
    engine_->loadScene(
        [levelMode](Scene& scene) { buildPlayScene(scene, levelMode, GameData::shipped()); });
    engine_->frame();
}

void FuzzGame::checkBoard() {
    if (M_Input* input = M_Input::I) {
        for (const auto& object : input->TowerList) {
            Tower* tower = object ? object->getComponent<Tower>() : nullptr;
            // Empty handles and objects without a Tower are skipped.
            if (!tower) continue;
            // A lost game's thrown block is the one a tower may hold over its height.
            if (tower->blockCount() > tower->TowerHeight + 1)
                broken("a tower holds " + std::to_string(tower->blockCount()) +
                       " blocks, over its height of " + std::to_string(tower->TowerHeight));
            for (int k = 0; k < tower->blockCount(); ++k)
                if (const Block* block = tower->blockAt(k); block && block->BlockNumber < 1)
                    broken("a block numbered " + std::to_string(block->BlockNumber));
        }
    }
    if (M_Level* level = M_Level::I) {
        if (level->MoneyAmount < 0) broken("coins are never negative");
        if (level->ScoreInt < 0) broken("the score is never negative");
    }
    // Exceptions are off: bad JSON comes back as a discarded value and is reported below.
    auto snapshot = nlohmann::json::parse(stateSnapshot(*engine_).dump(), nullptr, false);
    if (snapshot.is_discarded()) broken("the state snapshot is JSON");
}

}  // namespace zel::fuzz
