// The interface on screen: fills, canvas groups, rich-text colours, canvas scaling, text layout,
// pictures and their hit tests, and what a missing picture does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/gl/FontFaces.h"
#include "platform/render/gl/GlyphAtlas.h"
#include "platform/render/gl/TextLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"
#include "tests/platform/render/GlFixture.h"

namespace render_test {
namespace {

using namespace platform;

// A canvas whose units are pixels of the target, over a black screen (no camera).
struct Board {
    // The world comes first because the constructor builds the canvas in it.
    World world;
    GameObject* canvas = nullptr;

    Board() {
        canvas = world.createObject("Canvas");
        canvas->addComponent<RectTransform>();
        auto* c = canvas->addComponent<Canvas>();
        c->scaleMode = UiScaleMode::ConstantPixelSize;
    }
    // With anchors and pivot at zero, min is the element's lower-left corner measured from the
    // parent's, and size is in pixels. An element at {100, 100} sized {400, 400} on the canvas
    // covers 100 to 500 each way.
    GameObject* element(GameObject* parent, glm::vec2 min, glm::vec2 size) {
        GameObject* g = world.createObject("element", parent->transform());
        auto* r = g->addComponent<RectTransform>();
        r->anchorMin = r->anchorMax = r->pivot = {0.f, 0.f};
        r->anchoredPosition = min;
        r->sizeDelta = size;
        return g;
    }
    Image* image(GameObject* parent, glm::vec2 min, glm::vec2 size, Color color) {
        auto* i = element(parent, min, size)->addComponent<Image>();
        i->color = color;
        return i;
    }
};

class InterfaceTest : public GlFixture {};

// The two tests leave a gap between them, so a half-covered or blended pixel passes neither and
// fails whichever is expected.
bool red(glm::vec3 c) { return c.r > 200 && c.g < 40 && c.b < 40; }
bool black(glm::vec3 c) { return c.r < 10 && c.g < 10 && c.b < 10; }

TEST_F(InterfaceTest, FilledImagesShowTheirShare) {
    struct Row {
        const char* what;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        std::vector<glm::vec2> filled, empty;  // points in the picture, 0..1 each way, y up
    };
    // The points lie well away from the fill's edges. In the radial rows, clockwise from the
    // bottom goes to the left first, so a quarter covers the lower-left part and three quarters
    // leave just the lower right. The quarter-disc turns about the lower-left corner, starting
    // from the left edge, and its half is the part above the diagonal.
    const Row rows[] = {
        {"health bar from the left", FillMethod::Horizontal, 0, true, 0.5f, {{0.25f, 0.5f}}, {{0.75f, 0.5f}}},
        {"from the right", FillMethod::Horizontal, 1, true, 0.5f, {{0.75f, 0.5f}}, {{0.25f, 0.5f}}},
        {"from the bottom", FillMethod::Vertical, 0, true, 0.3f, {{0.5f, 0.1f}}, {{0.5f, 0.5f}}},
        {"from the top", FillMethod::Vertical, 1, true, 0.3f, {{0.5f, 0.9f}}, {{0.5f, 0.5f}}},
        {"a clockwise quarter from the bottom", FillMethod::Radial360, 0, true, 0.25f, {{0.3f, 0.2f}},
         {{0.7f, 0.2f}, {0.3f, 0.8f}, {0.7f, 0.8f}}},
        {"a counter-clockwise quarter", FillMethod::Radial360, 0, false, 0.25f, {{0.7f, 0.2f}}, {{0.3f, 0.2f}}},
        {"three quarters", FillMethod::Radial360, 0, true, 0.75f, {{0.3f, 0.2f}, {0.3f, 0.8f}, {0.7f, 0.8f}},
         {{0.7f, 0.2f}}},
        {"half a half-disc from the bottom edge", FillMethod::Radial180, 0, true, 0.5f, {{0.25f, 0.5f}},
         {{0.75f, 0.5f}}},
        {"half a quarter-disc from the lower-left corner", FillMethod::Radial90, 0, true, 0.5f, {{0.2f, 0.8f}},
         {{0.8f, 0.2f}}},
        {"nothing at all", FillMethod::Horizontal, 0, true, 0.f, {}, {{0.5f, 0.5f}, {0.1f, 0.5f}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new world for each row, so no bar from an earlier row is on the screen.
        Board b;
        Image* bar = b.image(b.canvas, {100, 100}, {400, 400}, {1, 0, 0, 1});
        bar->type = ImageType::Filled;
        bar->fillMethod = row.method;
        bar->fillOrigin = row.origin;
        bar->fillClockwise = row.clockwise;
        bar->setFillAmount(row.amount);
        const RgbaImage image = frame(b.world);
        // Turns a point in the picture into a pixel of the target: {0.25, 0.5} reads at 200, 300.
        const auto at = [&](glm::vec2 p) { return colorAt(image, 100 + int(p.x * 400), 100 + int(p.y * 400)); };
        for (glm::vec2 p : row.filled) EXPECT_TRUE(red(at(p))) << "filled at " << p.x << "," << p.y;
        for (glm::vec2 p : row.empty) EXPECT_TRUE(black(at(p))) << "empty at " << p.x << "," << p.y;
    }
}

TEST_F(InterfaceTest, CanvasGroupsFadeTheirWholeSubtree) {
    Board b;
    GameObject* panel = b.element(b.canvas, {0, 0}, {1280, 720});
    auto* group = panel->addComponent<CanvasGroup>();
    GameObject* inner = b.element(panel, {0, 0}, {1280, 720});
    auto* innerGroup = inner->addComponent<CanvasGroup>();
    // The image hangs under the inner group, which hangs under the outer one, so both alphas can
    // reach it.
    b.image(inner, {100, 100}, {100, 100}, Color::white());
    struct Row {
        float outer, inner;
        bool ignoreParent;
        float expected;  // stored value, 0..255
    };
    // Alphas multiply down the tree, and over black the stored value is the product times 255: 0.5
    // x 0.5 gives about 64. When the inner group ignores its parents, only its own 0.5 counts and
    // gives about 128.
    const Row rows[] = {{1, 1, false, 255}, {0.5f, 1, false, 128}, {0.5f, 0.5f, false, 64},
                        {0.5f, 0.5f, true, 128}, {0, 1, false, 0}};
    for (const Row& row : rows) {
        group->alpha = row.outer;
        innerGroup->alpha = row.inner;
        innerGroup->ignoreParentGroups = row.ignoreParent;
        EXPECT_NEAR(colorAt(frame(b.world), 150, 150).g, row.expected, 2.f)
            << row.outer << " x " << row.inner << (row.ignoreParent ? " ignoring the parent" : "");
    }
}

TEST_F(InterfaceTest, RichTextRunsKeepTheirColours) {
    Board b;
    auto* t = b.element(b.canvas, {100, 300}, {1080, 200})->addComponent<Text>();
    // Both runs hold the same four letters, so they are equally wide and the centred text changes
    // colour at the middle of the label, x = 640.
    t->text = "<color=red>HHHH</color>HHHH";
    t->fontSize = 120;
    t->color = Color::white();
    t->alignment = TextAnchor::MiddleCenter;
    const RgbaImage image = frame(b.world);
    int redInk = 0, whiteInk = 0, wrong = 0;
    for (int y = 300; y < 500; ++y)
        for (int x = 100; x < 1180; ++x) {
            const glm::vec3 c = colorAt(image, x, y);
            const bool left = x < 640;
            // Solid red right of the middle or solid white left of it counts as wrong. Dim pixels
            // on the edges of the strokes match neither colour and are left out.
            if (c.r > 200 && c.g < 30) (left ? redInk : wrong) += 1;
            else if (c.r > 200 && c.g > 200 && c.b > 200) (left ? wrong : whiteInk) += 1;
        }
    // These two lower bounds keep the check for wrong pixels from passing on a blank picture.
    EXPECT_GT(redInk, 2000);
    EXPECT_GT(whiteInk, 2000);
    EXPECT_EQ(wrong, 0) << "the red run is the left half, the plain one the right";
}

// A pale label over a pale, lit wall: its outline puts dark pixels right around the glyphs, and
// none far from them; without it there are none at all.
TEST_F(InterfaceTest, AnOutlineDarkensAroundTheGlyphs) {
    Board b;
    // The wall's red is about 178 and the text's about 230, both far above the limit of 60 used
    // below, so a dark pixel can come only from the outline.
    b.image(b.canvas, {0, 0}, {1280, 720}, {0.7f, 0.7f, 0.65f, 1});
    auto* t = b.element(b.canvas, {100, 300}, {1080, 200})->addComponent<Text>();
    t->text = "FIND THE KEY";
    t->fontSize = 60;
    t->color = {0.9f, 0.9f, 0.9f, 1};
    t->alignment = TextAnchor::MiddleCenter;
    // Draws a new frame on each call, so it sees the outline settings as they stand at that
    // moment.
    const auto darkPixels = [&](int y0, int y1) {
        const RgbaImage image = frame(b.world);
        int dark = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 100; x < 1180; ++x) dark += colorAt(image, x, y).r < 60;
        return dark;
    };
    EXPECT_EQ(darkPixels(300, 500), 0) << "without an outline";
    t->outline = true;
    EXPECT_GT(darkPixels(300, 500), 1000) << "an outline around the glyphs";
    // These bands begin 50 pixels below and above the label's rectangle, which spans 300 to 500.
    EXPECT_EQ(darkPixels(0, 250) + darkPixels(550, 720), 0) << "the outline hugs the glyphs";
    // The outline flag stays on here, so the width alone has to suppress it.
    t->outlineWidth = 0;
    EXPECT_EQ(darkPixels(300, 500), 0) << "an outline of no width draws nothing";
}

// A word too wide for its label draws smaller, on one line inside the rect; with best fit off it
// keeps its size and is broken over two lines.
TEST_F(InterfaceTest, ALabelShrinksItsWordToFitRatherThanBreakingIt) {
    Board b;
    auto* t = b.element(b.canvas, {100, 300}, {300, 90})->addComponent<Text>();
    t->text = "UMGEBUNGSVERDECKUNG";
    t->fontSize = 30;
    t->color = Color::white();
    t->alignment = TextAnchor::MiddleCenter;
    // Rows (y up) and columns that hold ink.
    const auto inked = [&](glm::ivec2& rows, glm::ivec2& columns) {
        const RgbaImage image = frame(b.world);
        rows = {720, -1};
        columns = {1280, -1};
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1280; ++x)
                if (colorAt(image, x, y).r > 128) {
                    rows = {std::min(rows.x, y), std::max(rows.y, y)};
                    columns = {std::min(columns.x, x), std::max(columns.y, x)};
                }
    };
    glm::ivec2 rows, columns;
    inked(rows, columns);
    EXPECT_GE(columns.x, 100);
    EXPECT_LE(columns.y, 400);
    EXPECT_GE(rows.x, 300);
    EXPECT_LE(rows.y, 390);
    // At a font size of 30 or less, a single line of capitals is less than 30 pixels high, while
    // two lines span more than 50.
    EXPECT_LT(rows.y - rows.x, 30) << "one line";
    // Best fit is on up to this point. The text and the rectangle stay the same, so the break
    // comes from this switch alone.
    t->bestFit = false;
    inked(rows, columns);
    EXPECT_GT(rows.y - rows.x, 50) << "the word broken over two lines";
}

TEST_F(InterfaceTest, CanvasesScaleToTheTarget) {
    Board b;
    auto* c = b.canvas->getComponent<Canvas>();
    c->scaleMode = UiScaleMode::ScaleWithScreenSize;
    // Both targets below have the same 16:9 shape as this reference, so width and height give the
    // same scale.
    c->referenceResolution = {1920, 1080};
    // Half the reference size each way. At 1280x720 the scale is 2/3 and the image covers 640x360;
    // at 640x360 the scale is 1/3 and it covers 320x180.
    b.image(b.canvas, {0, 0}, {960, 540}, {1, 0, 0, 1});
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(640, 360)}) {
        SCOPED_TRACE(size.x);
        // The target must be replaced before the frame is drawn, since the canvas scale follows
        // from its size.
        resizeTarget(size.x, size.y);
        const RgbaImage image = frame(b.world);
        // The points lie three pixels to either side of the expected corner, so rounding at the
        // edge itself does not matter.
        EXPECT_TRUE(red(colorAt(image, size.x / 2 - 3, size.y / 2 - 3))) << "half the screen each way";
        EXPECT_TRUE(black(colorAt(image, size.x / 2 + 3, size.y / 2 - 3)));
        EXPECT_TRUE(black(colorAt(image, size.x / 2 - 3, size.y / 2 + 3)));
        EXPECT_EQ(b.world.service<UiService>().screenSize(), glm::vec2(size)) << "pointers use the same size";
    }
}

// The glyphs' bounding box and the baselines they sit on.
struct Laid {
    // The box starts inside out, so the first glyph sets all four sides. A text without glyphs
    // leaves it that way.
    glm::vec2 min{1e9f}, max{-1e9f};
    std::vector<float> baselines;
};
// Lays the text out without drawing it, as one white run, and sums up where its glyphs landed.
Laid lay(TextLayout& layout, const std::string& text, TextAnchor anchor, const UiRect& area) {
    std::vector<PlacedGlyph> glyphs;
    layout.layout({{text, Color::white()}}, FontFaces::kLatin, 32, 32, anchor, area, glyphs);
    Laid out;
    for (const PlacedGlyph& g : glyphs) {
        out.min = glm::min(out.min, g.min);
        out.max = glm::max(out.max, g.max);
        // Lines are told apart by the top edges of their glyphs, in steps of 38: a top at 490
        // gives 13, and one at 452 gives 12. Glyphs whose tops round to the same number count as
        // one line.
        const float line = std::round(g.max.y / 38.f);
        if (std::find(out.baselines.begin(), out.baselines.end(), line) == out.baselines.end())
            out.baselines.push_back(line);
    }
    return out;
}

TEST_F(InterfaceTest, TextsWrapAtSpacesOrBetweenChineseCharactersAndAlign) {
    // The atlas uses the fonts and the layout uses both, so they are declared in this order and
    // destroyed in reverse.
    FontFaces fonts;
    ASSERT_TRUE(fonts.ready()) << "DejaVu Sans and WQY Micro Hei (tools/setup installs them)";
    GlyphAtlas atlas(fonts);
    TextLayout layout(fonts, atlas);
    // This is a corner and a size, so the right edge is at 360 and the top at 500.
    const UiRect narrow{{100, 100}, {260, 400}};

    const Laid oneLine = lay(layout, "DOOR", TextAnchor::UpperLeft, narrow);
    EXPECT_EQ(oneLine.baselines.size(), 1u);
    EXPECT_NEAR(oneLine.min.x, 100, 4);
    EXPECT_NEAR(oneLine.max.y, 500, 12) << "upper anchors hang the text from the top";

    const Laid words = lay(layout, "YOU MUST SELECT AN ITEM", TextAnchor::UpperLeft, narrow);
    // How many lines it takes depends on the glyph widths, so the test asks for at least two and
    // checks that none runs past the right edge.
    EXPECT_GE(words.baselines.size(), 2u);
    EXPECT_LE(words.max.x, narrow.max().x);
    const Laid chinese = lay(layout, "你必须选择一个物品才能使用", TextAnchor::UpperLeft, narrow);
    EXPECT_GE(chinese.baselines.size(), 2u) << "no spaces, still wrapped";
    EXPECT_LE(chinese.max.x, narrow.max().x);
    // Each letter would fit beside the others, so the line breaks in the text alone make the three
    // lines.
    EXPECT_EQ(lay(layout, "A\nB\nC", TextAnchor::UpperLeft, narrow).baselines.size(), 3u);

    const Laid centred = lay(layout, "KEY", TextAnchor::MiddleCenter, narrow);
    // The centre of the area is at 230, 300.
    EXPECT_NEAR((centred.min.x + centred.max.x) * 0.5f, narrow.center().x, 3.f);
    EXPECT_NEAR((centred.min.y + centred.max.y) * 0.5f, narrow.center().y, 8.f);
    const Laid right = lay(layout, "KEY", TextAnchor::LowerRight, narrow);
    EXPECT_NEAR(right.max.x, narrow.max().x, 4.f);
    EXPECT_LT(right.min.y, narrow.min.y + 20.f);
}

// Decodes UTF-8, which is taken to be valid. A sequence cut off at the end of the string yields
// the bits read so far, without reading past the end.
std::u32string codepoints(const std::string& utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The first byte tells how many bytes follow, and the mask below keeps its payload bits.
        // For the bytes E4 BD A0, two follow and the first gives 4; adding six bits from each of
        // the others gives 13D and then 4F60.
        const int extra = c < 0x80 ? 0 : c < 0xe0 ? 1 : c < 0xf0 ? 2 : 3;
        char32_t cp = extra == 0 ? c : c & (0x3f >> extra);
        for (int k = 1; k <= extra && i + std::size_t(k) < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 0x3f);
        out.push_back(cp);
        i += std::size_t(extra) + 1;
    }
    return out;
}

// Every character of every text the content holds (the string table in all seven languages,
// item and key names, scene messages) has a real glyph in one of the faces, so nothing a player
// reads in any language falls back to the missing-character box.
TEST(FontCoverageTest, EveryTextOfTheContentHasItsGlyphs) {
    FontFaces fonts;
    ASSERT_TRUE(fonts.ready()) << "DejaVu Sans and WQY Micro Hei (tools/setup installs them)";
    std::vector<std::string> missing;
    // Counts the characters looked up, so that content without any text cannot pass as fully
    // covered.
    int checked = 0;
    const auto check = [&](const std::string& where, const std::string& text) {
        for (char32_t cp : codepoints(text)) {
            // A line break is handled by the layout and needs no glyph.
            if (cp == '\n') continue;
            ++checked;
            // Glyph index 0 is the font's missing-character glyph, so it means that no face has
            // this character.
            if (fonts.resolve(FontFaces::kLatin, cp).index == 0)
                missing.push_back(where + ": U+" + std::to_string(std::uint32_t(cp)) + " in \"" + text + "\"");
        }
    };
    // A lambda cannot name itself while its type is being deduced, so the recursion goes through a
    // std::function captured by reference.
    const std::function<void(const std::string&, const nlohmann::json&)> walk = [&](const std::string& where,
                                                                                     const nlohmann::json& j) {
        // Strings are checked, and arrays and objects are entered. Iterating an object gives its
        // values, so keys are not checked; numbers, booleans and nulls are passed over.
        if (j.is_string()) check(where, j.get<std::string>());
        else if (j.is_structured())
            for (const auto& item : j) walk(where, item);
    };
    const std::filesystem::path content = sourcePath("content");
    // A file that is missing or not valid JSON makes the parser throw, which fails the test.
    walk("strings.json", nlohmann::json::parse(std::ifstream(content / "strings.json")));
    for (const auto& entry : std::filesystem::directory_iterator(content / "scenes"))
        walk(entry.path().filename().string(), nlohmann::json::parse(std::ifstream(entry.path())));
    EXPECT_GT(checked, 1000);
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(missing.empty()) << missing.size() << " characters without a glyph, the first: " << missing.front();
}

TEST_F(InterfaceTest, PicturesAreDrawnAndTheirAlphaReachesHitTests) {
    // Two pixels wide: the left one opaque red, the right one transparent.
    const std::string file = (std::filesystem::temp_directory_path() / "gloam_render_test_sprite.png").string();
    RgbaImage sprite{2, 1, {255, 0, 0, 255, 0, 0, 255, 0}};
    ASSERT_TRUE(writePng(file, sprite));
    Board b;
    Image* picture = b.image(b.canvas, {100, 100}, {400, 200}, Color::white());
    picture->sprite.path = file;
    // The left pixel's alpha of 1 passes this threshold and the right one's 0 does not. Stretched
    // to 400 pixels, the border between them lies at x = 300.
    picture->alphaHitTestMinimumThreshold = 0.5f;
    const RgbaImage image = frame(b.world);
    // The picture has been loaded by the frame above, so the file can go before any check has a
    // chance to end the test early. The hit tests below work without it.
    std::remove(file.c_str());
    EXPECT_TRUE(red(colorAt(image, 150, 200)));
    EXPECT_TRUE(black(colorAt(image, 450, 200))) << "the transparent half shows what is under it";
    // The hit tests depend on this alpha data, so there is no point in going on without it.
    ASSERT_NE(b.world.service<UiService>().spriteAlpha(file), nullptr);
    auto& events = b.world.service<EventSystem>();
    EXPECT_EQ(events.raycast({150, 200}), picture);
    EXPECT_EQ(events.raycast({450, 200}), nullptr) << "taps go through the transparent half";
}

TEST_F(InterfaceTest, AMissingPictureIsReportedOnceAndDrawnPlain) {
    // The fixture reads this flag in TearDown, where an error logged for the missing file would
    // otherwise fail the test.
    expectErrors = true;
    Board b;
    Image* picture = b.image(b.canvas, {100, 100}, {200, 200}, {0, 1, 0, 1});
    picture->sprite.path = "pictures/not-there.png";
    // The picture is drawn twice, so a report made on each frame would be counted twice below.
    frame(b.world);
    const RgbaImage image = frame(b.world);
    EXPECT_GT(colorAt(image, 200, 200).g, 250.f) << "drawn in its colour as if the picture were white";
    std::size_t reports = 0;
    // Adds one for each log line that names the file, whatever its level.
    for (const LogLine& l : log.lines()) reports += l.text.find("pictures/not-there.png") != std::string::npos;
    EXPECT_EQ(reports, 1u);
}

}  // namespace
}  // namespace render_test
