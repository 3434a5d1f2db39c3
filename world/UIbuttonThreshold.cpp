/*
 * Looks up the button and its picture once at start, and changes the picture only when both exist.
 */
#include "world/UIbuttonThreshold.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/ui/Image.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(UIbuttonThreshold, platform::Component) { t.field("button", &UIbuttonThreshold::button); }

void UIbuttonThreshold::start() {
    button = gameObject()->getComponent<Button>();
    Image* picture = gameObject()->getComponent<Image>();
    if (!button.get() || !picture) {
        logWarning("UIbuttonThreshold on '", gameObject()->name(),
                   "': no button with a picture on the object; its hit area stays as it is");
        return;
    }
    // Hit testing compares a pixel's alpha with this minimum, so at 0 even a fully transparent
    // pixel passes.
    picture->alphaHitTestMinimumThreshold = 0.f;
}

}  // namespace gloam
