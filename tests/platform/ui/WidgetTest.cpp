// Sliders, toggles and buttons: values, notifications, calls by name, and when they refuse.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiQuery.h"
#include "tests/platform/ui/UiTestScene.h"

namespace {

using namespace platform;
using ui_test::UiTestScene;

// Wires a slider to the probe's SliderButton, so each notification appears as one entry in
// controller->values. The bar spans x from 100 to 500 and y from 100 to 120, which the pointer
// positions below depend on.
class SliderTest : public ::testing::Test {
protected:
    UiTestScene s;
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;

    void SetUp() override {
        GameObject* bar = s.element("VolumeSlider", s.canvas("Hud"), {100, 100}, {400, 20});
        bar->addComponent<Image>();
        // The fill has no size of its own; the slider shows its value by moving the fill's anchors
        // within the bar.
        fill = s.element("Fill", bar, {0, 0}, {0, 0})->getComponent<RectTransform>();
        slider = bar->addComponent<Slider>();
        slider->fillRect = fill;
        // The level's slider handler receives the new value, as wired in a scene.
        slider->onValueChanged.calls.push_back({Ref<GameObject>(s.controller->gameObject()), "MenuProbe",
                                                "SliderButton", EventArgMode::Passed, {}, {}, nullptr, nullptr});
        // Calls are found by name, so a misspelt method shows up here. A fatal failure in SetUp
        // also keeps the test body from running.
        ASSERT_TRUE(slider->onValueChanged.bind("slider"));
    }
};

// The steps share one slider, so whether a step notifies depends on the value left by the one
// before it.
TEST_F(SliderTest, ValuesAreClampedAndEachChangeNotifiesOnce) {
    slider->minValue = 0;
    slider->maxValue = 10;
    struct Step {
        float set;
        bool wholeNumbers;
        float value;
        bool notifies;
    };
    // With the range 0 to 10, setting 12 stores 10 and notifies, but 15 clamps to the same 10 and
    // stays silent. With whole numbers on, 2.6 rounds to 3 and notifies, while 3.4 also rounds to
    // 3 and does not.
    const Step steps[] = {
        {5, false, 5, true},        {5, false, 5, false},     {12, false, 10, true},  {15, false, 10, false},
        {10, false, 10, false},     {9.99f, false, 9.99f, true}, {-3, false, 0, true}, {0, false, 0, false},
        {2.4f, true, 2, true},      {2.6f, true, 3, true},    {3.4f, true, 3, false},
    };
    std::vector<float> expected;
    for (const Step& st : steps) {
        SCOPED_TRACE(st.set);
        // Set before the value, because the rounding is applied as setValue takes the number in.
        slider->wholeNumbers = st.wholeNumbers;
        slider->setValue(st.set);
        if (st.notifies) expected.push_back(st.value);
        EXPECT_FLOAT_EQ(slider->value(), st.value);
        // Compares the entire history rather than the last entry, so a duplicate or unexpected
        // notification fails at the step that caused it.
        EXPECT_EQ(s.controller->values, expected);
    }
    // The fill must follow even without a notification: 7 in the range 0 to 10 puts its right
    // anchor at 0.7.
    slider->setValueWithoutNotify(7);
    EXPECT_FLOAT_EQ(slider->value(), 7);
    EXPECT_EQ(s.controller->values, expected) << "setValueWithoutNotify raises nothing";
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.7f) << "the fill rectangle shows the value";
    EXPECT_EQ(fill->anchorMin, glm::vec2(0, 0));
}

TEST_F(SliderTest, ValueFromDataOutsideTheRangeReadsClamped) {
    // Writes the field through the type registry, as loaded data would, bypassing the clamping in
    // setValue. The fixture leaves the range at its defaults, whose upper end is 1, so a stored 4
    // reads as 1.
    const TypeInfo* type = TypeRegistry::instance().find("Slider");
    ASSERT_NE(type, nullptr);
    *static_cast<float*>(type->findField("value")->access(slider)) = 4.f;
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
    slider->setValue(1.f);
    EXPECT_TRUE(s.controller->values.empty()) << "setting the value it already shows is no change";
}

// The value is the pointer's distance along the bar over its length: (200 - 100) / 400 = 0.25 and
// (400 - 100) / 400 = 0.75. At x = 2000 the result is clamped to 1.
TEST_F(SliderTest, PressingAndDraggingAlongTheBarSetsTheValue) {
    EventSystem& events = s.world.service<EventSystem>();
    events.pointerDown(0, {200, 110});  // a quarter along the 400 units from x = 100
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    events.pointerMove(0, {400, 300});  // dragging off the bar keeps tracking along it
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    events.pointerMove(0, {2000, 110});
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
    events.pointerUp(0, {2000, 110});
    events.pointerMove(0, {100, 110});
    EXPECT_FLOAT_EQ(slider->value(), 1.f) << "a released pointer drags nothing";
    // Three entries for the press and two drags prove that neither the release nor the move after
    // it notified.
    EXPECT_EQ(s.controller->values, (std::vector<float>{0.25f, 0.75f, 1.f}));

    slider->interactable = false;
    events.pointerDown(0, {200, 110});
    EXPECT_FLOAT_EQ(slider->value(), 1.f) << "a non-interactable slider ignores the pointer";
}

TEST(ToggleTest, ClicksFlipTheStateAndTheCheckMarkFollows) {
    UiTestScene s;
    GameObject* box = s.element("Bloom", s.canvas("Hud"), {0, 0}, {50, 50});
    box->addComponent<Image>();
    auto* check = s.element("Check", box, {10, 10}, {30, 30})->addComponent<Image>();
    // The check mark covers (10, 10) to (40, 40), which includes the click point, so it must not
    // take hits meant for the box.
    check->raycastTarget = false;
    auto* toggle = box->addComponent<Toggle>();
    toggle->graphic = check;
    std::vector<bool> seen;
    toggle->onValueChanged.addListener([&](const Arg& a) { seen.push_back(a.b); });
    // Starts from a known off state without reaching the listener, so seen holds only what
    // follows.
    toggle->setIsOnWithoutNotify(false);
    EXPECT_FALSE(check->enabled());
    s.world.service<EventSystem>().click({25, 25});
    s.world.service<EventSystem>().click({25, 25});
    // The two clicks have already gone on and off again, so this sets the state it has and must
    // add no third entry.
    toggle->setIsOn(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled());
}

// Puts a pause panel over a HUD button. Resume occupies the same rectangle as PauseButton, and
// each button has its own code, so the recorded code tells which one took a click.
class ButtonTest : public ::testing::Test {
protected:
    UiTestScene s;
    GameObject* hud = nullptr;
    GameObject* pausePanel = nullptr;

    void SetUp() override {
        hud = s.canvas("Hud");
        s.button("PauseButton", hud, {0, 0}, {100, 100}, 9);
        pausePanel = s.element("PauseMenuPanel", hud, {0, 0}, {1920, 1080});
        s.button("Resume", pausePanel, {0, 0}, {100, 100}, 0);
        // The label helper names its object after the parent, which gives "RestartButton label",
        // the name the text queries use.
        s.label(s.button("RestartButton", pausePanel, {0, 200}, {100, 100}, 1)->gameObject(),
                "<color=yellow>RESTART</color>");
        s.button("QuitButton", pausePanel, {0, 400}, {100, 100}, 2)->gameObject();
    }
};

// Buttons can be found by object name or by label with the tags removed. text() returns the markup
// as written, plainText() strips it, and an unknown name gives nullopt rather than an empty
// string.
TEST_F(ButtonTest, OnClickCallsTheControllersOperationWithTheButtonsCode) {
    UiQuery ui(s.world);
    EXPECT_TRUE(ui.press("Resume"));
    EXPECT_TRUE(ui.press("RESTART")) << "found by the plain text of its label";
    EXPECT_TRUE(ui.tap("QuitButton"));
    EXPECT_EQ(s.controller->codes, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ui.text("RestartButton label"), "<color=yellow>RESTART</color>");
    EXPECT_EQ(ui.plainText("RestartButton label"), "RESTART");
    EXPECT_EQ(ui.plainText("Nowhere"), std::nullopt);
}

TEST_F(ButtonTest, ButtonOfAnInactivePanelCannotBePressed) {
    pausePanel->setActive(false);
    UiQuery ui(s.world);
    LogCapture log;
    EXPECT_FALSE(ui.press("Resume"));
    EXPECT_TRUE(log.contains("button 'Resume' cannot be operated now (inactive)", LogLevel::Warning));
    // Asks the button directly, to show that the refusal doesn't depend on going through UiQuery.
    EXPECT_FALSE(ui.findButton("Resume")->press());
    // The point (50, 50) lies inside both Resume and PauseButton. With the panel inactive the
    // click reaches PauseButton, which records 9.
    EXPECT_EQ(s.world.service<EventSystem>().click({50, 50}), s.world.find("PauseButton"))
        << "the tap falls through to the HUD beneath the hidden panel";
    EXPECT_EQ(s.controller->codes, (std::vector<int>{9}));

    pausePanel->setActive(true);
    EXPECT_TRUE(ui.press("Resume"));
    EXPECT_EQ(s.controller->codes, (std::vector<int>{9, 0}));
}

// Covers a button switched off by itself and buttons switched off through a CanvasGroup on their
// parent. RESTART and QuitButton keep their own interactable flag untouched, so only the group can
// be what stops them.
TEST_F(ButtonTest, NonInteractableButtonsAndGroupsRefuse) {
    UiQuery ui(s.world);
    ui.findButton("Resume")->interactable = false;
    EXPECT_FALSE(ui.press("Resume"));
    pausePanel->addComponent<CanvasGroup>()->interactable = false;
    EXPECT_FALSE(ui.press("RESTART"));
    LogCapture log;
    EXPECT_FALSE(ui.tap("QuitButton"));
    EXPECT_TRUE(log.contains("button 'QuitButton' was tapped but is not interactable", LogLevel::Warning));
    EXPECT_FALSE(ui.press("NoSuchButton"));
    EXPECT_TRUE(log.contains("no button named or labelled 'NoSuchButton'", LogLevel::Warning));
    EXPECT_TRUE(s.controller->codes.empty());
}

TEST_F(ButtonTest, ButtonCallableByNameFromAnotherEvent) {
    // A scene event may press a button, as a keyboard shortcut wired in data would.
    SceneEvent shortcut;
    // The event passes no argument to press; the 0 recorded at the end comes from Resume's own
    // onClick, which runs in turn.
    shortcut.calls.push_back({Ref<GameObject>(s.world.find("Resume")), "Button", "press", EventArgMode::None, {}, {},
                              nullptr, nullptr});
    ASSERT_TRUE(shortcut.bind("shortcut"));
    shortcut.raise();
    EXPECT_EQ(s.controller->codes, (std::vector<int>{0}));
}

// What a widget's picture shows as pointers come and go: hover, press (only while the pressing
// pointer stays on it), switched off; the hover follows what opens under a still mouse.
TEST(SelectableStateTest, ThePictureShowsHoverPressAndDisabled) {
    UiTestScene s;
    GameObject* hud = s.canvas("Hud");
    Button* button = s.button("Play", hud, {100, 100}, {200, 100}, 1);
    s.label(button->gameObject(), "PLAY");  // the label on top takes the hits
    auto* picture = button->gameObject()->getComponent<Image>();
    // The state colours multiply the picture's own colour, so red shows the state: 0.2 x 1.5 = 0.3
    // highlighted and 0.2 x 0.5 = 0.1 pressed. Disabled leaves red at 0.2 and changes alpha
    // instead.
    picture->color = {0.2f, 0.2f, 0.3f, 1.f};
    button->highlightedColor = {1.5f, 1.5f, 1.5f, 1.f};
    button->pressedColor = {0.5f, 0.5f, 0.5f, 1.f};
    button->disabledColor = {1.f, 1.f, 1.f, 0.4f};
    EventSystem& events = s.world.service<EventSystem>();
    s.world.tick(0.02f);

    // The button covers (100, 100) to (300, 200), so the first point is inside it and the second
    // well clear.
    const glm::vec2 on{200, 150}, off{600, 600};
    struct Step {
        const char* what;
        std::function<void()> act;
        SelectionState state;
        float red;
    };
    // Steps run in order on one button and inherit the pointers of earlier ones; finger 3, for
    // example, stays down through three of them. Reordering them changes the expected states.
    const std::vector<Step> steps = {
        {"untouched", [] {}, SelectionState::Normal, 0.2f},
        {"the mouse over it", [&] { events.pointerHover(on); }, SelectionState::Highlighted, 0.3f},
        {"the mouse beside it", [&] { events.pointerHover(off); }, SelectionState::Normal, 0.2f},
        {"the mouse back, then gone",
         [&] {
             events.pointerHover(on);
             events.pointerLeave();
         },
         SelectionState::Normal, 0.2f},
        {"a finger down on it", [&] { events.pointerDown(3, on); }, SelectionState::Pressed, 0.1f},
        {"the finger slides off", [&] { events.pointerMove(3, off); }, SelectionState::Normal, 0.2f},
        {"and back on", [&] { events.pointerMove(3, on); }, SelectionState::Pressed, 0.1f},
        {"a finger pressed elsewhere slides on",
         [&] {
             events.pointerUp(3, on);
             // Finger 4 goes down away from the button, so sliding onto it only highlights.
             // Pressed belongs to the pointer whose press began there.
             events.pointerDown(4, off);
             events.pointerMove(4, on);
         },
         SelectionState::Highlighted, 0.3f},
        {"released", [&] { events.pointerUp(4, on); }, SelectionState::Normal, 0.2f},
        {"switched off under the mouse",
         [&] {
             events.pointerHover(on);
             button->interactable = false;
         },
         SelectionState::Disabled, 0.2f},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        st.act();
        EXPECT_EQ(button->state(), st.state);
        EXPECT_NEAR(picture->effectiveColor().r, st.red, 1e-5f);
    }
    // Normal and Disabled have the same red, so alpha, 1 x 0.4, confirms that the disabled colour
    // was applied.
    EXPECT_NEAR(picture->effectiveColor().a, 0.4f, 1e-5f);

    // The mouse still rests on the button from the last step, so enabling it brings the highlight
    // back at once. Without that, the final check could pass with nothing to lose.
    button->interactable = true;
    ASSERT_EQ(button->state(), SelectionState::Highlighted);
    // Created after the button under the same parent, so it lies on top, and its Image takes the
    // hits. No pointer event follows; the tick alone has to update the hover.
    GameObject* panel = s.element("Panel", hud, {0, 0}, {1920, 1080});
    panel->addComponent<Image>();
    s.world.tick(0.02f);
    EXPECT_EQ(button->state(), SelectionState::Normal) << "a panel opened under the still mouse covers it";
}

}  // namespace
