// Authored animation steps of the play scene.
#pragma once

#include "platform/TweenAnimation.h"

namespace zel {

// A scale step of an authored animation; steps of one animation start together, each after
// its own delay.
inline TweenAnimation::Step scaleStep(Vec3 from, Vec3 to, float duration, Ease ease,
                                      float delay = 0.0f) {
    TweenAnimation::Step s;
    s.kind = TweenAnimation::StepKind::Scale;
    s.from = from;
    s.to = to;
    s.duration = duration;
    s.ease = ease;
    s.delay = delay;
    return s;
}

}  // namespace zel
