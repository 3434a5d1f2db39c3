/*
 * Sets the local time scale of the shared world clocks named enemy and sound; the value is stored
 * as given and stays until something writes it again.
 */
#include "level/TimeScript.h"

#include "platform/core/Registration.h"

namespace gloam {

GLOAM_COMPONENT(TimeScript, platform::Component) {
    t.method("TimeChangeEnemy", &TimeScript::TimeChangeEnemy);
    t.method("TimeChangeSound", &TimeScript::TimeChangeSound);
}

void TimeScript::TimeChangeEnemy(float scale) { world().clocks().get("enemy").localTimeScale = scale; }

void TimeScript::TimeChangeSound(float scale) { world().clocks().get("sound").localTimeScale = scale; }

}  // namespace gloam
