// A block's number shown on its label, its colour from the shared colour table, the merge pulse,
// the merge particles and the grey fade of a lost game.
#include "board/Block.h"

#include "board/BoardDef.h"
#include "board/Tower.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

namespace zel {

namespace {

const Vec3 kBigNumberSize(0.1016476f, 0.1251048f, 0.1016476f);
const Vec3 kMergePulseScale(1.2f, 0.75f, 1.3f);
const Vec3 kRestScale(0.8f, 0.65f, 0.8f);
constexpr float kMergePulseSeconds = 0.1f;
constexpr float kMergeReturnSeconds = 0.06f;
// How far the label stands off the face it is printed on.
constexpr float kLabelLift = 0.001f;
const Color kLostGrey(0.5f, 0.5f, 0.5f, 1.0f);
constexpr float kLostGreySeconds = 1.0f;
// Shown values from this one up get the big label size.
constexpr long long kBigLabelValue = 1024;
// Two to the power of a number still fits a long long up to here.
constexpr int kLargestPowerShown = 62;

long long twoToThe(int number) {
    return 1LL << number;
}

}  // namespace

Tower* Block::tower() const {
    Transform* blockParent = transform().parent();
    Transform* towerObject = blockParent ? blockParent->parent() : nullptr;
    return towerObject ? towerObject->gameObject().getComponent<Tower>() : nullptr;
}

void Block::start() {
    if (MeshObject)
        if (auto* renderer = MeshObject->getComponent<MeshRenderer>()) {
            objectMat = renderer->sharedMaterial ? renderer->sharedMaterial->copy()
                                                 : std::make_shared<Material>();
            renderer->sharedMaterial = objectMat;
        }
    TargetInt = boardDef().targetNumber();
    bigNumberSize = kBigNumberSize;
    restScale_ = transform().localScale();
    TextUpdate();
}

void Block::update() {
    if (!FailColor || !objectMat) return;
    // A fresh fade each frame from the colour reached so far: the block settles on grey.
    greyTween_.kill();
    greyTween_ = tween::materialColor(Handle<Object>(this), objectMat, kLostGrey, kLostGreySeconds);
}

void Block::TextUpdate() {
    writeLabel();
    if (!boardDef().colorPack) return;
    const ColorScriptable& colors = *boardDef().colorPack;
    // A number outside the table keeps the colours it has.
    if (!colors.has(BlockNumber)) return;
    const Color& face = colors.NumbersColor[BlockNumber];
    if (NumberText) NumberText->color = colors.labelOn(face);
    if (objectMat) objectMat->color = face;
}

void Block::writeLabel() {
    if (!NumberText) return;
    bool powerOfTwo = boardDef().powerOfTwoLabels;
    NumberText->text = labelFor(BlockNumber, powerOfTwo);
    bool big = powerOfTwo && BlockNumber >= 0 &&
               (BlockNumber > kLargestPowerShown || twoToThe(BlockNumber) >= kBigLabelValue);
    if (big) NumberText->transform().setLocalScale(bigNumberSize);
}

void Block::MergeAnim() {
    if (!MeshObject) return;
    Handle<GameObject> mesh = MeshObject;
    tween::scale(mesh->transform(), kMergePulseScale, kMergePulseSeconds).onComplete([mesh] {
        if (mesh) tween::scale(mesh->transform(), kRestScale, kMergeReturnSeconds);
    });
    keepLabelOnFace(kMergePulseScale.z, kRestScale.z);
}

// The label rides on the face toward the camera as the pulse swells and settles, so the
// swelling cube never swallows its number.
void Block::keepLabelOnFace(float pulseDepth, float restDepth) {
    if (!NumberText) return;
    Handle<TextLabel3D> label = NumberText;
    auto faceAt = [&](float depth) {
        Vec3 p = label->transform().localPosition();
        return Vec3(p.x, p.y, -0.5f * depth - kLabelLift);
    };
    Vec3 pulseFace = faceAt(pulseDepth), restFace = faceAt(restDepth);
    tween::localMove(label->transform(), pulseFace, kMergePulseSeconds)
        .onComplete([label, restFace] {
            if (label) tween::localMove(label->transform(), restFace, kMergeReturnSeconds);
        });
}

void Block::MergeEffect() {
    const ObjectTemplate& particle = boardDef().mergeParticle;
    if (!particle) return;
    GameObject& burst = scene().instantiate(particle, transform().position(), kIdentityRotation);
    if (auto* particles = burst.getComponent<ParticleBurst>()) particles->material = objectMat;
}

std::string Block::labelFor(int number, bool powerOfTwo) {
    if (!powerOfTwo) return std::to_string(number);
    if (number < 0 || number > kLargestPowerShown) return "2^" + std::to_string(number);
    return std::to_string(twoToThe(number));
}

void Block::startCarried() {
    restTween.kill();
    stopSkillMove();
    InMotion = true;
}

}  // namespace zel
