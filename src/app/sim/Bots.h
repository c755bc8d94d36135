// The bots that play the simulator's games, behind one small interface. Each decides on a
// quiet board (no block lifted, flying or merging, no wave being placed): a move of a top
// block, a call of the next wave with the wave button, or nothing yet.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/sim/BotBoard.h"

namespace zel {

// The bot's own random source (the game keeps its own), seeded from the game's seed so that
// a game is played the same way each time. SplitMix64: the same numbers on every platform.
class BotRandom {
  public:
    explicit BotRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // 0 to count - 1.
    int below(int count);

  private:
    std::uint64_t state_;
};

class Bot {
  public:
    virtual ~Bot() = default;
    virtual BotMove choose(const BotBoard& board, BotRandom& random) = 0;
};

// "random", "greedy" and "lookahead"; nullptr for any other name.
std::unique_ptr<Bot> makeBot(const std::string& name);
const std::vector<std::string>& botNames();

}  // namespace zel
