// What a bot sees of the board: the numbers of each tower from the bottom up, each tower's
// height, the target number, and the wave curves of the current tier. It also plays a move
// on this plain copy, with the merge chain of the game (equal blocks become one a number
// higher, sliding on down the tower; a block that reaches the target leaves the board), so
// that a bot can weigh a move before it makes it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Curve.h"

namespace zel {

class Engine;

struct BotMove {
    enum class Kind { Wait, Move, CallWave };
    Kind kind = Kind::Wait;
    int from = -1;
    int to = -1;

    static BotMove wait() { return {}; }
    static BotMove move(int from, int to) { return {Kind::Move, from, to}; }
    static BotMove callWave() { return {Kind::CallWave, -1, -1}; }
};

struct BotBoard {
    std::vector<std::vector<int>> towers;  // bottom first
    std::vector<int> heights;              // how many blocks each tower holds at most
    int target = 15;
    // The wave numbers' shape in the current tier.
    Curve curve;
    float multiply = 1.0f;

    // The live game's board on this thread's engine (the towers as the controller lists them).
    static BotBoard of(Engine& engine);

    int towerCount() const { return static_cast<int>(towers.size()); }
    int top(int tower) const { return towers[tower].empty() ? 0 : towers[tower].back(); }
    bool full(int tower) const { return static_cast<int>(towers[tower].size()) >= heights[tower]; }
    int tallest() const;
    // A move the game takes: a block from a tower with blocks onto another tower with room.
    bool legal(int from, int to) const;
    std::vector<BotMove> legalMoves() const;
    bool mergesOn(int from, int to) const { return legal(from, to) && top(from) == top(to); }

    struct Outcome {
        int merges = 0;    // merges of the chain the move starts
        int finished = 0;  // blocks that reached the target and left
        int score = 0;     // points, combos counting double
    };
    // Plays a legal move on this copy.
    Outcome play(int from, int to);
    // Adds a wave whose every block carries number (at each tower's bottom); false when a
    // tower overflows.
    bool addWave(int number);
    // The mean number on the board (1 when empty).
    float average() const;
    // The mean number a wave block would carry, over the curve.
    float meanWaveNumber() const;
};

}  // namespace zel
