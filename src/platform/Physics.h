// Box colliders, ray casts and rigid bodies. (Being written: the physics module owns this file.)
#pragma once

namespace zel {

class Scene;

class Physics {
  public:
    // One fixed step of rigid-body integration.
    void step(Scene& scene, float dt);
};

}  // namespace zel
