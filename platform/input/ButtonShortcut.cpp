#include "platform/input/ButtonShortcut.h"

#include <limits>
#include <vector>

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

GLOAM_COMPONENT(ButtonShortcut, Component) {
    t.field("buttonName", &ButtonShortcut::buttonName);
    t.field("priority", &ButtonShortcut::priority);
}

void ButtonShortcut::update() {
    const auto frame = world().time().frameCount();
    if (buttonName.empty() || decidedFrame_ == frame || !world().service<Input>().getButtonDown(buttonName)) return;
    // Every shortcut of the name is decided at once, on the interface as it stands before any
    // press, so a button that a press shows or hides this frame neither joins in nor drops out.
    std::vector<Button*> winners;
    int best = std::numeric_limits<int>::min();
    for (ButtonShortcut* other : world().findObjectsOfType<ButtonShortcut>()) {
        if (other->buttonName != buttonName || !other->isActiveAndEnabled()) continue;
        other->decidedFrame_ = frame;
        if (!other->pressable() || other->priority < best) continue;
        if (other->priority > best) winners.clear();
        best = other->priority;
        winners.push_back(other->gameObject()->getComponent<Button>());
    }
    for (Button* button : winners) button->press();
}

bool ButtonShortcut::pressable() const {
    const Button* button = gameObject()->getComponent<Button>();
    return button && button->isInteractable() && reachable();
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
