/*
 * Turns input into character movement and then places the cameras around the result. update
 * settles the recoil, turns yaw and pitch, works out a ground velocity and a fall speed, and hands
 * both to the CharacterController in one move. lateUpdate runs on the yaw, pitch, recoil and
 * position that update left behind: it sets the head camera, then pulls the third-person camera in
 * until physics queries find it room. Those queries start at the head, so a wall behind the player
 * shortens the orbit.
 */
#include "platform/packages/character/PlayerMover.h"

#include <algorithm>
#include <array>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Registration.h"
#include "platform/input/Input.h"
#include "platform/packages/character/CameraSwap.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsService.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace platform {

namespace {

// Keeps a grounded controller pressed onto the floor so it follows slopes and steps down.
constexpr float kGroundedFallSpeed = 1.f;
// Hits on the player's own capsule are stepped past, a few times at most.
constexpr int kMaxSelfHits = 4;
// A camera without room for its near plane moves this far nearer the head at a time.
constexpr float kCameraStep = 0.1f;
// Below this stick deflection the player stands.
constexpr float kDeadZone = 0.01f;

glm::quat yawRotation(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
// A positive angle tips the forward axis (+Z) down, so subtracting the recoil from the pitch lifts
// the view.
glm::quat pitchRotation(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }

}  // namespace

GLOAM_COMPONENT(PlayerMover, Component) {
    t.field("walkSpeed", &PlayerMover::walkSpeed);
    t.field("runSpeed", &PlayerMover::runSpeed);
    t.field("runThreshold", &PlayerMover::runThreshold);
    t.field("crouchSpeed", &PlayerMover::crouchSpeed);
    t.field("strafeSpeed", &PlayerMover::strafeSpeed);
    t.field("acceleration", &PlayerMover::acceleration);
    t.field("gravity", &PlayerMover::gravity);
    t.field("jumpSpeed", &PlayerMover::jumpSpeed);
    t.field("turnSpeed", &PlayerMover::turnSpeed);
    t.field("lookSpeed", &PlayerMover::lookSpeed);
    t.field("minPitch", &PlayerMover::minPitch);
    t.field("maxPitch", &PlayerMover::maxPitch);
    t.field("lookSensitivity", &PlayerMover::lookSensitivity);
    t.field("normalSensitivity", &PlayerMover::normalSensitivity);
    t.field("cameraTarget", &PlayerMover::cameraTarget);
    t.field("firstPersonCamera", &PlayerMover::firstPersonCamera);
    t.field("cameraDistance", &PlayerMover::cameraDistance);
    t.field("cameraHeight", &PlayerMover::cameraHeight);
    t.field("headHeight", &PlayerMover::headHeight);
    t.field("shoulderOffset", &PlayerMover::shoulderOffset);
    t.field("lookAhead", &PlayerMover::lookAhead);
    t.field("cameraRadius", &PlayerMover::cameraRadius);
    t.field("body", &PlayerMover::body);
    t.field("hideBodyWithin", &PlayerMover::hideBodyWithin);
    t.field("wallMargin", &PlayerMover::wallMargin);
    t.field("recoilRecovery", &PlayerMover::recoilRecovery);
    t.field("maxRecoil", &PlayerMover::maxRecoil);
    t.method("SetLookSensitivity", &PlayerMover::SetLookSensitivity);
}

// The yaw starts from the placed heading, or the first update would snap the player round to 0.
// The eye height is read once because placeFirstPersonCamera overwrites it each frame; subtracting
// the crouch from the live value would sink the camera further every time.
void PlayerMover::start() {
    character_ = gameObject()->getComponent<PlayerCharacter>();
    swap_ = gameObject()->getComponent<CameraSwap>();
    yaw_ = transform()->eulerAngles().y;
    if (Transform* head = firstPersonCamera.get()) eyeHeight_ = head->localPosition().y;
}

// A negative kick counts as 0. With maxRecoil 12, a kick of 5 on top of 10 ends at 12.
void PlayerMover::kick(float degrees) { recoil_ = std::min(maxRecoil, recoil_ + std::max(0.f, degrees)); }

void PlayerMover::update() {
    const float dt = world().time().deltaTime();
    // Rounding must not leave the view a hair off level once the kick is spent.
    const float settle = recoilRecovery * dt;
    // At 25 degrees per second, a 0.02 s frame takes off 0.5 degrees, so a full 12 degree kick is
    // gone in about half a second.
    recoil_ = recoil_ <= settle + 1e-4f ? 0.f : recoil_ - settle;
    auto* controller = gameObject()->getComponent<CharacterController>();
    if (!controller) {
        if (!warnedNoController_)
            logWarning("player mover '", gameObject()->name(), "': no CharacterController on the object; it stays put");
        warnedNoController_ = true;
        return;
    }
    const PlayerCharacter* body = character_.get();
    const bool locked = body && body->lockMovement;
    const Input* input = world().findService<Input>();

    glm::vec3 wish(0.f);
    if (input && !locked) {
        if (world().time().timeScale() > 0.f) {
            // A sensitivity of 0.1 against a normal of 0.05 turns twice as far; a normal of 0 or
            // less falls back to 1 instead of dividing by it.
            const float scale = normalSensitivity > 0.f ? lookSensitivity / normalSensitivity : 1.f;
            yaw_ += input->getAxis("Mouse X2") * turnSpeed * scale;
            pitch_ = std::clamp(pitch_ - input->getAxis("Mouse Y2") * lookSpeed * scale, minPitch, maxPitch);
        }
        glm::vec3 stick(input->getAxis("Horizontal"), 0.f, input->getAxis("Vertical"));
        // A diagonal push of (1, 1) has length 1.41 and is capped at 1. Only the choice of speed
        // depends on the deflection, since the stick is normalized below: 0.5 walks at 1.8 and 0.6
        // already runs at 4.
        const float deflection = std::min(1.f, glm::length(stick));
        if (deflection > kDeadZone) {
            float speed = deflection < runThreshold ? walkSpeed : runSpeed;
            // Crouching and strafing are caps, so the lowest wins: a full push while doing both
            // moves at 1.2, and a slower walk speed would stay as it is.
            if (body && body->isCrouching) speed = std::min(speed, crouchSpeed);
            if (body && body->isStrafing()) speed = std::min(speed, strafeSpeed);
            wish = yawRotation(yaw_) * (glm::normalize(stick) * speed);
        }
    }
    // The lock stops the player at once, while a released stick slows down by the acceleration: at
    // 20 and a 0.02 s frame the speed changes by 0.4, so reaching 4 takes ten frames.
    velocity_ = locked ? glm::vec3(0.f) : moveTowards(velocity_, wish, acceleration * dt);
    transform()->setRotation(yawRotation(yaw_));

    const bool grounded = controller->isGrounded();
    const bool jump = grounded && input && !locked && !(body && body->isCrouching) && input->getButtonDown("Jump");
    // Counted positive downwards, hence the minus in the move below. A jump starts at -4 and
    // gravity brings it back through 0 after about 0.4 s; on the ground the value is reset each
    // frame, so no fall speed piles up there.
    fallSpeed_ = jump ? -jumpSpeed : grounded ? kGroundedFallSpeed : fallSpeed_ + gravity * dt;
    controller->move((velocity_ + glm::vec3(0, -fallSpeed_, 0)) * dt);
}

void PlayerMover::lateUpdate() {
    const PlayerCharacter* body = character_.get();
    const float drop = body ? body->crouchDrop() : 0.f;
    placeFirstPersonCamera(drop);
    GameObject* camera = cameraTarget.get();
    // A body hidden by a pulled-in camera must be shown again here, because the distance check at
    // the end is not reached.
    if (!camera || (swap_ && swap_->firstPerson())) {
        showBody(true);
        return;
    }
    const glm::vec3 head = transform()->position() + glm::vec3(0, headHeight - drop, 0);
    const glm::quat view = yawRotation(yaw_) * pitchRotation(pitch_ - recoil_);
    const glm::vec3 right = yawRotation(yaw_) * glm::vec3(1, 0, 0);
    // Only the distance swings with the pitch; height and shoulder offset stay upright and level.
    // At a level view the camera sits 4 behind, 1.5 above and 0.6 to the right of the head.
    const glm::vec3 desired =
        head + view * glm::vec3(0, 0, -cameraDistance) + glm::vec3(0, cameraHeight, 0) + right * shoulderOffset;
    const glm::vec3 at = cameraPosition(head, desired);
    camera->transform()->setPosition(at);
    camera->transform()->lookAt(head + view * glm::vec3(0, 0, lookAhead));
    showBody(glm::length(at - head) >= hideBodyWithin);
}

void PlayerMover::showBody(bool shown) {
    // Renderers are touched only when the state changes. Without a body the flag stays as it was,
    // so a body set later is still switched.
    if (bodyHidden_ == !shown) return;
    GameObject* drawn = body.get();
    if (!drawn) return;
    bodyHidden_ = !shown;
    drawn->forEachComponentInChildren<MeshRenderer>(true, [shown](MeshRenderer* r) { r->setEnabled(shown); });
    drawn->forEachComponentInChildren<SkinnedMeshRenderer>(true, [shown](SkinnedMeshRenderer* r) { r->setEnabled(shown); });
}

void PlayerMover::placeFirstPersonCamera(float drop) {
    Transform* head = firstPersonCamera.get();
    if (!head) return;
    glm::vec3 at = head->localPosition();
    at.y = eyeHeight_ - drop;
    head->setLocalPosition(at);
    // The body carries the yaw; the head only pitches, which the kick lifts.
    head->setLocalRotation(pitchRotation(pitch_ - recoil_));
}

glm::vec3 PlayerMover::cameraPosition(const glm::vec3& head, const glm::vec3& desired) const {
    PhysicsService* physics = world().findService<PhysicsService>();
    const float length = glm::length(desired - head);
    if (!physics || length < 1e-4f) return desired;
    const glm::vec3 dir = (desired - head) / length;
    // In front of the first wall on the way out, then further in until the near plane's extent
    // is clear too: a wall beside the way would otherwise fill an edge of the picture.
    const float share = clearShare(*physics, head, desired);
    // With a length of 4 and a wall at share 0.5, the search starts at 2 - 0.2 = 1.8. A wall
    // nearer than the margin gives 0, which skips the loop and leaves the camera at the head.
    float along = share >= 1.f ? length : std::max(0.f, share * length - wallMargin);
    for (; along > 0.f; along -= kCameraStep)
        if (roomForCamera(*physics, head + dir * along)) return head + dir * along;
    return head;
}

bool PlayerMover::roomForCamera(PhysicsService& physics, const glm::vec3& at) const {
    std::array<Collider*, 8> near{};
    const int n = physics.overlapSphere(at, cameraRadius, near);
    // Up to eight overlaps are examined, and one foreign collider among them is enough to refuse
    // the spot.
    for (int i = 0; i < n; ++i) {
        const GameObject* g = near[std::size_t(i)]->gameObject();
        if (g != gameObject() && g != cameraTarget.get()) return false;
    }
    return true;
}

float PlayerMover::clearShare(PhysicsService& physics, const glm::vec3& from, const glm::vec3& to) const {
    const float length = glm::length(to - from);
    if (length < 1e-4f) return 1.f;
    const glm::vec3 dir = (to - from) / length;
    float travelled = 0.f;
    for (int i = 0; i < kMaxSelfHits; ++i) {
        RaycastHit hit;
        if (!physics.raycast(from + dir * travelled, dir, length - travelled, hit)) return 1.f;
        // The hit distance counts from where this ray began. If the player's capsule is hit at
        // 0.3, the next ray starts at 0.301, and a wall 1.699 further on lies at 2.0.
        const float at = travelled + hit.distance;
        if (hit.gameObject != gameObject() && hit.gameObject != cameraTarget.get()) return at / length;
        travelled = at + 1e-3f;
    }
    return 1.f;
}

}  // namespace platform
