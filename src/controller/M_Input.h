// The controller of the play scene: its state, its start and its physics-step handler. It turns
// taps (and drags and flicks) into lifts and drops, flies blocks, runs merge chains with combos
// and the freeze, keeps the wave timer, places waves and tracks the difficulty tier.
// Its member functions are defined in the files of the subsystem that owns them: taps, moves,
// merges, waves and gestures here in controller/, the skill handlers in skills/.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "board/ColorScriptable.h"
#include "controller/ControllerData.h"
#include "feedback/Refusals.h"
#include "platform/Curve.h"
#include "platform/Drawables.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Routine.h"
#include "platform/Template.h"
#include "platform/Tween.h"
#include "platform/Ui.h"

namespace zel {

class Block;
class Tower;

// The authored values (slot geometry, timings, the wave timer, curves, prices) are the
// ControllerData base; the scene assigns them in one piece.
class M_Input : public Component, public ControllerData {
  public:
    static inline thread_local M_Input* I = nullptr;

    // --- Move state (run-time) ---
    Handle<GameObject> Tower_;  // the origin tower of the lifted block (`Tower`)
    Handle<GameObject> Block_;  // the lifted block (`Block`)
    Vec3 Target{0.0f};
    Vec3 startPos{0.0f};
    float startPosOffset = 0.0f;
    float swipeDistance = 0.0f;
    float lastTouchPosX = 0.0f;
    Vec3 offset{0.0f};

    // --- Authored (besides ControllerData) ---
    std::uint32_t GroundLayer = 0;
    std::uint32_t TowerLayer = 0;
    Handle<Image> fillImage;        // found at game start
    Handle<Image> fillImageFreeze;  // found at game start
    Handle<GameObject> freezeImage;
    Handle<Text> freezeTimeText;
    ObjectTemplate ComboEffectPrefab;
    Handle<GameObject> NewSetButtonObject;
    int ComboInt = 1;
    int SetCounter = 0;
    Handle<Text> LevelWaveCounterText;
    Curve RandomNumberCurve;
    float RandomMultiply = 0.0f;
    std::vector<Handle<GameObject>> TowerList;  // left to right, filled at game start
    Handle<Image> ExtraFillImage;

    // --- Shared flags ---
    bool isAvailable = true;
    bool isBlockTask = false;
    bool NewSetWait = false;
    bool NewSetAnim = false;
    bool TouchDownBool = false;
    bool isDrag = false;
    bool isDraged = false;
    bool isGameEnded = false;
    bool isGameStarted = false;
    bool Freeze = false;
    bool isSaveAvailable = false;
    bool isFinishBlockAnim = false;
    bool MergeTime = false;

    // --- Looks (authored) ---
    Handle<GameObject> FadeBlock;
    Handle<GameObject> FadeBlockMesh;
    std::shared_ptr<Material> FadeBlockMaterial;  // copied at game start
    std::shared_ptr<const ColorScriptable> colorPack;
    float TimeCounter = 0.0f;
    ObjectTemplate mergeParticle;
    ObjectTemplate mergeDoubleParticle;
    bool isSavedInput = false;
    Handle<GameObject> TowerSaved;

    // --- Skills ---
    std::uint32_t BlockLayer = 0;
    bool SkillPart = false;
    std::vector<Handle<Block>> blockList;
    std::vector<TweenRef> blockTweens;
    Handle<Text> BombPriceText;
    Handle<GameObject> BombCloseImage;
    Curve BombFallCurve;
    ObjectTemplate BombEffect;
    Handle<GameObject> BombInfo;
    bool BombSkillPart = false;
    int BombingCounter = 0;
    Handle<Text> ChangePriceText;
    Handle<GameObject> ChangeCloseImage;
    Handle<GameObject> ChangeInfo;
    bool ChangeSkillPart = false;
    Handle<GameObject> Block1;
    Handle<GameObject> Block2;
    Handle<Text> ShufflePriceText;
    Handle<GameObject> ShuffleCloseImage;
    ObjectTemplate Shuffleparticle;
    Handle<GameObject> ShuffleInfo;

    // The price labels and closed images of a skill bar.
    struct SkillBarParts {
        Handle<Text> bombPrice, changePrice, shufflePrice;
        Handle<GameObject> bombClosed, changeClosed, shuffleClosed;
    };
    // Skill bars besides the one the fields above show (the bar of the first time at 10):
    // their labels and closed images follow the same prices and coins.
    std::vector<SkillBarParts> moreSkillBars;

    TweenRef blockExitTween;

    // --- Lifecycle ---
    void awake() override;
    // Hands the board its definition before the game manager builds or restores a board.
    void start() override;
    void onDestroy() override;
    // The physics-step handler.
    void fixedUpdate() override;

    // --- Taps (controller/Taps.cpp) ---
    void Starter();
    // Fills the board's definition from the controller and the game manager: at creation, at
    // game start and when the difficulty tier changes.
    void fillBoardDef();
    void UpdateFunc();

    // --- Moves (controller/Moves.cpp) ---
    void TouchForExit(GameObject& hitObject);
    void TouchForEnter(GameObject& hitObject);
    void SavedInputFunc();
    void BackToMainTower();
    void BlockGo(GameObject& block, Vec3 firstPos, Vec3 secondPos, bool isMerge,
                 Tower& towerScript);

    // --- Merges (controller/Merges.cpp) ---
    // bottom: the block to merge away when the chain has already taken it off the tower (the
    // block a slide went onto); by default the block under TopBlock.
    Routine CheckToMerge(Handle<GameObject> tower, Handle<GameObject> TopBlock, float MoveTime,
                         float EnterTime, Handle<Tower> towerScript,
                         Handle<GameObject> bottom = {});
    bool IsSetAvailable();
    void FreezeChange(bool on);

    // --- Waves (controller/Waves.cpp) ---
    Routine NewSet();
    void NewSetButton();
    float AverageCalculator() const;
    void AllTowerFail();
    // The physics-step work after the input function: the fill bar and the difficulty tier.
    void WaveBarAndTier();

    // --- Gestures (controller/Gestures.cpp) ---
    // Each physics step while a touch is down and a block is lifted: the block follows the
    // finger along the row (once its lift has ended).
    void DragSteps();
    // The first physics step with no touch down after a gesture: a drop on the nearest tower,
    // a return home, or a flick.
    void ReleaseSteps();
    // The tower nearest to a world position (earlier tower on a tie), found only when it lies
    // within reach of the lifted block horizontally.
    static std::pair<bool, GameObject*> GetStatus(Vec3 pos);
    // A flick of swipeAmount towers along the row (positive: to the right), carried out once
    // the lift has ended.
    Routine SwipeBlock(int swipeAmount);
    // Shows the ghost block where a block released at pos would land, or hides it.
    void TowerBlockVisualizer(Vec3 pos);

    // --- Skills (skills/) ---
    void SkillButtonControl();
    void BombSkillButton();
    void ChangeSkillButton();
    void ShuffleSkillButton();
    void SkillUpdate();
    // Asks every tower to merge its equal neighbours after a skill, in delay seconds.
    void CheckMergeEverywhere(float delay);
    // Some block of a tower still hops or falls into its slot after a skill.
    bool skillMovesUnderWay() const;

    // --- Helpers ---
    Tower* towerOf(GameObject* object) const;
    Block* liftedBlock() const;
    // The tower object hit by the pointer's ray on the tower layer, if any.
    GameObject* towerUnderPointer() const;

    // --- Refusals (controller/Refusals.cpp): the game tells the player what it refused ---
    // A press, drop, drag or flick met a tower that takes no block now.
    void refuseTower(RefusalReason reason, GameObject& towerObject);
    // A press or release on a reserved tower: refused, unless the tower is the one the player
    // already chose during the lift (its reservation is the player's own).
    void refuseIfBusy(GameObject* towerObject);
    // A skill button was pressed and the skill cannot start.
    void refuseSkill(RefusalReason reason, const char* handler);

  private:
    // The difficulty tier the board's definition was last filled for, -1 before the first.
    int boardTier_ = -1;
    void pressStep();
    // The press step on the tower hit (nullptr: the press hit no tower).
    void pressOn(GameObject* hit);
    // Remembers a tower chosen during the lift (reserving it, and freeing one chosen before) so
    // that the block drops there when the lift ends.
    void queueDrop(GameObject& towerObject);
    // The world x under a screen point at the depth of the gesture's start.
    float gestureWorldX(Vec2 screen) const;
    void followFinger(GameObject& block, float d, float touchX);
    void releaseDrag();
    void drop(Tower& target, GameObject& targetObject, bool queued);
    void freezeCountdown(Handle<GameObject> topBlock);
    // Local position of slot i under a tower's block parent.
    Vec3 slotPosition(int index) const;
    // The lift's tween has completed.
    void liftEnded();
    // A flight's descent has completed.
    void landed(const Handle<GameObject>& block, bool isMerge, const Handle<Tower>& tower);
    // A merge chain ends: its flags are cleared and its tower is released.
    void endMergeChain(Tower* tower);
    // The steps of a merge chain (CheckToMerge).
    void mergeAway(Block& top, const Handle<GameObject>& bottom);
    void releaseAfterMerge(Tower& tower);
    bool chainGoesOn(const Tower& tower, const Handle<GameObject>& topBlock) const;
    Handle<GameObject> slideOntoBlockBelow(Tower& tower, const Handle<GameObject>& topBlock);
    void landCombo(Tower& tower, Block& top, const Handle<GameObject>& partner);
    void showComboLabel();
    void addWave(float average);

    // Skills (skills/).
    // A skill can start: no other skill runs and the coins reach its price (else the button
    // bound to handler tells the player so).
    bool canBuySkill(int price, const char* handler);
    // Every block standing in a tower, tower by tower, bottom first.
    std::vector<Handle<Block>> blocksInTowers() const;
    // The bomb or change is bought: its panel slides in and every block in a tower becomes a
    // wobbling candidate, tappable instead of the towers.
    void startTargeting(const Handle<GameObject>& info);
    // Targeting is over: the wobble stops, the candidates stand upright and untappable, the
    // towers take taps again.
    void endTargeting();
    // The candidate under a new press, if it can be picked now; the press is used up.
    Block* pickCandidate();
    bool newPress() const;
    // Candidates that can still be picked (in a tower, not yet picked).
    int pickableCandidates() const;
    void bombStep();
    void bombEnd();
    void changeStep();
    void swapPicked();
    void changeEnd();
    void dealShuffle(std::vector<int> numbers);
};

// The colour the controller's colour pack gives a label on a face of that colour. Without a
// controller or a colour pack (a wiring error, reported) the label keeps its colour.
Color labelColorOn(Color face, Color label);

}  // namespace zel
