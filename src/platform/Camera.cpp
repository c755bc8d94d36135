/*
 * Converts between world space, camera space and screen pixels. Screen points become a
 * camera-space direction with z = 1, which is then scaled by a depth or normalized into a ray; the
 * way back divides by depth. Position and rotation come from the transform, and the screen size is
 * read from the engine at each call, so nothing is cached.
 */
#include "Camera.h"

#include <cmath>

#include "Engine.h"
#include "GameObject.h"

namespace zel {

namespace {

// Keeps a point at the camera's own depth from dividing by zero.
constexpr float kMinDepth = 1e-6f;

// Camera space (x right, y up, z forward) to OpenGL eye space (z backward).
const Mat4 kFlipZ = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));

}  // namespace

Camera* Camera::main() {
    if (!Engine::hasCurrent()) return nullptr;
    for (GameObject* object : Engine::current().scene().findAllWithTag("MainCamera"))
        if (auto* camera = object->getComponent<Camera>(); camera && camera->isActiveAndEnabled())
            return camera;
    return nullptr;
}

Vec2 Camera::screenSize() const {
    return engine().screenSize();
}

float Camera::aspect() const {
    Vec2 s = screenSize();
    return s.x > 0.0f && s.y > 0.0f ? s.x / s.y : 1.0f;
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    Mat4 placement = glm::translate(Mat4(1.0f), t.position()) * glm::toMat4(t.rotation());
    // The inverse must run first, because the flip applies to points already in camera space.
    return kFlipZ * glm::inverse(placement);
}

Mat4 Camera::projectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::cameraSpaceDirection(Vec2 screenPx) const {
    Vec2 s = screenSize();
    // Maps pixels to -1..1, falling back to the centre when the screen has no size.
    Vec2 ndc(s.x > 0.0f ? 2.0f * screenPx.x / s.x - 1.0f : 0.0f,
             s.y > 0.0f ? 2.0f * screenPx.y / s.y - 1.0f : 0.0f);
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // With a 90 degree field of view on a 200 by 100 screen, pixel (200, 50) gives (2, 0, 1).
    return Vec3(ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.0f);
}

Ray Camera::screenPointToRay(Vec2 screenPx) const {
    const Transform& t = transform();
    Vec3 local = cameraSpaceDirection(screenPx);
    // As local.z is 1, this scaling lands on the near plane itself, not at that distance along the
    // ray.
    Vec3 origin = t.position() + t.rotation() * (local * nearClipPlane);
    return Ray{origin, glm::normalize(t.rotation() * local)};
}

Vec3 Camera::screenToWorldPoint(Vec3 screenPxAndDepth) const {
    const Transform& t = transform();
    Vec3 local = cameraSpaceDirection(Vec2(screenPxAndDepth)) * screenPxAndDepth.z;
    return t.position() + t.rotation() * local;
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Transform& t = transform();
    Vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    float depth = local.z;
    // Keeps the sign, so points behind the camera stay mirrored; the returned depth is the
    // unclamped one.
    float divisor = std::abs(depth) < kMinDepth ? (depth < 0.0f ? -kMinDepth : kMinDepth) : depth;
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    Vec2 ndc(local.x / (divisor * tanHalf * aspect()), local.y / (divisor * tanHalf));
    Vec2 s = screenSize();
    return Vec3((ndc.x + 1.0f) * 0.5f * s.x, (ndc.y + 1.0f) * 0.5f * s.y, depth);
}

}  // namespace zel
