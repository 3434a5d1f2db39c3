/*
 * Runs a door whose trigger volume handles entering and staying alike, so the opener is measured
 * again as it moves and a press or an enemy acts on a recent forwardDotVelocity. Both pick the
 * turn direction from that value, and both have a middle band in which the door stays as it is.
 */
#include "world/vSimpleDoorOld.h"

#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/packages/hud/HudMarker.h"
#include "platform/physics/Collider.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(vSimpleDoorOld, HingedDoor) {
    t.field("gameController", &vSimpleDoorOld::gameController);
    t.field("ShouldTellLocationOfKey", &vSimpleDoorOld::ShouldTellLocationOfKey);
    t.field("key", &vSimpleDoorOld::key);
    t.field("PlayerOpenDoor", &vSimpleDoorOld::PlayerOpenDoor);
}

void vSimpleDoorOld::onTriggerEnter(Collider* other) {
    if (other) openerInside(*other);
}

void vSimpleDoorOld::onTriggerStay(Collider* other) {
    if (other) openerInside(*other);
}

void vSimpleDoorOld::openerInside(Collider& other) {
    GameObject& opener = *other.gameObject();
    if (autoOpen && !isOpen && isOpenerTag(opener)) {
        measureOpener(other);
        setButtonShown(true);
    }
    // This repeats while the enemy stays, so one that came in side-on at 90 opens the door once
    // its value leaves the 60 to 120 band.
    if (opener.compareTag("DoorOpenEnemy")) {
        measureOpener(other);
        enemyOpening();
    }
}

void vSimpleDoorOld::onTriggerExit(Collider* other) {
    // Hidden for whatever leaves, even a null collider. If a tagged opener is still inside a shut
    // autoOpen door, its next stay event shows the button again.
    setButtonShown(false);
    if (!other) return;
    GameObject& opener = *other->gameObject();
    if (autoClose && isOpen && isOpenerTag(opener)) startClosing();
    if (opener.compareTag("DoorOpenEnemy")) startClosing();
}

void vSimpleDoorOld::enemyOpening() {
    if (IsDoorLocked) return;
    if (forwardDotVelocity < 60.f) {
        if (mayTurn()) invertAngle = Inverse;
    } else if (forwardDotVelocity < 120.f) {
        // Side-on enemies leave this door shut.
        return;
    } else if (mayTurn()) {
        invertAngle = !Inverse;
    }
    if (!isOpen) {
        if (audioSilent()) playOnce(openDoorClip);
        startOpening();
    }
}

void vSimpleDoorOld::OpenOnButton() {
    logDebug("this is forwarda  velocity", forwardDotVelocity);
    if (IsDoorLocked) {
        playOnce(LockedDoorClip);
        showMessage(DoorCloseMsg.empty() ? std::string("Door is locked") : DoorCloseMsg);
        if (ShouldTellLocationOfKey) pointOutKey();
        return;
    }
    // For example, 89 gives Inverse, 91 returns before locked or the sound is touched, and 92
    // gives the opposite.
    if (forwardDotVelocity < 90.f) {
        if (mayTurn()) invertAngle = Inverse;
    } else if (forwardDotVelocity < 92.f) {
        // A press from right beside the leaf is not taken.
        return;
    } else if (mayTurn()) {
        invertAngle = !Inverse;
    }
    locked = false;
    if (!isOpen) {
        // Set before startOpening so that opensWithActions() already answers true when the opening
        // begins. A press on a door an enemy has opened does not set it.
        PlayerOpenDoor = true;
        playOnce(openDoorClip);
        startOpening();
    }
}

void vSimpleDoorOld::pointOutKey() {
    GameObject* keyObject = key.get();
    HudMarker* marker = keyObject ? keyObject->getComponentInChildren<HudMarker>(true) : nullptr;
    if (!marker) {
        logWarning("door '", gameObject()->name(),
                   "': ShouldTellLocationOfKey is set but 'key' has no waypoint marker; the key is not pointed out");
        return;
    }
    // The marker's object and the component are switched on separately, and repeated locked
    // presses simply set the same state again.
    marker->gameObject()->setActive(true);
    marker->setEnabled(true);
    marker->iAmActivated = true;
}

}  // namespace gloam
