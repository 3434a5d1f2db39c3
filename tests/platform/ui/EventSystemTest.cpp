// Pointer routing: the topmost graphic that takes the pointer, and the handlers that hear it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEvents.h"
#include "tests/platform/ui/UiTestScene.h"

namespace {

using namespace platform;
using ui_test::UiTestScene;

// Low (sort 0): Back (100..300) and, as the later sibling, Front (150..350).
// High (sort 0, enabled after Low): Top (180..230), switched off unless a case wants it.
struct RoutingScene : UiTestScene {
    // Members are initialised in declaration order, so Low exists before High and Back before
    // Front. The cases that turn on sibling or enabling order depend on this, so reordering the
    // members changes their outcome.
    GameObject* low = canvas("Low");
    Button* back = button("Back", low, {100, 100}, {200, 200}, 1);
    Button* front = button("Front", low, {150, 150}, {200, 200}, 2);
    GameObject* high = canvas("High");
    Button* top = button("Top", high, {180, 180}, {50, 50}, 3);
    // Top covers (200, 200), the point most cases click, so High has to stay off unless a case is
    // about it.
    RoutingScene() { high->setActive(false); }
    Image* frontImage() { return front->gameObject()->getComponent<Image>(); }
};

// A mask two pixels wide and one high: the left pixel has alpha 255, the right one 0.
std::shared_ptr<SpriteAlpha> leftHalfOpaque() {
    auto a = std::make_shared<SpriteAlpha>();
    a->width = 2;
    a->height = 1;
    a->alpha = {255, 0};
    return a;
}

TEST(EventRoutingTest, ClickGoesToTheTopmostGraphicThatTakesThePointer) {
    struct Case {
        const char* name;
        // Changes the finished scene before the click. High is already off by then, so a case that
        // activates it enables it after Low.
        std::function<void(RoutingScene&)> setup;
        glm::vec2 point;
        int code;  // the button clicked; 0: none
    };
    // The point (200, 200) lies inside Back, Front and Top, while (120, 120) lies in Back alone.
    // Front starts at 150, so 150 still hits it and 149.9 falls to Back. Front ends at 350, so
    // 350.1 hits nothing.
    const Case cases[] = {
        {"the later sibling is on top", [](RoutingScene&) {}, {200, 200}, 2},
        {"where only the earlier one is", [](RoutingScene&) {}, {120, 120}, 1},
        {"on the top one's lower-left edge", [](RoutingScene&) {}, {150, 150}, 2},
        {"just outside the top one's edge", [](RoutingScene&) {}, {149.9f, 149.9f}, 1},
        {"just outside everything", [](RoutingScene&) {}, {350.1f, 350.1f}, 0},
        {"a group that does not block lets it through",
         [](RoutingScene& s) { s.front->gameObject()->addComponent<CanvasGroup>()->blocksRaycasts = false; },
         {200, 200}, 1},
        {"a non-interactable group still catches it",
         [](RoutingScene& s) { s.front->gameObject()->addComponent<CanvasGroup>()->interactable = false; },
         {200, 200}, 0},
        {"a picture that is no raycast target lets it through",
         [](RoutingScene& s) { s.frontImage()->raycastTarget = false; }, {200, 200}, 1},
        {"a disabled picture lets it through", [](RoutingScene& s) { s.frontImage()->setEnabled(false); },
         {200, 200}, 1},
        {"a plain picture drawn above covers both",
         [](RoutingScene& s) { s.element("Shade", s.low, {0, 0}, {1920, 1080})->addComponent<Image>(); },
         {200, 200}, 0},
        {"a canvas with a higher sort order is on top",
         [](RoutingScene& s) {
             s.high->setActive(true);
             s.high->getComponent<Canvas>()->sortOrder = 1;
         },
         {200, 200}, 3},
        {"a canvas with a lower sort order is beneath",
         [](RoutingScene& s) {
             s.high->setActive(true);
             // On a tie Top would win because High is enabled later, so getting Front here shows
             // that sort order is weighed before enabling order.
             s.high->getComponent<Canvas>()->sortOrder = -1;
         },
         {200, 200}, 2},
        {"equal sort orders: the canvas enabled later is on top", [](RoutingScene& s) { s.high->setActive(true); },
         {200, 200}, 3},
        {"a disabled canvas neither draws nor catches",
         [](RoutingScene& s) { s.low->getComponent<Canvas>()->setEnabled(false); }, {200, 200}, 0},
        {"a nested canvas that sorts itself below its parent",
         [](RoutingScene& s) {
             // With overrideSorting the nested canvas is placed by its own order of -5, below
             // Low's 0, so Front drops beneath Back although it is the later sibling.
             auto* nested = s.front->gameObject()->addComponent<Canvas>();
             nested->overrideSorting = true;
             nested->sortOrder = -5;
         },
         {200, 200}, 1},
        {"alpha threshold without pixel data counts as opaque",
         [](RoutingScene& s) { s.frontImage()->alphaHitTestMinimumThreshold = 0.5f; }, {200, 200}, 2},
        {"alpha threshold on the transparent half of a known picture",
         [](RoutingScene& s) {
             // Front spans 150 to 350, so x = 300 is (300 - 150) / 200 = 0.75 of the way across,
             // in the transparent right half. The click falls through to Back, whose right edge is
             // exactly 300, so that edge counts as inside.
             s.frontImage()->sprite.path = "ui/round.png";
             s.frontImage()->alphaHitTestMinimumThreshold = 0.5f;
             s.world.service<UiService>().setSpriteAlpha("ui/round.png", leftHalfOpaque());
         },
         {300, 200}, 1},
        {"alpha threshold on the opaque half of a known picture",
         [](RoutingScene& s) {
             // Here x = 200 is 0.25 of the way across, in the opaque left half, so Front keeps the
             // click.
             s.frontImage()->sprite.path = "ui/round.png";
             s.frontImage()->alphaHitTestMinimumThreshold = 0.5f;
             s.world.service<UiService>().setSpriteAlpha("ui/round.png", leftHalfOpaque());
         },
         {200, 200}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new scene, since setups switch parts off and nothing switches them
        // back.
        RoutingScene s;
        c.setup(s);
        s.world.service<EventSystem>().click(c.point);
        // Comparing the whole list also catches a click delivered twice, or to a second button as
        // well.
        EXPECT_EQ(s.controller->codes, c.code ? std::vector<int>{c.code} : std::vector<int>{});
    }
}

TEST(EventRoutingTest, ScreenPointsAreScaledIntoTheCanvas) {
    RoutingScene s;
    s.world.service<UiService>().setScreenSize({960, 540});  // half size: one pixel is two units
    // Pixel 62 becomes unit 124, inside Back but short of Front's 150. Unscaled, the point would
    // miss both buttons.
    EXPECT_EQ(s.world.service<EventSystem>().raycast({62, 62}), s.back->gameObject()->getComponent<Image>());
    // Pixel 100 becomes unit 200, where Front lies over Back. Unscaled, it would be Back's
    // lower-left corner.
    EXPECT_EQ(s.world.service<EventSystem>().raycast({100, 100}), s.frontImage());
    EXPECT_FALSE(s.world.service<EventSystem>().isPointerOverUi({500, 500}));
}

// One list shared by both handler classes, so entries show the order of calls across objects. It
// lives as long as the process, so each part of a test clears it first.
std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

// Hears all four pointer events and logs each as, for example, "Pad drag 180 d30 on Knob": its own
// object, the event, x, the change in x, and the object under the pointer. Coordinates are cut to
// whole numbers and y is left out.
class PadHandler : public Component, public PointerDownHandler, public DragHandler, public PointerUpHandler,
                   public PointerClickHandler {
public:
    void onPointerDown(const PointerEvent& e) override { note("down", e); }
    void onDrag(const PointerEvent& e) override { note("drag", e); }
    void onPointerUp(const PointerEvent& e) override { note("up", e); }
    void onPointerClick(const PointerEvent& e) override { note("click", e); }

private:
    void note(const char* what, const PointerEvent& e) {
        journal().push_back(gameObject()->name() + " " + what + " " + std::to_string(int(e.position.x)) + " d" +
                            std::to_string(int(e.delta.x)) + " on " + (e.hit ? e.hit->name() : "nothing"));
    }
};

// Takes only the press, so drags, releases and clicks that start on its object have to find a
// handler further up.
class KnobDown : public Component, public PointerDownHandler {
public:
    void onPointerDown(const PointerEvent&) override { journal().push_back(gameObject()->name() + " down"); }
};

GLOAM_COMPONENT(PadHandler, Component) {}
GLOAM_COMPONENT(KnobDown, Component) {}

TEST(PointerHandlersTest, EachEventGoesToTheNearestObjectThatHandlesIt) {
    UiTestScene s;
    GameObject* pad = s.element("Pad", s.canvas("Hud"), {0, 0}, {400, 400});
    pad->addComponent<PadHandler>();
    GameObject* knob = s.element("Knob", pad, {100, 100}, {100, 100});
    knob->addComponent<Image>();
    auto* knobDown = knob->addComponent<KnobDown>();
    EventSystem& events = s.world.service<EventSystem>();

    journal().clear();
    // The press stops at Knob, the nearest object with a handler for it, and Pad does not hear it.
    events.pointerDown(3, {150, 150});
    events.pointerMove(3, {150, 150});  // no movement, no drag
    // Knob has no drag handler, so the drag goes to Pad. The deltas are counted from the last
    // position: 180 - 150 = 30, then 900 - 180 = 720.
    events.pointerMove(3, {180, 150});
    events.pointerMove(3, {900, 150});  // leaving the pad still drags it
    // Pad still hears the release although the pointer has left it; only the click is dropped,
    // which the null result reports.
    EXPECT_EQ(events.pointerUp(3, {900, 150}), nullptr) << "released elsewhere: no click";
    EXPECT_FALSE(events.isPressed(3));
    EXPECT_EQ(journal(), (std::vector<std::string>{"Knob down", "Pad drag 180 d30 on Knob", "Pad drag 900 d720 on nothing",
                                                   "Pad up 900 d0 on nothing"}));

    journal().clear();
    // With its handler disabled, Knob is still the graphic that is hit, so the entries say "on
    // Knob" while Pad receives the events. The call to click returns the object that handled it.
    knobDown->setEnabled(false);
    EXPECT_EQ(events.click({120, 120}), pad) << "a disabled handler is passed over";
    EXPECT_EQ(journal(), (std::vector<std::string>{"Pad down 120 d0 on Knob", "Pad up 120 d0 on Knob",
                                                   "Pad click 120 d0 on Knob"}));

    journal().clear();
    events.pointerDown(1, {120, 120});
    // Deactivating Pad in mid-press takes its child Knob out as well, so the release must bring
    // neither an "up" nor a "click".
    pad->setActive(false);
    EXPECT_EQ(events.pointerUp(1, {120, 120}), nullptr);
    EXPECT_EQ(journal(), (std::vector<std::string>{"Pad down 120 d0 on Knob"}))
        << "an object deactivated while pressed hears nothing more";
}

}  // namespace
