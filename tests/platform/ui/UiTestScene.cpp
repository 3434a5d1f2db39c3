/*
 * Registers the probe's two methods by name, so scene events can call them.
 */
#include "tests/platform/ui/UiTestScene.h"

namespace ui_test {

GLOAM_COMPONENT(MenuProbe, platform::Component) {
    t.method("PauseMenuButton", &MenuProbe::PauseMenuButton);
    t.method("SliderButton", &MenuProbe::SliderButton);
}

}  // namespace ui_test
