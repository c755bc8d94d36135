#include "Shaders.h"

namespace zel::render::shaders {

const char* const kBackgroundVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

const char* const kBackgroundFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
    vec3 color = mix(uBottom, uTop, smoothstep(0.0, 1.0, vUv.y));
    vec2 d = vUv - 0.5;
    color *= 1.0 - 0.22 * dot(d, d);
    fragColor = vec4(color, 1.0);
}
)";

const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Normals of a rotated, scaled box: rotation times inverse scale.
    vec3 s2 = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz),
                   dot(model[2].xyz, model[2].xyz));
    vNormal = mat3(model) * (aNormal / max(s2, vec3(1e-8)));
    vWorld = world.xyz;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uEye;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 l = normalize(uLightDirection);
    vec3 v = normalize(uEye - vWorld);
    // Wrapped diffuse keeps the shadow side soft; the sky and ground fill it in.
    float diffuse = max((dot(n, l) + 0.35) / 1.35, 0.0);
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 color = vColor.rgb * (ambient + diffuse * uLightColor);
    vec3 h = normalize(l + v);
    color += uLightColor * pow(max(dot(n, h), 0.0), 48.0) * 0.22;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 4.0);
    color += uSky * rim * 0.18;
    float fog = clamp((distance(uEye, vWorld) - uFogRange.x) / (uFogRange.y - uFogRange.x),
                      0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), vColor.a);
}
)";

const char* const kLabelVertex = R"(#version 300 es
layout(location = 0) in vec3 aOrigin;
layout(location = 1) in vec3 aRight;
layout(location = 2) in vec3 aUp;
layout(location = 3) in vec4 aUv;
layout(location = 4) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    vec3 world = aOrigin + aRight * corner.x + aUp * corner.y;
    vUv = mix(aUv.xy, aUv.zw, vec2(corner.x, 1.0 - corner.y));
    vColor = aColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kLabelFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    float d = texture(uAtlas, vUv).r;
    float w = max(fwidth(d) * 0.7, 1e-4);
    float a = smoothstep(0.5 - w, 0.5 + w, d);
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec4 aRect;
layout(location = 1) in vec4 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
uniform vec2 uViewport;
out vec2 vPixel;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vRect;
flat out vec4 vShape;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    // Shapes grow by a pixel so their soft edge is not cut.
    float grow = aShape.x < 1.5 ? 1.0 : 0.0;
    vec2 p = mix(aRect.xy - grow, aRect.zw + grow, corner);
    vPixel = p;
    vUv = mix(aUv.xy, aUv.zw, vec2(corner.x, 1.0 - corner.y));
    vColor = aColor;
    vRect = aRect;
    vShape = aShape;
    gl_Position = vec4(p / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(#version 300 es
precision highp float;
in vec2 vPixel;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vRect;
flat in vec4 vShape;
uniform sampler2D uAtlas;
uniform sampler2D uSprite;
out vec4 fragColor;
float roundedBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    int kind = int(vShape.x + 0.5);
    vec2 center = (vRect.xy + vRect.zw) * 0.5;
    vec2 halfSize = max((vRect.zw - vRect.xy) * 0.5, vec2(1e-3));
    vec4 color = vColor;
    float alpha = 1.0;
    if (kind == 0) {
        float r = min(vShape.y, min(halfSize.x, halfSize.y));
        alpha = clamp(0.5 - roundedBox(vPixel - center, halfSize, r), 0.0, 1.0);
    } else if (kind == 1) {
        float d = (length((vPixel - center) / halfSize) - 1.0) * min(halfSize.x, halfSize.y);
        alpha = clamp(0.5 - d, 0.0, 1.0);
    } else if (kind == 2) {
        float d = texture(uAtlas, vUv).r;
        float w = max(fwidth(d) * 0.7, 1e-4);
        alpha = smoothstep(0.5 - w, 0.5 + w, d);
    } else {
        color *= texture(uSprite, vUv);
    }
    alpha *= clamp(vShape.z - vPixel.x + 0.5, 0.0, 1.0);
    if (alpha * color.a <= 0.0) discard;
    fragColor = vec4(color.rgb, color.a * alpha);
}
)";

}  // namespace zel::render::shaders
