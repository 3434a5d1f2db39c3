/*
 * Assigns the configured member list to the squad leader once, in awake, and leaves the leader
 * untouched when none is set.
 */
#include "ai/squad/SquadMemberSetter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(SquadMemberSetter, platform::Component) {
    t.field("captain", &SquadMemberSetter::captain);
    t.field("squadMembers", &SquadMemberSetter::squadMembers);
}

void SquadMemberSetter::awake() {
    SquadLeader* leader = captain.get();
    if (!leader) {
        logWarning("SquadMemberSetter on '", gameObject()->name(), "': no captain set; the squad keeps its members");
        return;
    }
    // Replaces the leader's list rather than adding to it, so an empty squadMembers leaves it
    // without members.
    leader->members = squadMembers;
}

}  // namespace gloam
