// What the saved game reads and writes of the game in progress, in one place: whether the board
// is at rest for the autosave, the counters a save records and a resume restores, the best
// scores kept beside each save, the word that a resumed game is under way, and the start number
// a new board is filled for. The game manager fills it when it wakes, before any save or resume
// can happen; the saved-game system reads only this, so it stands on the board and the engine.
#pragma once

#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "levels/LevelType.h"

namespace zel {

// The bests that go to the preferences with each save.
struct BestScores {
    int HighScore = 0;
    int BestFinishScore = 0;
};

struct SaveDef {
    // No block lifted, flying, merging or rising with a wave, no skill under way, no lost game
    // and no end screen: the blocks stand in their slots and the game can be saved.
    std::function<bool()> boardAtRest;
    // Writes the game's counters into the record of a save: finished blocks, score, the
    // checkpoints reached and the waves left.
    std::function<void(LevelType&)> recordCounters;
    // Sets the game's counters from the record of a resumed game.
    std::function<void(const LevelType&)> restoreCounters;
    // The bests as the game holds them now; none without a game to take them from.
    std::function<std::optional<BestScores>()> bestScores;
    // The resumed game is under way.
    std::function<void()> markGameStarted;
    // The number a new board must hold exactly one block of (0: any block will do).
    std::function<int()> startNumber;
    // The largest counters a saved file may hold.
    int maxScore = std::numeric_limits<int>::max();
    int maxFinishBlockAmount = std::numeric_limits<int>::max();
    int maxWaves = std::numeric_limits<int>::max();

    // Whether the game has given every hook.
    bool isFilled() const;
};

// A definition with no hooks: the saved game has no game to read (a wiring error where it is
// used).
SaveDef defaultSaveDef();

// The definition the saved-game system reads now.
const SaveDef& saveDef();
void setSaveDef(SaveDef def);
// The definition, or null with the wiring error reported (naming what needed it) when the game
// has not filled it.
const SaveDef* filledSaveDef(const std::string& what);

}  // namespace zel
