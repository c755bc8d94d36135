// A perspective camera.
//
// Conventions:
// - The camera looks down its object's local +z axis (Transform::forward()), with local +y up
//   and local +x to the right of the picture. Its scale is ignored.
// - viewMatrix() maps the world into OpenGL eye space (x right, y up, looking down -z): it is
//   the inverse of the camera's placement followed by a flip of z. The flip mirrors handedness,
//   so a triangle's winding as seen on screen is the reverse of its winding in eye-space terms;
//   a renderer that culls back faces must take that into account.
// - projectionMatrix() is the OpenGL perspective (clip z from -1 at near to +1 at far).
// - Screen points are pixels with the origin at the BOTTOM LEFT of the screen, x to the right
//   and y up; the screen is engine().screenSize() pixels. A depth is a distance along the
//   camera's forward axis (not along the ray).
#pragma once

#include "Component.h"
#include "Math.h"
#include "Ray.h"

namespace zel {

class Camera : public Component {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // The first camera that is active and enabled on an object tagged "MainCamera", or null.
    static Camera* main();

    // Width over height of the screen (1 when the screen has no size).
    float aspect() const;
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;

    // The ray from the near plane through a screen point, away from the camera.
    Ray screenPointToRay(Vec2 screenPx) const;
    // The world point shown at (x, y) pixels, z along the forward axis from the camera.
    Vec3 screenToWorldPoint(Vec3 screenPxAndDepth) const;
    // Pixels (x, y) where a world point shows, and its depth along the forward axis (z); a
    // point behind the camera has a negative depth and mirrored x and y.
    Vec3 worldToScreenPoint(Vec3 world) const;

  private:
    // The direction in camera space through a screen point, with z = 1.
    Vec3 cameraSpaceDirection(Vec2 screenPx) const;
    Vec2 screenSize() const;
};

}  // namespace zel
