// The saved-game record: the board and the game's counters, one JSON object per file with the
// keys in declaration order.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zel {

struct BlockInfos {
    int BlockAmount = 0;
    std::vector<float> BlockYPos;
    std::vector<int> BlockNumber;
};

struct LevelType {
    std::string LevelName;
    int TowerAmount = 0;
    int FinishBlockAmount = 0;
    int ScoreInt = 0;
    std::vector<bool> CheckPoints;
    std::vector<BlockInfos> BlockInfos_;  // `BlockInfos`
    int LevelRemainWaveAmount = 0;
};

nlohmann::ordered_json toJson(const LevelType& level);
// Throws std::runtime_error naming the field that is missing or of the wrong kind.
LevelType levelTypeFromJson(const nlohmann::json& json);

}  // namespace zel
