// Where the 3D world is seen from: the camera's matrices and the colour behind everything.
#pragma once

#include "platform/Math.h"

namespace zel::render {

struct View {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 eye{0.0f};
    Color background{0.55f, 0.75f, 0.95f, 1.0f};

    Mat4 viewProjection() const { return projection * view; }
};

}  // namespace zel::render
