/*
 * Chooses a holder for the light each frame from the character's aim flag, and moves the light
 * only when that holder changes. start() looks up the input component, aiming() reads the flag
 * through it, and update() acts on the answer.
 */
#include "world/FlashLightScript.h"

#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/packages/character/PlayerCharacter.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(FlashLightScript, platform::Component) {
    t.field("flashLight", &FlashLightScript::flashLight);
    t.field("headBonePosition", &FlashLightScript::headBonePosition);
    t.field("HandBonePosition", &FlashLightScript::HandBonePosition);
}

void FlashLightScript::start() {
    meleeInputScript = gameObject()->getComponent<ShooterMeleeInput>();
    if (!meleeInputScript)
        logWarning("flashlight on '", gameObject()->name(), "': no ShooterMeleeInput on the object; the light stays on the head");
    if (!flashLight) logWarning("flashlight on '", gameObject()->name(), "': no flashLight set; nothing moves");
}

// The aim flag lives on the character the input drives.
bool FlashLightScript::aiming() const {
    if (!meleeInputScript) return false;
    // The character linked on the input comes first, then one on this object; finding neither
    // counts as not aiming.
    const PlayerCharacter* c = meleeInputScript->character ? meleeInputScript->character.get()
                                                           : gameObject()->getComponent<PlayerCharacter>();
    return c && c->isAiming;
}

void FlashLightScript::update() {
    if (!flashLight) return;
    Transform* holder = aiming() ? HandBonePosition.get() : headBonePosition.get();
    // Reparenting is skipped while the right bone already holds the light, and an unset bone
    // leaves it where it is.
    if (holder && flashLight->transform()->parent() != holder) flashLight->transform()->setParent(holder, false);
}

}  // namespace gloam
