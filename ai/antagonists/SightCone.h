#pragma once
// The hunters' view test, one rule for every hand-written hunter: a target is seen from an eye
// when one of the target's own colliders lies within the sight range, the direction to it,
// flattened, lies within the half-angle of the eye's forward (left as it is, so a tilted eye
// narrows or widens the cone), and a ray of the sight range toward the aim point first strikes
// the target. What a sighting does (turning, a laugh) is the hunter's own.

#include <glm/vec3.hpp>

namespace platform {
class PhysicsService;
class Transform;
}  // namespace platform

namespace gloam {

struct SightCone {
    // maxAngle: half-angle in degrees; maxRadius: metres. A missing eye or target, or a range
    // that is not positive, sees nothing.
    static bool sees(platform::PhysicsService& physics, const platform::Transform* eye,
                     const platform::Transform* target, float maxAngle, float maxRadius,
                     const glm::vec3& aimPoint);
};

}  // namespace gloam
