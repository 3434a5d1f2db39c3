#pragma once
// The rig of places an armed follower may stand at: its children are the follow points, and the
// rig itself sits on the player every frame, so the points travel and turn with the player once
// the follower has hung the rig under the player.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace gloam {

class FollowPoints : public platform::Component {
public:
    platform::Ref<platform::Transform> player;
    std::vector<platform::Ref<platform::Transform>> points;

    void update() override;
};

}  // namespace gloam
