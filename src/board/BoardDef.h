// What the board reads from the game around it, in one place: the slot geometry, the wave
// curve and multiplier of the current difficulty tier, the lowest number on the board, the
// colour table, the merge particles, how labels are written, and what an overflowing tower and
// a finished block tell the game. The controller fills it at game start and when the difficulty
// tier changes; towers and blocks read only this, so a board works (and is tested) without the
// managers.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "board/ColorScriptable.h"
#include "platform/Curve.h"
#include "platform/Template.h"

namespace zel {

class Block;
class Tower;

struct BoardDef {
    float startYpos = 0.5f;
    float perYpos = 1.0f;
    Curve RandomNumberCurve;
    float RandomMultiply = 0.0f;
    // The lowest number on the board, 0 when there is none (the help number of a wave).
    std::function<int()> lowestNumber;
    std::shared_ptr<const ColorScriptable> colorPack;
    ObjectTemplate mergeParticle;
    // Labels show two to the power of the number.
    bool powerOfTwoLabels = false;
    // The number at which a block is finished, as the game manager holds it now.
    std::function<int()> targetNumber;
    // A tower threw its top block off: the game is lost.
    std::function<void()> towerFailed;
    // The thrown block was still flying in: the move that carried it is over.
    std::function<void()> moveCut;
    // A block reached the target number: the game counts it and flies it off the board.
    std::function<void(Block&)> blockFinished;
    // The ease of a block's fall after a bomb or a merge inside its tower (empty: linear).
    Curve BombFallCurve;

    // For the merges inside a tower after a skill: the towers of the board, left to right;
    // whether the game has ended, a skill still runs or a wave is being placed; the word that
    // a tower's chain started (true) or that the board's last chain ended (false), which
    // keeps the waves waiting meanwhile; and what a merge into a number sets off around the
    // board (the shake, the "Merge" sound, the score).
    std::function<std::vector<Tower*>()> towers;
    std::function<bool()> gameEnded;
    std::function<bool()> skillRunning;
    std::function<bool()> waveBeingPlaced;
    std::function<void(bool)> mergeChainRunning;
    std::function<void(int)> mergedInto;
};

// A definition that a board can run on alone: the controller's slot geometry, no colours or
// particles, and hooks that do nothing.
BoardDef defaultBoardDef();

// The definition the towers and blocks read now.
const BoardDef& boardDef();
void setBoardDef(BoardDef def);

}  // namespace zel
