#pragma once
// A headless world with helpers that build canvases and widgets in a few lines, and a stand-in
// game controller whose operations buttons and sliders call by name.

#include <string>
#include <vector>

#include "platform/core/Registration.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"

namespace ui_test {

// Records the calls that interface events make on it.
class MenuProbe : public platform::Component {
public:
    std::vector<int> codes;
    std::vector<float> values;
    void PauseMenuButton(int code) { codes.push_back(code); }
    void SliderButton(float v) { values.push_back(v); }
};

class UiTestScene {
public:
    platform::World world;
    MenuProbe* controller = nullptr;

    UiTestScene() {
        world.service<platform::UiService>().setScreenSize({1920.f, 1080.f});
        controller = world.createObject("Controller")->addComponent<MenuProbe>();
    }

    platform::GameObject* canvas(const std::string& name, int sortOrder = 0, platform::GameObject* parent = nullptr) {
        platform::GameObject* g = world.createObject(name, parent ? parent->transform() : nullptr);
        g->addComponent<platform::RectTransform>();
        auto* c = g->addComponent<platform::Canvas>();
        c->sortOrder = sortOrder;
        return g;
    }

    // An element whose rectangle is `size` at `min`, measured from its parent's lower-left corner.
    platform::GameObject* element(const std::string& name, platform::GameObject* parent, glm::vec2 min, glm::vec2 size) {
        platform::GameObject* g = world.createObject(name, parent->transform());
        auto* r = g->addComponent<platform::RectTransform>();
        r->anchorMin = r->anchorMax = r->pivot = {0.f, 0.f};
        r->anchoredPosition = min;
        r->sizeDelta = size;
        return g;
    }

    // A button with a picture whose click calls Controller.PauseMenuButton(code).
    platform::Button* button(const std::string& name, platform::GameObject* parent, glm::vec2 min, glm::vec2 size,
                             int code) {
        platform::GameObject* g = element(name, parent, min, size);
        g->addComponent<platform::Image>();
        auto* b = g->addComponent<platform::Button>();
        b->onClick.calls.push_back({platform::Ref<platform::GameObject>(controller->gameObject()), "MenuProbe",
                                    "PauseMenuButton", platform::EventArgMode::Fixed, platform::Arg::ofInt(code), {},
                                    nullptr, nullptr});
        b->onClick.bind("button '" + name + "'");
        return b;
    }

    platform::Text* label(platform::GameObject* parent, const std::string& text) {
        platform::GameObject* g = world.createObject(parent->name() + " label", parent->transform());
        auto* r = g->addComponent<platform::RectTransform>();
        r->anchorMin = {0.f, 0.f};
        r->anchorMax = {1.f, 1.f};
        r->sizeDelta = {0.f, 0.f};
        auto* t = g->addComponent<platform::Text>();
        t->text = text;
        return t;
    }
};

}  // namespace ui_test
