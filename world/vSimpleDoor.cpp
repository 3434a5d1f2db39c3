/*
 * Runs a door that a player opens with a button press and enemies open by walking into its trigger
 * volume. Entering measures the opener, and forwardDotVelocity then picks which way the leaf
 * turns, at once for an enemy and at the press for a player. A press on a locked door searches the
 * inventory cells for the key; a match unlocks the door and carries on as an unlocked press.
 * Message text set on the door wins over the table of languages.
 */
#include "world/vSimpleDoor.h"

#include <string_view>

#include "inventory/slots.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/packages/localization/Localization.h"
#include "platform/physics/Collider.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(vSimpleDoor, HingedDoor) {
    t.field("Inventoryslots", &vSimpleDoor::Inventoryslots);
    t.field("UnlockObjectName", &vSimpleDoor::UnlockObjectName);
    t.field("UnlockObjectName_Ch", &vSimpleDoor::UnlockObjectName_Ch);
    t.field("UnlockObjectName_Jp", &vSimpleDoor::UnlockObjectName_Jp);
    t.field("UnlockObjectName_Fr", &vSimpleDoor::UnlockObjectName_Fr);
    t.field("UnlockObjectName_German", &vSimpleDoor::UnlockObjectName_German);
    t.field("UnlockObjectName_It", &vSimpleDoor::UnlockObjectName_It);
    t.field("UnlockObjectName_Portugese", &vSimpleDoor::UnlockObjectName_Portugese);
    t.field("doorUnlockString", &vSimpleDoor::doorUnlockString);
    t.field("isNameFound", &vSimpleDoor::isNameFound);
    t.field("gameController", &vSimpleDoor::gameController);
    t.field("closedDoorMsg", &vSimpleDoor::closedDoorMsg);
}

namespace {

bool isEnemy(const GameObject& object) { return object.compareTag("DoorOpenEnemy") || object.compareTag("Ai"); }

}  // namespace

void vSimpleDoor::start() {
    HingedDoor::start();
    // The search replaces any gameController set beforehand; onTriggerEnter checks the result
    // before using it.
    gameController = world().findObjectOfType<gamecontroller>();
}

void vSimpleDoor::onTriggerEnter(Collider* other) {
    if (!other) return;
    GameObject& opener = *other->gameObject();
    if (autoOpen && !isOpen && isOpenerTag(opener)) {
        measureOpener(*other);
        setButtonShown(true);
        if (gamecontroller* controller = gameController.get()) controller->Door = gameObject();
    }
    logDebug(forwardDotVelocity);
    if (isEnemy(opener)) {
        measureOpener(*other);
        enemyOpening();
    }
}

// The two kinds of opener leave by different rules: a tagged opener closes the door only if
// autoClose is on and the door is open, while an enemy's exit calls startClosing whatever those
// two say.
void vSimpleDoor::onTriggerExit(Collider* other) {
    if (!other) return;
    GameObject& opener = *other->gameObject();
    if (autoClose && isOpen && isOpenerTag(opener)) startClosing();
    if (isEnemy(opener)) startClosing();
    if (isOpenerTag(opener)) setButtonShown(false);
}

// Enemies never use a key, so a locked door stops them here. Otherwise 45 gives Inverse and 130
// its opposite, both only while mayTurn() allows it.
void vSimpleDoor::enemyOpening() {
    if (IsDoorLocked) return;
    if (forwardDotVelocity < 60.f) {
        logDebug("1");
        if (mayTurn()) invertAngle = Inverse;
    } else if (forwardDotVelocity < 120.f) {
        // Side-on: the enemy's side wins even while the leaf moves.
        logDebug("2");
        invertAngle = Inverse;
    } else {
        logDebug("3");
        if (mayTurn()) invertAngle = !Inverse;
    }
    if (!isOpen) {
        if (audioSilent()) playOnce(openDoorClip);
        startOpening();
    }
}

void vSimpleDoor::OpenOnButton() {
    if (!IsDoorLocked) {
        unlockedPress();
        return;
    }
    // With no key name there is nothing to search for. Returning here also keeps tryKey from
    // matching, and consuming, a cell whose itemName is empty.
    if (UnlockObjectName.empty()) {
        playOnce(LockedDoorClip);
        showMessage(DoorCloseMsg.empty() ? std::string("Door is locked") : DoorCloseMsg);
        return;
    }
    tryKey();
}

// The caller must have dealt with the lock already. The press measures nothing itself, it uses the
// stored forwardDotVelocity, and there is no side-on band: 121 gives Inverse, 122 its opposite.
void vSimpleDoor::unlockedPress() {
    locked = false;
    if (forwardDotVelocity < 122.f) {
        logDebug("1");
        if (mayTurn()) invertAngle = Inverse;
    } else {
        logDebug("3");
        if (mayTurn()) invertAngle = !Inverse;
    }
    if (!isOpen) {
        playOnce(openDoorClip);
        startOpening();
    }
}

void vSimpleDoor::tryKey() {
    for (const Ref<slots>& cellRef : Inventoryslots) {
        slots* cell = cellRef.get();
        if (!cell || cell->itemName != UnlockObjectName) continue;
        // Every cell holding the key is used up, and each gives its place back to the bag.
        cell->consume();
        isNameFound = true;
    }
    if (isNameFound) {
        // Later presses now skip the key search, and enemyOpening no longer turns enemies away.
        IsDoorLocked = false;
        playOnce(UnlockingDoorClip);
        unlockedPress();
        const std::string message = doorUnlockString.empty() ? unlockMessage() : doorUnlockString;
        if (!message.empty()) showMessage(message);
        return;
    }
    playOnce(LockedDoorClip);
    // A language absent from the table yields an empty text, and then no message is shown, though
    // the sound and closedDoorMsg still follow.
    const std::string message = DoorCloseMsg.empty() ? lockedMessage() : DoorCloseMsg;
    if (!message.empty()) showMessage(message);
    closedDoorMsg.raise();
}

namespace {

struct DoorTexts {
    std::string_view language;
    std::string_view lockedText;
    std::string_view unlockPrefix;
    // A pointer to member lets one shared table serve every door, each supplying its own key name.
    // Only UnlockObjectName is compared with the cells; the translated names are just for display.
    std::string vSimpleDoor::*keyName;
};

const DoorTexts kTexts[] = {
    {"English", "Door is locked", "You have used <color=yellow> ", &vSimpleDoor::UnlockObjectName},
    {"Chinese", "门关闭了", "你用 <color=yellow> ", &vSimpleDoor::UnlockObjectName_Ch},
    {"Japanese", "ドアが閉まっている", "あなたが使う <color=yellow> ", &vSimpleDoor::UnlockObjectName_Jp},
    {"French", "La porte est fermée", "vous avez utilisé <color=yellow> ", &vSimpleDoor::UnlockObjectName_Fr},
    {"German", "Tür ist geschlossen", "Sie haben verwendet <color=yellow> ", &vSimpleDoor::UnlockObjectName_German},
    {"Italian", "La porta è chiusa", "hai usato <color=yellow> ", &vSimpleDoor::UnlockObjectName_It},
    {"Portuguese", "Porta está fechada", "você usou <color=yellow> ", &vSimpleDoor::UnlockObjectName_Portugese},
};

// The match is exact, including case. The result points into the static table, so it stays valid,
// and is null for an unlisted language.
const DoorTexts* textsFor(const std::string& language) {
    for (const DoorTexts& texts : kTexts)
        if (texts.language == language) return &texts;
    return nullptr;
}

}  // namespace

std::string vSimpleDoor::unlockMessage() const {
    const DoorTexts* texts = textsFor(world().service<Localization>().languageName());
    if (!texts) return {};
    return std::string(texts->unlockPrefix) + this->*texts->keyName + "</color>";
}

std::string vSimpleDoor::lockedMessage() const {
    const DoorTexts* texts = textsFor(world().service<Localization>().languageName());
    return texts ? std::string(texts->lockedText) : std::string();
}

}  // namespace gloam
