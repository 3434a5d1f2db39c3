#pragma once
// The tactical shooter package's formation follower: a member of a squad. The stand-in carries
// nothing of the package's own fighting; it is what a squad leader's member list holds.

#include "platform/core/Component.h"

namespace platform {

class FormationFollower : public Component {};

}  // namespace platform
