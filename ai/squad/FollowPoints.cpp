/*
 * Copies the player's position onto the rig at each update; the rotation is not touched, and
 * without a player the rig stays put.
 */
#include "ai/squad/FollowPoints.h"

#include "platform/core/Registration.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(FollowPoints, platform::Component) {
    t.field("player", &FollowPoints::player);
    t.field("points", &FollowPoints::points);
}

void FollowPoints::update() {
    if (Transform* p = player.get()) transform()->setPosition(p->position());
}

}  // namespace gloam
