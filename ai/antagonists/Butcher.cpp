/*
 * Registers the butcher with the engine and supplies what the shared hunter base asks of it: its
 * sound operations and the draw of a companion to switch to.
 */
#include "ai/antagonists/Butcher.h"

#include "platform/core/Registration.h"

namespace gloam {

using namespace platform;

EnumNames describeEnum(Butcher::ButcherState*) {
    return {{"Idle", 0}, {"Walk", 1}, {"Run", 2}, {"Attack", 3}, {"Death", 4}, {"Patrol", 5}};
}

GLOAM_COMPONENT(Butcher, platform::Component) {
    Butcher::describeHunter(t, "butcherState", &Butcher::butcherState, &Butcher::butcherRagdoll);
    t.method("playSound1", &Butcher::playSound1);
}

Transform* Butcher::companion() {
    // The range leaves out its upper end, so of ten equal draws 6 to 9 prefer entry 1 and the
    // other six prefer entry 0.
    const int preferred = world().random().range(0, 10) > 5 ? 1 : 0;
    for (const int entry : {preferred, 1 - preferred})
        if (std::size_t(entry) < bothTarget.size() && bothTarget[std::size_t(entry)])
            return bothTarget[std::size_t(entry)].get();
    return nullptr;
}

void Butcher::playAttackSound() { PlaySound(attackAudioClip); }
void Butcher::playAttackSound2() { PlaySound(attackAudioClip2); }
void Butcher::playGetHitkSound() { PlaySound(getHitAudioClip); }
void Butcher::playSound1() {}

}  // namespace gloam
