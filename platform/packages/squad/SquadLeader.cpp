/*
 * Registers SquadLeader and exposes its member list as the field "members".
 */
#include "platform/packages/squad/SquadLeader.h"

#include "platform/core/Registration.h"

namespace platform {

GLOAM_COMPONENT(SquadLeader, Component) {
    t.field("members", &SquadLeader::members);
}

}  // namespace platform
