#include "ai/squad/FieldOfView.h"

#include <array>
#include <cmath>

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsService.h"

namespace gloam {

using namespace platform;

namespace {

// Closer than this there is no direction to a collider's object (most often the sensor's own
// body); such a collider is left out rather than looked at along a NaN ray.
constexpr float kSamePlace = 1e-5f;

// Shared by every sensor: refreshes run one after another on the main thread. One slot more
// than is looked at, so that a full answer tells an overflow from an exact fit.
std::array<Collider*, FieldOfView::kOverlapCapacity + 1>& overlapBuffer() {
    static std::array<Collider*, FieldOfView::kOverlapCapacity + 1> buffer{};
    return buffer;
}

// In double precision, so that a target on the cone's edge stays outside it.
double degreesBetween(const glm::vec3& a, const glm::vec3& b) {
    const glm::dvec3 da(a), db(b);
    const double lengths = glm::length(da) * glm::length(db);
    if (lengths <= 0.0) return 0.0;
    return std::acos(glm::clamp(glm::dot(da, db) / lengths, -1.0, 1.0)) * 180.0 / 3.14159265358979323846;
}

}  // namespace

GLOAM_COMPONENT(FieldOfView, platform::Component) {
    t.field("viewRadius", &FieldOfView::viewRadius);
    t.field("viewAngle", &FieldOfView::viewAngle);
    t.field("targetMask", &FieldOfView::targetMask);
    t.field("obstacleMask", &FieldOfView::obstacleMask);

    t.method("FindVisibleTargets", &FieldOfView::FindVisibleTargets);
}

void FieldOfView::start() { startRoutine(findTargetsWithDelay()); }

Routine FieldOfView::findTargetsWithDelay() {
    for (;;) {
        co_await WaitForSeconds{kRefreshSeconds};
        FindVisibleTargets();
    }
}

void FieldOfView::FindVisibleTargets() {
    visibleTargets.clear();
    PhysicsService& physics = world().service<PhysicsService>();
    const glm::vec3 eye = transform()->position();
    const glm::vec3 forward = transform()->forward();
    auto& buffer = overlapBuffer();
    int count = physics.overlapSphere(eye, viewRadius, buffer, targetMask);
    if (count > int(kOverlapCapacity)) {
        if (!overflowReported_)
            logWarning("FieldOfView on '", gameObject()->name(), "': more than ", kOverlapCapacity,
                       " colliders on the target layers within ", viewRadius, " m; only the first ",
                       kOverlapCapacity, " are looked at (reported once)");
        overflowReported_ = true;
        count = int(kOverlapCapacity);
    }
    for (int i = 0; i < count; ++i) {
        GameObject* seen = buffer[std::size_t(i)]->gameObject();
        const glm::vec3 offset = seen->transform()->position() - eye;
        const float distance = glm::length(offset);
        if (distance < kSamePlace) continue;
        const glm::vec3 dir = offset / distance;
        if (degreesBetween(forward, dir) >= double(viewAngle) / 2.0) continue;
        RaycastHit hit;
        if (physics.raycast(eye, dir, distance, hit, obstacleMask)) continue;
        visibleTargets.emplace_back(seen->getComponent<IAmZombie>());
    }
}

}  // namespace gloam
