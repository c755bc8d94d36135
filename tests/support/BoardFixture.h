// A small board for the board's tests: the board's definition (def, applied by applyDef), a
// controller and a game manager that only hold their fields for the in-tower merge (they are
// disabled, so none of their frame work runs), a camera, and a level object with its tower
// container and board settings, using block and tower templates shaped like the authored ones.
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
#include "controller/M_Input.h"
#include "game/M_Level.h"
#include "platform/Camera.h"
#include "platform/Physics.h"

namespace zel::test {

class BoardFixture {
  public:
    // What a new tower gets from the tower template.
    int towerHeight = 6;
    int startBlockAmount = 3;
    // The block template's shared material, which every block copies at its first frame.
    std::shared_ptr<Material> blockMaterial = makeMaterial(Color(1.0f), "Block");

    explicit BoardFixture(std::uint32_t seed = 1) : h_(seed) {
        GameObject& cameraObject = scene().createObject("Main Camera");
        cameraObject.setTag("MainCamera");
        cameraObject.transform().setPosition(Vec3(0.0f, 3.7f, -10.6f));
        camera = &cameraObject.addComponent<Camera>();

        GameObject& managers = scene().createObject("Managers");
        input = &managers.addComponent<M_Input>();
        input->setEnabled(false);
        input->startYpos = 0.5f;
        input->perYpos = 1.0f;
        input->colorPack = colorTable();
        input->RandomNumberCurve = Curve::linear(0.0f, 0.0f, 1.0f, 1.0f);
        input->RandomMultiply = 0.0f;
        input->mergeParticle = particleTemplate();
        level = &managers.addComponent<M_Level>();
        level->setEnabled(false);
        level->levelInfo.Target = 15;

        def.colorPack = colorTable();
        def.RandomNumberCurve = Curve::linear(0.0f, 0.0f, 1.0f, 1.0f);
        def.RandomMultiply = 0.0f;
        def.mergeParticle = input->mergeParticle;
        def.targetNumber = [this] { return level->levelInfo.Target; };
        def.lowestNumber = [this] { return level->MinNumberInGame; };
        def.towerFailed = [this] {
            input->AllTowerFail();
            level->IsFail = true;
        };
        def.moveCut = [this] { input->isBlockTask = false; };
        applyDef();

        levelObject = &scene().createObject("LevelObject");
        scene().createObject("Ground", &levelObject->transform());
        scene().createObject("Towers", &levelObject->transform());
        settings = &levelObject->addComponent<LevelSettings>();
        settings->StartMinNumber = 1;
        settings->StartMaxNumber = 2;
        settings->TowerPrefab = towerTemplate();
    }
    ~BoardFixture() {
        // The engine goes without telling its components; no stale manager is left behind.
        M_Input::I = nullptr;
        M_Level::I = nullptr;
        setBoardDef(defaultBoardDef());
    }

    // What the towers and blocks read; change it, then apply it.
    BoardDef def = defaultBoardDef();
    void applyDef() { setBoardDef(def); }

    Harness& harness() { return h_; }
    Engine& engine() { return h_.engine(); }
    Scene& scene() { return h_.scene(); }
    Log& log() { return h_.log(); }
    void frames(int n) { h_.frames(n); }

    // Builds the row through the board settings and hands the towers to the controller.
    std::vector<Tower*> buildRow(int towerNumber) {
        settings->TowerNumber = towerNumber;
        settings->LevelSetter();
        return collectTowers();
    }
    // The towers of the container, left to right, also stored in the controller's list.
    std::vector<Tower*> collectTowers() {
        std::vector<Tower*> towers;
        input->TowerList.clear();
        for (Transform* child : settings->towerContainer()->children())
            if (Tower* tower = child->gameObject().getComponent<Tower>()) {
                towers.push_back(tower);
                input->TowerList.emplace_back(&child->gameObject());
            }
        return towers;
    }
    // A row of sized, empty towers.
    std::vector<Tower*> emptyRow(int towerNumber) {
        startBlockAmount = 0;
        std::vector<Tower*> towers = buildRow(towerNumber);
        for (Tower* tower : towers) tower->TowerStarter(false, 1);
        return towers;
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

    M_Input* input = nullptr;
    M_Level* level = nullptr;
    LevelSettings* settings = nullptr;
    GameObject* levelObject = nullptr;
    Camera* camera = nullptr;

  private:
    static std::shared_ptr<const ColorScriptable> colorTable() {
        auto table = std::make_shared<ColorScriptable>();
        for (int n = 0; n < kTableSize; ++n) table->NumbersColor.push_back(tableColor(n));
        return table;
    }

    static ObjectTemplate particleTemplate() {
        return {"MergeParticle", [](Scene& scene) -> GameObject& {
                    GameObject& o = scene.createObject("MergeParticle");
                    o.addComponent<ParticleBurst>().material = makeMaterial(Color(1.0f));
                    return o;
                }};
    }

    // Like the authored block: a switched-off collider on the root, the cube at its rest
    // scale as child 0, the label as child 1.
    ObjectTemplate blockTemplate() {
        auto material = blockMaterial;
        return {"Block", [material](Scene& scene) -> GameObject& {
                    GameObject& root = scene.createObject("Block");
                    auto& collider = root.addComponent<BoxCollider>();
                    collider.size = Vec3(0.8f, 0.65f, 0.8f);
                    collider.setEnabled(false);
                    GameObject& mesh = scene.createObject("Mesh", &root.transform());
                    mesh.transform().setLocalScale(Vec3(0.8f, 0.65f, 0.8f));
                    mesh.addComponent<MeshRenderer>(MeshRenderer::Mesh::Cube, material);
                    // The label on the face toward the camera, as in the play scene.
                    GameObject& label = scene.createObject("Label", &root.transform());
                    label.transform().setLocalPosition(Vec3(0.0f, 0.0f, -0.401f));
                    auto& block = root.addComponent<Block>();
                    block.MeshObject = mesh;
                    block.NumberText = label.addComponent<TextLabel3D>();
                    block.NumberText->offset = Vec3(0.0f);
                    return root;
                }};
    }

    // Like the authored tower: the column as child 0, the block parent as child 1, the entry
    // point as child 2; a box collider and the tag "Tower" on the root.
    ObjectTemplate towerTemplate() {
        ObjectTemplate block = blockTemplate();
        return {"Tower", [this, block](Scene& scene) -> GameObject& {
                    GameObject& root = scene.createObject("Tower");
                    root.setTag("Tower");
                    root.addComponent<BoxCollider>();
                    GameObject& mesh = scene.createObject("TowerMesh", &root.transform());
                    mesh.transform().setLocalPosition(Vec3(0.1f, 0.0f, 0.2f));
                    mesh.transform().setLocalScale(Vec3(0.16f, 1.0f, 0.17f));
                    GameObject& blockParent = scene.createObject("BlockParent", &root.transform());
                    GameObject& entry = scene.createObject("EntryPos", &root.transform());
                    auto& tower = root.addComponent<Tower>();
                    tower.TowerHeight = towerHeight;
                    tower.StartBlockAmount = startBlockAmount;
                    tower.TowerMesh = mesh;
                    tower.BlockParent = blockParent;
                    tower.EntryPos = entry;
                    tower.BlockPrefab = block;
                    return root;
                }};
    }

    Harness h_;
};

}  // namespace zel::test
