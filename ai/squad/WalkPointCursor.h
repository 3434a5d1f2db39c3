#pragma once
// The patrol step both zombie brains take: send the agent to the current walking point and move
// on to the next, wrapping. An empty list sends nowhere (said once), a missing point is skipped.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"

namespace gloam {

struct WalkPointCursor {
    bool warnedEmpty = false;

    void goToNext(const platform::Component& brain, const char* brainType,
                  const std::vector<platform::Ref<platform::Transform>>& points, int& index,
                  platform::NavMeshAgent* agent);
};

}  // namespace gloam
