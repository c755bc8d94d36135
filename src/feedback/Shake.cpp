// The shake: its object jolts about its rest position with a strength that follows the curve
// over the shake's duration, then comes back to rest.
#include "feedback/Shake.h"

#include "platform/Camera.h"
#include "platform/Engine.h"

namespace zel {

void Shake::requestOnMainCamera() {
    Camera* camera = Camera::main();
    if (!camera) return;
    if (auto* shake = camera->gameObject().getComponent<Shake>()) shake->start_ = true;
}

void Shake::start() {
    startlocalPosition = transform().position();
}

void Shake::update() {
    if (!start_) return;
    start_ = false;
    // A shake asked for while another runs keeps the first one's rest position: recording the
    // displaced position would let the object creep away from its place.
    if (running_ == 0) startlocalPosition = transform().position();
    routine_ = startRoutine(shaking());
}

void Shake::FinishShake() {
    stopAllRoutines();
    running_ = 0;
    routine_ = 0;
    transform().setPosition(startlocalPosition);
}

Routine Shake::shaking() {
    ++running_;
    Vec3 centre = transform().position();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += engine().time().deltaTime();
        float strength = curve.evaluate(elapsed / duration);
        transform().setPosition(centre + engine().random().insideUnitSphere() * strength);
        co_await nextFrame();
    }
    transform().setPosition(startlocalPosition);
    --running_;
}

}  // namespace zel
