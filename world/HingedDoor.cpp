/*
 * Moves the leaf for the doors built on this class through two routines: opening() drives
 * currentAngle.y to plus or minus angleOfOpen, and closing() waits, then drives it back to 0. Both
 * step through turnLeaf(), which advances the angle and writes it to the pivot, with invertAngle
 * choosing the side. The routines change isOpen only after the movement has ended, and update()
 * sets the obstacle from isOpen and the lock flag.
 */
#include "world/HingedDoor.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/physics/Collider.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(HingedDoor, platform::Component) {
    t.field("pivot", &HingedDoor::pivot);
    t.field("OpenButton", &HingedDoor::OpenButton);
    t.field("Inverse", &HingedDoor::Inverse);
    t.field("autoOpen", &HingedDoor::autoOpen);
    t.field("autoClose", &HingedDoor::autoClose);
    t.field("angleOfOpen", &HingedDoor::angleOfOpen);
    t.field("angleToInvert", &HingedDoor::angleToInvert);
    t.field("speedClose", &HingedDoor::speedClose);
    t.field("speedOpen", &HingedDoor::speedOpen);
    t.field("timeToClose", &HingedDoor::timeToClose);
    t.field("tagsToOpen", &HingedDoor::tagsToOpen);
    t.field("isOpen", &HingedDoor::isOpen);
    t.field("isInTransition", &HingedDoor::isInTransition);
    t.field("currentAngle", &HingedDoor::currentAngle);
    t.field("forwardDotVelocity", &HingedDoor::forwardDotVelocity);
    t.field("invertAngle", &HingedDoor::invertAngle);
    t.field("navMeshObstacle", &HingedDoor::navMeshObstacle);
    t.field("IsDoorLocked", &HingedDoor::IsDoorLocked);
    t.field("doorlockedText", &HingedDoor::doorlockedText);
    t.field("DoorCloseMsg", &HingedDoor::DoorCloseMsg);
    t.field("openDoorClip", &HingedDoor::openDoorClip);
    t.field("closeDoorClip", &HingedDoor::closeDoorClip);
    t.field("LockedDoorClip", &HingedDoor::LockedDoorClip);
    t.field("UnlockingDoorClip", &HingedDoor::UnlockingDoorClip);
    t.field("Aud", &HingedDoor::Aud);
    t.field("locked", &HingedDoor::locked);
    t.field("onOpen", &HingedDoor::onOpen);
    t.field("onClose", &HingedDoor::onClose);

    t.method("OpenOnButton", &HingedDoor::OpenOnButton);
    t.method(HingedDoor::kUnlockDoor, &HingedDoor::UnlockDoor);
    t.method("Open", &HingedDoor::Open);
    t.method("Close", &HingedDoor::Close);
    t.method("SetAutoOpen", &HingedDoor::SetAutoOpen);
    t.method("SetAutoClose", &HingedDoor::SetAutoClose);
}

void HingedDoor::start() {
    Aud = gameObject()->getComponent<AudioSource>();
    if (!pivot) {
        logWarning("door '", gameObject()->name(), "': no pivot is set; the leaf cannot turn, so the door stops its per-frame work");
        setEnabled(false);
    } else {
        // Keep the pivot's tilt; only the vertical axis turns.
        const glm::vec3 euler = pivot->localEulerAngles();
        // turnLeaf() writes the whole vector to the pivot, so x and z must hold the pivot's own
        // tilt or the first step would flatten it. The y angle is not read from the pivot; it
        // keeps the field's value.
        currentAngle.x = euler.x;
        currentAngle.z = euler.z;
    }
    navMeshObstacle = gameObject()->getComponentInChildren<NavMeshObstacle>(true);
    if (NavMeshObstacle* obstacle = navMeshObstacle.get()) {
        obstacle->setEnabled(false);
        obstacle->carving = true;
    }
    // UnlockDoor() clears IsDoorLocked but not this copy, and the copy is what update() reads for
    // the obstacle.
    locked = IsDoorLocked;
}

void HingedDoor::update() {
    if (NavMeshObstacle* obstacle = navMeshObstacle.get()) obstacle->setEnabled(locked || isOpen);
}

void HingedDoor::Open() {
    if (!isOpen) startOpening();
}

void HingedDoor::Close() {
    if (isOpen) startClosing();
}

bool HingedDoor::mayTurn() const {
    // With angleToInvert at 30, a moving leaf at 12 degrees may still change sides, but one at
    // exactly 30 may not.
    return !isInTransition || (currentAngle.y > -angleToInvert && currentAngle.y < angleToInvert);
}

void HingedDoor::measureOpener(const Collider& other) {
    const glm::vec3 toOpener = other.gameObject()->transform()->position() - transform()->position();
    const glm::vec3 forward = transform()->forward();
    const float lengths = glm::length(toOpener) * glm::length(forward);
    // An opener standing exactly on the door's origin has no direction; count it as in front.
    if (lengths <= 1e-6f) {
        forwardDotVelocity = 0.f;
        return;
    }
    // The result is 0 degrees straight ahead of the door, 90 beside it and 180 behind it. Rounding
    // can push the quotient slightly past 1, where acos would give NaN, hence the clamp.
    const float cosine = std::clamp(glm::dot(toOpener, forward) / lengths, -1.f, 1.f);
    forwardDotVelocity = glm::degrees(std::acos(cosine));
}

bool HingedDoor::isOpenerTag(const GameObject& object) const {
    return std::find(tagsToOpen.begin(), tagsToOpen.end(), object.tag()) != tagsToOpen.end();
}

void HingedDoor::setButtonShown(bool shown) {
    if (GameObject* button = OpenButton.get()) button->setActive(shown);
}

void HingedDoor::playOnce(const AssetRef& clip) {
    if (AudioSource* source = Aud.get()) source->playOneShot(clip);
}

bool HingedDoor::audioSilent() const {
    const AudioSource* source = Aud.get();
    // A door without an audio source counts as silent.
    return !source || !source->isPlaying();
}

void HingedDoor::showMessage(const std::string& message) {
    if (Text* line = doorlockedText.get()) line->text = message;
    else
        logWarning("door '", gameObject()->name(), "': no doorlockedText is set; the message \"", message,
                   "\" is not shown");
}

void HingedDoor::startOpening() { startRoutine(opening()); }

void HingedDoor::startClosing() { startRoutine(closing()); }

void HingedDoor::turnLeaf(float direction, float speed) {
    // Speeds are in hundreds of degrees per second: the default 2 gives 200, so a 90-degree swing
    // takes about 0.45 seconds.
    currentAngle.y += direction * speed * 100.f * world().time().deltaTime();
    // min/max rather than clamp: a negative angleOfOpen from the level must not break the range.
    if (invertAngle) currentAngle.y = std::max(std::min(currentAngle.y, 0.f), -angleOfOpen);
    else
        currentAngle.y = std::min(std::max(currentAngle.y, 0.f), angleOfOpen);
    if (Transform* hinge = pivot.get()) hinge->setLocalEulerAngles(currentAngle);
}

Routine HingedDoor::opening() {
    isInTransition = true;
    if (NavMeshObstacle* obstacle = navMeshObstacle.get()) obstacle->setEnabled(true);
    // The exact comparison of floats works because turnLeaf() clamps to this same limit, so the
    // last step lands on it exactly. A leaf already there skips the loop but still finishes the
    // steps below.
    while (currentAngle.y != (invertAngle ? -angleOfOpen : angleOfOpen)) {
        co_await EndOfFrame{};
        turnLeaf(invertAngle ? -1.f : 1.f, speedOpen);
    }
    isInTransition = false;
    // onOpen is raised before isOpen is set, so the door does not yet count as open at this point.
    if (opensWithActions()) onOpen.raise();
    isOpen = true;
}

Routine HingedDoor::closing() {
    // The delay passes before isInTransition is set, so waiting to close does not count as
    // movement for mayTurn(). This routine leaves isOpen alone until the leaf is back at 0, so
    // update() keeps the obstacle enabled through the delay and the swing.
    co_await WaitForSeconds{timeToClose};
    isInTransition = true;
    playOnce(closeDoorClip);
    while (currentAngle.y != 0.f) {
        co_await EndOfFrame{};
        turnLeaf(invertAngle ? 1.f : -1.f, speedClose);
    }
    isInTransition = false;
    onClose.raise();
    isOpen = false;
    if (NavMeshObstacle* obstacle = navMeshObstacle.get()) obstacle->setEnabled(false);
}

}  // namespace gloam
