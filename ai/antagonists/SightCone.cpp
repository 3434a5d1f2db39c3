#include "ai/antagonists/SightCone.h"

#include <array>

#include <glm/glm.hpp>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsService.h"

namespace gloam {

using namespace platform;

namespace {

// One overlap buffer for every hunter: the brains run one after another on the main thread.
std::array<Collider*, 10000>& overlapBuffer() {
    static std::array<Collider*, 10000> buffer{};
    return buffer;
}

}  // namespace

bool SightCone::sees(PhysicsService& physics, const Transform* eye, const Transform* target, float maxAngle,
                     float maxRadius, const glm::vec3& aimPoint) {
    if (!eye || !target || maxRadius <= 0.f) return false;
    const glm::vec3 from = eye->position();
    auto& buffer = overlapBuffer();
    const int count = physics.overlapSphere(from, maxRadius, buffer);
    bool inRange = false;
    for (int i = 0; i < count && !inRange; ++i) inRange = buffer[std::size_t(i)]->transform() == target;
    if (!inRange) return false;

    // Normalised before it is flattened, as the cone has always been measured.
    glm::vec3 dir = target->position() - from;
    if (glm::length(dir) > 0.f) dir = glm::normalize(dir);
    dir.y = 0.f;
    if (angleBetween(eye->forward(), dir) > maxAngle) return false;

    const glm::vec3 toAim = aimPoint - from;
    const float aimDistance = glm::length(toAim);
    if (aimDistance <= 0.f) return false;
    RaycastHit hit;
    return physics.raycast(from, toAim / aimDistance, maxRadius, hit) && hit.transform == target;
}

}  // namespace gloam
