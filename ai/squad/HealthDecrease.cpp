/*
 * Runs a two-stage step with canDonow as the link between the stages. A delayed call sets the
 * character's health and raises the flag; update then polls the health until it passes the upper
 * threshold, opens the way and clears the flag, so one lowering leads to one opening.
 */
#include "ai/squad/HealthDecrease.h"

#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/packages/hud/HudMarker.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(HealthDecrease, platform::Component) {
    t.field("levelClearTrigger", &HealthDecrease::levelClearTrigger);
    t.field("doorScene", &HealthDecrease::doorScene);
    t.field("canDonow", &HealthDecrease::canDonow);
    t.method("delay", &HealthDecrease::delay);
}

void HealthDecrease::start() { invoke("delay", kDelaySeconds); }

void HealthDecrease::delay() {
    PlayerCharacter* character = gameObject()->getComponent<PlayerCharacter>();
    if (!character) {
        logWarning("HealthDecrease on '", gameObject()->name(), "': no PlayerCharacter on the object; the step is skipped");
        return;
    }
    // Health is assigned rather than subtracted, so the result is 75 whatever the value was
    // before.
    character->currentHealth = kLoweredHealth;
    canDonow = true;
}

void HealthDecrease::update() {
    // While levelClearTrigger is unset the flag stays raised, so the step waits instead of being
    // lost.
    if (!canDonow || !levelClearTrigger) return;
    const PlayerCharacter* character = gameObject()->getComponent<PlayerCharacter>();
    // The bound itself still waits: from 75, healing 5 gives 80 and returns here, while healing 6
    // gives 81 and goes on.
    if (!character || character->currentHealth <= kHealedAbove) return;
    levelClearTrigger->setActive(true);
    if (HudMarker* marker = levelClearTrigger->getComponentInChildren<HudMarker>(true)) marker->setEnabled(true);
    playDoorScene();
    canDonow = false;
}

void HealthDecrease::playDoorScene() {
    if (!doorScene || doorScene->cutscenes.empty()) {
        logWarning("HealthDecrease on '", gameObject()->name(), "': ", doorScene ? "doorScene has no cutscene" : "no doorScene",
                   "; the way opens without it");
        return;
    }
    doorScene->Play(doorScene->cutscenes.front().name);
}

}  // namespace gloam
