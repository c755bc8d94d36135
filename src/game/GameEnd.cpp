// While a game runs and when it ends: the per-frame check of failure, success and checkpoints,
// the labels, the checkpoint and finish pop-ups, the end screens and their controls, the
// game-finished events, the pause and the freeze bar.
#include <string>

#include "controller/M_Input.h"
#include "game/Checkpoints.h"
#include "game/Labels.h"
#include "game/LevelInfo.h"
#include "game/Limits.h"
#include "game/M_Level.h"
#include "levels/LevelSaveSystem.h"
#include "platform/Engine.h"
#include "platform/TweenAnimation.h"
#include "platform/Wiring.h"

namespace zel {

namespace {

using labels::show;
using labels::textOf;
using labels::write;

GameObject* parentOf(const Handle<GameObject>& object) {
    if (!object) return nullptr;
    Transform* parent = object->transform().parent();
    return parent ? &parent->gameObject() : nullptr;
}

void restartAnimationOf(GameObject* object) {
    if (!object) return;
    if (auto* animation = object->getComponent<TweenAnimation>()) animation->restart();
}

// A reward that flies in coins when its landing object and layer exist, and is paid at once
// otherwise, so that a missing element never loses coins.
void payInCoins(M_Level& level, int amount, Vec3 startScreen, GameObject* landing,
                GameObject* layer, int divide) {
    if (landing && layer) {
        level.MoneyShowEffect(amount, startScreen, *landing, *layer, divide);
        return;
    }
    level.engine().log().warning("no coin counter or coin layer for a reward of " +
                                 std::to_string(amount) + "; paid at once");
    level.MoneyFunc(amount / divide * divide);
}

// A lost or won game stops the controller every frame; the first frame also deletes the saved
// game and schedules the end screen.
void endGame(M_Level& level, const std::string& screen, float delay) {
    M_Input* input = M_Input::I;
    if (input) input->isGameEnded = true;
    if (level.IsScreen) return;
    level.IsScreen = true;
    // Said once, where the controller should have been stopped.
    wired(input, "M_Input to stop at the end of the game");
    level.DeleteSave();
    level.invoke(screen, delay);
}

}  // namespace

void M_Level::update() {
    if (IsFail) endGame(*this, "ShowFailScreen", 3.8f);
    if (IsSuccess) endGame(*this, "ShowSuccessScreen", 2.0f);

    reachCheckpoint(0);
    if (reachCheckpoint(1) && SkillBar && !SkillBar->activeInHierarchy()) show(SkillBarFirst, true);
    unlockStarts();
    reachCheckpoint(2);

    write(FinishBlockAmountText, "x" + std::to_string(FinishBlockAmount));
    write(ScoreText, ScoreInt);
    std::string coins = textOf(MoneyText);
    write(FailMoneyText, coins);
    write(StartMoneyText, coins);
    write(SuccessMoneyText, coins);
    if (ScoreInt >= HighScoreInt) {
        HighScoreInt = ScoreInt;
        write(HighScoreText, HighScoreInt);
    }
    if (FinishBlockAmount >= FinishBlockAmountBest) {
        FinishBlockAmountBest = FinishBlockAmount;
        write(FinishBlockAmountBestText, FinishBlockAmountBest);
    }
    // Once the game has ended the autosave stores nothing: the bests are stored here, also
    // the points of a merge chain that lands after the end.
    if (IsScreen) storeBests();

    if (LevelSystem) {
        write(levelInfo.TargetAmountText,
              "x" + std::to_string(levelInfo.TargetAmount - levelInfo.TargetCounter));
        if (levelInfo.TargetCounter == levelInfo.TargetAmount) {
            IsSuccess = true;
            show(FreezeBar, false);
            if (GameObject* bar = parentOf(FreezeBar))
                if (bar->transform().childCount() > 1)
                    bar->transform().child(1)->gameObject().setActive(false);
        }
    }
}

// Reaching 5 unlocks the start from 5; reaching 10 unlocks both paid starts.
void M_Level::unlockStarts() {
    Prefs& prefs = engine().prefs();
    if (MaksNumberInGame == 5 && StartPointsCheck[0] == 0) {
        prefs.setInt("StartPointsCheck5", 1);
        StartPointsCheck[0] = 1;
    }
    if (MaksNumberInGame == 10 && StartPointsCheck[1] == 0) {
        prefs.setInt("StartPointsCheck10", 1);
        prefs.setInt("StartPointsCheck5", 1);
        StartPointsCheck[0] = 1;
        StartPointsCheck[1] = 1;
    }
}

bool M_Level::reachCheckpoint(std::size_t index) {
    const Checkpoint& checkpoint = kCheckpoints[index];
    if (MaksNumberInGame != checkpoint.number || CheckPointBools[index]) return false;
    startRoutine(CheckPointShow(CheckPointScreens[index]));
    CheckPointBools[index] = true;
    payCheckpointCoins(checkpoint.coins);
    return true;
}

// Every checkpoint's coins start from the first checkpoint screen and fly in its layer.
void M_Level::payCheckpointCoins(int amount) {
    Vec3 start = CheckPointScreens[0] ? screenPositionOf(*CheckPointScreens[0]) : Vec3(0.0f);
    payInCoins(*this, amount, start, coinCounterTarget(), parentOf(CheckPointScreens[0]), 5);
}

Routine M_Level::CheckPointShow(Handle<GameObject> object) {
    // Level mode shows no checkpoint screens; their rewards are paid all the same.
    if (LevelSystem) co_return;
    show(object, true);
    co_await waitSeconds(1.5f);
    show(object, false);
}

Routine M_Level::CheckPointShowLevelSystem() {
    Handle<GameObject> screen = CheckPointScreenLevelSystem;
    int target = levelInfo.Target;
    if (screen && screen->transform().childCount() > 2) {
        Transform& t = screen->transform();
        const LevelInfo* info = LevelInfo::I;
        auto* picture = t.child(1)->gameObject().getComponent<Image>();
        if (picture && info && target >= 1 &&
            target <= static_cast<int>(info->CheckPointBlockImages.size()))
            picture->color = info->CheckPointBlockImages[target - 1];
        if (auto* number = t.child(2)->gameObject().getComponent<Text>()) {
            number->text = std::to_string(target);
            if (picture) number->color = labelColorOn(picture->color, number->color);
        }
    }
    Vec3 start = screen ? screenPositionOf(*screen) : Vec3(0.0f);
    payInCoins(*this, 100, start, coinCounterTarget(), parentOf(screen), 5);
    show(screen, true);
    co_await waitSeconds(1.5f);
    show(screen, false);
}

void M_Level::ShowFailScreen() {
    write(FailScoreText, ScoreInt);
    write(FailBestScoreText, HighScoreInt);
    write(FailFinishBlockText, "x" + std::to_string(FinishBlockAmount));
    wired(FailScreen.get(), "M_Level.FailScreen");
    show(FailScreen, true);
    Vec3 start = FailScoreText ? screenPositionOf(FailScoreText->gameObject()) : Vec3(0.0f);
    GameObject* landing = FailMoneyText ? &FailMoneyText->gameObject() : nullptr;
    payInCoins(*this, ScoreInt / 10, start, landing, FailScreen.get(), 1);
}

void M_Level::ShowSuccessScreen() {
    write(SuccessScoreText, ScoreInt);
    write(SuccessBestScoreText, HighScoreInt);
    write(SuccessFinishBlockText, "x" + std::to_string(FinishBlockAmount));
    wired(SuccessScreen.get(), "M_Level.SuccessScreen");
    show(SuccessScreen, true);
    show(InGameBar, false);
    MoneyFunc(ScoreInt / 10);
}

void M_Level::nextButton() {
    // Coins the player has seen fly are theirs, landed or not.
    PayCoinsInFlight();
    engine().prefs().setInt("LevelNumber",
                            limits::addHeld(LevelNumber, 1, 0, limits::kMaxLevelNumber));
    engine().analytics().gameFinished(true, 1000.0f, levelName());
    DeleteSave();
    engine().requestReload();
}

void M_Level::restartButton() {
    PayCoinsInFlight();
    engine().analytics().gameFinished(false, 1000.0f, levelName());
    engine().requestReload();
}

void M_Level::DeleteSave() {
    std::string name = saveFileName();
    if (!name.empty()) engine().files().remove(name);
}

void M_Level::SendFinishEvent() {
    engine().analytics().gameFinished(true, static_cast<float>(ScoreInt), "Zelvora");
}

void M_Level::PauseButton(bool pauseBool) {
    if (pauseBool) {
        engine().time().setTimeScale(0.0f);
        show(pauseButton, false);
        show(playScreen, true);
    } else {
        engine().time().setTimeScale(1.0f);
        show(playScreen, false);
        show(pauseButton, true);
    }
}

void M_Level::onFocusLost() {
    const M_Input* input = M_Input::I;
    bool running = input && input->isGameStarted && !input->isGameEnded;
    if (running && engine().time().timeScale() != 0.0f) PauseButton(true);
    // Before the first frame has copied the level template there is no save system yet, and
    // nothing to save.
    if (LevelSaveSystem::I) LevelSaveSystem::I->saveIfAllowed();
}

void M_Level::onQuit() {
    if (LevelSaveSystem::I) LevelSaveSystem::I->saveIfAllowed();
}

void M_Level::FreezeFunc() {
    restartAnimationOf(wired(FreezeBar.get(), "M_Level.FreezeBar"));
}

}  // namespace zel
