/*
 * Sends an agent to the point at the caller's index and leaves the index on the following one, so
 * the caller keeps its place in the patrol between calls.
 */
#include "ai/squad/WalkPointCursor.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace gloam {

void WalkPointCursor::goToNext(const platform::Component& brain, const char* brainType,
                               const std::vector<platform::Ref<platform::Transform>>& points, int& index,
                               platform::NavMeshAgent* agent) {
    if (points.empty()) {
        if (!warnedEmpty) {
            warnedEmpty = true;
            platform::logWarning(brainType, " on '", brain.gameObject()->name(), "': WalkPoints is empty; it waits where it is");
        }
        return;
    }
    // A stored index may not fit the list: 7 with three points starts again at 0.
    if (index < 0 || std::size_t(index) >= points.size()) index = 0;
    const platform::Ref<platform::Transform>& point = points[std::size_t(index)];
    if (point && agent) agent->setDestination(point->position());
    else if (!point)
        platform::logWarning(brainType, " on '", brain.gameObject()->name(), "': WalkPoints[", index, "] is missing; it skips it");
    // Advances even past a missing point, so the next call tries another; with three points, 2
    // wraps to 0.
    index = (index + 1) % int(points.size());
}

}  // namespace gloam
