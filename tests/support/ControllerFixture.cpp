/*
 * Builds a small playable scene around a real M_Input and drives it through simulated presses, so
 * that controller behaviour can be checked on a known board. The constructor creates the camera,
 * sound player, managers, HUD and towers, stacks the blocks the layout asks for, then starts the
 * controller by hand. After that, presses are aimed by projecting a tower's centre through the
 * camera, frames are run until a condition holds, and the results are read back as block numbers,
 * heights, combo labels and recorded sounds. The builders share the pointers they fill in, so
 * their order matters.
 */
#include "ControllerFixture.h"

#include <cctype>

#include "platform/AudioBackend.h"
#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/Drawables.h"
#include "platform/Tap.h"
#include "platform/TweenAnimation.h"
#include "platform/Ui.h"
#include "scene/GameData.h"

namespace zel::test {

namespace {

// Tower spacing and collider height are fixed here rather than taken from the shipped data;
// buildTower and screenOf must use the same collider height, or presses miss the middle of the
// collider.
constexpr float kTowerGap = 2.0f;
constexpr float kColliderHeight = 6.0f;

// Seventeen entries, so that numbers 0 to 16 are valid indexes. Red rises and blue falls with the
// number, which keeps every colour distinct: entry 4 is (0.25, 0.5, 0.75), entry 8 is (0.5, 0.5,
// 0.5).
std::shared_ptr<ColorScriptable> colourTable() {
    auto colors = std::make_shared<ColorScriptable>();
    for (int n = 0; n <= 16; ++n)
        colors->NumbersColor.push_back(Color(n / 16.0f, 0.5f, 1.0f - n / 16.0f, 1.0f));
    return colors;
}

TweenAnimation::Step popStep() {
    TweenAnimation::Step pop;
    pop.kind = TweenAnimation::StepKind::Scale;
    pop.from = Vec3(0.5f);
    pop.to = Vec3(1.0f);
    pop.duration = 0.3f;
    return pop;
}

// The fixture's images are not laid out (they all sit at the screen's centre), so they let the
// pointer through to the towers.
Image& image(Scene& scene, GameObject& parent, const std::string& name) {
    GameObject& o = scene.createObject(name, &parent.transform());
    o.addComponent<RectTransform>();
    Image& image = o.addComponent<Image>();
    image.blocksPointer = false;
    return image;
}

Text& text(Scene& scene, GameObject& parent, const std::string& name) {
    GameObject& o = scene.createObject(name, &parent.transform());
    o.addComponent<RectTransform>();
    return o.addComponent<Text>();
}

}  // namespace

ControllerBoard::ControllerBoard(BoardLayout layout)
    : templates_(makePlayTemplates(GameData::shipped())) {
    // buildManagers has to run before buildHud, which hangs its images and labels on the input_
    // that buildManagers creates. The camera, sound player and towers do not read input_.
    scene().build([&] {
        buildCamera();
        buildSoundPlayer();
        buildManagers(layout);
        buildHud();
        buildTowers(layout);
    });
    // Blocks go in once the towers exist, listed from the bottom up: a layout of {{3, 2}, {}} puts
    // 3 at the foot of tower 0 with 2 on top of it, and leaves tower 1 empty.
    for (std::size_t i = 0; i < layout.towers.size(); ++i)
        for (int number : layout.towers[i]) addBlock(static_cast<int>(i), number);
    // The controller is started only when the towers hold their blocks, and the game is marked as
    // started directly, since the game manager is disabled here.
    input_->Starter();
    input_->isGameStarted = true;
}

void ControllerBoard::buildCamera() {
    // The camera's height of 3 is half the collider height, so the points screenOf projects are
    // level with it.
    GameObject& cam = scene().createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition(Vec3(0.0f, 3.0f, -14.0f));
    cam.addComponent<Camera>();
    // Switched off so that a shake request stays visible to the tests.
    shake_ = &cam.addComponent<Shake>();
    shake_->setEnabled(false);
}

void ControllerBoard::buildSoundPlayer() {
    auto pack = std::make_shared<SoundPackSO>();
    for (const char* name : {"Merge", "Fall"}) {
        SoundEffect effect;
        std::string clip = name;
        // Only the clip's first letter is lowered: the group stays "Merge" while its clip is
        // called "merge". The samples are 64 zeros, so a play is silent yet can still be recorded.
        clip[0] = static_cast<char>(std::tolower(clip[0]));
        effect.audioClip = AudioClip::fromSamples(clip, std::vector<std::int16_t>(64, 0));
        SoundEffectGroup group;
        group.name = name;
        group.soundEffects = {effect};
        pack->soundEffectGroups.push_back(group);
    }
    GameObject& player = scene().createObject("SoundPlayer");
    auto& source = player.addComponent<AudioSource>();
    auto& sound = player.addComponent<MySoundSystem>();
    sound.soundPackSO = pack;
    sound.AS = source;
    engine().prefs().setInt("IsSoundActive", 1);
}

void ControllerBoard::buildManagers(const BoardLayout& layout) {
    GameObject& managers = scene().createObject("Managers");
    input_ = &managers.addComponent<M_Input>();
    // The game manager and the saved-game system are here for their fields only.
    level_ = &managers.addComponent<M_Level>();
    level_->setEnabled(false);
    level_->LevelSystem = layout.levelMode;
    level_->levelInfo.Target = 15;
    level_->FreezeBar = scene().createObject("FreezeBar");
    level_->FreezeBar->addComponent<TweenAnimation>();
    GameObject& levelObject = scene().createObject("LevelObject");
    save_ = &levelObject.addComponent<LevelSaveSystem>();
    save_->setEnabled(false);

    M_Input& in = *input_;
    // Times and slot spacing come from the fixture's constants, not the shipped data. kStartY and
    // kPerY are also used by buildTower and addBlock, and the three places must agree on where a
    // slot lies.
    in.TowerLayer = layerBit(kTowerLayer);
    in.BlockLayer = layerBit(kBlockLayer);
    in.ExitAnimTime = kLift;
    in.MoveAnimTime = kFlight;
    in.EnterAnimTime = kDescent;
    in.SetTime = kWaveTime;
    in.startYpos = kStartY;
    in.perYpos = kPerY;
    in.NotMergeFallCurve = Curve::linear(0.0f, 0.0f, 1.0f, 1.0f);
    in.MergeFallCurve = Curve::linear(0.0f, 0.0f, 1.0f, 1.0f);
    in.RandomCurves = {Curve::linear(0.0f, 0.5f, 1.0f, 1.0f), Curve::linear(0.0f, 0.6f, 1.0f, 1.0f),
                       Curve::linear(0.0f, 0.7f, 1.0f, 1.0f)};
    in.RandomMultiplyFloats = {1.5f, 1.0f, 0.5f};
    in.colorPack = colourTable();
    in.ComboEffectPrefab = templates_.comboLabel;
    in.mergeParticle = templates_.mergeParticle;
    in.mergeDoubleParticle = templates_.mergeDoubleParticle;
    // The three prices differ, so the size of a single payment tells which skill was bought.
    in.BombPrice = 120;
    in.ChangePrice = 90;
    in.ShufflePrice = 60;

    GameObject& ghost = scene().createObject("FadeBlock");
    GameObject& ghostMesh = scene().createObject("FadeBlockMesh", &ghost.transform());
    ghostMesh.addComponent<MeshRenderer>(MeshRenderer::Mesh::Cube,
                                         makeMaterial(Color(1.0f, 1.0f, 1.0f, 0.5f), "Ghost"));
    ghost.setActive(false);
    in.FadeBlock = ghost;
    in.FadeBlockMesh = ghostMesh;
}

// The wave bar (child 0 the fill, child 1 the frozen fill), the freeze indicator, the wave
// label, the wave button and the skill buttons' price labels and closed images.
void ControllerBoard::buildHud() {
    canvas_ = &scene().createObject("Canvas");
    canvas_->addComponent<Canvas>();
    M_Input& in = *input_;

    // Children of the bar are found by position, so the creation order counts: another image on
    // this track belongs after the two fills.
    GameObject& track = image(scene(), *canvas_, "WaveBar").gameObject();
    fill_ = &image(scene(), track, "WaveFill");
    fill_->gameObject().setTag("fillImage");
    fill_->fillAmount = 0.0f;
    fill_->color = Color(0.20392157f, 1.0f, 0.44313726f, 1.0f);
    frozenFill_ = &image(scene(), track, "WaveFillFrozen");
    frozenFill_->gameObject().setActive(false);
    in.ExtraFillImage = image(scene(), track, "WaveTimeLeft");

    Image& snow = image(scene(), *canvas_, "FreezeImage");
    snow.gameObject().setActive(false);
    in.freezeImage = snow.gameObject();
    in.freezeTimeText = text(scene(), snow.gameObject(), "FreezeTimeText");
    in.LevelWaveCounterText = text(scene(), *canvas_, "LevelWaveCounterText");

    GameObject& button = image(scene(), *canvas_, "NewSetButton").gameObject();
    button.addComponent<TweenAnimation>().steps = {popStep()};
    in.NewSetButtonObject = button;

    in.BombPriceText = text(scene(), *canvas_, "BombPriceText");
    in.ChangePriceText = text(scene(), *canvas_, "ChangePriceText");
    in.ShufflePriceText = text(scene(), *canvas_, "ShufflePriceText");
    in.BombCloseImage = image(scene(), *canvas_, "BombCloseImage").gameObject();
    in.ChangeCloseImage = image(scene(), *canvas_, "ChangeCloseImage").gameObject();
    in.ShuffleCloseImage = image(scene(), *canvas_, "ShuffleCloseImage").gameObject();
}

void ControllerBoard::buildTowers(const BoardLayout& layout) {
    GameObject& container = scene().createObject("Towers");
    int count = static_cast<int>(layout.towers.size());
    for (int i = 0; i < count; ++i) {
        GameObject& tower = buildTower(i, count, layout.towerHeight);
        tower.transform().setParent(&container.transform(), true);
        // Towers are stored in layout order, which lets an index into layout.towers serve as the
        // tower index everywhere else.
        towers_.push_back(&tower);
    }
}

// The game's tower, standing at the fixture's spacing with a collider and an entry point of
// fixed height, so that the screen point over a tower does not depend on its height.
GameObject& ControllerBoard::buildTower(int index, int count, int height) {
    GameObject& root = scene().instantiate(templates_.tower);
    root.setName("Tower" + std::to_string(index));
    // Centres the row on x = 0: three towers stand at -2, 0 and 2, four at -3, -1, 1 and 3.
    float x = (index - (count - 1) * 0.5f) * kTowerGap;
    root.transform().setPosition(Vec3(x, 0.0f, 0.0f));
    auto& collider = *root.getComponent<BoxCollider>();
    // With its centre at half its height, the collider runs from the tower's foot at 0 up to 6,
    // whatever TowerHeight is.
    collider.size = Vec3(1.7f, kColliderHeight, 1.0f);
    collider.centre = Vec3(0.0f, kColliderHeight * 0.5f, 0.0f);

    auto& tower = *root.getComponent<Tower>();
    tower.EntryPos->transform().setLocalPosition(Vec3(0.0f, kColliderHeight + kPerY, 0.0f));
    tower.TowerHeight = height;
    // No start blocks, so a tower's contents come from addBlock alone.
    tower.StartBlockAmount = 0;
    tower.perYpos = kPerY;
    tower.startYpos = kStartY;
    return root;
}

GameObject& ControllerBoard::addBlock(int towerIndex, int number) {
    Tower& t = tower(towerIndex);
    GameObject& block = scene().instantiate(templates_.block, &t.BlockParent->transform());
    // The count is read before the block joins the list, so the first block lands at kStartY, the
    // second at kStartY + kPerY. Listing it first would leave a gap of one slot. Nothing here
    // checks the tower's height.
    block.transform().setLocalPosition(Vec3(0.0f, kStartY + kPerY * t.blockCount(), 0.0f));
    block.getComponent<Block>()->BlockNumber = number;
    t.Blocks.push_back(block);
    return block;
}

// Bottom to top; an empty entry in the list shows as -1 instead of being skipped, so positions
// still match the slots.
std::vector<int> ControllerBoard::numbers(int i) const {
    std::vector<int> out;
    for (auto& b : tower(i).Blocks) out.push_back(b ? b->getComponent<Block>()->BlockNumber : -1);
    return out;
}

// Heights are local to the block's parent, comparable with kStartY + kPerY * slot; -1 marks an
// empty entry.
std::vector<float> ControllerBoard::heights(int i) const {
    std::vector<float> out;
    for (auto& b : tower(i).Blocks) out.push_back(b ? b->transform().localPosition().y : -1.0f);
    return out;
}

// 0 stands for no lifted block.
int ControllerBoard::liftedNumber() const {
    Block* b = input_->liftedBlock();
    return b ? b->BlockNumber : 0;
}

Vec2 ControllerBoard::screenOf(int i) const {
    // Aims at the middle of the collider, not at a block, so the point is the same for an empty
    // tower and a full one.
    Vec3 centre =
        towerObject(i).transform().transformPoint(Vec3(0.0f, kColliderHeight * 0.5f, 0.0f));
    Vec3 screen = Camera::main()->worldToScreenPoint(centre);
    return Vec2(screen.x, screen.y);
}

void ControllerBoard::tapTower(int i) {
    pressTower(i);
    release();
}

// Leaves the pointer down; pair it with release, or use tapTower for both.
void ControllerBoard::pressTower(int i) {
    pressUntilSeen(engine(), screenOf(i));
}

void ControllerBoard::pressNowhere() {
    // A point close to the screen's corner, away from the centred row of towers.
    pressUntilSeen(engine(), Vec2(5.0f, 5.0f));
}

void ControllerBoard::release() {
    releaseUntilSeen(engine());
}

// The condition is tested before each frame, so one that already holds costs no frames, and once
// more after the last, so a change made by that final frame still counts. False means the time ran
// out.
bool ControllerBoard::runUntil(const std::function<bool()>& done, double maxSeconds) {
    long maxFrames = engine().framesIn(maxSeconds);
    for (long i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        frames(1);
    }
    return done();
}

// At rest means no block is held, input is accepted, and no block task, merge or new-wave
// animation is running. All five must hold together, as one may clear while another is still set.
bool ControllerBoard::quiet() const {
    const M_Input& in = *input_;
    return !in.Block_ && in.isAvailable && !in.isBlockTask && !in.MergeTime && !in.NewSetAnim;
}

void ControllerBoard::settle() {
    // Gives up after 30 seconds of game time and drops the result, so a test that depends on rest
    // should check quiet() afterwards.
    runUntil([this] { return quiet(); }, 30.0);
}

std::vector<std::string> ControllerBoard::comboTexts() {
    std::vector<std::string> out;
    // Destroyed objects can still be in the scene's list, so they are filtered out. The label's
    // text sits on the first child, not on the ComboEffect object itself.
    for (auto& o : scene().objects())
        if (!o->isDestroyed() && o->name() == "ComboEffect")
            out.push_back(o->transform().child(0)->gameObject().getComponent<Text>()->text);
    return out;
}

std::vector<ControllerBoard::Sound> ControllerBoard::sounds() {
    std::vector<Sound> out;
    // Plays are recorded by frame number; multiplying by the frame time gives seconds. At 0.02
    // seconds a frame, a play on frame 50 is reported at 1.0.
    for (const AudioPlay& play : engine().audio().recorder()->plays())
        out.push_back({play.clip, static_cast<double>(play.frame) * engine().config().frameTime});
    return out;
}

int ControllerBoard::countObjectsNamed(const std::string& name) {
    int n = 0;
    // Matches the exact name and leaves out objects already destroyed but still listed.
    for (auto& o : scene().objects())
        if (!o->isDestroyed() && o->name() == name) ++n;
    return n;
}

}  // namespace zel::test
