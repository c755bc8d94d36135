/*
 * Plays a list of authored steps as separate tweens that start together, and keeps their
 * references in playing_ so that stop and isPlaying can reach them. Restarting kills the previous
 * run first, so two runs never drive the same target at once.
 */
#include "TweenAnimation.h"

#include "GameObject.h"
#include "Tween.h"

namespace zel {

void TweenAnimation::start() {
    if (playOnStart) restart();
}

void TweenAnimation::restart() {
    stop();
    for (const Step& step : steps) {
        TweenRef tween = startStep(step);
        if (step.ease != Ease::Unset) tween.setEase(step.ease);
        tween.setDelay(step.delay).setLoops(step.loops, step.loopType);
        playing_.push_back(tween);
    }
}

// The from value is set at once, so it shows during the delay too; for LocalMove and Scale it is
// also what the tween later captures as its start.
TweenRef TweenAnimation::startStep(const Step& step) {
    Transform& t = transform();
    switch (step.kind) {
        case StepKind::LocalMove:
            t.setLocalPosition(step.from);
            return tween::localMove(t, step.to, step.duration);
        case StepKind::Scale:
            t.setLocalScale(step.from);
            return tween::scale(t, step.to, step.duration);
        case StepKind::Float:
            if (step.setter) step.setter(step.from.x);
            return tween::floatTo(Handle<Object>(gameObject()), step.from.x, step.to.x,
                                  step.duration, step.setter);
    }
    return {};
}

void TweenAnimation::stop() {
    // Killed without asking for completion, so the values stay where they are.
    for (const TweenRef& tween : playing_) tween.kill();
    playing_.clear();
}

bool TweenAnimation::isPlaying() const {
    for (const TweenRef& tween : playing_)
        if (tween.isActive()) return true;
    return false;
}

}  // namespace zel
