/*
 * Follows each finger from touch-down to lift, keeping the ids of those that began on this object
 * in pressedFingers_. A lift by a remembered finger goes through buttonPress(), the same path an
 * outside caller uses.
 */
#include "world/TouchButton.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Registration.h"
#include "platform/input/Input.h"
#include "world/ScreenPick.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(TouchButton, platform::Component) {
    t.field("OnButtonPress", &TouchButton::OnButtonPress);
    t.method("buttonPress", &TouchButton::buttonPress);
}

void TouchButton::buttonPress() { OnButtonPress.raise(); }

void TouchButton::update() {
    const Input& input = world().service<Input>();
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch& touch = input.getTouch(i);
        const auto pressed = std::find(pressedFingers_.begin(), pressedFingers_.end(), touch.fingerId);
        if (touch.phase == TouchPhase::Began) {
            // The object is picked only at touch-down, so a finger that slides off before lifting
            // still presses.
            if (pressed == pressedFingers_.end() && pickAtScreenPoint(world(), touch.position) == gameObject())
                pressedFingers_.push_back(touch.fingerId);
        } else if (pressed != pressedFingers_.end() &&
                   (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled)) {
            // The finger is forgotten before the actions run, since they may disable this
            // component and onDisable() clears the list the iterator points into.
            pressedFingers_.erase(pressed);
            // A cancelled touch (focus lost) was never lifted by the player.
            if (touch.phase == TouchPhase::Ended) buttonPress();
        }
    }
}

}  // namespace gloam
