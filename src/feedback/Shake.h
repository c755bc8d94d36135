// Moves its object about its rest position for a short time with a strength that follows an
// authored curve. The main camera has one; every merge asks for a shake.
#pragma once

#include "feedback/ShakeData.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace zel {

// The curve and duration are the ShakeData base.
class Shake : public Component, public ShakeData {
  public:
    bool start_ = false;            // `start`: the request flag
    Vec3 startlocalPosition{0.0f};  // rest position, world coordinates

    void start() override;
    void update() override;
    void FinishShake();
    // Asks the main camera's shake, if there is one, to shake at its next frame.
    static void requestOnMainCamera();

  private:
    Routine shaking();
    int running_ = 0;
    RoutineId routine_ = 0;
};

}  // namespace zel
