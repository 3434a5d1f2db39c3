/*
 * Keeps one integer, view_, as the source for what the scene shows. start() fills it from the
 * stored preferences, Swap() flips and stores it, and both end in apply(), which writes it out to
 * the cameras and the per-view objects. A missing reference is skipped, so one view can run
 * without the other.
 */
#include "platform/packages/character/CameraSwap.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/store/StoredPreferences.h"

namespace platform {

namespace {
constexpr const char* kViewKey = "cam";
}

GLOAM_COMPONENT(CameraSwap, Component) {
    t.field("thirdPersonCamera", &CameraSwap::thirdPersonCamera);
    t.field("firstPersonCamera", &CameraSwap::firstPersonCamera);
    t.field("firstPersonOnly", &CameraSwap::firstPersonOnly);
    t.field("thirdPersonOnly", &CameraSwap::thirdPersonOnly);
    t.method("Swap", &CameraSwap::Swap);
}

void CameraSwap::start() {
    if (!thirdPersonCamera || !firstPersonCamera) {
        const char* missing = !thirdPersonCamera && !firstPersonCamera ? "thirdPersonCamera and firstPersonCamera are"
                              : !thirdPersonCamera                     ? "thirdPersonCamera is"
                                                                       : "firstPersonCamera is";
        logWarning("camera swap on '", gameObject()->name(), "': ", missing, " not set; that view shows nothing");
    }
    // Anything but the first-person value (a hand-edited store, say) falls back to third person.
    view_ = StoredPreferences::shared().getInt(kViewKey) == kFirstPerson ? kFirstPerson : kThirdPerson;
    apply();
}

void CameraSwap::Swap() {
    view_ = firstPerson() ? kThirdPerson : kFirstPerson;
    // Only a swap writes the store; start() corrects an odd stored value in view_ alone.
    StoredPreferences::shared().setInt(kViewKey, view_);
    apply();
}

// Sets every target from view_ instead of toggling it, so running it twice changes nothing and
// whatever state the scene began with is overridden.
void CameraSwap::apply() {
    if (Camera* c = thirdPersonCamera.get()) c->setEnabled(!firstPerson());
    if (Camera* c = firstPersonCamera.get()) c->setEnabled(firstPerson());
    for (const Ref<GameObject>& g : firstPersonOnly)
        if (g) g->setActive(firstPerson());
    for (const Ref<GameObject>& g : thirdPersonOnly)
        if (g) g->setActive(!firstPerson());
}

}  // namespace platform
