#include "board/BoardDef.h"

#include <utility>

namespace zel {

namespace {

BoardDef& current() {
    // One board a thread: the simulator plays a game on each of its threads.
    thread_local BoardDef def = defaultBoardDef();
    return def;
}

}  // namespace

BoardDef defaultBoardDef() {
    BoardDef def;
    def.lowestNumber = [] { return 0; };
    def.targetNumber = [] { return 0; };
    def.towerFailed = [] {};
    def.moveCut = [] {};
    return def;
}

const BoardDef& boardDef() {
    return current();
}

void setBoardDef(BoardDef def) {
    if (!def.lowestNumber) def.lowestNumber = [] { return 0; };
    if (!def.targetNumber) def.targetNumber = [] { return 0; };
    if (!def.towerFailed) def.towerFailed = [] {};
    if (!def.moveCut) def.moveCut = [] {};
    current() = std::move(def);
}

}  // namespace zel
