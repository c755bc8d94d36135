/*
 * Plays the skills' visual effects as tweens and answers which tower still lists a block. Panels
 * are moved as whole objects, while wobble, shake and spin act on a block's first child and leave
 * its root alone. A wobble lasts until its caller hands the returned reference to stopWobble, and
 * standUpright then clears the angle left over. Sparks take their colour from the block's current
 * number, so they must come after the new number is written.
 */
#include "skills/SkillLooks.h"

#include <algorithm>

#include "board/Tower.h"
#include "controller/M_Input.h"
#include "platform/Engine.h"
#include "platform/Tween.h"
#include "platform/Wiring.h"

namespace zel::skills {

namespace {

const Vec3 kInfoShown(0.0f, -500.0f, 0.0f);
const Vec3 kInfoRest(0.0f);
constexpr float kInfoSlideSeconds = 1.0f;

constexpr float kWobbleDegrees = 5.0f;
constexpr float kWobbleShortest = 0.15f;
constexpr float kWobbleLongest = 0.2f;

// Three shakes of 0.2 s end at 0.6 s. The spin starts between 0.5 and 0.8 s and takes 0.6 s, so it
// ends between 1.1 and 1.4 s. The deal at 0.9 s thus falls while every block is turning.
constexpr float kShakeSeconds = 0.2f;
const Vec3 kShakeStrength(0.1f, 0.2f, 0.1f);
constexpr int kShakeVibrato = 6;
constexpr float kShakeRandomness = 20.0f;
constexpr int kShakes = 3;
constexpr float kHalfTurnSeconds = 0.3f;
constexpr float kSpinEarliest = 0.5f;
constexpr float kSpinLatest = 0.8f;

// The part of a block that turns: its first child, the cube.
Transform* turningPart(Block& block) {
    // The root carries the collider that taps hit, so turning only the child keeps the tap target
    // still.
    Transform& root = block.transform();
    return wired(root.childCount() > 0 ? root.child(0) : nullptr,
                 "a block's cube (its first child)");
}

TweenManager& tweensOf(GameObject& object) {
    return object.scene().engine().tweens();
}

}  // namespace

void slideInfoIn(const Handle<GameObject>& panel) {
    GameObject* p = wired(panel.get(), "the skill's info panel");
    if (!p) return;
    // A slide-out still playing would hide the panel under the new skill.
    tweensOf(*p).kill(*p);
    p->setActive(true);
    tween::localMove(p->transform(), kInfoShown, kInfoSlideSeconds);
}

void slideInfoOut(const Handle<GameObject>& panel) {
    GameObject* p = wired(panel.get(), "the skill's info panel");
    if (!p) return;
    // A slide-in still playing would pull the panel the other way.
    tweensOf(*p).kill(*p);
    Handle<GameObject> handle = panel;
    tween::localMove(p->transform(), kInfoRest, kInfoSlideSeconds).onComplete([handle] {
        if (handle) handle->setActive(false);
    });
}

TweenRef startWobble(Block& block, Random& random) {
    Transform* part = turningPart(block);
    if (!part) return {};
    // Yoyo swings between the start angle and the end angle, so the start must be -5 for an even
    // rock around upright.
    part->setLocalRotation(eulerDegrees(Vec3(0.0f, -kWobbleDegrees, 0.0f)));
    return tween::localRotate(*part, Vec3(0.0f, kWobbleDegrees, 0.0f),
                              random.range(kWobbleShortest, kWobbleLongest))
        .setEase(Ease::Linear)
        .setLoops(-1, LoopType::Yoyo);
}

void stopWobble(const TweenRef& wobble) {
    // The wobble loops without end. It has to be stopped before standUpright, or its next step
    // would tilt the part again.
    wobble.setLoops(1);
    wobble.rewind();
    wobble.kill();
}

void standUpright(Block& block) {
    if (Transform* part = turningPart(block)) part->setLocalRotation(kIdentityRotation);
}

void shakeAndSpin(Block& block, Random& random) {
    Transform* part = turningPart(block);
    if (!part) return;
    tween::shakeScale(*part, kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness)
        .setEase(Ease::Linear)
        .setLoops(kShakes, LoopType::Restart);
    // Incremental starts the second half where the first ended: 0 to 180, then 180 to 360.
    tween::localRotate(*part, Vec3(0.0f, 180.0f, 0.0f), kHalfTurnSeconds)
        .setDelay(random.range(kSpinEarliest, kSpinLatest))
        .setEase(Ease::Linear)
        .setLoops(2, LoopType::Incremental);
}

void shuffleSparks(Block& block) {
    const M_Input* input = wired(M_Input::I, "M_Input for the shuffle's sparks");
    if (!input) return;
    if (!input->Shuffleparticle) {
        reportMissing("M_Input.Shuffleparticle");
        return;
    }
    GameObject& sparks = block.scene().instantiate(input->Shuffleparticle,
                                                   block.transform().position(), kIdentityRotation);
    auto* particles = wired(sparks.getComponent<ParticleBurst>(), "the shuffle sparks' particles");
    const ColorScriptable* colors = wired(input->colorPack.get(), "M_Input.colorPack");
    // A number past the colour table keeps the sparks' own colour, as the block keeps its own.
    if (!particles || !colors || !colors->has(block.BlockNumber)) return;
    particles->material = makeMaterial(colors->NumbersColor[block.BlockNumber]);
}

Tower* towerHolding(const Block& block) {
    Tower* tower = block.tower();
    if (!tower) return nullptr;
    // Having a tower is not enough: BombFunc takes a hit block out of Blocks at once, while its
    // object lives on until it has shrunk.
    const GameObject* object = &block.gameObject();
    bool listed = std::any_of(tower->Blocks.begin(), tower->Blocks.end(),
                              [object](const Handle<GameObject>& b) { return b.get() == object; });
    return listed ? tower : nullptr;
}

}  // namespace zel::skills
