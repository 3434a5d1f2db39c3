/*
 * Sorts the player's entries into warnings and a final reaction: unarmed entries are counted and
 * raise one event each until the warnings run out, after which shrinkDetection runs.
 */
#include "ai/squad/CheckForPlayerGun.h"

#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/packages/character/AIController.h"
#include "platform/packages/character/Shooter.h"
#include "platform/physics/Collider.h"

namespace gloam {

using namespace platform;

namespace {

// Must equal the number of events in the warnings array, which is indexed by the count.
constexpr int kWarnedEntries = 3;

}  // namespace

GLOAM_COMPONENT(CheckForPlayerGun, platform::Component) {
    t.field("trigger1", &CheckForPlayerGun::trigger1);
    t.field("trigger2", &CheckForPlayerGun::trigger2);
    t.field("trigger3", &CheckForPlayerGun::trigger3);
    t.field("count", &CheckForPlayerGun::count);

    t.method("offthis", &CheckForPlayerGun::offthis);
}

void CheckForPlayerGun::offthis() { world().destroy(this); }

void CheckForPlayerGun::onTriggerEnter(Collider* other) {
    GameObject* entering = other->gameObject();
    if (!entering->compareTag("Player")) return;
    const Shooter* shooter = entering->getComponent<Shooter>();
    // A player without a Shooter, or with nothing as its right weapon, counts as unarmed.
    const bool armed = shooter && shooter->rightWeapon();
    if (!armed) {
        // Counted before use, so the first entry gives 1 and raises warnings[0]. The fourth gives
        // 4, passes the limit and falls through to shrinkDetection. Armed entries leave the count
        // alone.
        ++count;
        if (count <= kWarnedEntries) {
            const SceneEvent* warnings[] = {&trigger1, &trigger2, &trigger3};
            warnings[count - 1]->raise();
            return;
        }
    }
    shrinkDetection();
}

// The two halves are independent: without an AIController the sphere is still shrunk. Repeated
// calls set the same fixed values.
void CheckForPlayerGun::shrinkDetection() {
    GameObject* self = gameObject();
    if (auto* ai = self->getComponent<AIController>()) {
        ai->maxDetectionDistance = kMaxDetection;
        ai->minDetectionDistance = kMinDetection;
    } else {
        logWarning("CheckForPlayerGun on '", self->name(), "': no AIController on the object; its detection stays as it is");
    }
    const Transform* body = self->transform();
    SphereCollider* sphere = body->childCount() > 0 ? body->child(0)->gameObject()->getComponent<SphereCollider>() : nullptr;
    if (!sphere) {
        logWarning("CheckForPlayerGun on '", self->name(),
                   "': no SphereCollider on its first child; the trigger sphere keeps its size");
        return;
    }
    sphere->radius = kSphereRadius;
    sphere->rebuild();
}

}  // namespace gloam
