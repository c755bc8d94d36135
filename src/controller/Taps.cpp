// The controller's life, its preparation for a game and its physics-step input: the wave timer,
// the wave start at a quiet moment, and presses on towers turned into lifts and drops.
#include <algorithm>
#include <string>

#include "board/Block.h"
#include "board/BoardDef.h"
#include "board/Tower.h"
#include "controller/M_Input.h"
#include "feedback/MySoundSystem.h"
#include "feedback/Shake.h"
#include "game/BlockFinish.h"
#include "game/M_Level.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Wiring.h"

namespace zel {

void M_Input::awake() {
    I = this;
    // Registers the routine under its name, because the physics step and the wave button both
    // start it through call("NewSet").
    defineMethod("NewSet", [this] { startRoutine(NewSet()); });
}

void M_Input::start() {
    fillBoardDef();
}

void M_Input::onDestroy() {
    if (I == this) I = nullptr;
}

void M_Input::fillBoardDef() {
    BoardDef def = defaultBoardDef();
    def.startYpos = startYpos;
    def.perYpos = perYpos;
    def.RandomNumberCurve = RandomNumberCurve;
    def.RandomMultiply = RandomMultiply;
    def.lowestNumber = [] { return M_Level::I ? M_Level::I->MinNumberInGame : 0; };
    def.colorPack = colorPack;
    def.mergeParticle = mergeParticle;
    def.targetNumber = [] { return M_Level::I ? M_Level::I->levelInfo.Target : 0; };
    if (const M_Level* level = M_Level::I) def.powerOfTwoLabels = level->version_2048;
    def.towerFailed = [] {
        if (M_Input::I) M_Input::I->AllTowerFail();
        if (M_Level::I) M_Level::I->IsFail = true;
    };
    def.moveCut = [] {
        if (M_Input::I) M_Input::I->isBlockTask = false;
    };
    def.blockFinished = finishBlock;
    def.BombFallCurve = BombFallCurve;
    def.towers = [] {
        std::vector<Tower*> towers;
        // A tower that is gone stays in the list as null, so positions match TowerList and a
        // reader has to check each entry.
        if (M_Input::I)
            for (const Handle<GameObject>& object : M_Input::I->TowerList)
                towers.push_back(object ? object->getComponent<Tower>() : nullptr);
        return towers;
    };
    def.gameEnded = [] { return M_Input::I && M_Input::I->isGameEnded; };
    def.skillRunning = [] { return M_Input::I && M_Input::I->SkillPart; };
    def.waveBeingPlaced = [] { return M_Input::I && M_Input::I->NewSetAnim; };
    // While MergeTime is set, UpdateFunc sees no quiet moment, so a due wave waits for the merge
    // chain to end.
    def.mergeChainRunning = [](bool running) {
        if (M_Input::I) M_Input::I->MergeTime = running;
    };
    def.mergedInto = [](int number) {
        Shake::requestOnMainCamera();
        MySoundSystem::PlaySound("Merge");
        if (M_Level::I) M_Level::I->addScore(number);
    };
    setBoardDef(std::move(def));
}

void M_Input::fixedUpdate() {
    if (isGameEnded || !isGameStarted) return;
    // The timer moves first, so the bar drawn next shows this step's value, including a reset to
    // 0.
    UpdateFunc();
    WaveBarAndTier();
}

namespace {

// Every tower of the board, in the order of the tower container's children (left to right).
std::vector<Handle<GameObject>> towersLeftToRight(const Scene& scene) {
    std::vector<GameObject*> found = scene.findAllWithTag("Tower");
    std::erase_if(found, [](GameObject* o) { return o->isDestroyRequested(); });
    // The order matters beyond looks: addWave gives the help block to the last entry, taking it
    // for the rightmost tower.
    std::stable_sort(found.begin(), found.end(), [](GameObject* a, GameObject* b) {
        return a->transform().siblingIndex() < b->transform().siblingIndex();
    });
    return {found.begin(), found.end()};
}

void writeNumber(const Handle<Text>& label, int value) {
    if (label) label->text = std::to_string(value);
}

}  // namespace

void M_Input::Starter() {
    TowerList = towersLeftToRight(scene());

    // The ghost block gets a material of its own, coloured at each lift.
    if (FadeBlockMesh)
        if (auto* renderer = FadeBlockMesh->getComponent<MeshRenderer>()) {
            // Colouring a shared material would recolour every renderer that uses it, hence the
            // copy.
            FadeBlockMaterial = renderer->sharedMaterial ? renderer->sharedMaterial->copy()
                                                         : std::make_shared<Material>();
            renderer->sharedMaterial = FadeBlockMaterial;
        }

    fillImage = nullptr;
    fillImageFreeze = nullptr;
    if (GameObject* bar = scene().findWithTag("fillImage")) {
        fillImage = bar->getComponent<Image>();
        Transform* track = bar->transform().parent();
        // The freeze fill is the second child of the bar's parent, so the parent needs at least
        // two children; otherwise fillImageFreeze stays empty.
        if (track && track->childCount() > 1)
            fillImageFreeze = track->child(1)->gameObject().getComponent<Image>();
    }

    writeNumber(BombPriceText, BombPrice);
    writeNumber(ShufflePriceText, ShufflePrice);
    writeNumber(ChangePriceText, ChangePrice);
    for (const SkillBarParts& bar : moreSkillBars) {
        writeNumber(bar.bombPrice, BombPrice);
        writeNumber(bar.shufflePrice, ShufflePrice);
        writeNumber(bar.changePrice, ChangePrice);
    }
    if (LevelWaveCounterText)
        LevelWaveCounterText->text = "WAVE " + std::to_string(LevelWaveCounter);

    IsSetAvailable();
    SkillButtonControl();
    // Must precede fillBoardDef, which passes RandomNumberCurve on to the board.
    if (!RandomCurves.empty()) RandomNumberCurve = RandomCurves[0];
    fillBoardDef();
    // No tier is -1 (they run from 0 to 2), so the first WaveBarAndTier sees a change and fills
    // the board def again with that tier's curve and multiplier.
    boardTier_ = -1;
}

void M_Input::UpdateFunc() {
    Input& input = engine().input();

    // Read before a lifted block raises isBlockTask below, so it reflects the flag as it stood
    // when the step began.
    isSaveAvailable = isAvailable && !isBlockTask;

    if (!NewSetAnim && !Freeze && !SkillPart) TimeCounter += engine().time().fixedDeltaTime();

    if (Block_) isBlockTask = true;

    // Remembers that a wave is due until a quiet moment comes. With a SetTime of 10, a finger held
    // down from 9 to 12 seconds delays the wave until it lifts.
    if (TimeCounter >= SetTime && isAvailable) NewSetWait = true;

    bool quiet = isAvailable && input.touchCount() == 0 && !isBlockTask && !MergeTime &&
                 !isFinishBlockAnim && !Freeze && !SkillPart;
    if (NewSetWait && quiet) {
        // Flag and timer are cleared before the routine starts, so the next step does not ask for
        // the same wave again.
        NewSetWait = false;
        TimeCounter = 0.0f;
        call("NewSet");
    }

    // TouchDownBool makes a held button count as one press; the release branch below arms it
    // again.
    if (input.getMouseButton(0) && !SkillPart && !TouchDownBool) pressStep();

    if (!input.getMouseButton(0) && !SkillPart) {
        TouchDownBool = false;
        if (FadeBlock) FadeBlock->setActive(false);
    }

    if (input.touchCount() > 0 && Block_) DragSteps();
    // A startPos of almost zero length means no gesture. The limit is on the squared length, so
    // 1e-10 stands for a length of 0.00001.
    bool gestureUnderway = glm::dot(startPos, startPos) >= 1e-10f;
    if (input.touchCount() == 0 && gestureUnderway) ReleaseSteps();

    if (SkillPart) SkillUpdate();
}

// A new press: a lift from the tower under the pointer when the hand is empty, then a drop
// (or a queued drop while the lift still plays) when a block is lifted.
void M_Input::pressStep() {
    TouchDownBool = true;
    pressOn(towerUnderPointer());
}

void M_Input::pressOn(GameObject* hit) {
    Tower* tower = towerOf(hit);
    if (!Tower_ && isAvailable && !NewSetAnim) {
        if (tower && tower->TowerTask) return refuseIfBusy(hit);
        if (tower && tower->blockCount() > 0) TouchForExit(*hit);
    }

    // Tested afresh after a possible lift, so one press can run through both halves.
    if (!Tower_ || !Block_) return;
    if (!tower) return;
    // A queued tower also has TowerTask set, so pressing it again ends here; refuseIfBusy stays
    // silent for TowerSaved.
    if (tower->TowerTask) return refuseIfBusy(hit);
    if (isAvailable) {
        TouchForEnter(*hit);
        return;
    }
    if (Tower_ == hit) return;  // the origin tower during the lift: nothing
    queueDrop(*hit);
}

void M_Input::queueDrop(GameObject& towerObject) {
    // Only one drop can wait. Queueing tower B after tower A first frees A, which must happen
    // while TowerSaved still points to it; otherwise A would keep refusing presses as busy.
    if (Tower* queued = towerOf(TowerSaved.get())) queued->TowerTask = false;
    isSavedInput = true;
    TowerSaved = towerObject;
    if (Tower* tower = towerOf(&towerObject)) tower->TowerTask = true;
}

Tower* M_Input::towerOf(GameObject* object) const {
    return object ? object->getComponent<Tower>() : nullptr;
}

Block* M_Input::liftedBlock() const {
    return blockOf(Block_);
}

// Gives null without a main camera, with nothing on TowerLayer within 100 units, or when the
// object hit lacks the Tower tag. pressOn accepts null, since towerOf passes it through.
GameObject* M_Input::towerUnderPointer() const {
    Camera* camera = Camera::main();
    if (!camera) return nullptr;
    Ray ray = camera->screenPointToRay(engine().input().mousePosition());
    auto hit = engine().physics().raycast(ray, 100.0f, TowerLayer);
    if (!hit || !hit->object || !hit->object->compareTag("Tower")) return nullptr;
    return hit->object;
}

// Without a controller or its colour pack, the label colour passed in comes back unchanged.
Color labelColorOn(Color face, Color label) {
    M_Input* input = wired(M_Input::I, "M_Input for the colour pack");
    if (!input || !wired(input->colorPack.get(), "M_Input.colorPack")) return label;
    return input->colorPack->labelOn(face);
}

}  // namespace zel
