#pragma once
// The tactical shooter package's squad leader: it owns the list of formation followers that make
// up its squad. The stand-in keeps only the list, which the game may replace as a whole.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/packages/squad/FormationFollower.h"

namespace platform {

class SquadLeader : public Component {
public:
    std::vector<Ref<FormationFollower>> members;
};

}  // namespace platform
