/*
 * Tweens live in a reusable array of slots, and a PoolId names one by index and generation, so a
 * reference to a finished tween cannot reach the slot's next user. Each update moves a tween
 * through its delay, the capture of its start value, its loops and its end, and apply writes the
 * value to the target. Setters, getters and callbacks are game code that may start or kill tweens,
 * which can move or free slots: after such a call the code checks stillLive and fetches the slot
 * again. BusyScope keeps the callbacks of released tweens in memory until the outermost operation
 * ends.
 */
#include "TweenManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "Engine.h"
#include "GameObject.h"
#include "Scene.h"
#include "Transform.h"

namespace zel {

namespace {

// Slack for sums of frame times that land a hair short of a duration.
constexpr double kTimeEpsilon = 1e-6;

// The Quat constructor takes w first, while the vector holds it last.
Quat toQuat(Vec4 v) {
    return Quat(v.w, v.x, v.y, v.z);
}

Vec3 lerp3(Vec4 from, Vec4 to, float progress) {
    return Vec3(from) + (Vec3(to) - Vec3(from)) * progress;
}

// The offset of a shake at eased progress e: straight lines through the shake points, from
// no offset at the start to the last point (no offset) at the end.
Vec3 shakeOffset(const std::vector<Vec3>& points, float e) {
    if (points.empty()) return Vec3(0.0f);
    e = std::clamp(e, 0.0f, 1.0f);
    float position = e * static_cast<float>(points.size());
    // With four points, e = 0.6 gives position 2.4: segment 2, 0.4 of the way from points[1] to
    // points[2]. At e = 1 the position is 4, and the bound keeps the segment at 3 with a fraction
    // of 1, which is the last point.
    std::size_t segment = std::min(static_cast<std::size_t>(position), points.size() - 1);
    float fraction = std::min(position - static_cast<float>(segment), 1.0f);
    Vec3 a = segment == 0 ? Vec3(0.0f) : points[segment - 1];
    return a + (points[segment] - a) * fraction;
}

// Linear and the default OutQuad are most tweens' easings: computed here without a call.
inline float easeQuick(Ease e, float u) {
    if (e == Ease::Linear) return u;
    if (e == Ease::OutQuad) return 1.0f - (1.0f - u) * (1.0f - u);
    return ease(e, u);
}

Quat rotationTimes(Quat delta, int times) {
    float angle = glm::angle(delta);
    // A rotation of no angle has no meaningful axis to turn about.
    if (angle == 0.0f) return kIdentityRotation;
    return glm::angleAxis(angle * static_cast<float>(times), glm::axis(delta));
}

}  // namespace

TweenManager::BusyScope::~BusyScope() {
    // Scopes nest, for instance when a callback kills a tween during update; only the outermost
    // one may free the extras, since an inner one can end while a callback held in them is still
    // running.
    if (--m_.busy_ == 0) m_.graveyard_.clear();
}

TweenManager::~TweenManager() {
    killAll();
}

TweenRef TweenManager::start(TweenSetup setup) {
    // A null owner is allowed and means no target; an owner that was set but is already gone
    // yields an empty reference.
    if (setup.owner.key() && !setup.owner.alive()) return TweenRef();
    std::uint32_t index;
    if (!free_.empty()) {
        // A reused slot keeps the generation that release left in it, already different from that
        // in older references.
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.live = true;
    // update raises the count before its pass and skips tweens born at that count. A tween started
    // by a callback therefore waits for the next update, whichever slot it got, while one started
    // between updates runs in the coming one.
    s.bornAt = updateCount_;
    s.kind = setup.kind;
    s.ease = setup.ease;
    s.duration = std::max(0.0f, setup.duration);
    s.from = setup.from;
    s.to = setup.to;
    s.jumpPower = setup.jumpPower;
    s.numJumps = std::max(1, setup.numJumps);
    s.transform = setup.transform;
    s.hasOwner = setup.owner.key() != nullptr;
    s.owner = setup.owner;
    // Counts the tweens on the owner; release takes this one off again.
    if (const Object* owner = s.owner.remains()) ++owner->tweens_;
    // Extras are allocated only where needed, so plain moves and scales do without them.
    // ShakeScale must have them, because makeShakePoints and apply use them unchecked.
    bool needsExtras =
        setup.setFloat || setup.getColor || setup.setColor || setup.kind == TweenKind::ShakeScale;
    if (needsExtras) {
        Extras& x = extrasOf(s);
        x.setFloat = std::move(setup.setFloat);
        x.getColor = std::move(setup.getColor);
        x.setColor = std::move(setup.setColor);
        x.shakeStrength = setup.shakeStrength;
        x.vibrato = setup.vibrato;
        x.randomness = setup.randomness;
    }
    ++liveCount_;
    return TweenRef(this, idOf(index));
}

TweenManager::Extras& TweenManager::extrasOf(Slot& s) {
    if (!s.extras) s.extras = std::make_unique<Extras>();
    return *s.extras;
}

bool TweenManager::targetAlive(const Slot& s) const {
    return !s.hasOwner || s.owner.alive();
}

TweenManager::Slot* TweenManager::find(PoolId id) {
    if (id.index >= slots_.size()) return nullptr;
    Slot& s = slots_[id.index];
    // A tween whose owner is destroyed counts as gone even before its slot is released.
    if (!s.live || s.generation != id.generation || !targetAlive(s)) return nullptr;
    return &s;
}

// Tells whether a tween survived a call into game code. Unlike find, it ignores the owner and
// expects an index that is in range.
bool TweenManager::stillLive(PoolId id) const {
    const Slot& s = slots_[id.index];
    return s.live && s.generation == id.generation;
}

void TweenManager::release(std::uint32_t index) {
    Slot& s = slots_[index];
    if (!s.live) return;
    // A callback of this tween may be running right now: keep its extras until it returns.
    std::unique_ptr<Extras> extras = std::move(s.extras);
    if (extras && busy_ > 0) graveyard_.push_back(std::move(extras));
    // Owners outlive their tweens: the scene releases them as an owner's destruction takes
    // effect, before it is freed.
    if (const Object* owner = s.owner.remains()) --owner->tweens_;
    // The new generation makes every PoolId of the old tween stale; it has to be carried over
    // because the reset clears the whole slot.
    std::uint32_t generation = s.generation + 1;
    s = Slot();
    s.generation = generation;
    free_.push_back(index);
    --liveCount_;
}

// Released without finishing, so no onComplete runs.
void TweenManager::releaseDestroyedOwners() {
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].live && !targetAlive(slots_[i])) release(i);
}

void TweenManager::killAll() {
    BusyScope busy(*this);
    for (std::uint32_t i = 0; i < slots_.size(); ++i) release(i);
}

int TweenManager::kill(const Object& target, bool complete) {
    BusyScope busy(*this);
    // Only the tweens there are now: completions may start new tweens on the same target.
    std::vector<PoolId> doomed;
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].live && slots_[i].owner.key() == &target) doomed.push_back(idOf(i));
    int killed = 0;
    for (PoolId id : doomed) {
        // The completion of an earlier tween in the list may have ended this one already; it is
        // then not counted.
        if (!stillLive(id)) continue;
        killOne(id.index, complete);
        ++killed;
    }
    return killed;
}

void TweenManager::update(float scaledDelta, float unscaledDelta) {
    BusyScope busy(*this);
    ++updateCount_;
    // The size is read anew on each pass because callbacks may add slots. For the same reason s
    // must not be used after advance.
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        // No target check: a tween whose owner was destroyed was released then.
        if (!s.live || s.bornAt == updateCount_ || s.paused) continue;
        float delta = s.unscaled ? unscaledDelta : scaledDelta;
        double dt = static_cast<double>(delta * s.timeScale);
        if (!stepVectorWithinLoop(s, dt)) advance(i, dt);
    }
}

// Most tweens in a frame are a position or scale in the middle of a loop with no callback:
// that case is handled here, inline. Anything else (a delay, a start, a loop end, a curve, a
// callback, another kind) is left to advance().
inline bool TweenManager::stepVectorWithinLoop(Slot& s, double dt) {
    bool vectorKind =
        s.kind == TweenKind::LocalMove || s.kind == TweenKind::Move || s.kind == TweenKind::Scale;
    if (!vectorKind || !s.captured || s.hasCurve || s.hasOnUpdate || s.delayElapsed < s.delay)
        return false;
    double elapsed = s.elapsed + dt;
    // Returns before storing elapsed, because advance adds the same dt itself.
    if (elapsed >= s.duration - kTimeEpsilon) return false;
    s.elapsed = elapsed;
    float u = static_cast<float>(elapsed / s.duration);
    if (s.loopType == LoopType::Yoyo && s.loopsDone % 2 == 1) u = 1.0f - u;
    float e = easeQuick(s.ease == Ease::Unset ? defaultEase_ : s.ease, u);
    Vec3 v = lerp3(s.from, s.to, loopOffset(s) + e);
    if (s.kind == TweenKind::LocalMove)
        s.transform->setLocalPosition(v);
    else if (s.kind == TweenKind::Scale)
        s.transform->setLocalScale(v);
    else
        s.transform->setPosition(v);
    return true;
}

void TweenManager::advance(std::uint32_t index, double dt) {
    Slot* s = &slots_[index];
    const PoolId id = idOf(index);
    if (s->delayElapsed < s->delay) {
        s->delayElapsed += dt;
        if (s->delayElapsed < s->delay - kTimeEpsilon) return;
        // The part of the step beyond the delay goes to the animation: with a delay of 0.5, 0.49
        // already waited and a step of 0.02, 0.01 is left.
        dt = s->delayElapsed - s->delay;
        s->delayElapsed = s->delay;
    }
    if (!s->captured) {
        // Capturing only after the delay lets the tween start from wherever the target is by then.
        capture(index);
        if (!stillLive(id)) return;
        // The getter called by capture may have grown the array and left the old pointer dangling.
        s = &slots_[index];
    }
    s->elapsed += dt;
    // One long step may cover several loops: with a duration of 0.5 and 1.2 elapsed, an endless
    // tween counts two loops and goes on with 0.2, so u is 0.4.
    while (s->elapsed >= s->duration - kTimeEpsilon) {
        // A negative loop count never finishes here.
        if (s->loops >= 0 && s->loopsDone + 1 >= s->loops) {
            finish(index);
            return;
        }
        ++s->loopsDone;
        // Without the break a loop of no length would satisfy the condition forever.
        if (s->duration <= kTimeEpsilon) {
            s->elapsed = 0.0;  // an endless loop of no length: one loop per update
            break;
        }
        s->elapsed = std::max(0.0, s->elapsed - s->duration);
    }
    // Avoids dividing by zero; a tween of no length shows its end value.
    float u = s->duration > 0.0 ? static_cast<float>(s->elapsed / s->duration) : 1.0f;
    apply(index, u, s->hasOnUpdate);
}

void TweenManager::capture(std::uint32_t index) {
    Slot& s = slots_[index];
    // Set once per tween and kept by restart and rewind, so both return to the first captured
    // start.
    s.captured = true;
    Transform* t = s.transform;
    switch (s.kind) {
        case TweenKind::Move:
        case TweenKind::Jump:
            s.from = Vec4(t->position(), 0.0f);
            break;
        case TweenKind::LocalMove:
            s.from = Vec4(t->localPosition(), 0.0f);
            break;
        case TweenKind::Scale:
            s.from = Vec4(t->localScale(), 0.0f);
            break;
        case TweenKind::ShakeScale:
            s.from = Vec4(t->localScale(), 0.0f);
            makeShakePoints(s);
            break;
        case TweenKind::RotateFast: {
            Quat q = t->localRotation();
            s.from = Vec4(q.x, q.y, q.z, q.w);
            break;
        }
        case TweenKind::RotateEuler:
            s.from = Vec4(t->localEulerAngles(), 0.0f);
            break;
        // Their start value came with the setup.
        case TweenKind::Float:
        case TweenKind::Timer:
            break;
        case TweenKind::Color:
        case TweenKind::Fade: {
            // The getter is game code: it may start or kill tweens and so move the slots.
            const PoolId id = idOf(index);
            Extras* x = s.extras.get();
            Color c = x && x->getColor ? x->getColor() : Color(0.0f);
            // Written through the index, and only if this tween still holds the slot; otherwise
            // the colour could land in another tween.
            if (stillLive(id)) slots_[index].from = c;
            break;
        }
    }
}

void TweenManager::makeShakePoints(Slot& s) {
    Extras& x = *s.extras;
    Random& random = s.transform->gameObject().scene().engine().random();
    // A vibrato of 10 over 0.5 seconds gives five points, with decays 1, 0.75, 0.5, 0.25 and a
    // last point left at zero. The minimum of two keeps the division by count - 1 valid.
    int count = std::max(2, static_cast<int>(static_cast<double>(x.vibrato) * s.duration));
    // At 90 degrees the share is 0.5, so each axis is half alternating sign and half random:
    // between 0 and 1 on even points, between -1 and 0 on odd ones. The random source is asked
    // three times per point even when the share is 0.
    float randomShare = std::clamp(x.randomness / 180.0f, 0.0f, 1.0f);
    x.shakePoints.assign(static_cast<std::size_t>(count), Vec3(0.0f));
    for (int i = 0; i < count - 1; ++i) {
        float decay = 1.0f - static_cast<float>(i) / static_cast<float>(count - 1);
        float sign = i % 2 == 0 ? 1.0f : -1.0f;
        Vec3 direction;
        for (int axis = 0; axis < 3; ++axis)
            direction[axis] = sign * (1.0f - randomShare) + randomShare * random.range(-1.0f, 1.0f);
        x.shakePoints[static_cast<std::size_t>(i)] = x.shakeStrength * decay * direction;
    }
}

// A curve takes precedence over the ease. An unset ease is looked up at each update, so a change
// of the default also affects running tweens.
float TweenManager::easedProgress(const Slot& s, float u) const {
    if (s.hasCurve) return s.extras->curve.evaluate(u);
    return easeQuick(s.ease == Ease::Unset ? defaultEase_ : s.ease, u);
}

// In the third incremental loop loopsDone is 2, so progress runs from 2 to 3 and the motion
// carries on where the last loop ended.
float TweenManager::loopOffset(const Slot& s) {
    return s.loopType == LoopType::Incremental ? static_cast<float>(s.loopsDone) : 0.0f;
}

// Returns false when the tween is gone afterwards; the caller must then leave the slot alone.
bool TweenManager::apply(std::uint32_t index, float u, bool callOnUpdate) {
    Slot& s = slots_[index];
    const PoolId id = idOf(index);
    // Odd loops run backwards, and u is flipped before easing so that the way back retraces the
    // way out. A two-loop yoyo therefore finishes at its start value.
    if (s.loopType == LoopType::Yoyo && s.loopsDone % 2 == 1) u = 1.0f - u;
    const float e = easedProgress(s, u);
    const float k = loopOffset(s);
    const float progress = k + e;
    Transform* t = s.transform;
    Extras* x = s.extras.get();  // heap-held: stays put while callbacks change the slots
    switch (s.kind) {
        case TweenKind::Move:
            t->setPosition(lerp3(s.from, s.to, progress));
            break;
        case TweenKind::LocalMove:
            t->setLocalPosition(lerp3(s.from, s.to, progress));
            break;
        case TweenKind::Jump: {
            Vec3 p = lerp3(s.from, s.to, progress);
            // The height follows u and the path follows the eased progress. With two jumps the
            // sine is zero at u = 0, 0.5 and 1 and peaks at 0.25 and 0.75.
            float hops =
                std::abs(std::sin(u * static_cast<float>(s.numJumps) * std::numbers::pi_v<float>));
            p.y += s.jumpPower * hops;
            t->setPosition(p);
            break;
        }
        case TweenKind::RotateFast: {
            Quat from = toQuat(s.from), to = toQuat(s.to);
            Quat q = glm::slerp(from, to, e);
            // Finished incremental loops are added as whole rotations: from 0 to 90 degrees with
            // two loops done and e = 0.5, the result is 180 + 45 = 225 degrees.
            if (k > 0.0f) q = rotationTimes(to * glm::inverse(from), s.loopsDone) * q;
            t->setLocalRotation(glm::normalize(q));
            break;
        }
        case TweenKind::RotateEuler:
            t->setLocalRotation(eulerDegrees(lerp3(s.from, s.to, progress)));
            break;
        case TweenKind::Scale:
            t->setLocalScale(lerp3(s.from, s.to, progress));
            break;
        case TweenKind::ShakeScale:
            t->setLocalScale(Vec3(s.from) + shakeOffset(x->shakePoints, e));
            break;
        case TweenKind::Float:
            if (x && x->setFloat) x->setFloat(s.from.x + (s.to.x - s.from.x) * progress);
            break;
        case TweenKind::Timer:
            break;
        case TweenKind::Color:
            if (x && x->setColor) x->setColor(s.from + (s.to - s.from) * progress);
            break;
        case TweenKind::Fade:
            if (x && x->getColor && x->setColor) {
                float alpha = s.from.a + (s.to.a - s.from.a) * progress;
                Color c = x->getColor();
                c.a = alpha;
                x->setColor(c);
            }
            break;
    }
    // A setter may have ended this tween, in which case its onUpdate must not run.
    if (!stillLive(id)) return false;
    if (callOnUpdate) {
        x->onUpdate();
        if (!stillLive(id)) return false;
    }
    return true;
}

// Applies the end value, then releases the slot before calling onComplete, so the callback finds
// the tween over and may start new ones. The callback is moved out first because release takes the
// extras away.
void TweenManager::finish(std::uint32_t index) {
    if (!apply(index, 1.0f, slots_[index].hasOnUpdate)) return;
    Slot& s = slots_[index];
    std::function<void()> onComplete;
    if (s.extras) onComplete = std::move(s.extras->onComplete);
    release(index);
    if (onComplete) onComplete();
}

void TweenManager::killOne(std::uint32_t index, bool complete) {
    if (!complete) {
        release(index);
        return;
    }
    BusyScope busy(*this);
    const PoolId id = idOf(index);
    // A tween completed before it ever ran still needs its start value, for instance for a yoyo
    // that ends there.
    if (!slots_[index].captured) {
        capture(index);
        if (!stillLive(id)) return;
    }
    Slot& s = slots_[index];
    s.delayElapsed = s.delay;
    // Jumps to the last loop so that the end value is the one normal play would reach: three
    // incremental loops give loopsDone 2 and a final progress of 3. An endless tween ends in its
    // current loop.
    if (s.loops >= 0) s.loopsDone = std::max(0, s.loops - 1);
    finish(index);
}

void TweenManager::restart(std::uint32_t index) {
    BusyScope busy(*this);
    Slot& s = slots_[index];
    s.paused = false;
    s.loopsDone = 0;
    s.elapsed = 0.0;
    s.delayElapsed = 0.0;
    // Puts the target back at once without calling onUpdate. A tween that has not captured yet has
    // changed nothing, so there is nothing to put back. The delay is waited out again.
    if (s.captured) apply(index, 0.0f, false);
}

void TweenManager::rewind(std::uint32_t index) {
    BusyScope busy(*this);
    Slot& s = slots_[index];
    // Differs from restart only here: the tween stays at its start, since update skips paused
    // tweens.
    s.paused = true;
    s.loopsDone = 0;
    s.elapsed = 0.0;
    s.delayElapsed = 0.0;
    if (s.captured) apply(index, 0.0f, false);
}

}  // namespace zel
