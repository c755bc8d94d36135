// What one frame draws, gathered from the scene on the CPU into flat instance arrays: one
// array per batch, so that the GPU draws each kind of thing with one instanced call whatever
// the number of objects.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "View.h"
#include "platform/Math.h"

namespace zel {
class Scene;
}

namespace zel::render {

class Font;

struct MeshInstance {
    Mat4 model;
    Color color;
};

// A particle: a small square turned toward the camera, spun in its plane.
struct ParticleInstance {
    Vec4 positionAndSize;  // world position, edge length
    Color color;
    Vec4 spin;  // angle in radians, unused
};

// A glyph of a 3D label: a parallelogram from origin spanned by right and up.
struct GlyphInstance {
    Vec3 origin;
    Vec3 right;
    Vec3 up;
    Vec4 uv;  // atlas min (u, v) and max (u, v)
    Color color;
};

// One rectangle of the user interface, in screen pixels.
struct UiInstance {
    enum Kind { Shape = 0, Glyph = 1, Sprite = 2 };
    Vec4 rect;  // min x, min y, max x, max y
    Vec4 uv;
    Color color;
    Vec4 shape;  // kind, corner radius in pixels (huge for a circle), right edge of the fill, 0

    Kind kind() const { return static_cast<Kind>(static_cast<int>(shape.x)); }
};

// A run of user-interface instances of one kind drawn with one call; sprite names the image a
// run of sprites shows.
struct UiRun {
    std::size_t first = 0;
    std::size_t count = 0;
    UiInstance::Kind kind = UiInstance::Shape;
    std::string sprite;
};

struct DrawLists {
    std::vector<MeshInstance> cubes, columns, quads;
    std::vector<ParticleInstance> particles;
    std::vector<GlyphInstance> labels;
    std::vector<UiInstance> ui;
    std::vector<UiRun> uiRuns;

    void clear();
};

// The meshes, labels and particles of the active objects.
void collectWorld(const Scene& scene, const View& view, const Font& font, DrawLists& out);
// The user interface of the active canvases, in drawing order.
void collectUi(const Scene& scene, const Font& font, DrawLists& out);

}  // namespace zel::render
