#pragma once
// Moves the player about a level. The movement axes push its CharacterController relative to
// the view's yaw (walking at a light push, running at a full one), "Mouse X2" turns the view and
// "Mouse Y2" pitches it, within limits, scaled by the look sensitivity (the settings slider).
// While the game is frozen (time scale 0) the view does not turn: what the hands do under a
// panel is not kept for later. The body carries the yaw, the head camera the pitch.
// Strafing and crouching slow the player, and crouching lowers the eyes; the movement lock holds
// the player still (gravity still pulls). "Jump" lifts a standing player off the ground.
// The first-person camera sits at the head; the third-person camera orbits behind, above and over
// the right shoulder, looking past the player at a point ahead, so the player never hides what
// lies in the middle of the picture (the door walked up to). It is pulled in front of any wall
// between the head and the camera, and further in while a wall is nearer than its near plane's
// extent, so no edge of the picture looks through one. Pulled in close, it sees through the
// player: the body's renderers are switched off until the camera has room again. Shots kick
// the view up a little and it settles back.

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace platform {

class CameraSwap;
class PhysicsService;
class PlayerCharacter;

class PlayerMover : public Component {
public:
    float walkSpeed = 1.8f;       // metres per second below runThreshold
    float runSpeed = 4.f;         // metres per second from runThreshold on
    float runThreshold = 0.6f;    // stick deflection from which the player runs
    float crouchSpeed = 1.2f;     // top speed while crouched
    float strafeSpeed = 2.5f;     // top speed while strafing
    float acceleration = 20.f;    // metres per second squared towards the wanted speed
    float gravity = 9.81f;        // metres per second squared while airborne
    float jumpSpeed = 4.f;        // upward speed of a jump ("Jump", standing on the ground)
    float turnSpeed = 2.f;        // degrees of yaw per unit of "Mouse X2"
    float lookSpeed = 2.f;        // degrees of pitch per unit of "Mouse Y2"
    float minPitch = -70.f;       // degrees; negative looks up
    float maxPitch = 70.f;
    // The look sensitivity as the settings slider stores it ("SliderValue"); at
    // normalSensitivity the view turns by turnSpeed and lookSpeed, twice that turns twice as far.
    float lookSensitivity = 0.05f;
    float normalSensitivity = 0.05f;
    Ref<GameObject> cameraTarget;         // the third-person camera object; none leaves it alone
    Ref<Transform> firstPersonCamera;     // the head camera, pitched with the view
    float cameraDistance = 4.f;   // behind the player's head
    float cameraHeight = 1.5f;    // above the player's head
    float headHeight = 0.6f;      // above the object's origin, the pivot the camera orbits
    float shoulderOffset = 0.6f;  // to the right of the head
    float lookAhead = 3.f;        // the camera looks at the point this far ahead of the head
    float cameraRadius = 0.35f;   // half the near plane's extent, kept clear of walls
    float wallMargin = 0.2f;      // kept between a wall and a pulled-in camera
    Ref<GameObject> body;         // what is drawn of the player; none leaves it alone
    float hideBodyWithin = 1.5f;  // metres between the head and a pulled-in camera
    float recoilRecovery = 25.f;  // degrees per second a shot's kick settles back
    float maxRecoil = 12.f;       // the kick never piles up beyond this

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    float recoil() const { return recoil_; }
    // Kicks the view up by `degrees` (a shot's recoil).
    void kick(float degrees);
    // The settings slider's handler: takes effect from the next frame's turn.
    void SetLookSensitivity(float sensitivity) { lookSensitivity = sensitivity; }

    void start() override;
    void update() override;
    void lateUpdate() override;

private:
    void placeFirstPersonCamera(float drop);
    void showBody(bool shown);
    glm::vec3 cameraPosition(const glm::vec3& head, const glm::vec3& desired) const;
    // Whether a camera at `at` has its near plane's extent clear of walls.
    bool roomForCamera(PhysicsService& physics, const glm::vec3& at) const;
    // The share of the way from `from` to `to` that is clear of walls (the player's own
    // colliders and the camera's do not count).
    float clearShare(PhysicsService& physics, const glm::vec3& from, const glm::vec3& to) const;

    Ref<PlayerCharacter> character_;
    Ref<CameraSwap> swap_;
    float yaw_ = 0.f;
    float pitch_ = 0.f;
    float recoil_ = 0.f;
    float fallSpeed_ = 0.f;
    float eyeHeight_ = 0.f;
    glm::vec3 velocity_{0.f};  // on the ground plane
    bool warnedNoController_ = false;
    bool bodyHidden_ = false;
};

}  // namespace platform
