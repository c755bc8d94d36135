// The command line of zelvora-sim.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zel {

struct SimOptions {
    enum class Mode { Run, Merge, Replay, Help };
    Mode mode = Mode::Run;
    std::string levels = "all";  // as given: "1-10", "3", "1,4,7", "endless", "all"
    long games = 100;
    std::vector<std::string> bots{"greedy"};
    std::uint64_t seed = 1;
    int threads = 0;
    int shardIndex = 1, shardCount = 1;
    std::string dataFolder;  // empty: the shipped data
    std::string out;         // JSON file
    std::string chart;       // SVG file
    std::vector<std::string> mergeFiles;
    std::string replayLevel;  // a level number or "endless"
    std::uint32_t replaySeed = 0;
};

struct ParsedSimOptions {
    SimOptions options;
    std::string error;  // empty when valid
};

ParsedSimOptions parseSimOptions(const std::vector<std::string>& args);

// The levels named by text ("1-10", "3", "1,4,7", "endless", "all") of a table of tableSize
// levels, 0 standing for endless; an error names what is wrong.
std::optional<std::vector<int>> parseLevels(const std::string& text, int tableSize,
                                            std::string& error);

std::string simUsage();

}  // namespace zel
