// The game manager: starting a game in either mode, the level in play, the goal, checkpoints and
// unlocks, finished blocks, the end screens and their controls, pause, coins and the coin
// flights, and the analytics events.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/GameManagerData.h"
#include "game/LevelRules.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Routine.h"
#include "platform/Template.h"
#include "platform/Ui.h"

namespace zel {

// The authored values are the two bases: the scene's mode flags and the values both scenes
// share; the scene assigns each in one piece.
class M_Level : public Component, public GameModeFlags, public GameManagerData {
  public:
    // The level in play: the rules of its table entry (in endless mode only Target and
    // StartWith are used), the goal's progress and the labels that show the goal.
    struct LevelParams : LevelRules {
        // Blocks finished towards the goal in this game; not part of the saved game.
        int TargetCounter = 0;
        Handle<Image> BlockImage;
        Handle<Text> TargetIntText;
        Handle<Text> TargetAmountText;
    };

    static inline thread_local M_Level* I = nullptr;

    int LevelNumber = 0;
    ObjectTemplate LevelBase;  // the level template, copied once at start
    Handle<GameObject> LevelObject;
    bool IsFail = false;
    bool IsSuccess = false;
    bool IsScreen = false;
    int MaksNumberInGame = 0;
    int MinNumberInGame = 0;
    Handle<GameObject> SkillBar;
    Handle<GameObject> SkillBarFirst;
    Handle<GameObject> InGameBar;
    int ScoreInt = 0;
    int HighScoreInt = 0;
    Handle<Text> LevelText;
    Handle<Text> ScoreText;
    Handle<Text> HighScoreText;
    int MoneyAmount = 0;
    Handle<Text> MoneyText;
    ObjectTemplate CoinPrefab;
    std::vector<Handle<GameObject>> CheckPointScreens;
    Handle<GameObject> CheckPointScreenLevelSystem;
    std::vector<bool> CheckPointBools;
    int FinishBlockAmount = 0;
    int FinishBlockAmountBest = 0;
    Handle<Text> FinishBlockAmountText;
    Handle<Text> FinishBlockAmountBestText;
    Handle<GameObject> FinishBlockTarget;
    Handle<GameObject> StartScene;
    Handle<Text> StartMoneyText;
    std::vector<Handle<Text>> StartPricesTexts;
    std::vector<int> StartPointsCheck;
    std::vector<Handle<GameObject>> StartButtonsCloseObjects;
    Handle<GameObject> FailScreen;
    Handle<Text> FailScoreText;
    Handle<Text> FailBestScoreText;
    Handle<Text> FailMoneyText;
    Handle<Text> FailFinishBlockText;
    Handle<GameObject> SuccessScreen;
    Handle<Text> SuccessScoreText;
    Handle<Text> SuccessBestScoreText;
    Handle<Text> SuccessMoneyText;
    Handle<Text> SuccessFinishBlockText;
    Handle<GameObject> FreezeBar;
    Handle<GameObject> pauseButton;
    Handle<GameObject> playScreen;
    LevelParams levelInfo;

    void awake() override;
    void onDestroy() override;
    // The app quits: coins still in flight are paid (game/Coins.cpp).
    void onApplicationQuit() override;
    // The start sequence (game/GameStart.cpp).
    void start() override;
    // The per-frame step: failure, success, checkpoints, labels (game/GameEnd.cpp).
    void update() override;

    // --- Start (game/GameStart.cpp) ---
    void PlayButton(int StartInt);
    void PlayButtonForLevel();
    void PlayButtonForLevelFake();
    void StartGame();
    // "Level " and the one-based level number with at least three digits.
    std::string levelName() const;

    // --- Score (game/Score.cpp) ---
    // Adds a merge's points to the score, which stops at its limit.
    void addScore(int points);
    // Stores the score and the finished count where they are the best; the per-frame step
    // does it once the game has ended (during a game the autosave stores them; it stops at the
    // end, and the end screen shows them as the bests).
    void storeBests();

    // --- Coins (game/Coins.cpp) ---
    void MoneyFunc(int unit);
    // startPos is a screen point in pixels (origin bottom left; z unused): the coins appear there
    // in parentObject's user-interface layer and jump onto endPos, a user-interface element.
    void MoneyShowEffect(int Amount, Vec3 startPos, GameObject& endPos, GameObject& parentObject,
                         int divide);
    // The screen point (pixels, z 0) where an element shows: a user-interface element's centre,
    // or where the main camera shows a scene object.
    static Vec3 screenPositionOf(const GameObject& element);
    // Where flying coins land: the first child of the coin counter (MoneyText's parent).
    GameObject* coinCounterTarget() const;
    // Pays at once every coin still in flight, its whole share, as if it had landed (before
    // the scene goes).
    void PayCoinsInFlight();
    // The same when the game manager itself goes (a scene reload however it was asked for):
    // the balance is stored, nothing is shown.
    void settleCoinsInFlight();

    // One flying coin and one running coin-flight effect (run-time state).
    struct CoinFlight {
        Handle<GameObject> coin;
        bool finished = false;
        int value = 0;  // coins paid when it lands
    };
    struct CoinEffect {
        M_Level* level = nullptr;
        Vec3 startPos{0.0f};  // world position in the coins' layer
        Handle<GameObject> endPos;
        Handle<GameObject> parentObject;
        int divide = 1;
        std::vector<CoinFlight> coins;
        std::size_t landedUpTo = 0;  // every coin before this one has landed or is gone
    };
    std::vector<std::shared_ptr<CoinEffect>> coinEffects;

    // --- Goals, checkpoints and end of game (game/GameEnd.cpp) ---
    Routine CheckPointShow(Handle<GameObject> object);
    Routine CheckPointShowLevelSystem();
    void ShowFailScreen();
    void ShowSuccessScreen();
    void nextButton();
    void restartButton();
    void DeleteSave();
    void SendFinishEvent();
    void PauseButton(bool pauseBool);
    void FreezeFunc();
    // The app was put aside: a running game pauses as with PauseButton(true) and is saved
    // where saving is allowed.
    void onFocusLost();
    // The app quits or its window closes: the game is saved where saving is allowed.
    void onQuit();

    std::string saveFileName() const;

  private:
    // Lands every coin still in flight at once; returns the coins they carry.
    int takeCoinsInFlight();
    // Rebuilds the level object's saved game if there is one that can be resumed.
    bool resumeSavedGame();
    // Checkpoint i of kCheckpoints, reached for the first time this game: its banner shows
    // and its coins are paid. False when it is not reached now or was reached before.
    bool reachCheckpoint(std::size_t index);
    void payCheckpointCoins(int amount);
    void unlockStarts();
};

}  // namespace zel
