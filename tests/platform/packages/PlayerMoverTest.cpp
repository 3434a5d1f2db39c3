// The player's mover and stance: axes move the player relative to the view's yaw at walking,
// running, crouched and strafing speeds; the body carries the yaw; the lock holds it;
// walls stop it; the eyes pitch within limits and drop with the crouch; the third-person camera
// follows and keeps clear of walls; the recoil of a shot settles back.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/packages/character/Firearm.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/packages/character/PlayerMover.h"
#include "platform/packages/character/ShooterMeleeInput.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsService.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/StaticBox.h"

namespace {

using namespace platform;

// Frame counts in the tests turn into seconds through this step: 25 frames are 0.5 s, 50 are 1 s,
// 100 are 2 s.
constexpr float kDt = 0.02f;
constexpr float kStandY = 0.95f;  // the capsule's centre standing on the floor
// Local to the player's origin, which is the capsule's centre, so a standing player's eyes are at
// 0.95 + 0.7 = 1.65 m in the world.
constexpr float kEyeY = 0.7f;

// Builds a small world for each test: a floor, a player with controller, stance, strafing input
// and mover, a head camera as the player's child and a separate third-person camera. Tests feed
// the shared Input service, advance the world by fixed frames and read the result back from
// transforms and the mover's angles. The raw pointers are borrowed from the world and are good
// only while it keeps those objects.
class PlayerMoverTest : public ::testing::Test {
protected:
    PlayerMoverTest() {
        // The box is centred at y = -0.5 and is 1 m thick, so its top is at y = 0; it reaches 20 m
        // from the origin each way, room enough for the longest run here.
        box("floor", {0, -0.5f, 0}, {40, 1, 40});
        camera = world.createObject("Main Camera");
        GameObject* player = world.createObject("Player");
        player->transform()->setPosition({0, kStandY, 0});
        controller = player->addComponent<CharacterController>();
        character = player->addComponent<PlayerCharacter>();
        shooterInput = player->addComponent<ShooterMeleeInput>();
        mover = player->addComponent<PlayerMover>();
        eyes = world.createObject("FPS Camera", player->transform());
        eyes->transform()->setLocalPosition({0, kEyeY, 0});
        mover->cameraTarget = Ref<GameObject>(camera);
        mover->firstPersonCamera = Ref<Transform>(eyes->transform());
        // One frame runs after both cameras are wired up and before any test body, so tests begin
        // with a mover that has already been updated.
        world.tick(kDt);
    }
    GameObject* box(const char* name, glm::vec3 at, glm::vec3 size) { return test_support::staticBox(world, name, at, size); }
    Input& input() { return world.service<Input>(); }
    // The axes keep their values over the following frames, so a test that needs the player to
    // halt has to call stick(0, 0) itself.
    void stick(float horizontal, float vertical) {
        input().setAxis("Horizontal", horizontal);
        input().setAxis("Vertical", vertical);
    }
    glm::vec3 playerAt() const { return mover->transform()->position(); }
    // Measured from the player's origin with the mover's own headHeight; the camera tests use it
    // as the point the camera's distance is taken from.
    glm::vec3 head() const { return playerAt() + glm::vec3(0, mover->headHeight, 0); }
    // Metres per second over half a second, once the player is up to speed.
    glm::vec3 steadyVelocity() {
        // These frames only let the player get up to speed and are not measured. In the next 25 a
        // run of 4 m/s covers 2 m, and 2 / 0.5 gives 4 again.
        world.runFrames(25, kDt);
        const glm::vec3 before = playerAt();
        world.runFrames(25, kDt);
        return (playerAt() - before) / 0.5f;
    }

    World world;
    GameObject* camera = nullptr;
    GameObject* eyes = nullptr;
    CharacterController* controller = nullptr;
    PlayerCharacter* character = nullptr;
    ShooterMeleeInput* shooterInput = nullptr;
    PlayerMover* mover = nullptr;
};

TEST_F(PlayerMoverTest, AxesMoveRelativeToTheViewYaw) {
    struct Case {
        const char* name;
        float horizontal, vertical, mouseX;
        glm::vec3 direction;
    };
    // Directions are unit vectors that runSpeed scales. The quarter turn expects +x, a yaw of 90
    // degrees, so its 45 units count on a turnSpeed of 2. The diagonal pushes both axes fully, a
    // length of 1.41, yet expects 0.707 of the run speed on each.
    const Case cases[] = {
        {"forward", 0, 1, 0, {0, 0, 1}},
        {"sidestep right", 1, 0, 0, {1, 0, 0}},
        {"back", 0, -1, 0, {0, 0, -1}},
        {"forward after a right quarter turn", 0, 1, 45, {1, 0, 0}},
        {"diagonal is not faster", 1, 1, 0, glm::normalize(glm::vec3(1, 0, 1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mover->transform()->setPosition({0, kStandY, 0});
        mover->transform()->setRotation(glm::quat(1, 0, 0, 0));
        // Starting again after the rotation reset makes the mover drop the yaw of the case before;
        // otherwise the diagonal case, which has no mouse movement, would still be turned by 90
        // degrees.
        mover->start();
        if (c.mouseX != 0) input().addAxisDelta("Mouse X2", c.mouseX);
        world.tick(kDt);
        EXPECT_NEAR(mover->yaw(), c.mouseX * mover->turnSpeed, 1e-3f);
        stick(c.horizontal, c.vertical);
        const glm::vec3 v = steadyVelocity();
        // Letting go and waiting half a second keeps leftover speed out of the next case.
        stick(0, 0);
        world.runFrames(25, kDt);
        EXPECT_NEAR(v.x, c.direction.x * mover->runSpeed, 0.1f);
        EXPECT_NEAR(v.z, c.direction.z * mover->runSpeed, 0.1f);
        EXPECT_NEAR(v.y, 0.f, 0.05f);
        // Yaw 0 faces +z and 90 degrees faces +x, hence sine for x and cosine for z. A dot product
        // above 0.9999 allows less than one degree between body and view.
        const float yaw = glm::radians(mover->yaw());
        EXPECT_GT(glm::dot(mover->transform()->forward(), glm::vec3(std::sin(yaw), 0, std::cos(yaw))), 0.9999f)
            << "the body carries the view's yaw";
    }
}

TEST_F(PlayerMoverTest, SpeedFollowsThePushAndTheStance) {
    struct Case {
        const char* name;
        float push;
        bool crouch, strafe;
        float speed;
    };
    // The push chooses a speed and does not scale it: 0.6 and 1.0 both expect 4 m/s, while 0.55
    // falls to 1.8. Crouching and strafing set their own speeds even at full push.
    const Case cases[] = {
        {"full push runs", 1.f, false, false, 4.f},
        {"just at the threshold runs", 0.6f, false, false, 4.f},
        {"a light push walks", 0.55f, false, false, 1.8f},
        {"crouched", 1.f, true, false, 1.2f},
        {"strafing", 1.f, false, true, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mover->transform()->setPosition({0, kStandY, 0});
        // Crouch() is a toggle, so it is called only when the stance differs. The strafing case
        // relies on this to stand up again after the crouched one.
        if (character->isCrouching != c.crouch) character->Crouch();
        shooterInput->isStrafing = c.strafe;
        stick(0, c.push);
        EXPECT_NEAR(glm::length(steadyVelocity()), c.speed, 0.05f);
        stick(0, 0);
        world.runFrames(25, kDt);
    }
}

TEST_F(PlayerMoverTest, TheLockHoldsThePlayerAndTheViewUntilUnlocked) {
    // The player is already moving when the lock comes, so the lock has to stop a run and not
    // merely prevent one. The stick stays pushed to the end of the test.
    stick(0, 1);
    world.runFrames(10, kDt);
    character->LockMovement();
    world.tick(kDt);
    // Taken one frame after locking; from here even a millimetre of drift fails.
    const glm::vec3 held = playerAt();
    input().addAxisDelta("Mouse X2", 30);
    world.runFrames(20, kDt);
    EXPECT_NEAR(glm::length(playerAt() - held), 0.f, 1e-4f);
    EXPECT_NEAR(mover->yaw(), 0.f, 1e-3f);
    character->UnlockMovement();
    // No new input is given: the stick still held forward must move the player again within 0.1 s.
    world.runFrames(5, kDt);
    EXPECT_GT(playerAt().z, held.z + 0.05f);
}

TEST_F(PlayerMoverTest, AWallStopsTheWalk) {
    box("wall", {0, 1.5f, 3.5f}, {10, 3, 1});  // its near face at z = 3
    stick(0, 1);
    // Two seconds at 4 m/s would carry the player about 8 m, well past the wall, if nothing
    // stopped it.
    world.runFrames(100, kDt);
    // The position is the capsule's centre, so contact with the face at z = 3 leaves it one radius
    // short. The bounds allow 1 cm of overlap and 15 cm of gap.
    EXPECT_LT(playerAt().z, 3.f - controller->radius + 0.01f);
    EXPECT_GT(playerAt().z, 3.f - controller->radius - 0.15f) << "it walked up to the wall";
}

TEST_F(PlayerMoverTest, GravityBringsThePlayerDownOntoTheFloor) {
    mover->transform()->setPosition({0, 3.f, 0});
    world.tick(kDt);
    EXPECT_GT(playerAt().y, 2.9f) << "a fall starts slowly";
    world.runFrames(50, kDt);
    EXPECT_NEAR(playerAt().y, kStandY, 0.1f);
    EXPECT_TRUE(controller->isGrounded());
}

TEST_F(PlayerMoverTest, AJumpLeavesTheGroundAndLandsOnlyFromStanding) {
    // Gives the controller time to settle on the floor, since the jump is expected from a grounded
    // player.
    world.runFrames(10, kDt);
    ASSERT_TRUE(controller->isGrounded());
    input().pressButton("Jump");
    world.runFrames(10, kDt);  // a held button jumps once
    EXPECT_GT(playerAt().y, kStandY + 0.4f);
    input().releaseButton("Jump");
    world.runFrames(60, kDt);
    EXPECT_NEAR(playerAt().y, kStandY, 0.1f);
    EXPECT_TRUE(controller->isGrounded());

    character->Crouch();
    world.runFrames(5, kDt);
    // The height is read again after crouching, so the check compares with where the crouched
    // player really rests and not with kStandY.
    const float crouched = playerAt().y;
    input().pressButton("Jump");
    world.runFrames(10, kDt);
    EXPECT_NEAR(playerAt().y, crouched, 0.05f) << "no jump from a crouch";
}

TEST_F(PlayerMoverTest, PitchTurnsTheHeadCameraWithinItsLimits) {
    // Pushing up gives a negative pitch: 10 units at 2 degrees each make -20. The head's forward
    // then rises by sin 20, about 0.34, just over the 0.3 asked for below.
    input().addAxisDelta("Mouse Y2", 10);  // up
    world.tick(kDt);
    EXPECT_NEAR(mover->pitch(), -20.f, 1e-3f);
    EXPECT_GT(eyes->transform()->forward().y, 0.3f);
    // Unclamped, this would take the pitch from -20 to 1980 degrees, so the result can only be the
    // limit.
    input().addAxisDelta("Mouse Y2", -1000);
    world.tick(kDt);
    EXPECT_NEAR(mover->pitch(), mover->maxPitch, 1e-3f);
    EXPECT_NEAR(mover->transform()->forward().y, 0.f, 1e-4f) << "the body only yaws";
}

// Under a pause panel the hands may go on moving: a drag, the pad's stick held over. None of it
// turns the view, then or after the resume.
TEST_F(PlayerMoverTest, TheViewHoldsStillWhileTheGameIsFrozen) {
    world.time().setTimeScale(0.f);
    // Fifty units per axis pile up over the frozen frames; if they were stored and not dropped,
    // they would show as a jump after the resume.
    for (int i = 0; i < 10; ++i) {
        input().addAxisDelta("Mouse X2", 5);
        input().addAxisDelta("Mouse Y2", 5);
        world.tick(kDt);
    }
    // A gamepad axis is a held value, not a one-off delta like the mouse movement above, so it is
    // tested separately.
    input().setAxis("Mouse X2", 1, AxisSource::Gamepad);
    world.runFrames(5, kDt);
    EXPECT_EQ(mover->yaw(), 0.f);
    EXPECT_EQ(mover->pitch(), 0.f);

    // The stick is let go before time runs again; held over, it would rightly turn the view and
    // hide what the test looks for.
    input().setAxis("Mouse X2", 0, AxisSource::Gamepad);
    world.time().setTimeScale(1.f);
    world.runFrames(3, kDt);
    EXPECT_EQ(mover->yaw(), 0.f) << "nothing of the pause is applied on resume";
    EXPECT_EQ(mover->pitch(), 0.f);
    input().addAxisDelta("Mouse X2", 5);
    world.tick(kDt);
    EXPECT_NEAR(mover->yaw(), 5 * mover->turnSpeed, 1e-3f) << "the view turns again once the game runs";
}

// The settings slider's value against the first-run 0.05: the turn of one unit of look, from the
// next frame on.
TEST_F(PlayerMoverTest, TheLookSensitivityScalesTheTurnAtOnce) {
    // The factor is the sensitivity divided by 0.05: 0.1 gives 2 and 0.01 gives 0.2.
    const struct {
        float sensitivity;
        float factor;
    } cases[] = {{0.05f, 1.f}, {0.1f, 2.f}, {0.01f, 0.2f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sensitivity);
        // Angles add up from case to case, so each case measures only its own change. The pitch
        // must stay within its limits throughout, or the clamp would shorten a step.
        const float yaw = mover->yaw();
        const float pitch = mover->pitch();
        mover->SetLookSensitivity(c.sensitivity);
        input().addAxisDelta("Mouse X2", 3);
        input().addAxisDelta("Mouse Y2", -3);
        world.tick(kDt);
        EXPECT_NEAR(mover->yaw() - yaw, 3 * mover->turnSpeed * c.factor, 1e-3f);
        EXPECT_NEAR(mover->pitch() - pitch, 3 * mover->lookSpeed * c.factor, 1e-3f);
    }
}

TEST_F(PlayerMoverTest, CrouchingLowersTheCapsuleAndTheEyesAndStandingNeedsRoom) {
    // The capsule's lower end before the crouch. Keeping it fixed while the height shrinks means
    // the centre has to drop by half the lost height.
    const float bottom = controller->center.y - controller->height / 2;
    character->Crouch();
    world.tick(kDt);
    EXPECT_TRUE(character->isCrouching);
    EXPECT_FLOAT_EQ(controller->height, character->crouchHeight);
    EXPECT_NEAR(controller->center.y - controller->height / 2, bottom, 1e-5f) << "the feet stay on the floor";
    // The eyes drop by the whole height lost, with 1.8 m as the standing height.
    EXPECT_NEAR(eyes->transform()->localPosition().y, kEyeY - (1.8f - character->crouchHeight), 1e-5f);

    box("low ceiling", {0, 1.8f, 0}, {4, 0.4f, 4});  // underside at 1.6 m: above the crouch, below a stand
    // This second call asks to stand up. No frame runs after the ceiling is added, so the check
    // for room has to see it at once.
    character->Crouch();
    EXPECT_TRUE(character->isCrouching) << "no room to stand";
}

TEST_F(PlayerMoverTest, ACrouchHeightAboveTheStandingOneLeavesTheCapsuleAndTheEyesAlone) {
    // With a 1.8 m capsule this asks for a 2.3 m crouch. The plain formula would lift the eyes to
    // 0.7 - (1.8 - 2.3) = 1.2.
    character->crouchHeight = controller->height + 0.5f;
    const float height = controller->height;
    character->Crouch();
    world.tick(kDt);
    EXPECT_FLOAT_EQ(controller->height, height);
    EXPECT_NEAR(eyes->transform()->localPosition().y, kEyeY, 1e-5f) << "the eyes never rise above a stand";
}

TEST_F(PlayerMoverTest, CameraFollowsOverTheShoulderLookingPastThePlayer) {
    stick(0, 1);
    world.runFrames(25, kDt);
    // The player still faces +z, so the offsets need no turning: right is +x and behind is -z. The
    // 1 mm tolerance leaves no room for lag behind the running player.
    const glm::vec3 expected =
        head() + glm::vec3(mover->shoulderOffset, mover->cameraHeight, -mover->cameraDistance);
    const glm::vec3 at = camera->transform()->position();
    EXPECT_NEAR(at.x, expected.x, 1e-3f);
    EXPECT_NEAR(at.y, expected.y, 1e-3f);
    EXPECT_NEAR(at.z, expected.z, 1e-3f);
    const glm::vec3 ahead = glm::normalize(head() + glm::vec3(0, 0, mover->lookAhead) - at);
    EXPECT_GT(glm::dot(camera->transform()->forward(), ahead), 0.999f);

    // A door right ahead: the middle of the picture is the door, not the player's back.
    box("door", playerAt() + glm::vec3(0, 1.2f, 1.2f), {1.4f, 2.3f, 0.1f});
    world.tick(kDt);
    RaycastHit hit;
    // The nearest hit along the view must be the door; a camera aimed at the player would meet the
    // player's capsule first.
    ASSERT_TRUE(world.service<PhysicsService>().raycast(camera->transform()->position(),
                                                        camera->transform()->forward(), 20.f, hit));
    EXPECT_EQ(hit.gameObject->name(), "door");
}

TEST_F(PlayerMoverTest, CameraIsPulledInFrontOfAWallBehindThePlayer) {
    world.tick(kDt);
    const float free = glm::length(camera->transform()->position() - head());
    box("wall", {0, 1.5f, -2.5f}, {10, 3, 1});  // its near face at z = -2
    world.tick(kDt);
    const glm::vec3 at = camera->transform()->position();
    EXPECT_GT(at.z, -2.f) << "the camera stays on the player's side of the wall";
    EXPECT_LT(glm::length(at - head()), free);
    EXPECT_GT(glm::length(at - head()), 1.f) << "pulled in only as far as the wall";
}

TEST_F(PlayerMoverTest, CameraKeepsTheEdgeOfItsPictureOutOfAWallBesideIt) {
    world.tick(kDt);
    const glm::vec3 free = camera->transform()->position();
    // A wall along the way to the camera, its face a little right of where the camera would be:
    // the ray to the camera passes, the right edge of the picture would be inside.
    const float face = free.x + mover->cameraRadius * 0.5f;
    box("wall", {face + 0.5f, 1.5f, -3.f}, {1, 5, 6});
    world.tick(kDt);
    const glm::vec3 at = camera->transform()->position();
    EXPECT_LE(at.x + mover->cameraRadius, face + 1e-3f) << "the near plane reaches into the wall";
    EXPECT_GT(glm::length(at - head()), 1.f) << "pulled in only as far as the wall";
}

TEST_F(PlayerMoverTest, ACameraPulledInCloseSeesThroughTheBody) {
    GameObject* body = world.createObject("Player Body", mover->transform());
    auto* drawn = body->addComponent<MeshRenderer>();
    mover->body = Ref<GameObject>(body);
    world.tick(kDt);
    EXPECT_TRUE(drawn->enabled());
    GameObject* wall = box("wall", {0, 1.5f, -1.2f}, {10, 5, 1});  // its near face 0.7 m behind
    world.tick(kDt);
    EXPECT_LT(glm::length(camera->transform()->position() - head()), mover->hideBodyWithin);
    EXPECT_FALSE(drawn->enabled()) << "the body fills the picture";
    world.destroy(wall);
    // Leaves a frame for the wall to go and one for the camera to move back out.
    world.runFrames(2, kDt);
    EXPECT_TRUE(drawn->enabled()) << "the camera has room again";
}

TEST_F(PlayerMoverTest, AShotKicksTheViewUpAndItSettlesBack) {
    // Nothing here hands the mover to the gun; the gun only sits below the player in the
    // hierarchy, and its shot must reach the mover from there.
    GameObject* gunObject = world.createObject("Handgun", eyes->transform());
    auto* gun = gunObject->addComponent<Firearm>();
    gun->recoil = 2.f;
    // At 0.02 s a frame the kick loses 0.4 each time: 1.6 is left after one frame, 0.4 after four
    // and exactly 0 after five.
    mover->recoilRecovery = 20.f;  // the kick is gone 0.1 s later
    world.tick(kDt);
    ASSERT_TRUE(gun->Shoot(false));
    EXPECT_FLOAT_EQ(mover->recoil(), 2.f);
    world.tick(kDt);
    EXPECT_GT(eyes->transform()->forward().y, 0.f) << "the head looks up";
    world.runFrames(3, kDt);  // 0.08 s after the shot
    EXPECT_GT(mover->recoil(), 0.f);
    world.tick(kDt);
    EXPECT_FLOAT_EQ(mover->recoil(), 0.f);
    EXPECT_NEAR(eyes->transform()->forward().y, 0.f, 1e-5f);

    mover->kick(100.f);
    EXPECT_FLOAT_EQ(mover->recoil(), mover->maxRecoil) << "kicks do not pile up without end";
}

TEST_F(PlayerMoverTest, WithoutAControllerItWarnsOnceAndStays) {
    GameObject* lone = world.createObject("Lone");
    lone->transform()->setPosition({5, 1, 5});
    auto* m = lone->addComponent<PlayerMover>();
    // Capturing begins before the lone mover's first frame, so a warning given at its start is
    // counted too. The fixture's own player runs in the same frames and must stay silent for the
    // count to be one.
    LogCapture capture;
    stick(0, 1);
    world.runFrames(10, kDt);
    EXPECT_EQ(m->transform()->position(), glm::vec3(5, 1, 5));
    EXPECT_TRUE(capture.contains("no CharacterController", LogLevel::Warning));
    EXPECT_EQ(capture.count(LogLevel::Warning), 1u);
}

}  // namespace
