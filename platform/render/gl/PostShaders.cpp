// Full-screen passes: bloom (bright pass, downsampling, tent upsampling), the composite that
// adds bloom and applies colour grading, vignette, grain and the sRGB encoding, the panel blur,
// FXAA and a plain copy.
#include "platform/render/gl/ShaderSources.h"

namespace platform::shaders {

// One oversized triangle made without vertex data. Vertices 0, 1 and 2 give p = (0,0), (2,0) and
// (0,2), so positions (-1,-1), (3,-1) and (-1,3). The part inside the screen has vUv running
// exactly from 0 to 1, and there is no diagonal seam as with two triangles.
const char* const kFullscreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Averages four taps, then scales the colour by one factor so its hue stays. With threshold 1 the
// knee is 0.5: brightness 0.5 gives nothing, 1 gives 0.125 of its light, and from 1.5 on the curve
// is simply brightness minus threshold, 0.5 out of 1.5 there. The 1e-4 floors prevent division by
// zero for a threshold of 0 or a black pixel.
const char* const kBloomPrefilterFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform float uThreshold;
out vec4 fragColor;
void main() {
    vec3 c = 0.25 * (texture(uSource, vUv + uTexel * vec2(-1, -1)).rgb + texture(uSource, vUv + uTexel * vec2(1, -1)).rgb +
                     texture(uSource, vUv + uTexel * vec2(-1, 1)).rgb + texture(uSource, vUv + uTexel * vec2(1, 1)).rgb);
    float brightness = max(c.r, max(c.g, c.b));
    // A soft knee: light starts to glow at half the threshold and fully above it.
    float knee = max(uThreshold * 0.5, 1e-4);
    float soft = clamp(brightness - uThreshold + knee, 0.0, 2.0 * knee);
    soft = soft * soft / (4.0 * knee);
    float contribution = max(soft, brightness - uThreshold) / max(brightness, 1e-4);
    fragColor = vec4(c * contribution, 1.0);
}
)";

// The centre weighs 4 and the four diagonals 1 each; dividing by 8 keeps a flat area's brightness
// unchanged from level to level.
const char* const kBloomDownFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv).rgb * 4.0;
    c += texture(uSource, vUv + uTexel * vec2(-1, -1)).rgb;
    c += texture(uSource, vUv + uTexel * vec2(1, -1)).rgb;
    c += texture(uSource, vUv + uTexel * vec2(-1, 1)).rgb;
    c += texture(uSource, vUv + uTexel * vec2(1, 1)).rgb;
    fragColor = vec4(c / 8.0, 1.0);
}
)";

// A 3x3 tent with weights 4, 2 and 1 that add up to 16. The result is blended additively onto the
// larger level, so the sum is not averaged: a flat glow of 0.1 in all five levels ends near 0.5,
// and the composite's intensity scales it.
const char* const kBloomUpFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv).rgb * 4.0;
    c += (texture(uSource, vUv + uTexel * vec2(-1, 0)).rgb + texture(uSource, vUv + uTexel * vec2(1, 0)).rgb +
          texture(uSource, vUv + uTexel * vec2(0, -1)).rgb + texture(uSource, vUv + uTexel * vec2(0, 1)).rgb) * 2.0;
    c += texture(uSource, vUv + uTexel * vec2(-1, -1)).rgb + texture(uSource, vUv + uTexel * vec2(1, -1)).rgb +
         texture(uSource, vUv + uTexel * vec2(-1, 1)).rgb + texture(uSource, vUv + uTexel * vec2(1, 1)).rgb;
    fragColor = vec4(c / 16.0, 1.0);
}
)";

// The order matters. Bloom, exposure and saturation work on linear light, and encodeSrgb() then
// clamps to 0 to 1. Contrast pivots on 0.5 of the encoded value, so 0.75 with factor 1.5 becomes
// 0.875. The vignette reaches full strength where the squared distance is 2, the corner of a
// square image, and half strength at the middle of the top edge. Grain comes last and shifts all
// three channels alike, by at most an eighth of its intensity either way, hence the final clamp.
const char* const kCompositeFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uBloomIntensity;  // 0 without bloom
uniform vec4 uGrading;          // exposure factor, contrast factor, saturation factor, 1 when on
uniform float uVignette;        // 0 without vignette
uniform vec2 uAspect;
uniform vec2 uGrain;            // intensity (0 without grain), frame seed
out vec4 fragColor;

vec3 encodeSrgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}

float hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}

void main() {
    vec3 c = texture(uScene, vUv).rgb + texture(uBloom, vUv).rgb * uBloomIntensity;
    if (uGrading.w > 0.5) {
        c *= uGrading.x;
        float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
        c = max(mix(vec3(luma), c, uGrading.z), 0.0);
    }
    c = encodeSrgb(c);
    if (uGrading.w > 0.5) c = clamp((c - 0.5) * uGrading.y + 0.5, 0.0, 1.0);
    if (uVignette > 0.0) {
        vec2 d = (vUv - 0.5) * 2.0 * uAspect;
        c *= 1.0 - uVignette * smoothstep(0.0, 1.0, dot(d, d) * 0.5);
    }
    if (uGrain.x > 0.0) c += (hash(gl_FragCoord.xy + uGrain.y * 17.0) - 0.5) * uGrain.x * 0.25;
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// One axis of a separable blur, run once across and once down: 9 taps twice instead of 81. The
// centre weight plus twice the other four comes to 1, so brightness is kept.
const char* const kBlurFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;  // texels between taps, along one axis
out vec4 fragColor;
void main() {
    const float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
    vec3 c = texture(uSource, vUv).rgb * w[0];
    for (int i = 1; i < 5; ++i) {
        c += texture(uSource, vUv + uStep * float(i)).rgb * w[i];
        c += texture(uSource, vUv - uStep * float(i)).rgb * w[i];
    }
    fragColor = vec4(c, 1.0);
}
)";

// Runs on the encoded image, so luma is close to perceived brightness. Pixels whose local contrast
// is under an eighth of the brightest luma are left alone: at 0.8 the limit is 0.1, with a floor
// of 0.0312 for dark areas. The `reduce` term keeps the scale finite when a direction component is
// 0, and the clamp limits the reach to 8 texels. Result b also samples the far ends; if its luma
// leaves the local range it has probably crossed another edge, so the narrower a is used.
const char* const kFxaaFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
out vec4 fragColor;
// Fast approximate anti-aliasing: find the local edge direction from the luma of the four
// diagonal neighbours and blur along it, keeping the result only if it stays in the local range.
void main() {
    const vec3 toLuma = vec3(0.299, 0.587, 0.114);
    vec3 m = texture(uSource, vUv).rgb;
    float lNW = dot(texture(uSource, vUv + uTexel * vec2(-1, 1)).rgb, toLuma);
    float lNE = dot(texture(uSource, vUv + uTexel * vec2(1, 1)).rgb, toLuma);
    float lSW = dot(texture(uSource, vUv + uTexel * vec2(-1, -1)).rgb, toLuma);
    float lSE = dot(texture(uSource, vUv + uTexel * vec2(1, -1)).rgb, toLuma);
    float lM = dot(m, toLuma);
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    if (lMax - lMin < max(0.0312, lMax * 0.125)) {
        fragColor = vec4(m, 1.0);
        return;
    }
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * (0.25 / 8.0), 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (texture(uSource, vUv + dir * (1.0 / 3.0 - 0.5)).rgb +
                    texture(uSource, vUv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uSource, vUv - dir * 0.5).rgb + texture(uSource, vUv + dir * 0.5).rgb);
    float lB = dot(b, toLuma);
    fragColor = vec4((lB < lMin || lB > lMax) ? a : b, 1.0);
}
)";

// Takes the place of FXAA when that is off. Sampling by vUv stretches the image to whatever
// viewport is set, and alpha is written as 1.
const char* const kCopyFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uSource, vUv).rgb, 1.0); }
)";

}  // namespace platform::shaders
