#pragma once
// Hands the squad its members: when it is created, the squad leader's member list becomes
// squadMembers.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/packages/squad/FormationFollower.h"
#include "platform/packages/squad/SquadLeader.h"

namespace gloam {

class SquadMemberSetter : public platform::Component {
public:
    platform::Ref<platform::SquadLeader> captain;
    std::vector<platform::Ref<platform::FormationFollower>> squadMembers;

    void awake() override;
};

}  // namespace gloam
