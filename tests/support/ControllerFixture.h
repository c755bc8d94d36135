// A small board for the controller's tests: a camera looking at a row of the game's own towers
// (at a fixed spacing and touch height) with numbered blocks of the game's block template, the
// controller with round authored values, stand-ins for the game manager and the saved-game
// system (present for their fields, switched off), the wave bar, the freeze indicator, the
// game's combo label and merge particles, and the skill buttons' closed images.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Harness.h"
#include "board/Block.h"
#include "board/Tower.h"
#include "controller/M_Input.h"
#include "feedback/MySoundSystem.h"
#include "feedback/Shake.h"
#include "game/M_Level.h"
#include "levels/LevelSaveSystem.h"
#include "scene/Templates.h"

namespace zel::test {

struct BoardLayout {
    // Block numbers of each tower, bottom first; towers from left to right.
    std::vector<std::vector<int>> towers;
    int towerHeight = 6;
    bool levelMode = false;
};

class ControllerBoard {
  public:
    // Round values that make the timings easy to read.
    static constexpr float kLift = 0.2f;
    static constexpr float kFlight = 0.2f;
    static constexpr float kDescent = 0.2f;
    static constexpr float kStartY = 0.5f;
    static constexpr float kPerY = 1.0f;
    static constexpr float kWaveTime = 10.0f;

    explicit ControllerBoard(BoardLayout layout);
    // Towers of block numbers, bottom first, left to right: ControllerBoard b{{1, 2}, {3}, {}}.
    ControllerBoard(std::initializer_list<std::vector<int>> towers)
        : ControllerBoard(BoardLayout{towers}) {}

    Harness& harness() { return harness_; }
    Engine& engine() { return harness_.engine(); }
    Scene& scene() { return harness_.scene(); }
    M_Input& input() { return *input_; }
    M_Level& level() { return *level_; }
    LevelSaveSystem& saveSystem() { return *save_; }
    Shake& shake() { return *shake_; }

    int towerCount() const { return static_cast<int>(towers_.size()); }
    GameObject& towerObject(int i) const { return *towers_.at(i); }
    Tower& tower(int i) const { return *towers_.at(i)->getComponent<Tower>(); }
    // Block numbers of tower i, bottom first.
    std::vector<int> numbers(int i) const;
    // Local heights of tower i's blocks under its block parent, bottom first.
    std::vector<float> heights(int i) const;
    GameObject& addBlock(int tower, int number);
    // The number of the lifted block, or 0.
    int liftedNumber() const;

    // The screen point over tower i.
    Vec2 screenOf(int i) const;
    // Press (until a physics step has seen it) and release (until one has seen that too).
    void tapTower(int i);
    void pressTower(int i);
    void pressNowhere();
    void release();

    void frames(int n) { harness_.frames(n); }
    void seconds(double s) { harness_.seconds(s); }
    // Runs frames until done() or the time runs out; says whether done() came true.
    bool runUntil(const std::function<bool()>& done, double maxSeconds = 5.0);
    // Runs until no block is lifted, flying or merging and no wave is being placed.
    void settle();
    bool quiet() const;

    // Objects the controller writes to.
    Image& fill() const { return *fill_; }
    Image& frozenFill() const { return *frozenFill_; }
    Image& extraFill() const { return *input_->ExtraFillImage; }
    GameObject& freezeImage() const { return *input_->freezeImage; }
    Text& freezeTimeText() const { return *input_->freezeTimeText; }
    Text& waveLabel() const { return *input_->LevelWaveCounterText; }
    // Texts of the combo labels shown so far, oldest first.
    std::vector<std::string> comboTexts();
    int countObjectsNamed(const std::string& name);
    // The sounds played so far: clip "merge" for the group "Merge", "fall" for "Fall", with the
    // game time of each play.
    struct Sound {
        std::string clip;
        double time;
    };
    std::vector<Sound> sounds();

  private:
    void buildCamera();
    void buildSoundPlayer();
    void buildManagers(const BoardLayout& layout);
    void buildHud();
    void buildTowers(const BoardLayout& layout);
    GameObject& buildTower(int index, int count, int height);

    Harness harness_;
    M_Input* input_ = nullptr;
    M_Level* level_ = nullptr;
    LevelSaveSystem* save_ = nullptr;
    Shake* shake_ = nullptr;
    GameObject* canvas_ = nullptr;
    Image* fill_ = nullptr;
    Image* frozenFill_ = nullptr;
    PlayTemplates templates_;
    std::vector<GameObject*> towers_;
};

}  // namespace zel::test
