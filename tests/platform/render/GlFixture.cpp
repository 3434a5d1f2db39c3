/*
 * Draws a world into an offscreen framebuffer, reads the pixels back and reduces them to numbers
 * that a test can compare. The fixture creates the context first, then the target and the renderer
 * that depend on it, and releases them in reverse. Image rows run from the top while callers count
 * y upwards; colorAt does the flip, and the region statistics read through it. Reference numbers
 * are either compared or rewritten, as an environment variable decides.
 */
#include "tests/platform/render/GlFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

namespace render_test {

using namespace platform;

// The rectangle is cut to the image and excludes its right and top edges. One wholly outside has
// no pixels and gives zeros instead of a division by zero.
RegionStats regionStats(const RgbaImage& image, const UiRect& pixels) {
    const int x0 = std::max(0, int(pixels.min.x)), x1 = std::min(image.width, int(pixels.max().x));
    const int y0 = std::max(0, int(pixels.min.y)), y1 = std::min(image.height, int(pixels.max().y));
    double sum = 0, squares = 0, ink = 0, n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const glm::vec3 c = colorAt(image, x, y);
            const double l = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
            sum += l;
            squares += l * l;
            // Luminance, not brightness of one channel, decides: pure red comes to about 54 and is
            // not ink.
            ink += l > 200 ? 1 : 0;
            ++n;
        }
    if (n == 0) return {};
    const double mean = sum / n;
    // For an even area, rounding can push the variance just below zero, and the square root would
    // then be NaN.
    return {mean, std::sqrt(std::max(0.0, squares / n - mean * mean)), ink / n};
}

std::string sourcePath(const std::string& relative) {
    const char* root = std::getenv("GLOAM_SOURCE_DIR");
    return std::string(root ? root : ".") + "/" + relative;
}

// Only the variable's presence counts, so setting it to 0 also turns updating on.
bool updatingReferences() { return std::getenv("GLOAM_UPDATE_RENDER_REFERENCE") != nullptr; }

void expectRegionsMatchReference(const RgbaImage& image, const std::vector<NamedRegion>& regions,
                                 const std::string& referenceFile, double inkTolerance) {
    const std::string path = sourcePath(referenceFile);
    const auto rounded = [](double v) { return std::round(v * 1000) / 1000; };
    if (updatingReferences()) {
        nlohmann::json measured;
        for (const NamedRegion& r : regions) {
            const RegionStats s = regionStats(image, r.rect);
            measured[r.name] = {{"mean", rounded(s.mean)}, {"stddev", rounded(s.stddev)}, {"ink", rounded(s.ink)}};
        }
        std::ofstream(path) << measured.dump(2) << "\n";
        return;
    }
    std::ifstream in(path);
    ASSERT_TRUE(in) << "no reference numbers at " << referenceFile << "; the test file says how to make them";
    // With exceptions off, malformed text gives a discarded value, which the object check below
    // catches.
    const nlohmann::json reference = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(reference.is_object()) << referenceFile << " is not a JSON object; regenerate it";
    for (const NamedRegion& r : regions) {
        SCOPED_TRACE(r.name);
        // Indexing a const JSON object with a missing key is undefined, so this has to stop first.
        ASSERT_TRUE(reference.contains(r.name)) << referenceFile << " has no numbers for region '" << r.name << "'";
        const RegionStats s = regionStats(image, r.rect);
        const nlohmann::json& ref = reference[r.name];
        EXPECT_NEAR(s.mean, ref["mean"].get<double>(), 8.0);
        EXPECT_NEAR(s.stddev, ref["stddev"].get<double>(), 8.0 + 0.1 * ref["stddev"].get<double>());
        EXPECT_NEAR(s.ink, ref["ink"].get<double>(), inkTolerance);
    }
}

double meanDifference(const RgbaImage& a, const RgbaImage& b) {
    // A huge difference makes a test that expects similar images fail.
    if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return 1e9;
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) sum += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
    return sum / double(a.pixels.size());
}

glm::vec3 colorAt(const RgbaImage& image, int x, int yUp) {
    const std::uint8_t* p = image.at(x, image.height - 1 - yUp);
    return {p[0], p[1], p[2]};
}

void GlFixture::SetUp() {
    context = GlContext::create({"gloam test", 1280, 720, true, false, false});
    // FAIL leaves SetUp at once, so no GL object is made without a context. TearDown still runs
    // and resets empty pointers.
    if (!context) {
        std::string why;
        for (const LogLine& l : log.lines()) why += "\n  " + l.text;
        FAIL() << "no offscreen GL 3.3 context, so nothing can be drawn; tools/setup installs Mesa's EGL and "
                  "llvmpipe (libegl-mesa0, libgl1-mesa-dri). The log says:"
               << why;
    }
    resizeTarget(1280, 720);
    renderer = std::make_unique<GlRenderer>();
}

void GlFixture::TearDown() {
    // GL objects are deleted through the context, so it goes last. The log is read afterwards and
    // so includes errors from the release.
    renderer.reset();
    target.reset();
    context.reset();
    if (expectErrors) return;
    for (const LogLine& l : log.lines())
        EXPECT_NE(l.level, LogLevel::Error) << "logged while drawing: " << l.text;
}

void GlFixture::resizeTarget(int width, int height) {
    target = std::make_unique<GlFramebuffer>();
    ASSERT_TRUE(target->create(width, height, {}, DepthAttachment::None));
}

RgbaImage GlFixture::frame(World& world) {
    world.tick(1.f / 60.f);
    return draw(world);
}

RgbaImage GlFixture::draw(World& world) {
    const RenderTarget t{target->id(), target->width(), target->height()};
    renderer->render(world, t);
    return readPixels(t);
}

}  // namespace render_test
