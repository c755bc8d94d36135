#include "scene/Templates.h"

#include "board/Block.h"
#include "board/LevelSettings.h"
#include "board/Tower.h"
#include "levels/LevelSaveSystem.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/TweenAnimation.h"
#include "platform/Ui.h"
#include "scene/Animations.h"
#include "scene/Style.h"
#include "scene/UiKit.h"

namespace zel {

namespace {

// The label's normal scale; power-of-two mode gives numbers from 1024 up a smaller one.
const Vec3 kLabelScale(0.127f, 0.156f, 0.127f);

// The block's first child is the part that turns: the visible cube, at the rest scale the merge
// pulse returns to, and the label on the face toward the camera.
ObjectTemplate blockTemplate(std::shared_ptr<Material> material) {
    return {"Block", [material](Scene& scene) -> GameObject& {
                GameObject& root = scene.createObject("Block");
                root.setLayer(kBlockLayer);
                auto& collider = root.addComponent<BoxCollider>();
                collider.size = Vec3(0.8f, 0.65f, 0.8f);
                collider.setEnabled(false);

                // The part that turns (the skills rock and spin it): the cube with its label.
                GameObject& body = scene.createObject("Body", &root.transform());
                GameObject& mesh = scene.createObject("Mesh", &body.transform());
                mesh.transform().setLocalScale(Vec3(0.8f, 0.65f, 0.8f));
                mesh.addComponent<MeshRenderer>(MeshRenderer::Mesh::Cube, material);

                // The label's own scale is its size: the game shrinks it for long numbers, and
                // it shrinks with the block when a finished block flies into its icon.
                GameObject& labelObject = scene.createObject("Label", &body.transform());
                labelObject.transform().setLocalScale(kLabelScale);
                labelObject.transform().setLocalPosition(Vec3(0.0f, 0.0f, -0.401f));
                auto& label = labelObject.addComponent<TextLabel3D>();
                label.offset = Vec3(0.0f);
                label.scaleWithObject = true;
                label.fontSize = 0.36f / kLabelScale.y;
                label.color = style::kBlockLabel;

                auto& block = root.addComponent<Block>();
                block.MeshObject = mesh;
                block.NumberText = label;
                return root;
            }};
}

// Child 0 the column (two units tall at scale 1), child 1 the block parent, child 2 the entry
// point; the tower object carries the touch collider and the tag "Tower".
ObjectTemplate towerTemplate(const GameData& data, ObjectTemplate block,
                             std::shared_ptr<Material> columnMaterial,
                             std::shared_ptr<Material> padMaterial) {
    TowerData towerData = data.tower;
    return {"Tower", [=](Scene& scene) -> GameObject& {
                GameObject& root = scene.createObject("Tower");
                root.setTag("Tower");
                root.setLayer(kTowerLayer);
                root.addComponent<BoxCollider>();

                GameObject& mesh = scene.createObject("TowerMesh", &root.transform());
                GameObject& column = scene.createObject("Column", &mesh.transform());
                column.transform().setLocalScale(Vec3(0.16f, 2.0f, 0.16f));
                column.addComponent<MeshRenderer>(MeshRenderer::Mesh::Column, columnMaterial);

                GameObject& blockParent = scene.createObject("BlockParent", &root.transform());
                GameObject& entry = scene.createObject("EntryPos", &root.transform());

                GameObject& pad = scene.createObject("Pad", &root.transform());
                pad.transform().setLocalPosition(Vec3(0.0f, 0.03f, 0.0f));
                pad.transform().setLocalScale(Vec3(1.05f, 0.06f, 1.05f));
                pad.addComponent<MeshRenderer>(MeshRenderer::Mesh::Column, padMaterial);

                auto& tower = root.addComponent<Tower>();
                static_cast<TowerData&>(tower) = towerData;
                tower.TowerMesh = mesh;
                tower.BlockParent = blockParent;
                tower.EntryPos = entry;
                tower.BlockPrefab = block;
                return root;
            }};
}

// A ground piece: its origin at the left end of the row, so that scaling x lengthens it to
// the right as rows grow. It is wide enough to run off both screen edges at every scale.
GameObject& groundPiece(Scene& scene, Transform& parent, const std::string& name, float y,
                        float depth, std::shared_ptr<Material> material) {
    GameObject& piece = scene.createObject(name, &parent);
    piece.transform().setLocalPosition(Vec3(-2.75f, y, -1.0f));
    GameObject& mesh = scene.createObject(name + "Mesh", &piece.transform());
    mesh.transform().setLocalPosition(Vec3(2.75f, 0.0f, 0.0f));
    mesh.transform().setLocalScale(Vec3(40.0f, 0.3f, depth));
    mesh.addComponent<MeshRenderer>(MeshRenderer::Mesh::Cube, material);
    return piece;
}

// Child 0 the ground, child 1 the tower container.
ObjectTemplate levelTemplate(const GameData& data, bool levelMode, ObjectTemplate tower,
                             ObjectTemplate block) {
    auto top = makeMaterial(style::kGroundTop, "GroundTop");
    auto bottom = makeMaterial(style::kGroundBottom, "GroundBottom");
    auto floorMaterial = makeMaterial(style::kFloor, "Floor");
    std::string name = data.scene(levelMode).levelObjectName;
    LevelSettingsData boardSettings = data.levelSettings;
    int towerHeight = data.tower.TowerHeight;
    AutosaveData saveData = data.save;
    return {name, [=](Scene& scene) -> GameObject& {
                GameObject& root = scene.createObject(name);
                GameObject& ground = scene.createObject("Ground", &root.transform());
                GameObject& topPiece =
                    groundPiece(scene, ground.transform(), "TopGround", -0.15f, 1.6f, top);
                GameObject& bottomPiece =
                    groundPiece(scene, ground.transform(), "BottomGround", -0.45f, 2.4f, bottom);
                // The floor the row stands on runs toward the camera, so that no empty band
                // opens under the ground however far back a wide row puts the camera.
                GameObject& floor = scene.createObject("Floor", &ground.transform());
                floor.transform().setLocalPosition(Vec3(0.0f, -0.75f, -14.0f));
                floor.transform().setLocalScale(Vec3(80.0f, 0.3f, 26.0f));
                floor.addComponent<MeshRenderer>(MeshRenderer::Mesh::Cube, floorMaterial);
                scene.createObject("Towers", &root.transform());

                auto& settings = root.addComponent<LevelSettings>();
                static_cast<LevelSettingsData&>(settings) = boardSettings;
                settings.TowerPrefab = tower;

                auto& save = root.addComponent<LevelSaveSystem>();
                save.BlockPrefab = block;
                static_cast<AutosaveData&>(save) = saveData;
                save.TowerHeight = towerHeight;
                save.TopGroundBlock = topPiece;
                save.BottomGroundBlock = bottomPiece;
                return root;
            }};
}

ObjectTemplate burst(const std::string& name, int count, float lifetime, float speed, float size) {
    return {name, [=](Scene& scene) -> GameObject& {
                GameObject& o = scene.createObject(name);
                auto& p = o.addComponent<ParticleBurst>();
                p.count = count;
                p.lifetime = lifetime;
                p.speed = speed;
                p.size = size;
                p.material = makeMaterial(Color(1.0f));
                return o;
            }};
}

ObjectTemplate coinTemplate() {
    return {"Coin", [](Scene& scene) -> GameObject& {
                GameObject& o = scene.createObject("Coin");
                o.addComponent<RectTransform>().anchorAt({0.5f, 0.5f}, {64.0f, 64.0f});
                auto& image = o.addComponent<Image>();
                image.look = Image::Circle{};
                image.color = style::kCoin;
                // Coins fly over the board; taps go through them.
                image.blocksPointer = false;
                return o;
            }};
}

// "COMBO X" label: a solid pill in the lane under the score, clear of the towers, the score and
// the banners. The game puts the label at (0, 550) from the top of the screen; the pill hangs
// from there (its pivot far above it) down to just under the score. It shows at once and fades
// after a moment, and each new one lies whole over the one before, so combos never garble.
// It stays in the scene.
ObjectTemplate comboTemplate() {
    return {"ComboEffect", [](Scene& scene) -> GameObject& {
                const Vec2 size{520.0f, 84.0f};
                const float top = -350.0f, anchorY = 550.0f;
                GameObject& o = scene.createObject("ComboEffect");
                auto& rect = o.addComponent<RectTransform>();
                rect.pivot = Vec2(0.5f, 1.0f + (anchorY - top) / size.y);
                rect.anchorAt({0.5f, 1.0f}, size, {0.0f, anchorY});
                auto& pill = o.addComponent<Image>();
                pill.color = style::kAccent;
                pill.look = Image::RoundedRect{size.y * 0.5f};
                Text& text = ui::label(scene, o, "ComboText", {{0.5f, 0.5f}, size}, "COMBO X",
                                       60.0f, style::kBlockLabel);
                Handle<Image> pillHandle = pill;
                Handle<Text> textHandle = text;
                auto& anim = o.addComponent<TweenAnimation>();
                anim.playOnStart = false;
                TweenAnimation::Step fade;
                fade.kind = TweenAnimation::StepKind::Float;
                fade.from = Vec3(1.0f);
                fade.to = Vec3(0.0f);
                fade.duration = 0.3f;
                fade.delay = 0.9f;
                fade.ease = Ease::InQuad;
                fade.setter = [pillHandle, textHandle](float alpha) {
                    if (pillHandle) pillHandle->color.a = alpha;
                    if (textHandle) textHandle->color.a = alpha;
                };
                anim.steps = {fade};
                return o;
            }};
}

}  // namespace

PlayTemplates makePlayTemplates(const GameData& data, bool levelMode) {
    PlayTemplates t;
    auto blockMaterial = makeMaterial(Color(1.0f), "Block");
    t.block = blockTemplate(blockMaterial);
    t.tower = towerTemplate(data, t.block, makeMaterial(style::kTower, "Column"),
                            makeMaterial(style::kGroundTop, "Pad"));
    t.level = levelTemplate(data, levelMode, t.tower, t.block);
    t.coin = coinTemplate();
    t.comboLabel = comboTemplate();
    t.mergeParticle = burst("MergeParticle", 18, 0.55f, 3.2f, 0.11f);
    t.mergeDoubleParticle = burst("MergeDoubleParticle", 60, 0.9f, 5.0f, 0.14f);
    t.bombEffect = burst("BombEffect", 40, 0.7f, 4.5f, 0.13f);
    t.shuffleParticle = burst("ShuffleParticle", 22, 0.6f, 4.0f, 0.1f);
    return t;
}

}  // namespace zel
