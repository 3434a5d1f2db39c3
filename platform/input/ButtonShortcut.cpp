#include "platform/input/ButtonShortcut.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registration.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform {

GLOAM_COMPONENT(ButtonShortcut, Component) { t.field("buttonName", &ButtonShortcut::buttonName); }

void ButtonShortcut::update() {
    if (buttonName.empty() || !world().service<Input>().getButtonDown(buttonName)) return;
    Button* button = gameObject()->getComponent<Button>();
    if (button && reachable()) button->press();
}

// What a click at the button's centre would reach: the button's own object or one of its parts.
bool ButtonShortcut::reachable() const {
    const auto* area = gameObject()->getComponent<RectTransform>();
    const Canvas* canvas = area ? area->canvas() : nullptr;
    if (!canvas) return false;
    const Graphic* top = world().service<EventSystem>().raycast(canvas->canvasToScreen(area->rect().center()));
    for (const Transform* t = top ? top->transform() : nullptr; t; t = t->parent())
        if (t == transform()) return true;
    return false;
}

}  // namespace platform
