// One game of the simulator: the real play scene on this thread's engine, at the fixed step
// and the engine's headless frame time, seeded; a bot taps at human pace. Every input is
// written down as a headless script, so that the game can be played again exactly by
// `zelvora --headless --scene levels --seed SEED` (or `--scene endless`).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace zel {

struct GameData;

struct GameSetup {
    int level = 1;  // 1 is the table's first level; 0 plays the endless mode
    std::uint32_t seed = 1;
    std::string bot = "greedy";
    std::shared_ptr<const GameData> data;  // the authored data played
    std::filesystem::path dataDir;         // a folder of its own; emptied before the game
    bool keepScript = false;               // write the script down (replays)
};

struct GameResult {
    bool won = false;
    bool lost = false;  // neither: the game ran out of time
    int waves = 0;      // waves survived
    int score = 0;
    int finished = 0;      // blocks that reached the target
    int coins = 0;         // coins earned, the end screen's included
    double seconds = 0.0;  // game time played
    std::string script;    // with GameSetup::keepScript
    nlohmann::ordered_json finalState;
};

// The longest a game may run (endless games by a good bot may not end by themselves).
constexpr double kMaxGameSeconds = 30.0 * 60.0;

GameResult playGame(const GameSetup& setup);

// The seed of game `index` of a run: spread so that neighbouring games share nothing.
std::uint32_t gameSeed(std::uint64_t runSeed, int level, long index);

}  // namespace zel
