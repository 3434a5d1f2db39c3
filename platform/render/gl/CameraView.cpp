/*
 * Turns a camera's transform and lens settings into the view, projection and frustum of one frame,
 * clamping the settings before a matrix is built from them.
 */
#include "platform/render/gl/CameraView.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace platform {

glm::mat4 viewMatrix(const glm::vec3& position, const glm::quat& rotation) {
    // The conjugate is the inverse only for a unit quaternion, hence the normalize.
    const glm::mat4 inverseRotation = glm::mat4_cast(glm::conjugate(glm::normalize(rotation)));
    // Applied right to left: move the eye to the origin, undo the rotation, flip z. A point 5
    // units ahead ends at z = -5.
    return glm::scale(glm::mat4(1.f), {1.f, 1.f, -1.f}) * inverseRotation * glm::translate(glm::mat4(1.f), -position);
}

CameraView CameraView::of(const Camera& camera, float aspect) {
    CameraView v;
    const Transform& t = *camera.transform();
    v.eye = t.position();
    v.forward = t.forward();
    v.right = t.right();
    v.up = t.up();
    v.nearPlane = std::max(camera.nearClipPlane, 0.01f);
    // Far stays beyond near because the projection divides by their difference.
    v.farPlane = std::max(camera.farClipPlane, v.nearPlane + 0.01f);
    v.fovY = std::clamp(camera.fieldOfView, 1.f, 179.f);
    v.aspect = aspect > 0 ? aspect : 1.f;
    v.view = viewMatrix(v.eye, t.rotation());
    v.projection = glm::perspective(v.fovY * kDegToRad, v.aspect, v.nearPlane, v.farPlane);
    v.viewProjection = v.projection * v.view;
    v.frustum = Frustum::fromMatrix(v.viewProjection);
    return v;
}

}  // namespace platform
