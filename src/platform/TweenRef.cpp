/*
 * Turns calls on a small handle into changes of a slot in the manager. The slot is looked up again
 * by index and generation on each call and no pointer to it is kept, so a handle to a finished
 * tween can't touch a later one that reuses the slot. Setters hand back a copy of the handle even
 * when nothing was found, which keeps a chain valid.
 */
#include "TweenRef.h"

#include "TweenManager.h"

namespace zel {

TweenRef TweenRef::setEase(Ease ease) const {
    if (!manager_) return *this;
    if (auto* s = manager_->find(id_)) {
        s->ease = ease;
        // The flag records which overload was called last; a curve set earlier stays stored in the
        // extras.
        s->hasCurve = false;
    }
    return *this;
}

TweenRef TweenRef::setEase(const Curve& curve) const {
    if (!manager_) return *this;
    if (auto* s = manager_->find(id_)) {
        manager_->extrasOf(*s).curve = curve;
        s->hasCurve = true;
    }
    return *this;
}

TweenRef TweenRef::setDelay(float seconds) const {
    if (!manager_) return *this;
    if (auto* s = manager_->find(id_)) {
        // The test is written so that NaN, like a negative delay, becomes 0.
        s->delay = seconds > 0.0f ? seconds : 0.0f;
        // A tween already under way is not sent back into a wait; its next restart waits.
        if (s->captured) s->delayElapsed = s->delay;
    }
    return *this;
}

TweenRef TweenRef::setLoops(int count, LoopType type) const {
    if (!manager_) return *this;
    if (auto* s = manager_->find(id_)) {
        // For example -5 is stored as -1, 0 as 1, and 4 as it is.
        s->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        s->loopType = type;
    }
    return *this;
}

TweenRef TweenRef::setTimeScale(float scale) const {
    if (!manager_) return *this;
    if (auto* s = manager_->find(id_)) s->timeScale = scale > 0.0f ? scale : 0.0f;
    return *this;
}

TweenRef TweenRef::setUpdateUnscaled(bool unscaled) const {
    if (!manager_) return *this;
    if (auto* s = manager_->find(id_)) s->unscaled = unscaled;
    return *this;
}

TweenRef TweenRef::onUpdate(std::function<void()> callback) const {
    if (!manager_) return *this;
    if (auto* s = manager_->find(id_)) {
        // Read before the move below, which leaves callback in an unspecified state.
        s->hasOnUpdate = static_cast<bool>(callback);
        manager_->extrasOf(*s).onUpdate = std::move(callback);
    }
    return *this;
}

TweenRef TweenRef::onComplete(std::function<void()> callback) const {
    if (!manager_) return *this;
    if (auto* s = manager_->find(id_)) manager_->extrasOf(*s).onComplete = std::move(callback);
    return *this;
}

void TweenRef::restart() const {
    // The manager's restart takes a bare index, so the generation has to be checked here first.
    if (manager_ && manager_->find(id_)) manager_->restart(id_.index);
}

void TweenRef::rewind() const {
    if (manager_ && manager_->find(id_)) manager_->rewind(id_.index);
}

void TweenRef::kill(bool complete) const {
    if (manager_ && manager_->find(id_)) manager_->killOne(id_.index, complete);
}

void TweenRef::pause() const {
    if (!manager_) return;
    if (auto* s = manager_->find(id_)) s->paused = true;
}

void TweenRef::play() const {
    if (!manager_) return;
    if (auto* s = manager_->find(id_)) s->paused = false;
}

bool TweenRef::isActive() const {
    return manager_ && manager_->find(id_) != nullptr;
}

bool TweenRef::isPlaying() const {
    if (!manager_) return false;
    auto* s = manager_->find(id_);
    return s && !s->paused;
}

float TweenRef::timeScale() const {
    if (!manager_) return 1.0f;
    auto* s = manager_->find(id_);
    return s ? s->timeScale : 1.0f;
}

int TweenRef::completedLoops() const {
    if (!manager_) return 0;
    auto* s = manager_->find(id_);
    return s ? s->loopsDone : 0;
}

}  // namespace zel
