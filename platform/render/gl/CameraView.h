#pragma once
// A camera's matrices for one frame. The world is left-handed (+x right, +y up, +z forward),
// GL's eye space looks down -z, so views flip z; that also flips the winding on screen, which
// the passes account for.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/gl/Frustum.h"

namespace platform {

class Camera;

struct CameraView {
    glm::vec3 eye{0.f};
    glm::vec3 forward{0.f, 0.f, 1.f};
    glm::vec3 right{1.f, 0.f, 0.f};
    glm::vec3 up{0.f, 1.f, 0.f};
    glm::mat4 view{1.f};
    glm::mat4 projection{1.f};
    glm::mat4 viewProjection{1.f};
    Frustum frustum{};
    float nearPlane = 0.3f;
    float farPlane = 1000.f;
    float fovY = 60.f;  // degrees
    float aspect = 1.f;

    // From the camera's placement and settings; bad planes or angles are clamped to usable ones.
    static CameraView of(const Camera& camera, float aspect);
};

// World to GL eye space for something at `position` facing along `rotation`'s +z.
glm::mat4 viewMatrix(const glm::vec3& position, const glm::quat& rotation);

}  // namespace platform
