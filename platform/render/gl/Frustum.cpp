/*
 * Derives six inward-facing planes from a matrix and tests shapes against them one by one. A false
 * result is certain, while a true one may include a shape just outside a corner.
 */
#include "platform/render/gl/Frustum.h"

namespace platform {

Frustum Frustum::fromMatrix(const glm::mat4& m) {
    // glm indexes by column first, so a row takes one element from each column. The clip test -w
    // <= x becomes row 3 plus row 0 >= 0.
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Frustum f;
    f.planes[0] = row(3) + row(0);
    f.planes[1] = row(3) - row(0);
    f.planes[2] = row(3) + row(1);
    f.planes[3] = row(3) - row(1);
    f.planes[4] = row(3) + row(2);
    f.planes[5] = row(3) - row(2);
    for (glm::vec4& p : f.planes) {
        // With unit normals the plane equation gives true distances, which the sphere test
        // compares with its radius.
        const float length = glm::length(glm::vec3(p));
        if (length > 0) p /= length;
    }
    return f;
}

bool Frustum::intersectsBox(const glm::vec3& centre, const glm::vec3& halfExtents) const {
    for (const glm::vec4& p : planes) {
        // The box's half size measured along the plane normal; the box is out only when its centre
        // lies further behind than that.
        const float reach = glm::dot(glm::abs(glm::vec3(p)), halfExtents);
        if (glm::dot(glm::vec3(p), centre) + p.w < -reach) return false;
    }
    return true;
}

bool Frustum::intersectsSphere(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
}

}  // namespace platform
