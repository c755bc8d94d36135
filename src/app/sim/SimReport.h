// The results of a simulator run: every game's figures by bot and level, the summary table,
// the JSON file (which `merge` reads back and combines) and the figures of each level.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zel {

struct GameRecord {
    long index = 0;  // the game's number in its level's run (its seed follows from it)
    std::uint32_t seed = 0;
    bool won = false;
    bool lost = false;
    int waves = 0;
    int score = 0;
    int finished = 0;
    int coins = 0;
    double seconds = 0.0;
};

struct LevelRecord {
    std::string bot;
    int level = 0;                  // 0: endless
    std::vector<GameRecord> games;  // by index
};

struct LevelSummary {
    long games = 0;
    long wins = 0;
    long unfinished = 0;  // ran out of time
    double winRate = 0.0;
    double winLow = 0.0, winHigh = 0.0;  // 95% interval (Wilson)
    double wavesMedian = 0.0, wavesP10 = 0.0, wavesP90 = 0.0;
    double scoreMedian = 0.0;
    double finishedMean = 0.0;
    double coinsMean = 0.0;
    double gameSeconds = 0.0;  // in all
};

LevelSummary summarize(const LevelRecord& record);

struct RunReport {
    std::uint64_t seed = 1;
    std::string data;  // the authored data's folder; empty: the shipped data
    std::vector<LevelRecord> levels;

    // Games of the same bot and level are one record, by index; records by bot, then level.
    void add(const std::string& bot, int level, const GameRecord& game);
    void sort();
    nlohmann::ordered_json toJson() const;
    // Throws std::runtime_error naming the file and the field of a problem.
    static RunReport fromJson(const nlohmann::json& json, const std::string& file);
    // Combines shards of one run; a game in two of them, or runs of different seeds or data,
    // are errors naming the files.
    static RunReport merge(const std::vector<std::pair<std::string, RunReport>>& parts);
};

std::string levelName(int level);
void printTable(std::ostream& out, const RunReport& report);

}  // namespace zel
