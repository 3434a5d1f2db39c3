// The room of RenderTestScene at 1280x720, checked the way a person would look at it: something
// is drawn, the title and the Chinese line look like text where they should be, and bloom, the
// post-processing layer and the panel blur each change what they should. Region statistics are
// compared with small stored numbers (reference/room_regions.json), not with exact pixels.
//
// After a deliberate change to the look, regenerate the numbers and the two pictures under
// docs/screenshots/ with:
//   GLOAM_UPDATE_RENDER_REFERENCE=1 build/<dir>/tests/platform/render/render_gl_tests --gtest_filter='ScreenshotTest.*'

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <unordered_set>
#include <vector>


#include "platform/core/Transform.h"
#include "platform/render/CameraBlur.h"
#include "platform/render/gl/CameraView.h"
#include "tests/platform/render/GlFixture.h"
#include "tests/platform/render/RenderTestScene.h"

namespace render_test {
namespace {

using namespace platform;

// Where a world point lands on the target, in pixels with y up.
glm::vec2 project(const Camera& camera, const glm::vec3& p, int width, int height) {
    const CameraView v = CameraView::of(camera, float(width) / float(height));
    const glm::vec4 c = v.viewProjection * glm::vec4(p, 1.f);
    return {(c.x / c.w * 0.5f + 0.5f) * float(width), (c.y / c.w * 0.5f + 0.5f) * float(height)};
}

UiRect around(glm::vec2 centre, float half) { return {centre - glm::vec2(half), glm::vec2(2 * half)}; }

// Mean squared difference between horizontal neighbours: how sharp a region is (blurring an
// edge keeps the sum of the steps but not of their squares).
double sharpness(const RgbaImage& image, const UiRect& r) {
    double sum = 0, n = 0;
    for (int y = int(r.min.y); y < int(r.max().y); ++y)
        for (int x = int(r.min.x); x + 1 < int(r.max().x); ++x) {
            const double d = colorAt(image, x, y).g - colorAt(image, x + 1, y).g;
            sum += d * d;
            ++n;
        }
    return n > 0 ? sum / n : 0;
}

class ScreenshotTest : public GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (HasFatalFailure()) return;
        scene = std::make_unique<RenderTestScene>(world);
        frame(world);
    }

    World world;
    std::unique_ptr<RenderTestScene> scene;
};

TEST_F(ScreenshotTest, TheRoomAndItsInterfaceAreDrawn) {
    const RgbaImage image = frame(world);
    const UiRect whole{{0, 0}, {1280, 720}};
    EXPECT_GT(regionStats(image, whole).stddev, 20) << "the frame is flat";
    std::unordered_set<std::uint32_t> colours;
    for (std::size_t i = 0; i < image.pixels.size(); i += 4)
        colours.insert(std::uint32_t(image.pixels[i]) << 16 | std::uint32_t(image.pixels[i + 1]) << 8 | image.pixels[i + 2]);
    EXPECT_GT(colours.size(), 2000u) << "lighting, fog and bloom give many shades";

    struct Region {
        const char* name;
        UiRect rect;
        bool text;
    };
    const glm::vec2 crate = project(*scene->camera, scene->box->transform()->position(), 1280, 720);
    const Region regions[] = {
        {"title", RenderTestScene::pixelRect(*scene->title), true},
        {"chinese", RenderTestScene::pixelRect(*scene->chinese), true},
        {"health", RenderTestScene::pixelRect(*scene->healthBar), false},
        {"crate", around(crate, 60), false},
        {"whole", whole, false},
    };
    scene->title->setEnabled(false);
    scene->chinese->setEnabled(false);
    const RgbaImage withoutText = draw(world);
    scene->title->setEnabled(true);
    scene->chinese->setEnabled(true);

    std::vector<NamedRegion> named;
    for (const Region& r : regions) {
        named.push_back({r.name, r.rect});
        if (!r.text) continue;
        // Strokes: a good share of bright pixels in a strongly varying region, gone without the text.
        SCOPED_TRACE(r.name);
        const RegionStats s = regionStats(image, r.rect);
        EXPECT_GT(s.ink, 0.05);
        EXPECT_LT(s.ink, 0.6);
        EXPECT_GT(s.stddev, 40);
        EXPECT_LT(regionStats(withoutText, r.rect).ink, 0.01);
    }
    expectRegionsMatchReference(image, named, "tests/platform/render/reference/room_regions.json", 0.03);
    if (updatingReferences()) {
        EXPECT_TRUE(writePng(sourcePath("docs/screenshots/render_room.png"), image));
    }
}

TEST_F(ScreenshotTest, BloomSpreadsLightAroundBrightThings) {
    const RgbaImage bloom = frame(world);
    scene->volume->profile.bloom.enabled = false;
    const RgbaImage plain = frame(world);
    const glm::vec2 lantern = project(*scene->camera, scene->glow->transform()->position(), 1280, 720);
    // A band right of the lantern: outside the sphere, where only the glow reaches.
    const UiRect beside{lantern + glm::vec2(45, -20), {40, 40}};
    EXPECT_GT(regionStats(bloom, beside).mean, regionStats(plain, beside).mean + 10);
    EXPECT_GT(meanDifference(bloom, plain), 1.0);
    if (updatingReferences()) {
        EXPECT_TRUE(writePng(sourcePath("docs/screenshots/render_room_no_bloom.png"), plain));
    }
}

TEST_F(ScreenshotTest, TheLayerSwitchesEveryEffectAtOnce) {
    const RgbaImage on = frame(world);
    scene->layer->setEnabled(false);
    const RgbaImage off = frame(world);
    const UiRect corner{{0, 0}, {120, 120}};
    EXPECT_GT(regionStats(off, corner).mean, regionStats(on, corner).mean + 3) << "no vignette";
    const glm::vec2 lantern = project(*scene->camera, scene->glow->transform()->position(), 1280, 720);
    const UiRect beside{lantern + glm::vec2(45, -20), {40, 40}};
    EXPECT_LT(regionStats(off, beside).mean, regionStats(on, beside).mean - 10) << "no bloom";
}

TEST_F(ScreenshotTest, ThePanelBlurSoftensTheWorldButNotTheInterface) {
    const RgbaImage sharp = frame(world);
    auto* blur = scene->camera->gameObject()->addComponent<CameraBlur>();
    blur->strength = 4.f;
    const RgbaImage blurred = frame(world);
    const glm::vec2 crate = project(*scene->camera, scene->box->transform()->position(), 1280, 720);
    const UiRect edge = around(crate + glm::vec2(-70, 0), 40);
    EXPECT_LT(sharpness(blurred, edge), sharpness(sharp, edge) * 0.7);
    const UiRect title = RenderTestScene::pixelRect(*scene->title);
    EXPECT_NEAR(regionStats(blurred, title).ink, regionStats(sharp, title).ink, 0.02);
    blur->setEnabled(false);
    EXPECT_LT(meanDifference(frame(world), sharp), 0.5) << "switched off, the blur is gone";
}

}  // namespace
}  // namespace render_test
