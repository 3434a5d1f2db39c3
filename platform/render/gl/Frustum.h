#pragma once
// The six planes of a view volume, for throwing away what a camera or a shadow map cannot see.

#include <glm/glm.hpp>

namespace platform {

struct Frustum {
    glm::vec4 planes[6];  // inside where dot(plane.xyz, p) + plane.w >= 0

    // From a GL view-projection matrix (clip depth -w..w).
    static Frustum fromMatrix(const glm::mat4& viewProjection);
    bool intersectsBox(const glm::vec3& centre, const glm::vec3& halfExtents) const;
    bool intersectsSphere(const glm::vec3& centre, float radius) const;
};

}  // namespace platform
