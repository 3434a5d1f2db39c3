#include "level/Class1.h"

#include "platform/core/Log.h"
#include "platform/core/Registration.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(Class1, Component) {
    t.field("Amanger", &Class1::Amanger);
    t.method("Button", &Class1::Button);
}

namespace {
constexpr const char* kRefresh = "UpdateTotalAmmo";
}

void Class1::Button() {
    GameObject* manager = Amanger.get();
    if (!manager) {
        logWarning("Class1 on '", gameObject()->name(), "': Amanger is not set; the ammunition totals are not updated");
        return;
    }
    for (const auto& c : manager->components()) {
        if (const MethodInfo* refresh = c->type().findMethod(kRefresh)) {
            invokeMethod(*c, *refresh, {});
            return;
        }
    }
    logWarning("Class1 on '", gameObject()->name(), "': nothing on '", manager->name(), "' answers ", kRefresh,
               "; the ammunition totals are not updated");
}

}  // namespace gloam
