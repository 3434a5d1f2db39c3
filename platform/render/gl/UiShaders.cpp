// Interface quads in pixels: pictures, plain rectangles and glyphs (the glyph atlas reads as
// white with coverage in alpha), with radial fills cut in the fragment stage.
#include "platform/render/gl/ShaderSources.h"

namespace platform::shaders {

// Pixel positions become clip space: with uScreen (1280, 720), the point (640, 360) maps to (0, 0)
// and (0, 0) to (-1, -1), so pixels count from the bottom left. vFill is flat because its kind and
// origin are codes that must not blend between corners; the vertices of one quad should carry the
// same aFill.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aFill;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vFill;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vFill = aFill;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// radialInside measures the angle from a start direction to the point and keeps the fragment while
// that is within amount * sweep. For kind 3, origin 0, clockwise, at p (0, 0.5): d is (-0.5, 0),
// atan gives -pi/2 and the sign flip pi/2, so the point shows from amount 0.25 on. Origin indexes
// four-entry arrays, so it must be 0..3. The 1e-4 margin stops rounding from wrapping a point on
// the start edge to a full turn.
const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vFill;  // kind (0 none, 1 radial 90, 2 radial 180, 3 radial 360), amount, origin, clockwise
uniform sampler2D uTexture;
out vec4 fragColor;

const float kPi = 3.14159265;

vec2 rotate(vec2 v, float a) { return vec2(v.x * cos(a) - v.y * sin(a), v.x * sin(a) + v.y * cos(a)); }

// Whether a point of the rectangle (0..1 each way, y up) is inside the filled part.
bool radialInside(vec2 p, int kind, float amount, int origin, bool clockwise) {
    vec2 centre;
    vec2 start;
    float sweep;
    float turn = clockwise ? 1.0 : -1.0;
    if (kind == 3) {
        const vec2 starts[4] = vec2[](vec2(0, -1), vec2(-1, 0), vec2(0, 1), vec2(1, 0));
        centre = vec2(0.5);
        start = starts[origin];
        sweep = 2.0 * kPi;
    } else if (kind == 2) {
        const vec2 centres[4] = vec2[](vec2(0.5, 0), vec2(0, 0.5), vec2(0.5, 1), vec2(1, 0.5));
        const vec2 inward[4] = vec2[](vec2(0, 1), vec2(1, 0), vec2(0, -1), vec2(-1, 0));
        centre = centres[origin];
        start = rotate(inward[origin], turn * 0.5 * kPi);
        sweep = kPi;
    } else {
        const vec2 corners[4] = vec2[](vec2(0, 0), vec2(0, 1), vec2(1, 1), vec2(1, 0));
        centre = corners[origin];
        start = rotate(normalize(vec2(0.5) - centre), turn * 0.25 * kPi);
        sweep = 0.5 * kPi;
    }
    vec2 d = p - centre;
    if (dot(d, d) < 1e-8) return amount > 0.0;
    // Counter-clockwise angle from the start; clockwise fills measure the other way round.
    float a = atan(start.x * d.y - start.y * d.x, dot(start, d));
    a *= -turn;
    if (a < -1e-4) a += 2.0 * kPi;
    return a <= amount * sweep + 1e-4;
}

void main() {
    if (vFill.x > 0.5 && !radialInside(vLocal, int(vFill.x + 0.5), vFill.y, int(vFill.z + 0.5), vFill.w > 0.5))
        discard;
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace platform::shaders
