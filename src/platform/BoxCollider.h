// An oriented box that ray casts can hit and rigid bodies rest on. The box is centre and size in
// the object's local space; the object's transform (position, rotation and scale, parents
// included) places it in the world. Switched off with the Component's setEnabled(false); an
// inactive object's collider, or one whose object is being destroyed, takes part in nothing.
#pragma once

#include <optional>

#include "Component.h"
#include "Math.h"
#include "Ray.h"

namespace zel {

// An axis-aligned box in world space.
struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};

    Vec3 centre() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

class BoxCollider : public Component {
  public:
    Vec3 centre{0.0f};  // local
    Vec3 size{1.0f};    // local

    // Enabled, on an active object, and neither it nor its object is being destroyed.
    bool takesPart() const;

    // Where a ray (unit direction) first enters this box within maxDistance; nothing when it
    // misses, starts inside the box, or the box has no volume in the world (a zero scale).
    std::optional<RaycastHit> raycast(const Ray& unitRay, float maxDistance);

    // The smallest world-axis-aligned box around the oriented box.
    Bounds worldBounds() const;
    // Size of the box in the world along its own axes (size times the world scale).
    Vec3 worldSize() const;

    void awake() override;
    void onDestroy() override;
};

}  // namespace zel
