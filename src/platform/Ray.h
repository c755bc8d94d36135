// Rays, ray-cast hits and physics layer masks.
#pragma once

#include <cstdint>

#include "Math.h"

namespace zel {

class BoxCollider;
class GameObject;

// A half-line from origin along direction (any length but zero; casts normalise it).
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};

    Vec3 pointAt(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    GameObject* object = nullptr;
    Vec3 point{0.0f};       // world point where the ray enters the box
    Vec3 normal{0.0f};      // world normal of the face it enters through, unit length
    float distance = 0.0f;  // world distance from the ray's origin to point
};

// The mask bit of one physics layer (0 to 31); any other layer has no bit.
constexpr std::uint32_t layerBit(int layer) {
    return layer >= 0 && layer < 32 ? (std::uint32_t{1} << layer) : 0u;
}

inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

}  // namespace zel
