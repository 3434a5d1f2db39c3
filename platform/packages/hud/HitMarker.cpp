/*
 * Show() activates the marker and sets a deadline, and update() hides it once game time gets
 * there. With 0.2 s, hits at 10.0 and 10.1 move the deadline from 10.2 to 10.3.
 */
#include "platform/packages/hud/HitMarker.h"

#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/Time.h"

namespace platform {

GLOAM_COMPONENT(HitMarker, Component) {
    t.field("marker", &HitMarker::marker);
    t.field("showTime", &HitMarker::showTime);
    t.method("Show", &HitMarker::Show);
}

void HitMarker::Show() {
    GameObject* shown = marker.get();
    if (!shown) {
        logWarning("hit marker '", gameObject()->name(), "': no marker object set; the hit is not shown");
        return;
    }
    shown->setActive(true);
    hideAt_ = world().time().time() + showTime;
}

void HitMarker::update() {
    // A deadline of 0 means nothing is pending.
    if (hideAt_ <= 0.0 || world().time().time() < hideAt_ - kTimeEpsilon) return;
    hideAt_ = 0.0;
    if (GameObject* shown = marker.get()) shown->setActive(false);
}

}  // namespace platform
