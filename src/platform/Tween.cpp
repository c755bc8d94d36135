/*
 * Each function here describes one tween in a TweenSetup and hands it to a TweenManager, which
 * runs it. Functions that take a Transform reach the manager through the target's scene and make
 * its game object the owner; those that take an owner handle use the current engine. Apart from
 * floatTo and timer, none gives a start value: the manager reads it from the target when the
 * tween's delay is over.
 */
#include "Tween.h"

#include <utility>

#include "Engine.h"
#include "GameObject.h"
#include "Scene.h"
#include "Transform.h"

namespace zel::tween {

namespace {

TweenManager& managerOf(Transform& target) {
    return target.gameObject().scene().engine().tweens();
}

TweenRef startOn(Transform& target, TweenKind kind, Vec4 to, float duration) {
    TweenSetup setup;
    setup.kind = kind;
    setup.transform = &target;
    setup.owner = &target.gameObject();
    setup.to = to;
    setup.duration = duration;
    return managerOf(target).start(std::move(setup));
}

// Packed as x, y, z, w; toQuat in the manager unpacks the same order, so the two must change
// together.
Vec4 quatToVec4(Quat q) {
    return Vec4(q.x, q.y, q.z, q.w);
}

}  // namespace

TweenRef move(Transform& target, Vec3 worldEnd, float duration) {
    return startOn(target, TweenKind::Move, Vec4(worldEnd, 0.0f), duration);
}

TweenRef localMove(Transform& target, Vec3 localEnd, float duration) {
    return startOn(target, TweenKind::LocalMove, Vec4(localEnd, 0.0f), duration);
}

// The manager raises numJumps to at least 1.
TweenRef jump(Transform& target, Vec3 worldEnd, float jumpPower, int numJumps, float duration) {
    TweenSetup setup;
    setup.kind = TweenKind::Jump;
    setup.transform = &target;
    setup.owner = &target.gameObject();
    setup.to = Vec4(worldEnd, 0.0f);
    setup.duration = duration;
    setup.jumpPower = jumpPower;
    setup.numJumps = numJumps;
    return managerOf(target).start(std::move(setup));
}

// FastBeyond360 keeps the angles as plain numbers, so 720 degrees is two turns; as a quaternion
// the same angle would be no turn at all. Fast converts to a quaternion and goes through the other
// overload.
TweenRef localRotate(Transform& target, Vec3 eulerDegreesEnd, float duration, RotateMode mode) {
    if (mode == RotateMode::FastBeyond360)
        return startOn(target, TweenKind::RotateEuler, Vec4(eulerDegreesEnd, 0.0f), duration);
    return localRotate(target, eulerDegrees(eulerDegreesEnd), duration);
}

TweenRef localRotate(Transform& target, Quat end, float duration) {
    return startOn(target, TweenKind::RotateFast, quatToVec4(end), duration);
}

TweenRef scale(Transform& target, Vec3 end, float duration) {
    return startOn(target, TweenKind::Scale, Vec4(end, 0.0f), duration);
}

// No end value is set: the shake is an offset from the scale captured at its start, and its last
// point is zero.
TweenRef shakeScale(Transform& target, float duration, Vec3 strength, int vibrato,
                    float randomness) {
    TweenSetup setup;
    setup.kind = TweenKind::ShakeScale;
    setup.transform = &target;
    setup.owner = &target.gameObject();
    setup.duration = duration;
    setup.shakeStrength = strength;
    setup.vibrato = vibrato;
    setup.randomness = randomness;
    return managerOf(target).start(std::move(setup));
}

// The start value must be given here, because a setter alone offers nothing to read it from and
// the manager's capture leaves a Float tween's from as it is.
TweenRef floatTo(Handle<Object> owner, float from, float to, float duration,
                 std::function<void(float)> setter) {
    TweenSetup setup;
    setup.kind = TweenKind::Float;
    setup.owner = owner;
    setup.from = Vec4(from, 0.0f, 0.0f, 0.0f);
    setup.to = Vec4(to, 0.0f, 0.0f, 0.0f);
    setup.duration = duration;
    setup.setFloat = std::move(setter);
    return Engine::current().tweens().start(std::move(setup));
}

// The manager applies nothing for a Timer, so only its delay, length, loops and callbacks matter.
TweenRef timer(Handle<Object> owner, float duration) {
    TweenSetup setup;
    setup.kind = TweenKind::Timer;
    setup.owner = owner;
    setup.from = Vec4(0.0f);
    setup.to = Vec4(1.0f, 0.0f, 0.0f, 0.0f);
    setup.duration = duration;
    setup.ease = Ease::Linear;
    return Engine::current().tweens().start(std::move(setup));
}

// get is called once, when the start colour is captured; after that only set is called.
TweenRef colorTo(Handle<Object> owner, std::function<Color()> get, std::function<void(Color)> set,
                 Color end, float duration) {
    TweenSetup setup;
    setup.kind = TweenKind::Color;
    setup.owner = owner;
    setup.to = end;
    setup.duration = duration;
    setup.getColor = std::move(get);
    setup.setColor = std::move(set);
    return Engine::current().tweens().start(std::move(setup));
}

TweenRef fadeTo(Handle<Object> owner, std::function<Color()> get, std::function<void(Color)> set,
                float alpha, float duration) {
    TweenSetup setup;
    setup.kind = TweenKind::Fade;
    setup.owner = owner;
    // Only the alpha is read. The zeros never reach the target, because the manager calls get
    // again at each update and replaces just the alpha of what it returns.
    setup.to = Vec4(0.0f, 0.0f, 0.0f, alpha);
    setup.duration = duration;
    setup.getColor = std::move(get);
    setup.setColor = std::move(set);
    return Engine::current().tweens().start(std::move(setup));
}

}  // namespace zel::tween
