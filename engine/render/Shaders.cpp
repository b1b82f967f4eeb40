/*
 * Holds the GLSL text of the render passes as vertex and fragment pairs, each joined by `out` and
 * `in` variables that must match in name and type. Meshes go through the shadow pair first, whose
 * depth the lit pair then samples; sky and present build their triangle without vertex data.
 * Attribute locations are fixed here, so the vertex setup must use the same numbers.
 */
#include "engine/render/Shaders.h"

namespace engine::shaders {

// `aModel` takes four attribute locations, 3 to 6, one per column. A scale of zero on an axis
// leaves the matrix without an inverse, so the normal is undefined there. `uNormalOffset` is in
// world units because `vNormal` has unit length by then.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vColor;
out vec4 vShadow;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    // The inverse transpose keeps faces' normals right under uneven scale.
    vNormal = normalize(transpose(inverse(mat3(aModel))) * aNormal);
    vWorld = world.xyz;
    vColor = aColor;
    // Looking the shadow up a little off the surface keeps lit faces free of acne.
    vShadow = uLightViewProj * vec4(world.xyz + vNormal * uNormalOffset, 1.0);
    gl_Position = uViewProj * world;
}
)";

// Points outside the shadow map count as sunlit. The grid is centred on the point: 4 taps per side
// give offsets of -1.5 to 1.5 texels, 1 tap gives 0; `uShadowGrid` must be at least 1, since the
// sum is divided by its square. With strength 0.7 and visibility 0.25 the sun keeps 0.3 + 0.7 *
// 0.25 = 0.475. Emission is added after the light, so shadow never dims it but fog does.
const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vColor;
in vec4 vShadow;
uniform vec3 uColor;
uniform vec3 uEmission;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uShadowStrength;
uniform float uShadowsOn;
uniform vec2 uShadowTexel;
uniform int uShadowGrid;  // taps per side: 4, 2 or 1
uniform highp sampler2DShadow uShadowMap;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, on
layout(location = 0) out vec4 fragColor;

float SunVisibility() {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (uShadowsOn < 0.5 || p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    // A grid of filtered taps (4 x 4, fewer on a slow device): each tap already blends 2 x 2 texels, so the
    // edge is soft.
    float sum = 0.0;
    float centre = 0.5 * float(uShadowGrid - 1);
    for (int y = 0; y < uShadowGrid; ++y)
        for (int x = 0; x < uShadowGrid; ++x) {
            vec2 offset = (vec2(float(x), float(y)) - centre) * uShadowTexel;
            sum += texture(uShadowMap, vec3(p.xy + offset, p.z - 0.0015));
        }
    return sum / float(uShadowGrid * uShadowGrid);
}

void main() {
    vec3 n = normalize(vNormal);
    float facing = max(dot(n, -uLightDir), 0.0);
    float sun = facing * mix(1.0 - uShadowStrength, 1.0, SunVisibility());
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 albedo = vColor * uColor;
    vec3 color = albedo * (ambient + uLightColor * sun) + uEmission;
    float distance = length(vWorld - uCameraPos);
    float fog = uFog.z * clamp((distance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), 1.0);
}
)";

// The matrix sits at location 3 as in `kLitVertex`, so one mesh setup serves both passes.
// `uLightViewProj` must equal the lit pass's, or lookups land on the wrong texels.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * aModel * vec4(aPosition, 1.0); }
)";

// Depth is written without any output here, but GLES needs a fragment shader to link the program.
const char* const kShadowFragment = R"(
void main() {}
)";

// Vertices 0, 1 and 2 land on (-1,-1), (3,-1) and (-1,3), so the draw needs exactly three.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle that covers the screen, made from the vertex index alone.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The far-plane point minus the camera gives the view ray. Splitting on the sign of `dir.y` keeps
// the base of `pow` from going negative, where it is undefined, and both halves meet at
// `uHorizon`.
const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    vec3 color = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.55))
                              : mix(uHorizon, uGround, pow(-dir.y, 0.35));
    float glow = max(dot(dir, -uSunDir), 0.0);
    color += uSunColor * (pow(glow, 48.0) * 0.35 + pow(glow, 6.0) * 0.08);
    fragColor = vec4(color, 1.0);
}
)";

// `vUv` runs from 0 to 2 over the triangle, so the visible part spans exactly 0 to 1.
const char* const kPresentVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kPresentFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";

// Puffs are only moved and scaled evenly, never turned, so the normal passes through unchanged.
const char* const kPuffVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aCentreSize;
layout(location = 4) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec3 world = aCentreSize.xyz + aPosition * aCentreSize.w;
    vWorld = world;
    vNormal = aNormal;
    vColor = aColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The wrap gives 1 facing the sun, 0.5 side-on and 0 facing away. Fog repeats the `kLitFragment`
// formula, so change both together; it leaves alpha alone, and the colour is not premultiplied.
const char* const kPuffFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;
layout(location = 0) out vec4 fragColor;
void main() {
    // Dust scatters light: a soft wrap instead of a hard terminator.
    float wrap = dot(normalize(vNormal), -uLightDir) * 0.5 + 0.5;
    vec3 color = vColor.rgb * (uAmbientSky + uLightColor * wrap * 0.6);
    float distance = length(vWorld - uCameraPos);
    float fog = uFog.z * clamp((distance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), vColor.a);
}
)";

// Positions are already in world space, so there is no model matrix.
const char* const kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aColor;
uniform mat4 uViewProj;
out vec3 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kLineFragment = R"(
in vec3 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

}  // namespace engine::shaders
