/*
 * On start a corpse either schedules its own removal, if it is a boss, or gets a single push along
 * the player's forward direction, scaled by thrust.
 */
#include "ai/squad/zombieRagdoll.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(zombieRagdoll, platform::Component) {
    t.field("thrust", &zombieRagdoll::thrust);
    t.field("rb", &zombieRagdoll::rb);
    t.field("amPlayer", &zombieRagdoll::amPlayer);
    t.field("isBoss", &zombieRagdoll::isBoss);
    t.field("thrustList", &zombieRagdoll::thrustList);
}

void zombieRagdoll::start() {
    if (isBoss) {
        world().destroy(gameObject(), kBossCorpseSeconds);
        return;
    }
    // The lookup replaces any amPlayer set beforehand, while an rb already set is kept.
    amPlayer = world().findObjectOfType<IAmPlayer>();
    if (!amPlayer) {
        logWarning("zombieRagdoll on '", gameObject()->name(), "': no IAmPlayer in the scene; the corpse falls unpushed");
        return;
    }
    if (!rb) rb = gameObject()->getComponentInChildren<Rigidbody>();
    if (!rb) {
        logWarning("zombieRagdoll on '", gameObject()->name(), "': no rb and no body under the corpse; it falls unpushed");
        return;
    }
    // Applied once, from start, so rb has to exist by then; a thrust of 0, the default, gives no
    // push.
    rb->addForce(amPlayer->transform()->forward() * thrust, ForceMode::Force);
}

}  // namespace gloam
