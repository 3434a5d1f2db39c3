// Canvas scaling, rect layout through nested elements and canvases, and canvas-group alpha.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/platform/ui/UiTestScene.h"

namespace {

using namespace platform;
using ui_test::UiTestScene;

// Compares within a thousandth of a unit, since scales such as 2/3 have no exact float value.
void expectRect(const UiRect& actual, glm::vec2 min, glm::vec2 size) {
    EXPECT_NEAR(actual.min.x, min.x, 1e-3f);
    EXPECT_NEAR(actual.min.y, min.y, 1e-3f);
    EXPECT_NEAR(actual.size.x, size.x, 1e-3f);
    EXPECT_NEAR(actual.size.y, size.y, 1e-3f);
}

TEST(CanvasScaleTest, CanvasSizeFollowsTheScreenByMatchAndMode) {
    struct Case {
        const char* name;
        glm::vec2 screen;
        UiScaleMode mode;
        float match;
        glm::vec2 canvasSize;
    };
    // The screen is measured against 1920x1080, so 2560x1080 has ratios 1.3333 and 1. Matching the
    // width divides by 1.3333 and gives 1920x810; matching the height divides by 1. Halfway takes
    // the geometric mean, sqrt(1.3333 * 1) = 1.1547, not the average 1.1667. Constant pixel size
    // just divides by the factor 2.
    const Case cases[] = {
        {"wide screen, match width", {2560, 1080}, UiScaleMode::ScaleWithScreenSize, 0.f, {1920, 810}},
        {"wide screen, match height", {2560, 1080}, UiScaleMode::ScaleWithScreenSize, 1.f, {2560, 1080}},
        {"wide screen, halfway (logarithmic)", {2560, 1080}, UiScaleMode::ScaleWithScreenSize, 0.5f,
         {2560 / 1.1547005f, 1080 / 1.1547005f}},
        {"half-size screen", {960, 540}, UiScaleMode::ScaleWithScreenSize, 0.f, {1920, 1080}},
        {"constant pixel size 2", {2560, 1080}, UiScaleMode::ConstantPixelSize, 0.f, {1280, 540}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiTestScene s;
        s.world.service<UiService>().setScreenSize(c.screen);
        auto* canvas = s.canvas("Hud")->getComponent<Canvas>();
        canvas->scaleMode = c.mode;
        canvas->matchWidthOrHeight = c.match;
        // Set in every case, so the rows that scale with the screen also show that they ignore it:
        // 960x540 still gives 1920x1080 and not 480x270.
        canvas->scaleFactor = 2.f;
        expectRect(canvas->rect(), {0, 0}, c.canvasSize);
        const glm::vec2 corner = canvas->screenToCanvas(c.screen);
        EXPECT_NEAR(corner.x, c.canvasSize.x, 1e-2f) << "the screen's far corner is the canvas's far corner";
        EXPECT_NEAR(corner.y, c.canvasSize.y, 1e-2f);
    }
}

TEST(CanvasScaleTest, BadScreenSizeIsRefusedAndLogged) {
    UiTestScene s;
    LogCapture log;
    // One bad side refuses the whole size: the valid height of 720 must not be taken over on its
    // own.
    s.world.service<UiService>().setScreenSize({0, 720});
    EXPECT_EQ(s.world.service<UiService>().screenSize(), glm::vec2(1920, 1080));
    EXPECT_TRUE(log.contains("screen size 0x720 is not positive; it stays 1920x1080", LogLevel::Error));
}

// Hud (root canvas) > Panel > Corner
//                          > Group (plain object) > Inner (nested canvas) > Bar > Label
class NestedLayoutTest : public ::testing::Test {
protected:
    UiTestScene s;
    GameObject* hud = nullptr;
    RectTransform* panel = nullptr;
    RectTransform* corner = nullptr;
    RectTransform* inner = nullptr;
    RectTransform* bar = nullptr;
    RectTransform* label = nullptr;

    // Creates a child object and sets every layout field at once. Anchors are fractions of the
    // parent's rect, the pivot is a fraction of the element's own, and position and sizeDelta are
    // in canvas units.
    RectTransform* add(const char* name, GameObject* parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                       glm::vec2 position, glm::vec2 sizeDelta) {
        auto* r = s.world.createObject(name, parent->transform())->addComponent<RectTransform>();
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->pivot = pivot;
        r->anchoredPosition = position;
        r->sizeDelta = sizeDelta;
        return r;
    }

    void SetUp() override {
        // 1280x720 against 1920x1080 scales by 2/3 either way: the canvas is 1920x1080 units.
        s.world.service<UiService>().setScreenSize({1280, 720});
        hud = s.canvas("Hud");
        hud->getComponent<Canvas>()->matchWidthOrHeight = 0.5f;
        hud->getComponent<RectTransform>()->sizeDelta = {5, 5};  // a root canvas ignores its own layout
        // The anchors span the whole canvas and sizeDelta takes 100 off each dimension. With the
        // pivot in the centre that leaves 50 on every side: 1820x980 at (50, 50).
        panel = add("Panel", hud, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100});
        // The anchor is Panel's top-right corner, (1870, 1030). The offset puts the pivot at
        // (1860, 1010), and as the pivot is the element's own top-right, taking off its size gives
        // a minimum of (1660, 910).
        corner = add("Corner", panel->gameObject(), {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 100});
        // Group gets no RectTransform, so Inner has to look past it and lay out against Panel:
        // half of 1820 is 910 wide.
        GameObject* group = s.world.createObject("Group", panel->transform());
        inner = add("Inner", group, {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0});
        inner->gameObject()->addComponent<Canvas>()->overrideSorting = true;
        // Both vertical anchors sit at half of Inner's height, 50 + 490 = 540, and the offset of
        // -20 puts the bottom edge at 520. The width is 910 - 10 = 900 around a centre of 505 + 5
        // = 510, so the left edge is at 60.
        bar = add("Bar", inner->gameObject(), {0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {5, -20}, {-10, 40});
        label = add("Label", bar->gameObject(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {30, 10});
    }
};

TEST_F(NestedLayoutTest, AnchorsPivotsAndSizesComposeThroughTheChain) {
    struct Case {
        const char* name;
        RectTransform* rect;
        glm::vec2 min, size;
    };
    const Case cases[] = {
        {"root canvas covers the screen", hud->getComponent<RectTransform>(), {0, 0}, {1920, 1080}},
        {"stretched panel with a 50 unit margin", panel, {50, 50}, {1820, 980}},
        {"top-right corner, pivot at its own top-right", corner, {1660, 910}, {200, 100}},
        {"nested canvas through a plain object: left half of the panel", inner, {50, 50}, {910, 980}},
        {"horizontal stretch at mid-height, pivot at the bottom centre", bar, {60, 520}, {900, 40}},
        {"fixed-size child at the bar's lower-left corner", label, {60, 520}, {30, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectRect(c.rect->rect(), c.min, c.size);
    }
    expectRect(inner->gameObject()->getComponent<Canvas>()->rect(), {50, 50}, {910, 980});
    EXPECT_FLOAT_EQ(inner->gameObject()->getComponent<Canvas>()->pixelsPerUnit(), 2.f / 3.f)
        << "a nested canvas scales with its root";
}

TEST_F(NestedLayoutTest, StretchedElementsFollowTheScreenWhileFixedOnesKeepTheirSize) {
    // SetUp has already built the tree for another screen, so rects must follow a later size
    // change and not keep the first layout.
    s.world.service<UiService>().setScreenSize({1920, 1200});
    const float scale = std::sqrt(1200.f / 1080.f);  // halfway between width (1) and height (1.111)
    // The scale is about 1.054, which makes the canvas roughly 1821 by 1138 units.
    const glm::vec2 canvasSize{1920 / scale, 1200 / scale};
    expectRect(panel->rect(), {50, 50}, canvasSize - glm::vec2(100, 100));
    // From the canvas's far corner inwards: Panel's margin of 50, Corner's own offset of 10 or 20,
    // then its size. Only the canvas size depends on the screen.
    expectRect(corner->rect(), canvasSize - glm::vec2(50 + 10 + 200, 50 + 20 + 100), {200, 100});
}

TEST_F(NestedLayoutTest, PlacingThePivotMovesOnlyTheAnchoredPosition) {
    // The point is in canvas units and places the pivot. Corner's pivot is its top-right, so the
    // rect begins at (500 - 200, 400 - 100) = (300, 300).
    corner->setPivotPosition({500, 400});
    EXPECT_NEAR(corner->pivotPosition().x, 500, 1e-3f);
    EXPECT_NEAR(corner->pivotPosition().y, 400, 1e-3f);
    expectRect(corner->rect(), {300, 300}, {200, 100});
    EXPECT_EQ(corner->anchorMin, glm::vec2(1, 1));
    // Panel's right edge, where Corner is anchored, is at 50 + 1820 = 1870, so the stored offset
    // becomes -1370.
    EXPECT_NEAR(corner->anchoredPosition.x, 500 - 1870, 1e-3f);
}

TEST(RectOutsideCanvasTest, ElementWithoutCanvasLaysOutInAnEmptyArea) {
    UiTestScene s;
    GameObject* loose = s.world.createObject("Loose");
    // With no canvas above it, the parent area is empty and starts at the origin, so position and
    // size come through unchanged.
    auto* r = s.element("Child", loose, {10, 20}, {30, 40})->getComponent<RectTransform>();
    expectRect(r->rect(), {10, 20}, {30, 40});
    EXPECT_EQ(r->canvas(), nullptr);
}

TEST(CanvasGroupTest, AlphaAndInteractableMultiplyThroughAncestors) {
    UiTestScene s;
    GameObject* hud = s.canvas("Hud");
    GameObject* outer = s.element("Outer", hud, {0, 0}, {10, 10});
    GameObject* middle = s.element("Middle", outer, {0, 0}, {10, 10});
    GameObject* leaf = s.element("Leaf", middle, {0, 0}, {10, 10});
    auto* outerGroup = outer->addComponent<CanvasGroup>();
    auto* middleGroup = middle->addComponent<CanvasGroup>();
    struct Case {
        const char* name;
        float outerAlpha, middleAlpha;
        bool middleIgnoresParents, middleEnabled, outerInteractable;
        float leafAlpha;
        bool leafInteractable;
    };
    // Alphas multiply down the chain, so 0.5 and 0.5 give 0.25. A disabled middle group drops out,
    // leaving the outer 0.5. With ignoreParentGroups the walk ends at the middle group, so neither
    // the outer alpha nor its non-interactable state reaches the leaf. In the last row 3 and -1
    // must end at 0, not at -3.
    const Case cases[] = {
        {"both groups count", 0.5f, 0.5f, false, true, true, 0.25f, true},
        {"a disabled group is skipped", 0.5f, 0.2f, false, false, true, 0.5f, true},
        {"ignoreParentGroups stops at the middle", 0.5f, 0.8f, true, true, false, 0.8f, true},
        {"an outer non-interactable group gates the leaf", 1.f, 1.f, false, true, false, 1.f, false},
        {"alpha is clamped to 0..1", 3.f, -1.f, false, true, true, 0.f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same two groups serve all cases, so each round sets every field that varies; one
        // left out would carry over from the row before.
        outerGroup->alpha = c.outerAlpha;
        middleGroup->alpha = c.middleAlpha;
        middleGroup->ignoreParentGroups = c.middleIgnoresParents;
        middleGroup->setEnabled(c.middleEnabled);
        outerGroup->interactable = c.outerInteractable;
        EXPECT_FLOAT_EQ(CanvasGroup::alphaOf(*leaf), c.leafAlpha);
        EXPECT_EQ(CanvasGroup::interactableOf(*leaf), c.leafInteractable);
    }
    auto* image = leaf->addComponent<Image>();
    image->color = {1, 1, 1, 0.5f};
    outerGroup->alpha = 0.5f;
    middleGroup->alpha = 1.f;
    middleGroup->setEnabled(true);
    middleGroup->ignoreParentGroups = false;
    // The image's own alpha counts as one more factor: 0.5 from its colour times 0.5 from the
    // outer group.
    EXPECT_FLOAT_EQ(image->effectiveColor().a, 0.25f);
    // A group's effective alpha takes in its ancestors: its own 1 times the outer 0.5.
    EXPECT_FLOAT_EQ(middleGroup->effectiveAlpha(), 0.5f);
}

}  // namespace
