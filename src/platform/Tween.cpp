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
    TweenSpec spec;
    spec.kind = kind;
    spec.transform = &target;
    spec.owner = &target.gameObject();
    spec.to = to;
    spec.duration = duration;
    return managerOf(target).start(std::move(spec));
}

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

TweenRef jump(Transform& target, Vec3 worldEnd, float jumpPower, int numJumps, float duration) {
    TweenSpec spec;
    spec.kind = TweenKind::Jump;
    spec.transform = &target;
    spec.owner = &target.gameObject();
    spec.to = Vec4(worldEnd, 0.0f);
    spec.duration = duration;
    spec.jumpPower = jumpPower;
    spec.numJumps = numJumps;
    return managerOf(target).start(std::move(spec));
}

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

TweenRef shakeScale(Transform& target, float duration, Vec3 strength, int vibrato,
                    float randomness) {
    TweenSpec spec;
    spec.kind = TweenKind::ShakeScale;
    spec.transform = &target;
    spec.owner = &target.gameObject();
    spec.duration = duration;
    spec.shakeStrength = strength;
    spec.vibrato = vibrato;
    spec.randomness = randomness;
    return managerOf(target).start(std::move(spec));
}

TweenRef floatTo(Handle<Object> owner, float from, float to, float duration,
                 std::function<void(float)> setter) {
    TweenSpec spec;
    spec.kind = TweenKind::Float;
    spec.owner = owner.get();
    spec.from = Vec4(from, 0.0f, 0.0f, 0.0f);
    spec.to = Vec4(to, 0.0f, 0.0f, 0.0f);
    spec.duration = duration;
    spec.setFloat = std::move(setter);
    return Engine::current().tweens().start(std::move(spec));
}

TweenRef timer(Handle<Object> owner, float duration) {
    TweenSpec spec;
    spec.kind = TweenKind::Timer;
    spec.owner = owner.get();
    spec.from = Vec4(0.0f);
    spec.to = Vec4(1.0f, 0.0f, 0.0f, 0.0f);
    spec.duration = duration;
    spec.ease = Ease::Linear;
    return Engine::current().tweens().start(std::move(spec));
}

TweenRef colorTo(Handle<Object> owner, std::function<Color()> get, std::function<void(Color)> set,
                 Color end, float duration) {
    TweenSpec spec;
    spec.kind = TweenKind::Color;
    spec.owner = owner.get();
    spec.to = end;
    spec.duration = duration;
    spec.getColor = std::move(get);
    spec.setColor = std::move(set);
    return Engine::current().tweens().start(std::move(spec));
}

TweenRef fadeTo(Handle<Object> owner, std::function<Color()> get, std::function<void(Color)> set,
                float alpha, float duration) {
    TweenSpec spec;
    spec.kind = TweenKind::Fade;
    spec.owner = owner.get();
    spec.to = Vec4(0.0f, 0.0f, 0.0f, alpha);
    spec.duration = duration;
    spec.getColor = std::move(get);
    spec.setColor = std::move(set);
    return Engine::current().tweens().start(std::move(spec));
}

}  // namespace zel::tween
