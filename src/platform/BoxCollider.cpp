#include "BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine.h"
#include "GameObject.h"

namespace zel {

namespace {

// Below this the object's transform squashes the box flat: no ray can hit it sensibly.
constexpr float kMinVolumeScale = 1e-12f;

struct SlabHit {
    float enter;
    float exit;
    int axis;    // axis of the face the ray enters through
    float side;  // -1: the face at the low end of that axis, +1: the high end
};

// Ray (any direction) against the box lo..hi, in one space: the span of ray parameters inside.
std::optional<SlabHit> slabs(Vec3 origin, Vec3 direction, Vec3 lo, Vec3 hi) {
    SlabHit hit{-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(), -1,
                0.0f};
    for (int a = 0; a < 3; ++a) {
        if (std::abs(direction[a]) < 1e-12f) {
            if (origin[a] < lo[a] || origin[a] > hi[a]) return std::nullopt;
            continue;
        }
        float tLo = (lo[a] - origin[a]) / direction[a];
        float tHi = (hi[a] - origin[a]) / direction[a];
        float side = -1.0f;
        if (tLo > tHi) {
            std::swap(tLo, tHi);
            side = 1.0f;
        }
        if (tLo > hit.enter) {
            hit.enter = tLo;
            hit.axis = a;
            hit.side = side;
        }
        hit.exit = std::min(hit.exit, tHi);
        if (hit.enter > hit.exit) return std::nullopt;
    }
    return hit;
}

}  // namespace

bool BoxCollider::takesPart() const {
    return isActiveAndEnabled() && !gameObject().isDestroyRequested();
}

std::optional<RaycastHit> BoxCollider::raycast(const Ray& unitRay, float maxDistance) {
    const Mat4 toWorld = transform().localToWorldMatrix();
    if (std::abs(glm::determinant(glm::mat3(toWorld))) < kMinVolumeScale) return std::nullopt;
    const Mat4 toLocal = glm::inverse(toWorld);
    // An affine map keeps the ray parameter: with a unit world direction, the parameter of
    // the local ray is the world distance.
    Vec3 origin = Vec3(toLocal * Vec4(unitRay.origin, 1.0f));
    Vec3 direction = Vec3(toLocal * Vec4(unitRay.direction, 0.0f));
    Vec3 half = glm::abs(size) * 0.5f;
    auto span = slabs(origin, direction, centre - half, centre + half);
    if (!span || span->axis < 0 || span->enter < 0.0f || span->enter > maxDistance)
        return std::nullopt;

    Vec3 localNormal(0.0f);
    localNormal[span->axis] = span->side;
    // Normals go to the world by the inverse transpose.
    Vec3 normal = glm::normalize(glm::transpose(glm::mat3(toLocal)) * localNormal);
    return RaycastHit{this, &gameObject(), unitRay.pointAt(span->enter), normal, span->enter};
}

Bounds BoxCollider::worldBounds() const {
    const Mat4 toWorld = transform().localToWorldMatrix();
    Vec3 mid = Vec3(toWorld * Vec4(centre, 1.0f));
    Vec3 half = glm::abs(size) * 0.5f;
    // Each world axis reaches as far as the box's three edge vectors add up along it.
    glm::mat3 m(toWorld);
    Vec3 reach(0.0f);
    for (int col = 0; col < 3; ++col) reach += glm::abs(m[col]) * half[col];
    return Bounds{mid - reach, mid + reach};
}

Vec3 BoxCollider::worldSize() const {
    return glm::abs(size * transform().lossyScale());
}

void BoxCollider::awake() {
    engine().physics().addCollider(*this);
}

void BoxCollider::onDestroy() {
    engine().physics().removeCollider(*this);
}

}  // namespace zel
