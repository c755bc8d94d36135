// Vertex data of the built-in meshes, made on the CPU: each is one unit across and centred on
// its origin (see MeshRenderer for the shapes).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace zel::render {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  // triangles, counter-clockwise seen from outside
};

// A 1 x 1 x 1 box whose edges are rounded with the given radius (0: a plain box), with
// segments steps across each rounded edge.
MeshData roundedBox(float radius, int segments);
// An upright cylinder 1 across and 1 high, with flat caps.
MeshData cylinder(int sides);
// A 1 x 1 square in the x-y plane facing -z.
MeshData quad();

}  // namespace zel::render
