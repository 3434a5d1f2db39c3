#pragma once
// A camera: what the renderer draws the scene through. Game code finds the player's view with
// Camera::main and sets the far plane per graphics preset.

#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Value.h"

namespace platform {

enum class CameraClearFlags { Skybox, SolidColor, DepthOnly, Nothing };
inline EnumNames describeEnum(CameraClearFlags*) {
    return {{"Skybox", 0}, {"SolidColor", 1}, {"DepthOnly", 2}, {"Nothing", 3}};
}

// A half-line from the camera into the scene; direction has unit length.
struct CameraRay {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};
};

class Camera : public Component {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color clearColor = Color::black();  // with SolidColor
    // Cameras draw in increasing depth; the highest one ends up on top.
    float depth = 0.f;

    // Of the enabled cameras on active objects tagged "MainCamera", the one enabled first;
    // nullptr when there is none.
    static Camera* main(const World& world);

    // The ray from the eye through `screenPoint` (pixels, origin at the lower-left corner, y up)
    // on a screen of `screenSize` pixels; it starts on the near plane. An empty screen gives the
    // ray along the view direction.
    CameraRay screenPointToRay(const glm::vec2& screenPoint, const glm::vec2& screenSize) const;
    // The world point under `screenPoint` that lies `depth` metres ahead of the eye in view depth
    // (along the view direction, not along the ray).
    glm::vec3 screenToWorldPoint(const glm::vec2& screenPoint, float depth, const glm::vec2& screenSize) const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace platform
