/*
 * Reacts to the player entering the zone and ignores other colliders. Each target is checked
 * separately, so a missing one is logged without holding up the rest.
 */
#include "level/nextObjetive.h"

#include "level/PlayerTag.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/packages/hud/HudMarker.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(nextObjetive, Component) {
    t.field("Ui", &nextObjetive::Ui);
    t.field("continuePanel", &nextObjetive::continuePanel);
}

void nextObjetive::onTriggerEnter(Collider* other) {
    if (!isPlayer(other)) return;
    if (CanvasGroup* group = Ui.get()) group->setAlpha(0.f);
    else logWarning("nextObjetive on '", gameObject()->name(), "': Ui is not set; the HUD stays as it is");
    if (GameObject* panel = continuePanel.get()) panel->setActive(true);
    else logWarning("nextObjetive on '", gameObject()->name(), "': continuePanel is not set; no panel is shown");
    if (HudMarker* marker = gameObject()->getComponent<HudMarker>()) marker->setEnabled(false);
    // Comes last because it switches off the object this component sits on; the marker is optional
    // and is disabled before that.
    gameObject()->setActive(false);
}

}  // namespace gloam
