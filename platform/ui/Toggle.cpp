/*
 * Holds an on/off state and enables the linked graphic to match. Clicks go through press(), which
 * refuses when the toggle cannot be operated; setIsOn() called from code has no such check. The
 * setters meet in assign().
 */
#include "platform/ui/Toggle.h"

#include "platform/core/Registration.h"
#include "platform/ui/Graphic.h"

namespace platform {

struct ToggleFields {
    static void describe(TypeBuilder<Toggle>& t) {
        t.field("isOn", &Toggle::isOn_);
        t.field("graphic", &Toggle::graphic);
        t.field("onValueChanged", &Toggle::onValueChanged);
        t.method("setIsOn", &Toggle::setIsOn);
        t.method("setIsOnWithoutNotify", &Toggle::setIsOnWithoutNotify);
        t.method("press", &Toggle::press);
    }
};

GLOAM_COMPONENT(Toggle, Selectable) { ToggleFields::describe(t); }

bool Toggle::assign(bool on) {
    const bool changed = on != isOn_;
    isOn_ = on;
    // Applied even when the state is unchanged, because onEnable() relies on it to bring the
    // graphic in line without raising an event.
    if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
    return changed;
}

void Toggle::setIsOn(bool on) {
    if (assign(on)) onValueChanged.raise(isOn_);
}

void Toggle::setIsOnWithoutNotify(bool on) { assign(on); }

bool Toggle::press() {
    if (!isInteractable()) return false;
    setIsOn(!isOn_);
    return true;
}

void Toggle::onPointerClick(const PointerEvent&) { press(); }

void Toggle::onEnable() { assign(isOn_); }

}  // namespace platform
