/*
 * Points the animator's look-at target at the player's position on each IK callback, passing 1 for
 * every weight, and leaves the IK settings untouched while either reference is null.
 */
#include "level/HeadLookAtPlayer.h"

#include "platform/anim/AnimatorIK.h"
#include "platform/core/Registration.h"

namespace gloam {

GLOAM_COMPONENT(HeadLookAtPlayer, platform::Component) {
    t.field("animator", &HeadLookAtPlayer::animator);
    t.field("player", &HeadLookAtPlayer::player);
}

void HeadLookAtPlayer::onAnimatorIK(int) {
    platform::Animator* a = animator.get();
    const platform::Transform* target = player.get();
    if (!a || !target) return;
    a->ik().setLookAtWeight(1.f, 1.f, 1.f, 1.f, 1.f);
    a->ik().setLookAtPosition(target->position());
}

}  // namespace gloam
