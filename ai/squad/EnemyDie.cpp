/*
 * Registers the animator reference and the death hook under their names.
 */
#include "ai/squad/EnemyDie.h"

#include "platform/core/Registration.h"

namespace gloam {

GLOAM_COMPONENT(EnemyDie, platform::Component) {
    t.field("anim", &EnemyDie::anim);
    t.method("OnDeath", &EnemyDie::OnDeath);
}

}  // namespace gloam
