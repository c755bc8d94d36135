// A small board for the board's tests, made from the game's own templates: the level object
// (ground, tower container, board settings), the towers, their blocks and the merge particles
// come from makePlayTemplates over the shipped data, or over data a test changes first. No
// manager is built: the board's definition (def, applied by applyDef) points at the fixture's
// own small state, which stands in for what the controller and the game manager answer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "board/Block.h"
#include "board/BoardDef.h"
#include "board/ColorScriptable.h"
#include "board/LevelSettings.h"
#include "board/Tower.h"
#include "levels/LevelSaveSystem.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "scene/GameData.h"
#include "scene/Templates.h"

namespace zel::test {

class BoardFixture {
  public:
    // The authored data the templates are made from. The level object is made from it at once;
    // the tower template (its height, its start blocks) is made again when a row is built, so a
    // test may change those until then.
    GameData data = GameData::shipped();

    // What the board's hooks answer and record.
    int targetNumber = 15;
    int lowestNumber = 0;
    int towerFailures = 0;
    int moveCuts = 0;
    bool gameEnded = false;
    bool skillRunning = false;
    bool waveBeingPlaced = false;
    bool mergeChainRunning = false;
    int mergedScore = 0;
    // The row as the board sees it, left to right (collectTowers fills it).
    std::vector<Tower*> towers;

    explicit BoardFixture(std::uint32_t seed = 1) : h_(seed) {
        GameObject& cameraObject = scene().createObject("Main Camera");
        cameraObject.setTag("MainCamera");
        cameraObject.transform().setPosition(data.cameraPosition);
        camera = &cameraObject.addComponent<Camera>();

        PlayTemplates templates = makePlayTemplates(data);
        def.colorPack = colorTable();
        def.RandomNumberCurve = Curve::linear(0.0f, 0.0f, 1.0f, 1.0f);
        def.RandomMultiply = 0.0f;
        def.mergeParticle = templates.mergeParticle;
        def.targetNumber = [this] { return targetNumber; };
        def.lowestNumber = [this] { return lowestNumber; };
        def.towerFailed = [this] { ++towerFailures; };
        def.moveCut = [this] { ++moveCuts; };
        def.towers = [this] { return towers; };
        def.gameEnded = [this] { return gameEnded; };
        def.skillRunning = [this] { return skillRunning; };
        def.waveBeingPlaced = [this] { return waveBeingPlaced; };
        def.mergeChainRunning = [this](bool running) { mergeChainRunning = running; };
        def.mergedInto = [this](int number) { mergedScore += number; };
        applyDef();

        levelObject = &scene().instantiate(templates.level);
        settings = levelObject->getComponent<LevelSettings>();
    }
    ~BoardFixture() {
        // The engine goes without telling its components; no stale board object is left behind.
        if (LevelSettings::I == settings) LevelSettings::I = nullptr;
        if (LevelSaveSystem::I == levelObject->getComponent<LevelSaveSystem>())
            LevelSaveSystem::I = nullptr;
        setBoardDef(defaultBoardDef());
    }
    BoardFixture(const BoardFixture&) = delete;
    BoardFixture& operator=(const BoardFixture&) = delete;

    // What the towers and blocks read; change it, then apply it.
    BoardDef def = defaultBoardDef();
    void applyDef() { setBoardDef(def); }

    Harness& harness() { return h_; }
    Engine& engine() { return h_.engine(); }
    Scene& scene() { return h_.scene(); }
    Log& log() { return h_.log(); }
    void frames(int n) { h_.frames(n); }
    void seconds(double s) { h_.seconds(s); }

    // Builds the row through the board settings, with a tower template made from the data as it
    // stands now, and hands the towers to the board's definition.
    std::vector<Tower*> buildRow(int towerNumber) {
        settings->TowerPrefab = makePlayTemplates(data).tower;
        settings->TowerNumber = towerNumber;
        settings->LevelSetter();
        return collectTowers();
    }
    // The towers of the container, left to right, also the row the board's definition lists.
    std::vector<Tower*> collectTowers() {
        towers.clear();
        for (Transform* child : settings->towerContainer()->children())
            if (Tower* tower = child->gameObject().getComponent<Tower>()) towers.push_back(tower);
        return towers;
    }
    // A row of sized, empty towers.
    std::vector<Tower*> emptyRow(int towerNumber) {
        data.tower.StartBlockAmount = 0;
        std::vector<Tower*> row = buildRow(towerNumber);
        for (Tower* tower : row) tower->TowerStarter(false, 1);
        return row;
    }

    // A block object made from the tower's template, placed in the tower's next slot and
    // listed on top of its stack.
    Block& pushBlock(Tower& tower, int number) {
        GameObject& object =
            scene().instantiate(tower.BlockPrefab, tower.transform().position(), kIdentityRotation,
                                &tower.BlockParent->transform());
        object.transform().setLocalPosition(Tower::slotPosition(tower.blockCount()));
        tower.Blocks.emplace_back(&object);
        Block& block = *object.getComponent<Block>();
        block.BlockNumber = number;
        return block;
    }

    static std::vector<int> numbers(const Tower& tower) {
        std::vector<int> out;
        for (int i = 0; i < tower.blockCount(); ++i)
            out.push_back(tower.blockAt(i) ? tower.blockAt(i)->BlockNumber : -1);
        return out;
    }

    // Entry n of the colour table: a colour of its own for every number up to 15.
    static Color tableColor(int n) {
        return Color(static_cast<float>(n) / 16.0f, 0.25f, 1.0f - static_cast<float>(n) / 16.0f,
                     1.0f);
    }
    static constexpr int kTableSize = 16;

    LevelSettings* settings = nullptr;
    GameObject* levelObject = nullptr;
    Camera* camera = nullptr;

  private:
    static std::shared_ptr<const ColorScriptable> colorTable() {
        auto table = std::make_shared<ColorScriptable>();
        for (int n = 0; n < kTableSize; ++n) table->NumbersColor.push_back(tableColor(n));
        return table;
    }

    Harness h_;
};

}  // namespace zel::test
