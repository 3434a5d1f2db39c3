// Forward shading of meshes: ambient, full and simple lights, shadow maps for one directional and
// one spot light, fog, emission, the noise dissolve, and skinning by joint matrices. Every light is shaded per pixel: the
// boxes of a level are a few scaled quads, across which a lamp lit at the corners would smear.
#include "platform/render/gl/ShaderSources.h"

namespace platform::shaders {

// This part must come first in a program, as GLSL allows nothing but comments and white space
// before #version. lightAttenuation fades point and spot lights by (1 - (d/range)^2)^2: at half
// the range that is 0.75 squared, about 0.56, and at the range it reaches zero. The range must
// therefore not be zero, and a spot's outer cosine must be below its inner one for smoothstep to
// be defined. dissolveNoise weighs its two layers 0.7 and 0.3 so that the sum stays within 0..1.
const char* const kSceneCommon = R"(#version 330 core
// Lights: position.w is the kind (0 directional, 1 point, 2 spot), direction.w the range,
// cone.xy the cosines of the spot's outer and inner edge.
float lightAttenuation(vec4 position, vec4 direction, vec4 cone, vec3 p, out vec3 toLight) {
    if (position.w < 0.5) {
        toLight = -direction.xyz;
        return 1.0;
    }
    vec3 d = position.xyz - p;
    float distance = length(d);
    toLight = d / max(distance, 1e-4);
    float x = distance / direction.w;
    float a = clamp(1.0 - x * x, 0.0, 1.0);
    a *= a;
    if (position.w > 1.5) a *= smoothstep(cone.x, cone.y, dot(-toLight, direction.xyz));
    return a;
}

float hash3(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

float valueNoise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(hash3(i), hash3(i + vec3(1, 0, 0)), f.x),
                   mix(hash3(i + vec3(0, 1, 0)), hash3(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(hash3(i + vec3(0, 0, 1)), hash3(i + vec3(1, 0, 1)), f.x),
                   mix(hash3(i + vec3(0, 1, 1)), hash3(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}

// 0..1, in cells of about a quarter metre with finer detail, fixed to the object.
float dissolveNoise(vec3 objectPosition) {
    return valueNoise(objectPosition * 4.0) * 0.7 + valueNoise(objectPosition * 11.0) * 0.3;
}
)";

// Blends up to four joint matrices per vertex. With an object's start at 10 and joint 3, matrix 13
// is read from texels 52 to 55, one column each; the added 0.5 rounds the start, which travels as
// a float. The weights are used as they come, so they must add up to 1 or the vertex ends up in
// the wrong place. Unskinned objects get the identity without reading the palette. kSceneVertex
// also takes aColor from here, so it does not compile without this part.
const char* const kSkinning = R"(
layout(location = 13) in vec4 aColor;
layout(location = 14) in uvec4 aJoints;
layout(location = 15) in vec4 aWeights;

// Every skinned object's joint matrices this frame, four texels each; iFlags.y is where the
// object's start, iFlags.z is 1 when it is skinned.
uniform samplerBuffer uPalette;

mat4 paletteMatrix(int index) {
    int t = index * 4;
    return mat4(texelFetch(uPalette, t), texelFetch(uPalette, t + 1), texelFetch(uPalette, t + 2),
                texelFetch(uPalette, t + 3));
}

mat4 skinMatrix(vec4 flags) {
    if (flags.z < 0.5) return mat4(1.0);
    int base = int(flags.y + 0.5);
    return paletteMatrix(base + int(aJoints.x)) * aWeights.x + paletteMatrix(base + int(aJoints.y)) * aWeights.y +
           paletteMatrix(base + int(aJoints.z)) * aWeights.z + paletteMatrix(base + int(aJoints.w)) * aWeights.w;
}
)";

// Skinning happens in object space, before iModel places the result. iModel fills locations 3 to
// 6, one per column, which is why iColor starts at 7. Normals have a matrix of their own because
// uneven scaling in iModel would tilt them. Multiplying the rest position by the column lengths
// keeps the dissolve's cells the same size on stretched objects: a unit cube scaled to 4 along x
// spans 16 coarse cells there, not 4.
const char* const kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
layout(location = 9) in vec4 iFlags;
layout(location = 10) in vec4 iNormal0;
layout(location = 11) in vec4 iNormal1;
layout(location = 12) in vec4 iNormal2;

uniform mat4 uViewProjection;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec3 vObjectPosition;
out vec4 vColor;
flat out vec4 vEmission;
flat out float vReceiveShadows;

void main() {
    mat4 skin = skinMatrix(iFlags);
    vec4 world = iModel * (skin * vec4(aPosition, 1.0));
    vWorldPosition = world.xyz;
    vNormal = normalize(mat3(iNormal0.xyz, iNormal1.xyz, iNormal2.xyz) * (mat3(skin) * aNormal));
    vUv = aUv;
    // The rest position, so that a dissolve eats into a moving body where it began.
    vObjectPosition = aPosition * vec3(length(iModel[0].xyz), length(iModel[1].xyz), length(iModel[2].xyz));
    vColor = iColor * aColor;
    vEmission = iEmission;
    vReceiveShadows = iFlags.x;
    gl_Position = uViewProjection * world;
}
)";

// Simple lights join the ambient term before the albedo is applied; full lights follow with
// highlight and shadow, and skip the shadow lookup where no light arrives. With shadow strength
// 0.8, a fully shadowed point keeps 0.2 of the light. Points past the far cascade's depth or
// outside a map count as lit. With dissolve at 0.3, noise below 0.3 is discarded and noise up to
// 0.34 glows. Fog comes last, so it covers emission too: linear from 10 to 50, a point 20 away
// keeps 30/40, or 0.75, of its colour.
const char* const kSceneFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec3 vObjectPosition;
in vec4 vColor;
flat in vec4 vEmission;
flat in float vReceiveShadows;

uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
uniform int uPixelLightCount;
uniform vec4 uLightPosition[8];
uniform vec4 uLightDirection[8];
uniform vec4 uLightColor[8];
uniform vec4 uLightCone[8];  // z: shadowed as light -1 none, 0 directional, 1 spot; w: shadow strength
// Simple lights: diffuse only, without shadow or highlight.
uniform int uSimpleLightCount;
uniform vec4 uSimpleLightPosition[4];
uniform vec4 uSimpleLightDirection[4];
uniform vec4 uSimpleLightColor[4];
uniform vec4 uSimpleLightCone[4];

uniform sampler2D uAlbedo;
uniform sampler2DShadow uShadowSunNear;
uniform sampler2DShadow uShadowSunFar;
uniform sampler2DShadow uShadowSpot;
uniform mat4 uShadowMatrix[3];  // near and far cascade of the directional light, spot light
uniform vec4 uShadowParams[3];  // x: texel size, y: soft, z: normal offset, w: farthest shadowed view depth
uniform vec3 uCameraForward;
uniform float uCascadeSplit;

uniform int uFogMode;  // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // density, start, end

out vec4 fragColor;

float shadowTap(int map, vec3 p) {
    if (map == 0) return texture(uShadowSunNear, p);
    if (map == 1) return texture(uShadowSunFar, p);
    return texture(uShadowSpot, p);
}

// light: 0 the directional light (its cascade is picked by view depth), 1 the spot light.
float shadowFactor(int light, vec3 p, vec3 n) {
    int map = 2;
    if (light == 0) {
        float depth = dot(p - uCameraPosition, uCameraForward);
        map = depth < uCascadeSplit ? 0 : 1;
        if (depth > uShadowParams[1].w) return 1.0;
    }
    vec4 params = uShadowParams[map];
    vec4 c = uShadowMatrix[map] * vec4(p + n * params.z, 1.0);
    vec3 s = c.xyz / c.w;
    if (s.x < 0.0 || s.x > 1.0 || s.y < 0.0 || s.y > 1.0 || s.z > 1.0) return 1.0;
    if (params.y < 0.5) return shadowTap(map, s);
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x) sum += shadowTap(map, vec3(s.xy + vec2(x, y) * params.x, s.z));
    return sum / 9.0;
}

void main() {
    float dissolve = vEmission.a;
    float noise = 1.0;
    if (dissolve > 0.0) {
        noise = dissolveNoise(vObjectPosition);
        if (noise < dissolve) discard;
    }
    vec4 texel = texture(uAlbedo, vUv);
    vec3 albedo = texel.rgb * vColor.rgb;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPosition - vWorldPosition);
    vec3 diffuse = uAmbient;
    for (int i = 0; i < uSimpleLightCount; ++i) {
        vec3 l;
        float a = lightAttenuation(uSimpleLightPosition[i], uSimpleLightDirection[i], uSimpleLightCone[i],
                                   vWorldPosition, l);
        diffuse += uSimpleLightColor[i].rgb * a * max(dot(n, l), 0.0);
    }
    vec3 color = diffuse * albedo;
    for (int i = 0; i < uPixelLightCount; ++i) {
        vec3 l;
        float a = lightAttenuation(uLightPosition[i], uLightDirection[i], uLightCone[i], vWorldPosition, l);
        float ndl = max(dot(n, l), 0.0);
        if (a <= 0.0 || ndl <= 0.0) continue;
        if (uLightCone[i].z >= 0.0 && vReceiveShadows > 0.5)
            a *= mix(1.0, shadowFactor(int(uLightCone[i].z + 0.5), vWorldPosition, n), uLightCone[i].w);
        float specular = pow(max(dot(n, normalize(l + v)), 0.0), 32.0) * 0.25;
        color += uLightColor[i].rgb * a * ndl * (albedo + vec3(specular));
    }
    color += vEmission.rgb;
    // The edge of a dissolving surface smoulders.
    if (dissolve > 0.0 && noise < dissolve + 0.04) color += vec3(2.0, 0.6, 0.15);
    if (uFogMode > 0) {
        float d = distance(vWorldPosition, uCameraPosition);
        float keep = 1.0;
        if (uFogMode == 1) keep = clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
        else if (uFogMode == 2) keep = exp(-uFogParams.x * d);
        else keep = exp(-(uFogParams.x * d) * (uFogParams.x * d));
        color = mix(uFogColor, color, keep);
    }
    fragColor = vec4(color, texel.a * vColor.a);
}
)";

// The position goes through the same skin and model steps as in kSceneVertex, so a shadow follows
// the animated pose. The scaled rest position must also be computed in the same way, or the holes
// of a dissolving object would differ from those in its shadow. uViewProjection is the light's
// here, not the camera's.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iModel;
layout(location = 8) in vec4 iEmission;
layout(location = 9) in vec4 iFlags;

uniform mat4 uViewProjection;

out vec3 vObjectPosition;
flat out float vDissolve;

void main() {
    vObjectPosition = aPosition * vec3(length(iModel[0].xyz), length(iModel[1].xyz), length(iModel[2].xyz));
    vDissolve = iEmission.a;
    gl_Position = uViewProjection * iModel * (skinMatrix(iFlags) * vec4(aPosition, 1.0));
}
)";

// There is no colour output, because the maps hold depth only; a discarded fragment writes no
// depth and lets light through the hole. The test matches kSceneFragment: at dissolve 0.3, a point
// with noise 0.2 is gone from both the object and its shadow, while one at 0.32 still casts.
const char* const kShadowFragment = R"(
in vec3 vObjectPosition;
flat in float vDissolve;

void main() {
    if (vDissolve > 0.0 && dissolveNoise(vObjectPosition) < vDissolve) discard;
}
)";

}  // namespace platform::shaders
