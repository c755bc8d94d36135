// A simulator run: the games of every bot and level asked for (or this shard's share of them),
// played on as many threads as asked, each thread with an engine of its own.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/sim/SimReport.h"

namespace zel {

struct GameData;

struct RunOptions {
    std::vector<int> levels{1};  // 0: endless
    long games = 100;            // a level
    std::vector<std::string> bots{"greedy"};
    std::uint64_t seed = 1;
    int threads = 0;  // 0: one a core
    int shardIndex = 1, shardCount = 1;
    std::shared_ptr<const GameData> data;
    std::string dataFolder;  // shown in the report; empty: the shipped data
};

// The threads a run of `threads` uses (0: the machine's cores).
int threadCount(int threads);

// progress: where the progress line goes (nullptr: none).
RunReport runSimulation(const RunOptions& options, std::ostream* progress);

// A folder of the thread's own for the files of its games (the preferences, the saved game).
std::string scratchFolder(int thread);

}  // namespace zel
