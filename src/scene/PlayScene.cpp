#include "scene/PlayScene.h"

#include "controller/M_Input.h"
#include "feedback/M_Haptic.h"
#include "feedback/M_Settings.h"
#include "feedback/MySoundSystem.h"
#include "feedback/Shake.h"
#include "game/Checkpoints.h"
#include "game/LevelInfo.h"
#include "game/M_Level.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "scene/FirstMoveHint.h"
#include "scene/SceneParts.h"
#include "scene/StorageNote.h"
#include "scene/Style.h"
#include "scene/Templates.h"
#include "scene/UiKit.h"

namespace zel {

namespace {

void buildCamera(Scene& scene, const GameData& data) {
    GameObject& cam = scene.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition(data.cameraPosition);
    cam.transform().setRotation(eulerDegrees(Vec3(data.cameraPitchDegrees, 0.0f, 0.0f)));
    auto& camera = cam.addComponent<Camera>();
    camera.fieldOfView = data.cameraFieldOfView;
    camera.backgroundColor = style::kBackground;
    auto& shake = cam.addComponent<Shake>();
    static_cast<ShakeData&>(shake) = data.shake;
}

// The sound player carries over scene reloads; a second one removes itself.
void buildSoundPlayer(Scene& scene, const GameData& data) {
    GameObject& player = scene.createObject("SoundPlayer");
    auto& source = player.addComponent<AudioSource>();
    auto& sound = player.addComponent<MySoundSystem>();
    // The pack remembers its last picks: each sound player keeps its own, so that one game's
    // sounds draw nothing from another's (games on other threads, or earlier in the process).
    sound.soundPackSO = data.sounds ? std::make_shared<SoundPackSO>(*data.sounds) : nullptr;
    sound.AS = source;
}

void configureController(M_Input& input, const GameData& data, const PlayTemplates& t,
                         GameObject& ghost, GameObject& ghostMesh) {
    static_cast<ControllerData&>(input) = data.controller;
    // The first tier's curve and multiplier until the board's tier is known.
    input.RandomNumberCurve = input.RandomCurves[0];
    input.RandomMultiply = input.RandomMultiplyFloats[0];
    // A bombed block falls as a block that does not merge.
    input.BombFallCurve = input.NotMergeFallCurve;
    input.TowerLayer = layerBit(kTowerLayer);
    input.BlockLayer = layerBit(kBlockLayer);
    input.colorPack = data.colors;
    input.FadeBlock = ghost;
    input.FadeBlockMesh = ghostMesh;
    input.ComboEffectPrefab = t.comboLabel;
    input.mergeParticle = t.mergeParticle;
    input.mergeDoubleParticle = t.mergeDoubleParticle;
    input.BombEffect = t.bombEffect;
    input.Shuffleparticle = t.shuffleParticle;
}

void configureLevel(M_Level& level, bool levelMode, const GameData& data, const PlayTemplates& t) {
    static_cast<GameModeFlags&>(level) = data.scene(levelMode);
    static_cast<GameManagerData&>(level) = data.game;
    level.LevelBase = t.level;
    level.CoinPrefab = t.coin;
    level.CheckPointBools.assign(kCheckpoints.size(), false);
    level.StartPointsCheck.assign(2, 0);
}

// The ghost block that marks where a dragged block would land.
GameObject& buildGhost(Scene& scene, GameObject*& mesh) {
    GameObject& ghost = scene.createObject("FadeBlock");
    GameObject& m = scene.createObject("FadeBlockMesh", &ghost.transform());
    m.transform().setLocalScale(Vec3(0.8f, 0.65f, 0.8f));
    m.addComponent<MeshRenderer>(MeshRenderer::Mesh::Cube,
                                 makeMaterial(Color(1.0f, 1.0f, 1.0f, 0.47f), "Ghost"));
    ghost.setActive(false);
    mesh = &m;
    return ghost;
}

// The pointing hand of the first-move hint: a finger whose tip is the object's origin, a palm
// and a thumb, in the world and in front of the blocks it points at.
void buildFirstMoveHint(Scene& scene) {
    GameObject& hint = scene.createObject("FirstMoveHint");
    auto& component = hint.addComponent<FirstMoveHint>();
    GameObject& hand = scene.createObject("Hand");
    auto skin = makeMaterial(style::kHand, "Hand");
    struct Part {
        const char* name;
        Vec3 position, scale;
    };
    const Part parts[] = {
        {"Finger", {0.0f, 0.24f, -0.5f}, {0.14f, 0.44f, 0.14f}},
        {"Palm", {0.05f, 0.6f, -0.5f}, {0.4f, 0.34f, 0.22f}},
        {"Thumb", {-0.2f, 0.52f, -0.52f}, {0.12f, 0.22f, 0.12f}},
        {"Cuff", {0.05f, 0.83f, -0.5f}, {0.44f, 0.1f, 0.24f}},
    };
    for (const Part& p : parts) {
        GameObject& o = scene.createObject(p.name, &hand.transform());
        o.transform().setLocalPosition(p.position);
        o.transform().setLocalScale(p.scale);
        o.addComponent<MeshRenderer>(
            MeshRenderer::Mesh::Cube,
            std::string(p.name) == "Cuff" ? makeMaterial(style::kAccent, "HandCuff") : skin);
    }
    hand.transform().setLocalScale(Vec3(1.4f));
    component.hand = hand;
}

// The note that progress may not be kept: a strip under the top bar, drawn over everything
// else on the canvas and solid to nothing.
void buildStorageNote(Scene& scene, GameObject& canvas) {
    GameObject& holder = ui::stretched(scene, canvas, "StorageNote");
    auto& note = holder.addComponent<StorageNote>();
    Image& panel =
        ui::panel(scene, holder, "StorageNotePanel",
                  {.anchor = {0.5f, 1.0f}, .size = {1000.0f, 150.0f}, .position = {0.0f, -450.0f}},
                  style::kDanger, 36.0f);
    panel.blocksPointer = false;
    Text& label = ui::label(scene, panel.gameObject(), "StorageNoteText",
                            {.size = {960.0f, 130.0f}}, "", 38.0f, style::kText);
    note.panel = panel.gameObject();
    note.label = label;
}

}  // namespace

void buildPlayScene(Scene& scene, bool levelMode, const GameData& data) {
    PlayTemplates templates = makePlayTemplates(data, levelMode);
    buildCamera(scene, data);
    buildSoundPlayer(scene, data);

    GameObject& haptic = scene.createObject("M_Haptic");
    haptic.addComponent<M_Haptic>();

    GameObject* ghostMesh = nullptr;
    GameObject& ghost = buildGhost(scene, ghostMesh);

    GameObject& managers = scene.createObject("Managers");
    auto& info = managers.addComponent<LevelInfo>();
    info.LevelInfoObjs = data.levelTable;
    info.DifficultyLevels = data.difficulties;
    for (std::size_t n = 1; n < data.colors->NumbersColor.size(); ++n)
        info.CheckPointBlockImages.push_back(data.colors->NumbersColor[n]);
    auto& input = managers.addComponent<M_Input>();
    configureController(input, data, templates, ghost, *ghostMesh);
    auto& level = managers.addComponent<M_Level>();
    configureLevel(level, levelMode, data, templates);

    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    auto& settings = canvas.addComponent<M_Settings>();

    // Buttons reach the managers when clicked, by their static references.
    Handlers on{[] { return M_Input::I; }, [] { return M_Level::I; },
                [settingsHandle = Handle<M_Settings>(settings)] { return settingsHandle.get(); }};
    buildHud(scene, canvas, levelMode, data, on, input, level, settings);
    buildRefusalFeedback(scene, canvas);
    buildScreens(scene, canvas, levelMode, data, on, level);
    buildSettingsPanel(scene, canvas, on, settings);
    buildStorageNote(scene, canvas);
    buildFirstMoveHint(scene);
    buildKeyboardControls(scene);
}

SceneBuilder sceneBuilder(const std::string& name) {
    if (name == "endless")
        return [](Scene& scene) { buildPlayScene(scene, false, GameData::shipped()); };
    if (name == "levels")
        return [](Scene& scene) { buildPlayScene(scene, true, GameData::shipped()); };
    return {};
}

const char* sceneNames() {
    return "endless, levels";
}

}  // namespace zel
