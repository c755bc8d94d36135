// The checkpoints of a game: the first time the highest number on the board reaches one of
// these, its banner shows and its coins are paid.
#pragma once

#include <array>

namespace zel {

struct Checkpoint {
    int number;
    int coins;
};

inline constexpr std::array<Checkpoint, 3> kCheckpoints{{
    {.number = 5, .coins = 50},
    {.number = 10, .coins = 100},
    {.number = 15, .coins = 250},
}};

}  // namespace zel
