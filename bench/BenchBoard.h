// The board the game benchmarks play on: the level of the table with the most towers, every
// tower filled to its height, measured against the frame budget of 120 frames a second.
#pragma once

#include <cstddef>
#include <functional>

#include "board/Block.h"
#include "board/Tower.h"
#include "controller/M_Input.h"
#include "platform/Scene.h"
#include "scene/GameData.h"

namespace zel::bench {

inline constexpr double kBudgetNs = 1e9 / 120.0;

inline int widestLevel(const GameData& data) {
    int best = 0;
    for (std::size_t i = 0; i < data.levelTable.size(); ++i)
        if (data.levelTable[i].TowerAmount > data.levelTable[best].TowerAmount)
            best = static_cast<int>(i);
    return best;
}

// Fills every tower to its height, the new block in slot i numbered numberAt(i); returns the
// number of blocks then on the board.
inline int fillEveryTower(Scene& scene, const std::function<int(int)>& numberAt) {
    int blocks = 0;
    for (auto& t : M_Input::I->TowerList) {
        Tower* tower = t->getComponent<Tower>();
        while (tower->blockCount() < tower->TowerHeight) {
            int i = tower->blockCount();
            GameObject& b = scene.instantiate(
                tower->BlockPrefab,
                tower->BlockParent.get() ? &tower->BlockParent->transform() : nullptr);
            b.transform().setLocalPosition(Tower::slotPosition(i));
            b.getComponent<Block>()->BlockNumber = numberAt(i);
            tower->Blocks.push_back(b);
        }
        blocks += tower->blockCount();
    }
    return blocks;
}

}  // namespace zel::bench
