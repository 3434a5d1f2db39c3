/*
 * Reacts to an "Enemy" collider entering the trigger: if that hunter sees the player at that
 * moment, alertByOthers is set on orvelNew, whose Patrol then starts a chase.
 */
#include "ai/antagonists/TellOthers.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/physics/Collider.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(TellOthers, platform::Component) {
    t.field("orvelNew", &TellOthers::orvelNew);
    t.field("once", &TellOthers::once);
}

void TellOthers::onTriggerEnter(Collider* other) {
    if (!other || other->gameObject()->tag() != "Enemy") return;
    const OrvelNewAi* seer = other->gameObject()->getComponent<OrvelNewAi>();
    // The test reads the entering hunter's sight, not that of orvelNew, which may be seeing
    // nothing.
    if (!seer || !seer->isInFov) return;
    logInfo("COLISSSIISSOOONNNNNN");
    if (orvelNew) {
        orvelNew->alertByOthers = true;
    } else if (!saidNoBrain_) {
        saidNoBrain_ = true;
        logWarning("TellOthers on '", gameObject()->name(), "': no orvelNew; the alert reaches no one");
    }
}

}  // namespace gloam
