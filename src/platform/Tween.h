// Tweens. (Being written: the tween engine owns this file.)
#pragma once

namespace zel {

class TweenManager {
  public:
    // Advances every live tween by a frame: scaled by the time scale unless the tween ignores it.
    void update(float scaledDelta, float unscaledDelta);
    void killAll();
};

}  // namespace zel
