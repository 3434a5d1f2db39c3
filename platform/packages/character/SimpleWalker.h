#pragma once
// Walks the player about a level: the movement axes push its CharacterController relative to the
// view's yaw, "Mouse X2" turns that yaw, and a third-person camera follows behind and above,
// pulled in front of any wall between it and the player so it never looks through one.

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {

class SimpleWalker : public Component {
public:
    float speed = 3.f;             // metres per second at full deflection
    float gravity = 9.81f;         // metres per second squared while airborne
    float turnSpeed = 2.f;         // degrees of yaw per unit of "Mouse X2"
    Ref<GameObject> cameraTarget;  // the camera object kept behind the player; none leaves it alone
    float cameraDistance = 4.f;    // behind the player's head
    float cameraHeight = 1.5f;     // above the player's head
    float headHeight = 0.6f;       // above the object's origin, where the camera looks
    float wallMargin = 0.2f;       // kept between a wall and a pulled-in camera

    float yaw() const { return yaw_; }

    void start() override;
    void update() override;
    void lateUpdate() override;

private:
    glm::vec3 cameraPosition(const glm::vec3& head, const glm::vec3& desired) const;

    float yaw_ = 0.f;
    float fallSpeed_ = 0.f;
    bool warnedNoController_ = false;
};

}  // namespace platform
