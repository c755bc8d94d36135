#include "board/BoardDef.h"

#include <utility>

namespace zel {

namespace {

// Gives every hook the def leaves empty one that does nothing (or answers 0, false, none).
void fillEmptyHooks(BoardDef& def) {
    if (!def.lowestNumber) def.lowestNumber = [] { return 0; };
    if (!def.targetNumber) def.targetNumber = [] { return 0; };
    if (!def.towerFailed) def.towerFailed = [] {};
    if (!def.moveCut) def.moveCut = [] {};
    if (!def.blockFinished) def.blockFinished = [](Block&) {};
    if (!def.towers) def.towers = [] { return std::vector<Tower*>(); };
    if (!def.gameEnded) def.gameEnded = [] { return false; };
    if (!def.skillRunning) def.skillRunning = [] { return false; };
    if (!def.waveBeingPlaced) def.waveBeingPlaced = [] { return false; };
    if (!def.mergeChainRunning) def.mergeChainRunning = [](bool) {};
    if (!def.mergedInto) def.mergedInto = [](int) {};
}

BoardDef& current() {
    // One board a thread: the simulator plays a game on each of its threads.
    thread_local BoardDef def = defaultBoardDef();
    return def;
}

}  // namespace

BoardDef defaultBoardDef() {
    BoardDef def;
    fillEmptyHooks(def);
    return def;
}

const BoardDef& boardDef() {
    return current();
}

void setBoardDef(BoardDef def) {
    fillEmptyHooks(def);
    current() = std::move(def);
}

}  // namespace zel
