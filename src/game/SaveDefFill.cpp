// The saved game's definition, filled from the controller and the game manager: when the board
// is at rest, the counters a save records and a resume restores, the bests, the start number.
#include "game/SaveDefFill.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "board/Tower.h"
#include "controller/M_Input.h"
#include "game/Checkpoints.h"
#include "game/Limits.h"
#include "game/M_Level.h"
#include "levels/SaveDef.h"
#include "platform/Wiring.h"

namespace zel {

namespace {

// A wave's rise or a settle still carries a block of the board to its slot.
bool blocksRising(const M_Input& input) {
    for (const Handle<GameObject>& object : input.TowerList)
        if (const Tower* tower = object ? object->getComponent<Tower>() : nullptr)
            if (tower->blocksRising()) return true;
    return false;
}

}  // namespace

// Each manager may be missing from the scene: the hooks read them as they stand when asked.
void fillSaveDef() {
    SaveDef def = defaultSaveDef();
    def.boardAtRest = [] {
        const M_Input* input = M_Input::I;
        const M_Level* level = M_Level::I;
        if (!input || !level) return false;
        // Blocks stand in their slots only once a merge chain and a rising wave have settled.
        bool boardAtRest = input->isSaveAvailable && !input->MergeTime && !input->NewSetAnim;
        // isSaveAvailable is written at the start of each physics step, before the step's
        // press is handled: a lift or a drop that the step began shows only in the live flags
        // (until the next step, which a pause may hold off).
        boardAtRest = boardAtRest && input->isAvailable && !input->isBlockTask;
        // A skill takes blocks out of their towers and drops others into the gaps.
        boardAtRest = boardAtRest && !input->SkillPart && !input->skillMovesUnderWay();
        // The blocks a wave lifted stand in their new slots only once their rise has ended.
        boardAtRest = boardAtRest && !blocksRising(*input);
        return boardAtRest && !level->IsFail && !level->IsSuccess && !level->IsScreen;
    };
    def.recordCounters = [](LevelType& record) {
        // Without the managers the record would hold a score of 0 and no waves left.
        if (const M_Level* game = wired(M_Level::I, "M_Level to save the score")) {
            record.FinishBlockAmount = game->FinishBlockAmount;
            record.ScoreInt = game->ScoreInt;
            for (std::size_t i = 0; i < kCheckpoints.size(); ++i)
                record.CheckPoints.push_back(i < game->CheckPointBools.size() &&
                                             game->CheckPointBools[i]);
        }
        if (const M_Input* input = wired(M_Input::I, "M_Input to save the waves left"))
            record.LevelRemainWaveAmount = input->LevelWaveCounter;
    };
    def.restoreCounters = [](const LevelType& record) {
        if (M_Level* game = M_Level::I) {
            for (std::size_t i = 0;
                 i < record.CheckPoints.size() && i < game->CheckPointBools.size(); ++i)
                game->CheckPointBools[i] = record.CheckPoints[i];
            game->FinishBlockAmount = record.FinishBlockAmount;
            game->ScoreInt = record.ScoreInt;
        }
        if (M_Input* input = M_Input::I) input->LevelWaveCounter = record.LevelRemainWaveAmount;
    };
    def.bestScores = []() -> std::optional<BestScores> {
        if (const M_Level* game = M_Level::I)
            return BestScores{.HighScore = game->HighScoreInt,
                              .BestFinishScore = game->FinishBlockAmountBest};
        return std::nullopt;
    };
    def.markGameStarted = [] {
        if (M_Input::I) M_Input::I->isGameStarted = true;
    };
    def.startNumber = [] { return M_Level::I ? M_Level::I->levelInfo.StartWith : 0; };
    def.maxScore = limits::kMaxScore;
    def.maxFinishBlockAmount = limits::kMaxFinished;
    def.maxWaves = limits::kMaxWaves;
    setSaveDef(std::move(def));
}

}  // namespace zel
