/*
 * Derives a widget's state each time it is asked for, from its own flag, the canvas groups and the
 * event system, so there is no stored state to keep in step. stateColor() maps the result of
 * state() to one of the four colours.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Registration.h"
#include "platform/core/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"

namespace platform {

GLOAM_COMPONENT(Selectable, Component) {
    t.field("interactable", &Selectable::interactable);
    t.field("normalColor", &Selectable::normalColor);
    t.field("highlightedColor", &Selectable::highlightedColor);
    t.field("pressedColor", &Selectable::pressedColor);
    t.field("disabledColor", &Selectable::disabledColor);
    t.method("setInteractable", &Selectable::setInteractable);
}

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::interactableOf(*gameObject());
}

SelectionState Selectable::state() const {
    // The order sets the priority: a disabled widget never shows as pressed, and a press outranks
    // hovering. Without an event system, an operable widget reads as Normal.
    if (!isInteractable()) return SelectionState::Disabled;
    EventSystem* events = world().findService<EventSystem>();
    if (!events) return SelectionState::Normal;
    if (events->isPressing(*gameObject())) return SelectionState::Pressed;
    if (events->isPointerOver(*gameObject())) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::stateColor() const {
    switch (state()) {
        case SelectionState::Highlighted: return highlightedColor;
        case SelectionState::Pressed: return pressedColor;
        case SelectionState::Disabled: return disabledColor;
        case SelectionState::Normal: break;
    }
    return normalColor;
}

}  // namespace platform
