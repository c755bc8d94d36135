// What the game's counters can hold. Values read from the preferences and the saved game are
// held within these limits where they are read, and sums saturate at them instead of wrapping,
// so that no stored number can overflow a label or a balance.
#pragma once

#include <algorithm>

namespace zel::limits {

// The level label shows the zero-based level number plus one.
constexpr int kMaxLevelNumber = 9'999'998;
constexpr int kMaxCoins = 999'999'999;
constexpr int kMaxScore = 999'999'999;
// Finished blocks of a game, and the best such count.
constexpr int kMaxFinished = 999'999;
// Waves a level grants, and so the waves left in a saved level game.
constexpr int kMaxWaves = 1'000'000;

// value + delta, held within [min, max].
constexpr int addHeld(int value, int delta, int min, int max) {
    long long sum = static_cast<long long>(value) + delta;
    return static_cast<int>(std::clamp<long long>(sum, min, max));
}

}  // namespace zel::limits
