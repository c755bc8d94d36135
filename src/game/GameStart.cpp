// Starting a game: the counters read at scene start, the level object, endless or level mode
// from the level table, the start screen with its paid starts, and the start of a new board.
#include <climits>
#include <string>

#include "board/LevelSettings.h"
#include "controller/M_Input.h"
#include "game/Checkpoints.h"
#include "game/Labels.h"
#include "game/LevelInfo.h"
#include "game/Limits.h"
#include "game/M_Level.h"
#include "game/SaveDefFill.h"
#include "levels/LevelSaveSystem.h"
#include "platform/Engine.h"
#include "platform/Wiring.h"

namespace zel {

namespace {

using labels::show;
using labels::textOf;
using labels::write;

// Authored lists the start relies on must hold their entries; a short one is reported and
// padded so that the game runs on (a missing price is never affordable).
template <class T>
void requireEntries(M_Level& level, std::vector<T>& list, std::size_t count, const char* field,
                    T padding) {
    if (list.size() >= count) return;
    level.engine().log().error("M_Level." + std::string(field) + " needs " + std::to_string(count) +
                               " entries, has " + std::to_string(list.size()));
    list.resize(count, padding);
}

void requireAuthoredLists(M_Level& level) {
    requireEntries(level, level.StartPrices, 2, "StartPrices", INT_MAX);
    requireEntries(level, level.StartPricesTexts, 2, "StartPricesTexts", Handle<Text>());
    requireEntries(level, level.StartPointsCheck, 2, "StartPointsCheck", 0);
    requireEntries(level, level.StartButtonsCloseObjects, 2, "StartButtonsCloseObjects",
                   Handle<GameObject>());
    requireEntries(level, level.CheckPointBools, kCheckpoints.size(), "CheckPointBools", false);
    requireEntries(level, level.CheckPointScreens, kCheckpoints.size(), "CheckPointScreens",
                   Handle<GameObject>());
}

LevelSettings* settingsOf(const Handle<GameObject>& levelObject) {
    return levelObject ? levelObject->getComponent<LevelSettings>() : nullptr;
}

// The tier curves and multipliers of a difficulty level replace the controller's, entry by
// entry for the three tiers: the controller's lists keep their length.
void takeDifficulty(M_Input& input, const LevelInfo::DifficultyParams& difficulty) {
    for (std::size_t k = 0; k < 3; ++k) {
        if (k < input.RandomCurves.size() && k < difficulty.RandomCurves.size())
            input.RandomCurves[k] = difficulty.RandomCurves[k];
        if (k < input.RandomMultiplyFloats.size() && k < difficulty.RandomMultiplyFloat.size())
            input.RandomMultiplyFloats[k] = difficulty.RandomMultiplyFloat[k];
    }
}

// The level's wave timer, wave count and difficulty go to the controller.
void handLevelToController(M_Input& input, const M_Level::LevelParams& params,
                           const LevelInfo& info, int index, Log& log) {
    input.SetTime = static_cast<float>(params.WaveTime);
    input.LevelWaveCounter = params.Wave;
    int d = params.difficulty - 1;
    if (d < 0 || d >= static_cast<int>(info.DifficultyLevels.size())) {
        log.error("LevelInfo.LevelInfoObjs[" + std::to_string(index) +
                  "].difficulty: no difficulty level " + std::to_string(params.difficulty));
        return;
    }
    takeDifficulty(input, info.DifficultyLevels[d]);
}

// The goal on the heads-up display: the target number on the picture of its block, and the
// count of blocks to finish.
void showGoal(const M_Level::LevelParams& params, const LevelInfo& info) {
    write(params.TargetIntText, params.Target);
    write(params.TargetAmountText, "x" + std::to_string(params.TargetAmount));
    int picture = params.Target - 1;
    if (params.BlockImage && picture >= 0 &&
        picture < static_cast<int>(info.CheckPointBlockImages.size())) {
        params.BlockImage->color = info.CheckPointBlockImages[picture];
        if (params.TargetIntText)
            params.TargetIntText->color =
                labelColorOn(params.BlockImage->color, params.TargetIntText->color);
    }
}

// Level mode: the entry of the table for the stored level number, repeating the table past its
// end, becomes the level in play; its towers go to the board settings, its waves and
// difficulty to the controller.
void setUpLevelMode(M_Level& level) {
    const LevelInfo* info = LevelInfo::I;
    if (!info || info->LevelInfoObjs.empty()) {
        level.engine().log().error("LevelInfo.LevelInfoObjs: the level table is empty");
        return;
    }
    int count = static_cast<int>(info->LevelInfoObjs.size());
    int index = ((level.LevelNumber % count) + count) % count;
    M_Level::LevelParams& params = level.levelInfo;
    static_cast<LevelRules&>(params) = info->LevelInfoObjs[index];

    if (LevelSettings* settings = settingsOf(level.LevelObject))
        settings->TowerNumber = params.TowerAmount;
    if (M_Input* input = M_Input::I)
        handLevelToController(*input, params, *info, index, level.engine().log());
    showGoal(params, *info);
}

// Endless mode: target 15 on three towers, or the authored manual board.
void setUpEndlessMode(M_Level& level) {
    level.levelInfo.Target = 15;
    LevelSettings* settings = settingsOf(level.LevelObject);
    if (!settings) return;
    settings->TowerNumber = 3;
    if (level.Manuel) {
        settings->TowerNumber = level.ManuelTowerNumber;
        settings->ManuelTowerHeight = level.ManuelTowerHeight;
        settings->ManuelGapPerTower = level.ManuelGapPerTower;
    }
}

void setStartRange(M_Level& level, int minNumber, int maxNumber) {
    if (LevelSettings* settings = settingsOf(level.LevelObject)) {
        settings->StartMinNumber = minNumber;
        settings->StartMaxNumber = maxNumber;
    }
}

}  // namespace

void M_Level::awake() {
    I = this;
    // Before any start: the resume is called from this manager's start.
    fillSaveDef();
    engine().time().setTargetFrameRate(120);
    defineMethod("ShowFailScreen", [this] { ShowFailScreen(); });
    defineMethod("ShowSuccessScreen", [this] { ShowSuccessScreen(); });
}

void M_Level::onDestroy() {
    // Coins still in flight must not land on a game manager that is gone; they are paid.
    settleCoinsInFlight();
    if (I == this) I = nullptr;
}

void M_Level::start() {
    Prefs& prefs = engine().prefs();
    requireAuthoredLists(*this);

    LevelNumber = prefs.getIntInRange("LevelNumber", 0, limits::kMaxLevelNumber);
    if (LevelSystem) write(LevelText, "LEVEL " + std::to_string(LevelNumber + 1));
    MoneyAmount = prefs.getIntInRange("MoneyAmount", 0, limits::kMaxCoins);
    write(MoneyText, MoneyAmount);
    HighScoreInt = prefs.getIntInRange("HighScore", 0, limits::kMaxScore);
    write(HighScoreText, HighScoreInt);
    FinishBlockAmountBest = prefs.getIntInRange("BestFinishScore", 0, limits::kMaxFinished);
    write(FinishBlockAmountBestText, FinishBlockAmountBest);
    write(StartPricesTexts[0], StartPrices[0]);
    write(StartPricesTexts[1], StartPrices[1]);
    StartPointsCheck[0] = prefs.getIntInRange("StartPointsCheck5", 0, 1);
    StartPointsCheck[1] = prefs.getIntInRange("StartPointsCheck10", 0, 1);
    // The covers are decided here once; coins earned later do not lift them.
    for (int i = 0; i < 2; ++i)
        if (MoneyAmount < StartPrices[i] || StartPointsCheck[i] == 0)
            show(StartButtonsCloseObjects[i], true);
    if (StartPointsCheck[1] == 1) show(SkillBar, true);

    if (LevelBase) {
        LevelObject = scene().instantiate(LevelBase);
    } else {
        engine().log().error("M_Level.LevelBase: no level template, so no board can be built");
    }

    if (LevelSystem) {
        setUpLevelMode(*this);
    } else {
        setUpEndlessMode(*this);
    }

    if (resumeSavedGame()) {
        if (M_Input* input = wired(M_Input::I, "M_Input to resume the saved game"))
            input->Starter();
        // A game paused before the scene was reloaded resumes running.
        engine().time().setTimeScale(1.0f);
    } else {
        if (LevelSystem) {
            PlayButtonForLevel();
            engine().time().setTimeScale(0.0f);
        }
        show(InGameBar, false);
        show(StartScene, true);
    }

    engine().analytics().gameStarted(levelName());
}

void M_Level::PlayButton(int StartInt) {
    if (StartInt == 1) {
        setStartRange(*this, 1, 2);
        levelInfo.StartWith = 0;
    } else if (StartInt == 5) {
        if (MoneyAmount < StartPrices[0] || StartPointsCheck[0] != 1) return;
        CheckPointBools[0] = true;
        MoneyFunc(-StartPrices[0]);
        setStartRange(*this, 2, 5);
        levelInfo.StartWith = 5;
    } else if (StartInt == 10) {
        if (MoneyAmount < StartPrices[1] || StartPointsCheck[1] != 1) return;
        CheckPointBools[1] = true;
        MoneyFunc(-StartPrices[1]);
        setStartRange(*this, 5, 10);
        levelInfo.StartWith = 10;
    } else {
        return;
    }
    StartGame();
}

void M_Level::PlayButtonForLevel() {
    if (levelInfo.StartWith == 1) {
        setStartRange(*this, 1, 2);
        levelInfo.StartWith = 0;
    } else {
        CheckPointBools[0] = true;
        if (levelInfo.StartWith >= 10) CheckPointBools[1] = true;
        setStartRange(*this, 2, levelInfo.StartWith);
    }
    StartGame();
}

void M_Level::PlayButtonForLevelFake() {
    engine().time().setTimeScale(1.0f);
    show(InGameBar, true);
    show(StartScene, false);
}

void M_Level::StartGame() {
    show(InGameBar, true);
    show(StartScene, false);
    if (!LevelObject) return;
    if (auto* save = LevelObject->getComponent<LevelSaveSystem>()) {
        save->LevelObject = LevelObject;
        save->Json_Load(LevelObject->name());
    }
    if (M_Input* input = wired(M_Input::I, "M_Input to start the game")) {
        input->Starter();
        input->isGameStarted = true;
    }
    LevelSaveSystem::requestSave("the new board");
}

bool M_Level::resumeSavedGame() {
    auto* save = LevelObject ? LevelObject->getComponent<LevelSaveSystem>() : nullptr;
    if (!save) return false;
    save->LevelObject = LevelObject;
    return save->resumeSavedGame(LevelObject->name());
}

std::string M_Level::levelName() const {
    std::string digits = std::to_string(LevelNumber + 1);
    if (LevelNumber + 1 >= 0 && digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return "Level " + digits;
}

std::string M_Level::saveFileName() const {
    return LevelObject ? LevelSaveSystem::fileNameFor(LevelObject->name()) : std::string();
}

}  // namespace zel
