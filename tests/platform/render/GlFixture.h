#pragma once
// Tests that draw: an offscreen GL 3.3 context on Mesa's software rasterizer (the test main
// selects it), a 1280x720 target and a renderer. Without a context the test fails and says why.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/gl/GlContext.h"
#include "platform/render/gl/GlFramebuffer.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/RgbaImage.h"
#include "platform/ui/UiRect.h"

namespace render_test {

struct RegionStats {
    double mean = 0;    // luminance 0..255
    double stddev = 0;
    double ink = 0;     // fraction of pixels brighter than 200, as glyph strokes on a dark ground are
};

// Luminance statistics of a rectangle given in pixels with y up.
RegionStats regionStats(const platform::RgbaImage& image, const platform::UiRect& pixels);
// Mean absolute difference of two images of one size, over all channels (0..255).
double meanDifference(const platform::RgbaImage& a, const platform::RgbaImage& b);
// Colour at a pixel given with y up.
glm::vec3 colorAt(const platform::RgbaImage& image, int x, int yUp);

// A file of the source tree, by its path in the repository.
std::string sourcePath(const std::string& relative);
// Set by the regeneration command: tests write their pictures and reference numbers instead of
// comparing.
bool updatingReferences();

struct NamedRegion {
    std::string name;
    platform::UiRect rect;
};
// Each region's statistics against the small numbers stored in referenceFile (a path in the
// repository), within tolerances that absorb rasterizer and hinting noise; the ink share within
// inkTolerance. When updating, the measured numbers are written there instead.
void expectRegionsMatchReference(const platform::RgbaImage& image, const std::vector<NamedRegion>& regions,
                                 const std::string& referenceFile, double inkTolerance);

// Any error logged while a test draws fails it (a shader that does not compile only logs),
// unless the test says it expects errors.
class GlFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Ticks the world one frame and draws it into the target.
    platform::RgbaImage frame(platform::World& world);
    // Draws without ticking (after the caller changed something by hand).
    platform::RgbaImage draw(platform::World& world);
    void resizeTarget(int width, int height);

    platform::LogCapture log;
    bool expectErrors = false;
    std::unique_ptr<platform::GlContext> context;
    std::unique_ptr<platform::GlFramebuffer> target;
    std::unique_ptr<platform::GlRenderer> renderer;
};

}  // namespace render_test
