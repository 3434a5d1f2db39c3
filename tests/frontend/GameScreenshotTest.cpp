// The real game drawn at 1280x720 offscreen on Mesa's software rasterizer, through the scene
// manager and the window runner the executable uses: the main menu past the first-run chooser,
// the padlocks of the level select, and the first level with its HUD. The menu's title and its Chinese line are compared with
// small stored region statistics (reference/menu_regions.json), not with exact pixels. The level's
// look follows its content, which changes often, so it is only checked for being drawn, for HUD
// text that looks like text and for bloom that brightens where the light is.
//
// After a deliberate change to the menu's look, regenerate the numbers and the pictures
// docs/screenshots/menu.png, level_select.png and level.png with:
//   GLOAM_UPDATE_RENDER_REFERENCE=1 build/<dir>/tests/frontend/frontend_screenshot_tests

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>


#include "level/gamecontroller.h"
#include "platform/app/window/WindowRunner.h"
#include "platform/packages/localization/Localization.h"
#include "platform/render/Camera.h"
#include "platform/render/EnabledComponents.h"
#include "platform/render/PostProcessLayer.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/gl/RgbaImage.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "tests/frontend/OffscreenGameTest.h"
#include "tests/platform/render/GlFixture.h"

namespace {

using namespace platform;
using render_test::expectRegionsMatchReference;
using render_test::sourcePath;
using render_test::updatingReferences;
using render_test::meanDifference;

constexpr int kWidth = game_test::kShotWidth;
constexpr int kHeight = game_test::kShotHeight;
using render_test::regionStats;
using render_test::RegionStats;

// Strokes of light glyphs on a dark ground: a good share of bright pixels in a strongly varying
// region, and (checked by the callers) next to none once the text is gone.
void expectTextLike(const RegionStats& s) {
    EXPECT_GT(s.ink, 0.03);
    EXPECT_LT(s.ink, 0.6);
    EXPECT_GT(s.stddev, 30);
}

class GameScreenshotTest : public game_test::OffscreenGameTest {
protected:
    // Drawing the label changes pixels of its region clearly: its glyphs drew, on a dark button or
    // on the lit world alike.
    void expectDrawn(const RgbaImage& image, const char* label) {
        SCOPED_TRACE(label);
        const UiRect area = pixelRect(label);
        component<Text>(label)->setEnabled(false);
        const RgbaImage without = redraw();
        component<Text>(label)->setEnabled(true);
        const int x0 = std::max(0, int(area.min.x)), x1 = std::min(image.width, int(area.max().x));
        const int y0 = std::max(0, int(area.min.y)), y1 = std::min(image.height, int(area.max().y));
        int changed = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all)
                changed += glm::length(render_test::colorAt(image, x, y) - render_test::colorAt(without, x, y)) > 60;
        EXPECT_GT(all, 0) << "the label has no area on screen";
        EXPECT_GT(changed, 40) << changed << " of " << all << " pixels change";
    }
};

TEST_F(GameScreenshotTest, TheMenuShowsItsTitleAndChineseLine) {
    open(0);
    // The first run asks for the graphics first; the player picks one with the pointer.
    ASSERT_TRUE(ui.tap("First Medium"));
    frames(3);
    ASSERT_TRUE(shown("All Game Objects"));
    const RgbaImage image = shot();

    const UiRect whole{{0, 0}, {float(kWidth), float(kHeight)}};
    const std::vector<render_test::NamedRegion> regions = {{"title", pixelRect("Title")}, {"language", pixelRect("Language Label")}, {"whole", whole}};
    const RegionStats title = regionStats(image, regions[0].rect);
    const RegionStats language = regionStats(image, regions[1].rect);
    {
        SCOPED_TRACE("title");
        expectTextLike(title);
        component<Text>("Title")->setEnabled(false);
        EXPECT_LT(regionStats(redraw(), regions[0].rect).ink, 0.005) << "the ink is the title's";
        component<Text>("Title")->setEnabled(true);
    }
    {
        // The same label without its Chinese word has clearly less ink: the glyphs came from the
        // CJK font rather than going missing.
        SCOPED_TRACE("language");
        expectTextLike(language);
        Text* label = component<Text>("Language Label");
        const std::string text = label->text;
        label->text = "LANGUAGE";
        const double latinOnly = regionStats(redraw(), regions[1].rect).ink;
        label->text = text;
        EXPECT_GT(language.ink, latinOnly * 1.25) << "with the Chinese word " << language.ink << ", without " << latinOnly;
    }

    expectRegionsMatchReference(image, regions, "tests/frontend/reference/menu_regions.json", 0.02);
    if (updatingReferences()) {
        EXPECT_TRUE(writePng(sourcePath("docs/screenshots/menu.png"), image));
    }
}

// The share of a region's pixels in the padlock's brass.
double brassShare(const RgbaImage& image, const UiRect& pixels) {
    const int x0 = std::max(0, int(pixels.min.x)), x1 = std::min(image.width, int(pixels.max().x));
    const int y0 = std::max(0, int(pixels.min.y)), y1 = std::min(image.height, int(pixels.max().y));
    double brass = 0, n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            const glm::vec3 c = render_test::colorAt(image, x, y);
            brass += c.r > 150 && c.g > 100 && c.b < 90 && c.r - c.b > 90 ? 1 : 0;
        }
    return n == 0 ? 0 : brass / n;
}

TEST_F(GameScreenshotTest, LockedLevelsShowAPadlockAndTheOpenOneNone) {
    open(0);
    ASSERT_TRUE(ui.tap("First Low"));
    ASSERT_TRUE(ui.tap("Play"));
    frames(3);
    const RgbaImage image = shot();
    for (const char* locked : {"Level 2 Lock Padlock", "Level 3 Lock Padlock", "Level 4 Lock Padlock"})
        EXPECT_GT(brassShare(image, pixelRect(locked)), 0.15) << locked;
    // The hidden padlock still has its place on the open level's button.
    EXPECT_LT(brassShare(image, pixelRect("Level 1 Lock Padlock")), 0.01);
    if (updatingReferences()) {
        EXPECT_TRUE(writePng(sourcePath("docs/screenshots/level_select.png"), image));
    }
}

// The menu after the player picks German, then Chinese, in the language panel: every label is
// drawn in the new language at once, the Chinese ones in glyphs of the CJK font.
class LanguageScreenshotTest : public GameScreenshotTest {
protected:
    void pick(const char* language) {
        ASSERT_TRUE(ui.tap("Language"));
        ASSERT_TRUE(ui.tap(language));
        ASSERT_TRUE(ui.tap("Language Close"));
        frames(1);
    }
};

TEST_F(LanguageScreenshotTest, TheMenuReadsInTheLanguageThePlayerPicks) {
    open(0);
    ASSERT_TRUE(ui.tap("First Medium"));
    frames(3);
    pick("German");
    ASSERT_EQ(component<Text>("Play Label")->text, "SPIELEN");
    const RgbaImage german = shot();
    for (const char* label : {"Play Label", "Settings Label", "Exit Label"}) expectDrawn(german, label);
    if (updatingReferences()) {
        EXPECT_TRUE(writePng(sourcePath("docs/screenshots/menu_de.png"), german));
    }

    pick("Chinese");
    ASSERT_EQ(component<Text>("Play Label")->text, "开始");
    ASSERT_TRUE(ui.tap("Settings"));
    frames(1);
    const RgbaImage chinese = shot();
    for (const char* label : {"Settings Title", "Sound Off Label", "Settings Close Label"}) expectDrawn(chinese, label);
}

// An open panel covers the screen below it: taking away what lies under it leaves the frame as it was.
TEST_F(GameScreenshotTest, AnOpenPanelHidesWhatLiesBelowIt) {
    struct Case {
        const char* what;
        int scene;
        std::vector<const char*> presses;
        const char* below;
    };
    const Case cases[] = {
        {"the languages over the settings", 0, {"Settings", "Settings Language"}, "Settings Panel"},
        {"the level select over the menu", 0, {"Play"}, "All Game Objects"},
        {"the pause menu over the level's title", 2, {"Pause Button"}, "Level Title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.scene);
        if (c.scene == 0 && shown("Quality Panel")) {
            ASSERT_TRUE(ui.tap("First Medium"));
        }
        frames(c.scene == 0 ? 3 : 30);
        for (const char* button : c.presses) press(button);
        frames(2);
        const RgbaImage covered = shot();
        GameObject* below = object(c.below);
        ASSERT_TRUE(below && below->activeInHierarchy());
        below->setActive(false);
        EXPECT_LT(meanDifference(redraw(), covered), 1e-4) << "'" << c.below << "' reads through";
        below->setActive(true);
    }
}

class LevelScreenshotTest : public GameScreenshotTest {
protected:
    void SetUp() override {
        GameScreenshotTest::SetUp();
        if (HasFatalFailure()) return;
        open(2);
        // Long enough for the level's opening to settle and the HUD to come up.
        frames(30);
    }

};

TEST_F(LevelScreenshotTest, TheLevelAndItsHudAreDrawn) {
    const RgbaImage image = shot();
    const UiRect whole{{0, 0}, {float(kWidth), float(kHeight)}};
    EXPECT_GT(regionStats(image, whole).stddev, 10) << "the frame is flat";
    std::unordered_set<std::uint32_t> colours;
    for (std::size_t i = 0; i < image.pixels.size(); i += 4)
        colours.insert(std::uint32_t(image.pixels[i]) << 16 | std::uint32_t(image.pixels[i + 1]) << 8 | image.pixels[i + 2]);
    EXPECT_GT(colours.size(), 500u) << "lit, fogged geometry gives many shades";

    ASSERT_TRUE(shown("Timer"));
    const UiRect timer = pixelRect("Timer");
    expectTextLike(regionStats(image, timer));
    component<Text>("Timer")->setEnabled(false);
    EXPECT_LT(regionStats(redraw(), timer).ink, 0.005) << "the ink is the timer's";
    component<Text>("Timer")->setEnabled(true);
    if (updatingReferences()) {
        EXPECT_TRUE(writePng(sourcePath("docs/screenshots/level.png"), image));
    }
}

// Chinese is drawn in the menu above; the HUD shows Japanese, kana and kanji from the CJK font.
TEST_F(LevelScreenshotTest, HudLabelsDrawInTheCjkFont) {
    world.service<Localization>().setLanguage(Language::Japanese);
    ASSERT_EQ(component<Text>("Inventary Button Label")->text, "インベントリ");
    const RgbaImage image = shot();
    for (const char* label : {"Level Title", "Inventary Button Label"}) expectDrawn(image, label);
}

// 80-pixel tiles of the frame, row by row: bloom should gain most where the plain frame is bright.
std::vector<double> tileMeans(const RgbaImage& image) {
    std::vector<double> means;
    for (int y = 0; y < kHeight; y += 80)
        for (int x = 0; x < kWidth; x += 80) means.push_back(regionStats(image, {{float(x), float(y)}, {80, 80}}).mean);
    return means;
}

TEST_F(LevelScreenshotTest, BloomBrightensWhereTheLightIs) {
    auto* controller = component<gloam::gamecontroller>("Game Controller");
    ASSERT_NE(controller, nullptr);
    const PostProcessLayer* layer = controller->postProcessingBehaviourCam.get();
    ASSERT_NE(layer, nullptr) << "the level's settings drive no post-processing layer";
    // The settings only show when the level is seen through the camera they drive: a camera drawn
    // over it would hide every effect the player switches.
    const Camera* seen = layer->gameObject()->getComponent<Camera>();
    ASSERT_TRUE(seen && seen->enabled()) << "the camera the settings drive does not draw";
    for (const Ref<Camera>& ref : world.service<EnabledComponents<Camera>>().items()) {
        const Camera* c = ref.get();
        if (!c || c == seen) continue;
        EXPECT_LT(c->depth, seen->depth) << "'" << c->gameObject()->name() << "' draws over the camera the settings drive";
    }

    // The settings' bloom toggle, as the player switches it.
    const bool wasOn = component<PostProcessVolume>("Post Process Volume")->profile.bloom.enabled;
    const RgbaImage first = redraw();
    controller->Bloom();
    ASSERT_NE(component<PostProcessVolume>("Post Process Volume")->profile.bloom.enabled, wasOn);
    const RgbaImage second = redraw();
    const RgbaImage& plain = wasOn ? second : first;
    const RgbaImage& bloom = wasOn ? first : second;

    const std::vector<double> before = tileMeans(plain), after = tileMeans(bloom);
    std::size_t most = 0, darkest = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (after[i] - before[i] > after[most] - before[most]) most = i;
        if (before[i] < before[darkest]) darkest = i;
    }
    std::vector<double> sorted = before;
    std::sort(sorted.begin(), sorted.end());
    const double gain = after[most] - before[most];
    EXPECT_GT(gain, 5) << "bloom adds light";
    EXPECT_GE(before[most], sorted[sorted.size() / 2]) << "where it adds most is among the brighter half of the frame";
    EXPECT_LT(after[darkest] - before[darkest], gain / 4) << "a glow around the light, not a brighter frame";
}

}  // namespace
