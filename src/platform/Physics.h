// Ray casts against box colliders, and the fixed-step integration of rigid bodies.
//
// Collision is deliberately simple: after a body moves, each enabled static collider (one whose
// object, and no ancestor of the body, has no Rigidbody) whose world bounds overlap the body's
// world bounds pushes the body out along the axis of least overlap. The velocity into the
// contact bounces back at 0.2 of itself (below 0.5 m/s it stops, so resting bodies stay still),
// friction takes away up to 0.4 × that normal speed from the sliding velocity, and a touching
// body loses a tenth of its spin each step. Bounds are axis-aligned around the oriented boxes,
// so a turning body rests a little high while it turns. Bodies do not collide with each other.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "BoxCollider.h"
#include "Handle.h"
#include "Math.h"
#include "Ray.h"
#include "Rigidbody.h"

namespace zel {

class Scene;

class Physics {
  public:
    static constexpr float kRestitution = 0.2f;
    static constexpr float kFriction = 0.4f;
    static constexpr float kBounceThreshold = 0.5f;     // m/s into a contact
    static constexpr float kContactSpinDamping = 0.1f;  // share of spin lost per touching step

    // The nearest hit of colliders that take part and whose object's layer is in layerMask.
    // A ray that starts inside a box does not hit that box. Equal distances: the collider
    // that woke first.
    std::optional<RaycastHit> raycast(const Ray& ray,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      std::uint32_t layerMask = kAllLayers) const;
    // Every hit, nearest first.
    std::vector<RaycastHit> raycastAll(const Ray& ray,
                                       float maxDistance = std::numeric_limits<float>::infinity(),
                                       std::uint32_t layerMask = kAllLayers) const;

    // One fixed step: integrates every non-kinematic body on an active object, then resolves
    // its contacts with static colliders.
    void step(Scene& scene, float dt);

    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 g) { gravity_ = g; }

    // Kept by the components themselves (at awake and onDestroy).
    void addCollider(BoxCollider& collider);
    void removeCollider(BoxCollider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);

  private:
    std::vector<BoxCollider*> liveColliders() const;
    void resolveContacts(Rigidbody& body, const std::vector<BoxCollider*>& colliders);

    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::vector<Handle<BoxCollider>> colliders_;
    std::vector<Handle<Rigidbody>> bodies_;
};

}  // namespace zel
