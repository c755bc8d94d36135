// Waves of new blocks: the wave routine, the wave button, the board average, the failure of
// every tower, and the per-step fill bar and difficulty tier.
#include <limits>
#include <string>

#include "board/Block.h"
#include "board/Tower.h"
#include "controller/M_Input.h"
#include "game/M_Level.h"
#include "levels/LevelSaveSystem.h"
#include "platform/Engine.h"
#include "platform/TweenAnimation.h"

namespace zel {

namespace {

constexpr float kWaveLeadSeconds = 0.2f;
constexpr float kWaveTailSeconds = 0.3f;
constexpr int kWavesPerHelpBlock = 3;

// The difficulty tier of the highest number on the board.
int tierFor(int highest) {
    if (highest <= 5) return 0;
    if (highest <= 10) return 1;
    return 2;
}

}  // namespace

void M_Input::WaveBarAndTier() {
    if (Image* fill = fillImage.get()) {
        Image* extra = ExtraFillImage.get();
        if (TimeCounter != 0.0f) {
            float share = TimeCounter / SetTime;
            fill->fillAmount = share;
            if (extra) extra->fillAmount = 1.0f - share;
            if (fill->color.a == 0.0f) tween::imageFade(*fill, 1.0f, 0.1f);
        } else {
            fill->fillAmount = 1.0f;
            if (extra) extra->fillAmount = 0.0f;
            tween::imageFade(*fill, 0.0f, 0.2f);
        }
    }

    const M_Level* level = M_Level::I;
    int tier = tierFor(level ? level->MaksNumberInGame : 0);
    if (tier < static_cast<int>(RandomCurves.size())) RandomNumberCurve = RandomCurves[tier];
    if (tier < static_cast<int>(RandomMultiplyFloats.size()))
        RandomMultiply = RandomMultiplyFloats[tier];
    if (tier != boardTier_) {
        boardTier_ = tier;
        fillBoardDef();
    }
}

Routine M_Input::NewSet() {
    if (NewSetAnim) co_return;  // a wave is already being placed
    NewSetAnim = true;
    SetCounter += 1;
    co_await waitSeconds(kWaveLeadSeconds);

    float average = AverageCalculator();
    M_Level* level = M_Level::I;
    if (level && level->LevelSystem) {
        if (LevelWaveCounter <= 0) {
            // The waves are used up: this one adds nothing and loses the game.
            AllTowerFail();
            level->IsFail = true;
        } else {
            addWave(average);
        }
        LevelWaveCounter -= 1;
        if (LevelWaveCounterText)
            LevelWaveCounterText->text = "WAVE " + std::to_string(LevelWaveCounter);
    } else {
        addWave(average);
    }
    co_await waitSeconds(kWaveTailSeconds);

    NewSetAnim = false;
    LevelSaveSystem::requestSave("after a wave");
}

// Every tower receives one block at its bottom; every third wave the rightmost tower's block
// is a help block.
void M_Input::addWave(float average) {
    bool helpDue = SetCounter == kWavesPerHelpBlock;
    for (std::size_t i = 0; i < TowerList.size(); ++i) {
        bool rightmost = i + 1 == TowerList.size();
        if (Tower* tower = towerOf(TowerList[i].get()))
            tower->NewSetTower(average, helpDue && rightmost);
    }
    if (helpDue) SetCounter = 0;
}

void M_Input::NewSetButton() {
    // A wave belongs to a game in play: before the board is ready and once the game has ended
    // (lost or won, the end screen still to come) the button adds nothing.
    if (!isGameStarted || isGameEnded) return;
    if (NewSetButtonObject)
        if (auto* animation = NewSetButtonObject->getComponent<TweenAnimation>())
            animation->restart();
    if (Block_) {
        // The held block goes back on top of its own tower; the wave timer runs on.
        BackToMainTower();
    } else {
        NewSetWait = false;
        TimeCounter = 0.0f;
    }
    call("NewSet");
}

float M_Input::AverageCalculator() const {
    float sum = 0.0f;
    int count = 0;
    for (const Handle<GameObject>& towerObject : TowerList) {
        Tower* tower = towerOf(towerObject.get());
        if (!tower) continue;
        for (const Handle<GameObject>& b : tower->Blocks)
            if (const Block* block = blockOf(b)) {
                sum += static_cast<float>(block->BlockNumber);
                ++count;
            }
    }
    // An empty board has no average; the towers then draw numbers of 1.
    if (count == 0) return std::numeric_limits<float>::quiet_NaN();
    return sum / static_cast<float>(count);
}

void M_Input::AllTowerFail() {
    for (const Handle<GameObject>& towerObject : TowerList)
        if (Tower* tower = towerOf(towerObject.get())) tower->FailColor = true;
}

}  // namespace zel
