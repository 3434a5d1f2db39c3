/*
 * Turns input into a yaw and a walk in update(), then places a follow camera in lateUpdate(), once
 * the body has turned and moved. yaw_ decides the body's rotation, and both the walk direction and
 * the camera's place are read back from that rotation. A ray from the head towards the wanted
 * camera spot shortens the distance when something other than the player or the camera object is
 * in between. Walking needs a CharacterController on the same object; the camera follows without
 * one.
 */
#include "platform/packages/character/SimpleWalker.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsService.h"

namespace platform {

namespace {

// Keeps a grounded controller pressed onto the floor so it follows slopes and steps down.
constexpr float kGroundedFallSpeed = 1.f;
// Hits on the player's own capsule are stepped past, a few times at most.
constexpr int kMaxSelfHits = 4;

}  // namespace

GLOAM_COMPONENT(SimpleWalker, Component) {
    t.field("speed", &SimpleWalker::speed);
    t.field("gravity", &SimpleWalker::gravity);
    t.field("turnSpeed", &SimpleWalker::turnSpeed);
    t.field("cameraTarget", &SimpleWalker::cameraTarget);
    t.field("cameraDistance", &SimpleWalker::cameraDistance);
    t.field("cameraHeight", &SimpleWalker::cameraHeight);
    t.field("headHeight", &SimpleWalker::headHeight);
    t.field("wallMargin", &SimpleWalker::wallMargin);
}

// Seeds the yaw from the placed object, because update() overwrites the whole rotation from yaw_
// and would otherwise snap the object to 0 degrees.
void SimpleWalker::start() { yaw_ = transform()->eulerAngles().y; }

void SimpleWalker::update() {
    auto* controller = gameObject()->getComponent<CharacterController>();
    if (!controller) {
        if (!warnedNoController_)
            logWarning("walker '", gameObject()->name(), "': no CharacterController on the object; it stays put");
        warnedNoController_ = true;
        return;
    }
    const float dt = world().time().deltaTime();
    Input& input = world().service<Input>();
    yaw_ += input.getAxis("Mouse X2") * turnSpeed;
    transform()->setRotation(glm::angleAxis(glm::radians(yaw_), glm::vec3(0, 1, 0)));

    const glm::vec3 forward = transform()->forward();
    const glm::vec3 right = transform()->right();
    glm::vec3 walk = forward * input.getAxis("Vertical") + right * input.getAxis("Horizontal");
    // Full forward plus full right has length 1.41 and is cut to 1, so diagonals are no faster;
    // shorter input keeps its length, so half deflection walks at half speed.
    if (glm::length(walk) > 1.f) walk = glm::normalize(walk);

    // Positive is downwards. A fall starts from the grounded 1 and not from rest: after 0.1 s in
    // the air it is 1 + 9.81 * 0.1 = 1.98. Landing resets it.
    fallSpeed_ = controller->isGrounded() ? kGroundedFallSpeed : fallSpeed_ + gravity * dt;
    controller->move((walk * speed + glm::vec3(0, -fallSpeed_, 0)) * dt);
}

void SimpleWalker::lateUpdate() {
    GameObject* camera = cameraTarget.get();
    if (!camera) return;
    const glm::vec3 head = transform()->position() + glm::vec3(0, headHeight, 0);
    const glm::vec3 desired = head - transform()->forward() * cameraDistance + glm::vec3(0, cameraHeight, 0);
    camera->transform()->setPosition(cameraPosition(head, desired));
    camera->transform()->lookAt(head);
}

glm::vec3 SimpleWalker::cameraPosition(const glm::vec3& head, const glm::vec3& desired) const {
    PhysicsService* physics = world().findService<PhysicsService>();
    const float length = glm::length(desired - head);
    if (!physics || length < 1e-4f) return desired;
    const glm::vec3 dir = (desired - head) / length;
    float travelled = 0.f;
    for (int i = 0; i < kMaxSelfHits; ++i) {
        RaycastHit hit;
        if (!physics->raycast(head + dir * travelled, dir, length - travelled, hit)) return desired;
        const float at = travelled + hit.distance;
        if (hit.gameObject != gameObject() && hit.gameObject != cameraTarget.get())
            return head + dir * std::max(0.f, at - wallMargin);
        // The next ray starts just beyond the ignored hit so it does not report the same surface
        // again. After a hit on the player at 0.3 it starts at 0.301; a wall 1.7 further on is
        // then at 2.001, and a margin of 0.2 puts the camera 1.801 from the head.
        travelled = at + 1e-3f;
    }
    return desired;
}

}  // namespace platform
