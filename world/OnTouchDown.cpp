#include "world/OnTouchDown.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registration.h"
#include "platform/input/Input.h"
#include "world/ScreenPick.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(OnTouchDown, platform::Component) {}

void OnTouchDown::update() {
    const Input& input = world().service<Input>();
    const int count = input.touchCount();
    if (count < 2) return;
    for (int i = 1; i < count; ++i) {
        const Touch& touch = input.getTouch(i);
        if (touch.phase != TouchPhase::Began) continue;
        // Any collider may be under the finger; most have nothing to do with a touch.
        if (GameObject* target = pickAtScreenPoint(world(), touch.position))
            target->sendMessage("OnMouseDown", {}, MessageReceiver::Optional);
    }
}

}  // namespace gloam
