// A named input button clicks the interface button its shortcut sits on, only where a person
// could click that button.

#include <gtest/gtest.h>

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

}  // namespace
