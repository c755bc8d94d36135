// Tweens: time-based animations of positions, rotations, scales, colours and floats, with
// easings or authored curves, delays, loops, a time scale of their own and callbacks. They run
// on game time in the engine's tween slot of each frame; a tween whose target is destroyed
// dies with it, without completing.
#pragma once

#include <functional>

#include "Handle.h"
#include "Math.h"
#include "Object.h"
#include "TweenManager.h"
#include "TweenRef.h"

namespace zel {

class Transform;

enum class RotateMode {
    Fast,           // the shortest way to the end rotation
    FastBeyond360,  // the Euler angles themselves are interpolated (720 turns twice)
};

namespace tween {

TweenRef move(Transform& target, Vec3 worldEnd, float duration);
TweenRef localMove(Transform& target, Vec3 localEnd, float duration);
// Moves to worldEnd while hopping numJumps times, each hop rising jumpPower above the path.
TweenRef jump(Transform& target, Vec3 worldEnd, float jumpPower, int numJumps, float duration);
TweenRef localRotate(Transform& target, Vec3 eulerDegreesEnd, float duration,
                     RotateMode mode = RotateMode::Fast);
TweenRef localRotate(Transform& target, Quat end, float duration);
TweenRef scale(Transform& target, Vec3 end, float duration);
// Shakes the local scale by offsets up to strength that alternate in sign, decay to nothing
// and come back to the start scale at the end. vibrato: offsets per second; randomness: 0
// (plain alternation) to 180 degrees (fully random directions). Drawn from the seeded random.
TweenRef shakeScale(Transform& target, float duration, Vec3 strength, int vibrato = 10,
                    float randomness = 90.0f);
// A float from one value to another through a setter. A null owner: the tween has no target
// and runs until it ends.
TweenRef floatTo(Handle<Object> owner, float from, float to, float duration,
                 std::function<void(float)> setter);
// A Linear float tween from 0 to 1 whose value is ignored: use its onComplete.
TweenRef timer(Handle<Object> owner, float duration);
// A colour from what get returns when the tween starts to end.
TweenRef colorTo(Handle<Object> owner, std::function<Color()> get, std::function<void(Color)> set,
                 Color end, float duration);
// The alpha of a colour from its value when the tween starts; the other channels are left as
// they are at each update.
TweenRef fadeTo(Handle<Object> owner, std::function<Color()> get, std::function<void(Color)> set,
                float alpha, float duration);

}  // namespace tween
}  // namespace zel
