/*
 * Asks the Shooter component on the Amanger object to update its ammunition totals, looking the
 * component up on every press, so nothing is cached between presses and a missing object or
 * component ends in a warning.
 */
#include "level/Class1.h"

#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/packages/character/Shooter.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(Class1, Component) {
    t.field("Amanger", &Class1::Amanger);
    t.method("Button", &Class1::Button);
}

void Class1::Button() {
    GameObject* manager = Amanger.get();
    if (!manager) {
        logWarning("Class1 on '", gameObject()->name(), "': Amanger is not set; the ammunition totals are not updated");
        return;
    }
    if (auto* shooter = manager->getComponent<Shooter>()) shooter->UpdateTotalAmmo();
    else logWarning("Class1 on '", gameObject()->name(), "': '", manager->name(),
                    "' has no shooter; the ammunition totals are not updated");
}

}  // namespace gloam
