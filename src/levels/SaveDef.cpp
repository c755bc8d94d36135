#include "levels/SaveDef.h"

#include <utility>

#include "platform/Wiring.h"

namespace zel {

namespace {

SaveDef& current() {
    // One game a thread: the simulator plays a game on each of its threads.
    thread_local SaveDef def = defaultSaveDef();
    return def;
}

}  // namespace

bool SaveDef::isFilled() const {
    return boardAtRest && recordCounters && restoreCounters && bestScores && markGameStarted &&
           startNumber;
}

SaveDef defaultSaveDef() {
    return SaveDef();
}

const SaveDef& saveDef() {
    return current();
}

void setSaveDef(SaveDef def) {
    current() = std::move(def);
}

const SaveDef* filledSaveDef(const std::string& what) {
    const SaveDef& def = current();
    if (def.isFilled()) return &def;
    reportMissing("the game's SaveDef " + what);
    return nullptr;
}

}  // namespace zel
