// A small tween-animation component for authored animations that the game restarts (a
// button's pulse, a bar's flash, a counter's bump when a coin lands). Its steps all start
// together when it is restarted; a step's delay staggers it.
#pragma once

#include <functional>
#include <vector>

#include "Component.h"
#include "Easing.h"
#include "Math.h"
#include "TweenRef.h"

namespace zel {

class TweenAnimation : public Component {
  public:
    enum class StepKind {
        LocalMove,  // the object's local position
        Scale,      // the object's local scale
        Float,      // a float through a setter (an image's alpha, a fill amount)
    };

    struct Step {
        StepKind kind = StepKind::LocalMove;
        Vec3 from{0.0f};  // Float steps use x
        Vec3 to{0.0f};
        float duration = 0.0f;
        Ease ease = Ease::Unset;  // Unset: the default easing
        float delay = 0.0f;
        int loops = 1;  // -1: endless
        LoopType loopType = LoopType::Restart;
        std::function<void(float)> setter;  // Float steps only
    };

    std::vector<Step> steps;
    bool playOnStart = false;

    void start() override;

    // Stops what is playing, puts every step's target at its from value and plays all the
    // steps from the beginning.
    void restart();
    // Stops every step where it is.
    void stop();
    // Some step is still playing (or waiting out its delay).
    bool isPlaying() const;

  private:
    TweenRef startStep(const Step& step);

    std::vector<TweenRef> playing_;
};

}  // namespace zel
