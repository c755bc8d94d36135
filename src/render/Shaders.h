// GLSL ES 3.0 sources of the renderer's programs (the same text serves WebGL2).
#pragma once

namespace zel::render::shaders {

// The sky behind the world: a soft vertical gradient.
extern const char* const kBackgroundVertex;
extern const char* const kBackgroundFragment;
// Instanced meshes (blocks, columns, ground), lit by a sky and a key light.
extern const char* const kMeshVertex;
extern const char* const kVertexColorFragment;  // meshes and particles
// Instanced particles: spinning squares facing the camera.
extern const char* const kParticleVertex;
// Instanced glyphs of 3D labels, signed-distance-field text.
extern const char* const kLabelVertex;
extern const char* const kLabelFragment;
// Instanced user-interface rectangles, one vertex shader and a fragment shader for each kind:
// rounded rectangles and circles, glyphs, and sprites.
extern const char* const kUiVertex;
extern const char* const kUiShapeFragment;
extern const char* const kUiGlyphFragment;
extern const char* const kUiSpriteFragment;

}  // namespace zel::render::shaders
