// A named input button clicks the interface button its shortcut sits on, only where a person
// could click that button; of several that share the name, only the highest priority acts.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/input/ButtonShortcut.h"
#include "platform/ui/Button.h"
#include "tests/platform/input/InputTestScene.h"

namespace {

using namespace platform;
using input_test::InputTestScene;

struct ShortcutScene : InputTestScene {
    Button* button = nullptr;
    int clicks = 0;

    ShortcutScene() {
        GameObject* g = element("Pause Button", {100.f, 100.f}, {80.f, 80.f});
        button = g->addComponent<Button>();
        button->onClick.addListener([this](const Arg&) { ++clicks; });
        g->addComponent<ButtonShortcut>()->buttonName = "Pause";
        frame();
    }
    void tapKey() {
        input.pressButton("Pause");
        frame();
        frame();
        input.releaseButton("Pause");
        frame();
    }
};

TEST(ShortcutTest, ClicksOncePerPressWhereAClickWouldReach) {
    ShortcutScene s;
    s.tapKey();
    EXPECT_EQ(s.clicks, 1) << "a held key clicks once";
    s.input.pressButton("Other");
    s.frame();
    EXPECT_EQ(s.clicks, 1) << "another name does nothing";
}

TEST(ShortcutTest, NothingWhereAPersonCouldNotClick) {
    {
        ShortcutScene s;
        s.element("Panel", {0.f, 0.f}, {400.f, 400.f});  // drawn over the button
        s.tapKey();
        EXPECT_EQ(s.clicks, 0) << "covered";
    }
    {
        ShortcutScene s;
        s.button->interactable = false;
        s.tapKey();
        EXPECT_EQ(s.clicks, 0) << "not interactable";
    }
    {
        ShortcutScene s;
        s.button->gameObject()->setActive(false);
        s.tapKey();
        EXPECT_EQ(s.clicks, 0) << "hidden";
    }
}

// E near an item and a door: PICK outranks DOOR outranks USE, whatever is shown of them.
TEST(ShortcutTest, OnlyTheHighestPriorityOfTheReachableButtonsActs) {
    struct Case {
        const char* name;
        bool pickShown, doorShown;
        const char* pressed;
    };
    const Case cases[] = {
        {"both shown", true, true, "PICK"},
        {"the door only", false, true, "DOOR"},
        {"neither", false, false, "USE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputTestScene s;
        std::string pressed;
        auto add = [&](const char* name, glm::vec2 at, int priority, bool shown) {
            GameObject* g = s.element(name, at, {80.f, 80.f});
            g->addComponent<Button>()->onClick.addListener([&pressed, name](const Arg&) { pressed += name; });
            auto* shortcut = g->addComponent<ButtonShortcut>();
            shortcut->buttonName = "Interact";
            shortcut->priority = priority;
            g->setActive(shown);
        };
        add("USE", {0.f, 0.f}, 0, true);
        add("DOOR", {100.f, 0.f}, 1, c.doorShown);
        add("PICK", {200.f, 0.f}, 2, c.pickShown);
        s.frame();
        s.input.pressButton("Interact");
        s.frame();
        EXPECT_EQ(pressed, c.pressed);
    }
}

// A PICK button hides itself once pressed: the same key press is not handed on to the USE
// button it outranked, in whichever order the two hear the key.
TEST(ShortcutTest, OnePressIsDecidedOnTheInterfaceAsItWasBeforeIt) {
    for (const bool pickFirst : {false, true}) {
        SCOPED_TRACE(pickFirst);
        InputTestScene s;
        std::string pressed;
        auto add = [&](const char* name, glm::vec2 at, int priority) {
            GameObject* g = s.element(name, at, {80.f, 80.f});
            auto* button = g->addComponent<Button>();
            button->onClick.addListener([&pressed, name](const Arg&) { pressed += name; });
            auto* shortcut = g->addComponent<ButtonShortcut>();
            shortcut->buttonName = "Interact";
            shortcut->priority = priority;
            return g;
        };
        GameObject* pick = pickFirst ? add("PICK", {200.f, 0.f}, 2) : nullptr;
        add("USE", {0.f, 0.f}, 0);
        if (!pickFirst) pick = add("PICK", {200.f, 0.f}, 2);
        pick->getComponent<Button>()->onClick.addListener([pick](const Arg&) { pick->setActive(false); });
        s.frame();
        s.input.pressButton("Interact");
        s.frame();
        s.frame();
        EXPECT_EQ(pressed, "PICK");
    }
}

}  // namespace
