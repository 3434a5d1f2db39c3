#include "level/KillCounter.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Registration.h"

namespace gloam {

GLOAM_COMPONENT(KillCounter, platform::Component) {
    t.field("kills", &KillCounter::kills);
    t.field("label", &KillCounter::label);
    t.method("CountKill", &KillCounter::CountKill);
}

void KillCounter::start() { show(); }

void KillCounter::CountKill(platform::GameObject* enemy) {
    if (!enemy) {
        platform::logWarning("KillCounter on '", gameObject()->name(),
                             "': CountKill without the enemy that died; the kill is not counted");
        return;
    }
    // The handle's key never comes back for another object, so a spawned zombie in a dead
    // one's slot still counts.
    if (!counted_.insert(enemy->handle().key()).second) return;
    ++kills;
    show();
}

void KillCounter::show() {
    if (platform::Text* text = label.get()) text->text = std::to_string(kills);
}

}  // namespace gloam
