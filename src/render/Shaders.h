// GLSL ES 3.0 sources of the renderer's programs (the same text serves WebGL2).
#pragma once

namespace zel::render::shaders {

// The sky behind the world: a soft vertical gradient with a light vignette.
extern const char* const kBackgroundVertex;
extern const char* const kBackgroundFragment;
// Instanced meshes (blocks, columns, ground, particles), lit by a sky and a key light.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Instanced glyphs of 3D labels, signed-distance-field text.
extern const char* const kLabelVertex;
extern const char* const kLabelFragment;
// Instanced user-interface rectangles: rounded rectangles, ellipses, glyphs and sprites.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace zel::render::shaders
