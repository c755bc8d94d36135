/*
 * Builds indexed triangle meshes in code, with separate vertices for each face so that hard edges
 * keep their own normals. The box is six independent grids: faceSteps gives the coordinates along
 * a face, and addFace bends each grid point onto the rounded surface. The cylinder reuses one ring
 * builder for its side and its caps. Indices are 16 bits wide, so a mesh has to stay within 65536
 * vertices.
 */
#include "MeshData.h"

#include <algorithm>
#include <cmath>

namespace zel::render {

namespace {

// Grid coordinates along one face axis: the flat middle and the rounded rims at both ends.
std::vector<float> faceSteps(float radius, int segments) {
    // The steps ascend, 2 * segments + 2 of them: radius 0.08 with one segment gives -0.5, -0.42,
    // 0.42, 0.5.
    std::vector<float> steps;
    // Without a rim the general path would repeat both ends and produce triangles of no area.
    if (radius <= 0.0f) return {-0.5f, 0.5f};
    float inner = 0.5f - radius;
    for (int i = 0; i < segments; ++i) steps.push_back(-0.5f + radius * i / segments);
    steps.push_back(-inner);
    steps.push_back(inner);
    for (int i = segments - 1; i >= 0; --i) steps.push_back(0.5f - radius * i / segments);
    return steps;
}

void addFace(MeshData& mesh, int axis, float sign, const std::vector<float>& steps, float radius) {
    int u = (axis + 1) % 3, v = (axis + 2) % 3;
    if (sign < 0) std::swap(u, v);  // keeps the winding counter-clockwise from outside
    auto first = static_cast<std::uint16_t>(mesh.vertices.size());
    int n = static_cast<int>(steps.size());
    float inner = 0.5f - radius;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            Vec3 p(0.0f);
            p[axis] = 0.5f * sign;
            p[u] = steps[i];
            p[v] = steps[j];
            // The core is the box shrunk by the radius, and the surface lies one radius from it.
            // At a corner with radius 0.08, p is 0.5 on each axis, the core 0.42 and the normal
            // 0.577, so the vertex moves in to about 0.466.
            Vec3 core = glm::clamp(p, Vec3(-inner), Vec3(inner));
            Vec3 out = p - core;
            Vec3 normal = glm::length(out) > 1e-6f ? glm::normalize(out) : Vec3(0.0f);
            if (radius <= 0.0f) normal[axis] = sign;
            Vec3 position = radius > 0.0f ? core + normal * radius : p;
            mesh.vertices.push_back({position, normal});
        }
    }
    for (int j = 0; j + 1 < n; ++j) {
        for (int i = 0; i + 1 < n; ++i) {
            auto a = static_cast<std::uint16_t>(first + j * n + i);
            auto b = static_cast<std::uint16_t>(a + 1);
            auto c = static_cast<std::uint16_t>(a + n);
            auto d = static_cast<std::uint16_t>(c + 1);
            mesh.indices.insert(mesh.indices.end(), {a, b, d, a, d, c});
        }
    }
}

}  // namespace

MeshData roundedBox(float radius, int segments) {
    MeshData mesh;
    // The limit of 0.49 keeps the flat middle at least 0.02 wide, so the steps stay in order.
    radius = std::clamp(radius, 0.0f, 0.49f);
    std::vector<float> steps = faceSteps(radius, std::max(segments, 1));
    for (int axis = 0; axis < 3; ++axis) {
        addFace(mesh, axis, 1.0f, steps, radius);
        addFace(mesh, axis, -1.0f, steps, radius);
    }
    return mesh;
}

MeshData cylinder(int sides) {
    MeshData mesh;
    sides = std::max(sides, 3);
    const float r = 0.5f;
    auto ring = [&](float y, bool cap, float capNormal) {
        auto first = static_cast<std::uint16_t>(mesh.vertices.size());
        // The last vertex repeats the first, so the index loops can use i + 1 without wrapping
        // round.
        for (int i = 0; i <= sides; ++i) {
            float a = 2.0f * 3.14159265f * i / sides;
            Vec3 dir(std::cos(a), 0.0f, -std::sin(a));
            Vec3 normal = cap ? Vec3(0.0f, capNormal, 0.0f) : dir;
            mesh.vertices.push_back({dir * r + Vec3(0.0f, y, 0.0f), normal});
        }
        return first;
    };
    // The side: two rings with outward normals.
    std::uint16_t bottom = ring(-0.5f, false, 0.0f);
    std::uint16_t top = ring(0.5f, false, 0.0f);
    for (int i = 0; i < sides; ++i) {
        auto a = static_cast<std::uint16_t>(bottom + i), b = static_cast<std::uint16_t>(a + 1);
        auto c = static_cast<std::uint16_t>(top + i), d = static_cast<std::uint16_t>(c + 1);
        mesh.indices.insert(mesh.indices.end(), {a, b, d, a, d, c});
    }
    // The caps: fans around a centre vertex.
    for (float y : {0.5f, -0.5f}) {
        float up = y > 0 ? 1.0f : -1.0f;
        auto centre = static_cast<std::uint16_t>(mesh.vertices.size());
        mesh.vertices.push_back({Vec3(0.0f, y, 0.0f), Vec3(0.0f, up, 0.0f)});
        std::uint16_t rim = ring(y, true, up);
        for (int i = 0; i < sides; ++i) {
            auto a = static_cast<std::uint16_t>(rim + i), b = static_cast<std::uint16_t>(a + 1);
            // The ring runs counter-clockwise seen from above, hence clockwise from below: the
            // bottom cap swaps its rim vertices.
            if (up > 0)
                mesh.indices.insert(mesh.indices.end(), {centre, a, b});
            else
                mesh.indices.insert(mesh.indices.end(), {centre, b, a});
        }
    }
    return mesh;
}

MeshData quad() {
    MeshData mesh;
    Vec3 n(0.0f, 0.0f, -1.0f);
    // Up first, then right: counter-clockwise when seen from -z, matching the normal.
    mesh.vertices = {{{-0.5f, -0.5f, 0.0f}, n},
                     {{-0.5f, 0.5f, 0.0f}, n},
                     {{0.5f, 0.5f, 0.0f}, n},
                     {{0.5f, -0.5f, 0.0f}, n}};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

}  // namespace zel::render
