/*
 * Holds the GLSL text for the scene and the user interface, as vertex and fragment stages paired
 * by matching output and input names. Apart from the meshes, shapes need no corner data:
 * gl_VertexID 0 to 3 gives the corners (0,0), (1,0), (0,1), (1,1), in triangle strip order, and
 * the rest comes from attributes or uniforms. Attribute locations are fixed in the text, so the
 * vertex array setup must use the same numbers. Each text begins with #version right after the
 * opening bracket, because GLSL ES 3.0 accepts nothing before it, not even a line break.
 */
#include "Shaders.h"

namespace zel::render::shaders {

// Two triangles over the screen, at the far plane: the colour runs from uBottom to uTop.
const char* const kBackgroundVertex = R"(#version 300 es
uniform vec3 uTop;
uniform vec3 uBottom;
out vec3 vColor;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    vColor = mix(uBottom, uTop, corner.y);
    gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The vertex stage gives z and w both 1, so the depth is exactly 1.0. Against a depth buffer
// cleared to 1.0, a GL_LESS test would reject the sky, while GL_LEQUAL lets it through wherever
// nothing nearer was drawn.
const char* const kBackgroundFragment = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

// Lit per vertex: the blocks' bevels carry enough vertices for soft highlights, and the
// fragment work stays one colour fetch, which keeps software renderers fast.
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Normals of a rotated, scaled box: rotation times inverse scale.
    vec3 s2 = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz),
                   dot(model[2].xyz, model[2].xyz));
    vec3 n = normalize(mat3(model) * (aNormal / max(s2, vec3(1e-8))));
    vec3 l = normalize(uLightDirection);
    vec3 v = normalize(uEye - world.xyz);
    // Wrapped diffuse keeps the shadow side soft; the sky and ground fill it in.
    float diffuse = max((dot(n, l) + 0.35) / 1.35, 0.0);
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 color = aColor.rgb * (ambient + diffuse * uLightColor);
    vec3 h = normalize(l + v);
    color += uLightColor * pow(max(dot(n, h), 0.0), 32.0) * 0.25;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 4.0);
    color += uSky * rim * 0.18;
    float fog = clamp((distance(uEye, world.xyz) - uFogRange.x) / (uFogRange.y - uFogRange.x),
                      0.0, 1.0);
    vColor = vec4(mix(color, uFogColor, fog), aColor.a);
    gl_Position = uViewProjection * world;
}
)";

// Meshes and particles are coloured per vertex; their fragments only pass the colour on.
const char* const kVertexColorFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Corners run from -0.5 to 0.5, so aPositionAndSize.w is the full edge length, provided
// uCameraRight and uCameraUp have unit length. aSpin.x is an angle in radians. The shade uses the
// corner before it is turned, so the light edge spins with the square: at angle 0 it is 1.16 along
// the top and 0.94 along the bottom, and half a turn later the same edges get 0.92 and 0.70.
const char* const kParticleVertex = R"(#version 300 es
layout(location = 0) in vec4 aPositionAndSize;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aSpin;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec4 vColor;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) - 0.5;
    float c = cos(aSpin.x), s = sin(aSpin.x);
    vec2 turned = vec2(c * corner.x - s * corner.y, s * corner.x + c * corner.y);
    vec3 world = aPositionAndSize.xyz +
                 (uCameraRight * turned.x + uCameraUp * turned.y) * aPositionAndSize.w;
    // Lighter toward the top, and each square catching the light as it spins.
    float shade = 0.82 + 0.22 * (corner.y + 0.5) + 0.12 * c;
    vColor = vec4(aColor.rgb * shade, aColor.a);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Text edges are smoothed over about two screen pixels. How much the distance field changes
// across one pixel comes from the glyph's size on screen, worked out per vertex, so the
// fragment shader needs no derivatives (costly on a software renderer).
const char* const kLabelVertex = R"(#version 300 es
layout(location = 0) in vec3 aOrigin;
layout(location = 1) in vec3 aRight;
layout(location = 2) in vec3 aUp;
layout(location = 3) in vec4 aUv;
layout(location = 4) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec2 uViewport;
uniform float uFieldStep;  // change of the field over the atlas's height
out vec2 vUv;
out vec4 vColor;
out float vSharpness;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    vec3 world = aOrigin + aRight * corner.x + aUp * corner.y;
    vec4 bottom = uViewProjection * vec4(aOrigin + aRight * corner.x, 1.0);
    vec4 top = uViewProjection * vec4(aOrigin + aRight * corner.x + aUp, 1.0);
    float heightPx = length((top.xy / top.w - bottom.xy / bottom.w) * uViewport * 0.5);
    float perPixel = (aUv.w - aUv.y) * uFieldStep / max(heightPx, 1e-3);
    vSharpness = 1.0 / max(1.7 * perPixel, 1e-4);
    vUv = mix(aUv.xy, aUv.zw, vec2(corner.x, 1.0 - corner.y));
    vColor = aColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// A field value of 0.5 is the glyph's outline and gets half alpha; higher values lie inside. With
// a field change of 0.1 per pixel, vSharpness is 1 / 0.17, about 5.9, so alpha climbs from 0 at d
// = 0.415 to 1 at d = 0.585, which is 1.7 pixels on screen. Larger text has a smaller change per
// pixel and so a steeper ramp.
const char* const kLabelFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in float vSharpness;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    float d = texture(uAtlas, vUv).r;
    float a = clamp((d - 0.5) * vSharpness + 0.5, 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// aRect holds the left, bottom, right and top edges in pixels, with y up: 0 maps to -1 and
// uViewport to 1. The v coordinate is flipped, so the bottom corners take aUv.w. The radius is
// limited to the smaller half size: a 40 x 20 box asking for 99 gets 10 and becomes a pill, and a
// square becomes a circle. The flat outputs do not depend on the corner, so it does not matter
// which vertex supplies them. Growing a shape shifts its uv slightly, which is harmless because
// the shape fragment shader reads no texture.
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec4 aRect;
layout(location = 1) in vec4 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
uniform vec2 uViewport;
uniform float uFieldStep;  // glyphs: change of the field over the atlas's height
out vec2 vPixel;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vBox;     // centre and half size, in pixels
flat out vec2 vParams;  // corner radius, right edge of the fill
flat out float vSharpness;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    // Shapes grow by a pixel so their soft edge is not cut.
    float grow = aShape.x < 0.5 ? 1.0 : 0.0;
    vec2 p = mix(aRect.xy - grow, aRect.zw + grow, corner);
    vec2 halfSize = max((aRect.zw - aRect.xy) * 0.5, vec2(1e-3));
    vPixel = p;
    vUv = mix(aUv.xy, aUv.zw, vec2(corner.x, 1.0 - corner.y));
    vColor = aColor;
    vBox = vec4((aRect.xy + aRect.zw) * 0.5, halfSize);
    vParams = vec2(min(aShape.y, min(halfSize.x, halfSize.y)), aShape.z);
    float perPixel = (aUv.w - aUv.y) * uFieldStep / max(aRect.w - aRect.y, 1e-3);
    vSharpness = 1.0 / max(1.7 * perPixel, 1e-4);
    gl_Position = vec4(p / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// For a 100 x 40 box centred on (50, 20) with radius 10, the point (100, 20) gives q = (10, -10),
// so edge is 10 + 0 - 10 = 0 and alpha is 0.5; one pixel further in, edge is -1 and alpha is 1.
// The second factor cuts the shape at the fill's right edge: for 60, alpha is 1 at x = 59.5 and 0
// at x = 60.5. It needs highp, as mediump may not resolve half pixels at large screen coordinates.
const char* const kUiShapeFragment = R"(#version 300 es
precision highp float;
in vec2 vPixel;
in vec4 vColor;
flat in vec4 vBox;
flat in vec2 vParams;
out vec4 fragColor;
void main() {
    // Signed distance to the rounded box, one pixel of soft edge.
    vec2 q = abs(vPixel - vBox.xy) - vBox.zw + vParams.x;
    float edge = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vParams.x;
    float alpha = clamp(0.5 - edge, 0.0, 1.0) * clamp(vParams.y - vPixel.x + 0.5, 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

// The same ramp as for labels, but the sharpness is flat: without perspective it is equal over the
// whole glyph. The fill edge is not read here, so it does not cut text.
const char* const kUiGlyphFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
flat in float vSharpness;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    float d = texture(uAtlas, vUv).r;
    fragColor = vec4(vColor.rgb, vColor.a * clamp((d - 0.5) * vSharpness + 0.5, 0.0, 1.0));
}
)";

// The instance colour tints the image, so white leaves it unchanged. The fill edge cuts it as it
// cuts shapes; with that edge at the sprite's right side, the last column of a pixel-aligned
// sprite has its centre half a pixel inside and keeps full alpha.
const char* const kUiSpriteFragment = R"(#version 300 es
precision highp float;
in vec2 vPixel;
in vec2 vUv;
in vec4 vColor;
flat in vec2 vParams;
uniform sampler2D uSprite;
out vec4 fragColor;
void main() {
    vec4 color = vColor * texture(uSprite, vUv);
    fragColor = vec4(color.rgb, color.a * clamp(vParams.y - vPixel.x + 0.5, 0.0, 1.0));
}
)";

}  // namespace zel::render::shaders
