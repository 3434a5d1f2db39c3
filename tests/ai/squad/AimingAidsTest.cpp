// The player's aiming aids: the short look-at turn and its timing, the permanent look-ats, hand
// placement on the companion's real skeleton, the armed-entry trigger, the stealth-kill lock and
// the cube thrower. Frames are 0.02 s.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "ai/squad/AimAssist.h"
#include "ai/squad/AimLookAt.h"
#include "ai/squad/CheckForPlayerGun.h"
#include "ai/squad/FPSControllerShoot.h"
#include "ai/squad/IKControl.h"
#include "ai/squad/PlayerLookAtTraget.h"
#include "ai/squad/PlayerManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ModelAsset.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/packages/character/AIController.h"
#include "platform/packages/character/Firearm.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/packages/character/Shooter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsService.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiService.h"

namespace {

using namespace platform;
using gloam::AimAssist;
using gloam::AimLookAt;
using gloam::CheckForPlayerGun;
using gloam::FPSControllerShoot;
using gloam::IKControl;
using gloam::PlayerLookAtTraget;
using gloam::PlayerManager;

// The frame counts below are durations in this step: 15 frames are 0.3 s and 25 are 0.5 s.
constexpr float kFrame = 0.02f;

// Separates NaN and infinity from a plain miss, so that a failure shows when a direction or pose
// was computed from nothing usable.
bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void expectNear(const glm::vec3& got, const glm::vec3& want, float tolerance, const std::string& what) {
    EXPECT_TRUE(finite(got)) << what;
    EXPECT_LT(glm::distance(got, want), tolerance)
        << what << ": got (" << got.x << ", " << got.y << ", " << got.z << "), want (" << want.x << ", " << want.y
        << ", " << want.z << ")";
}

// The looker and its target both start at the world's origin, the looker facing +z. The world owns
// both objects; the pointers only refer to them. Tests place the target themselves and switch the
// look on through look() or by setting lookNow.
class LookAtTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = world.createObject("Target")->transform();
        GameObject* self = world.createObject("Looker");
        looker = self->addComponent<PlayerLookAtTraget>();
        looker->Target = target;
    }
    void frames(int n) { world.runFrames(n, kFrame); }
    glm::vec3 forward() const { return looker->transform()->forward(); }

    World world;
    Transform* target = nullptr;
    PlayerLookAtTraget* looker = nullptr;
};

// The end is due 25 frames after the first call. The checks fall at 15 + 9 = 24 frames and at 26,
// one on either side, so neither depends on how the exact boundary frame rounds. A second call
// that restarted the timer would keep lookNow on until frame 40.
TEST_F(LookAtTest, LookLastsHalfASecondFromTheFirstCall) {
    frames(1);
    looker->look();
    frames(15);
    looker->look();  // 0.3 s in: the first end stays scheduled
    frames(9);
    EXPECT_TRUE(looker->lookNow) << "0.48 s after the first call";
    frames(2);
    EXPECT_FALSE(looker->lookNow) << "0.52 s after the first call, 0.22 s after the second";
}

// One frame turns the looker by damping times the frame time of the angle left: 6 * 0.02 = 0.12 of
// 90 degrees is 10.8, and 3 * 0.02 = 0.06 of it is 5.4. The target's height of 5 must play no
// part.
TEST_F(LookAtTest, SmoothTurnEasesAtDampingInTheHorizontalPlane) {
    target->setPosition({10.f, 5.f, 0.f});  // to the right and above
    struct Case {
        float damping;
        float degreesAfterOneFrame;
    };
    for (const Case c : {Case{6.f, 90.f * 0.12f}, Case{3.f, 90.f * 0.06f}}) {
        // Each case starts again from +z; otherwise the second would have only about 79 degrees
        // left to turn and its expected 5.4 would be wrong.
        looker->transform()->setRotation(glm::quat(1, 0, 0, 0));
        looker->damping = c.damping;
        // Setting the flag directly schedules no end, unlike look(), so the turn can go on through
        // the 200 frames after the loop.
        looker->lookNow = true;
        frames(1);
        EXPECT_NEAR(angleBetween(forward(), {0, 0, 1}), c.degreesAfterOneFrame, 0.05f) << "damping " << c.damping;
        EXPECT_NEAR(forward().y, 0.f, 1e-5f) << "the turn stays level";
    }
    // The damping is still 3 from the last case, so each frame leaves 0.94 of the angle. After 200
    // more frames a few millionths of it remain, far inside the tolerance.
    frames(200);
    expectNear(forward(), {1, 0, 0}, 1e-3f, "after a long look the object faces the target's side");
}

// The target lies along a 3-4-5 triangle, so the unit direction to it is (0.6, 0.8, 0), and the
// inverted look is its negative. Without smoothing a single frame must reach it, height included.
TEST_F(LookAtTest, DirectLooksFaceTheTargetOrAwayOnAllAxes) {
    target->setPosition({3.f, 4.f, 0.f});
    looker->transform()->setPosition({0.f, 0.f, 0.f});
    looker->smooth = false;
    looker->lookNow = true;
    for (bool invert : {false, true}) {
        looker->invert = invert;
        frames(1);
        const glm::vec3 want = glm::vec3(0.6f, 0.8f, 0.f) * (invert ? -1.f : 1.f);
        expectNear(forward(), want, 1e-4f, invert ? "inverted" : "straight");
    }
}

// The two conditions are tried one at a time: first a target with the look off, then the look on
// with the target gone.
TEST_F(LookAtTest, NoTurnWithoutLookOrTarget) {
    target->setPosition({10.f, 0.f, 0.f});
    frames(3);
    expectNear(forward(), {0, 0, 1}, 1e-6f, "lookNow off");
    looker->lookNow = true;
    looker->Target = nullptr;
    frames(3);
    expectNear(forward(), {0, 0, 1}, 1e-6f, "no target");
}

// A target with no direction to it: straight overhead for the level turn, on the very spot for
// the direct ones. Each keeps the facing it had, a quarter turn right.
TEST_F(LookAtTest, TargetWithNoDirectionKeepsTheFacing) {
    struct Case {
        bool smooth;
        bool invert;
        glm::vec3 targetAt;
        const char* what;
    };
    const Case cases[] = {
        {true, false, {2.f, 7.f, 1.f}, "smooth, target overhead"},
        {false, false, {2.f, 1.f, 1.f}, "direct, target on the spot"},
        {false, true, {2.f, 1.f, 1.f}, "inverted, target on the spot"},
    };
    for (const Case& c : cases) {
        looker->transform()->setPosition({2.f, 1.f, 1.f});
        // A quarter turn about y takes +z to +x. The facing to keep thus differs from the default
        // one, and a reset to no rotation would be noticed.
        looker->transform()->setEulerAngles({0.f, 90.f, 0.f});
        looker->smooth = c.smooth;
        looker->invert = c.invert;
        looker->lookNow = true;
        target->setPosition(c.targetAt);
        frames(2);
        // Normalizing a zero-length direction gives NaN, which would spoil the rotation for good;
        // expectNear rejects that through its finite check.
        expectNear(forward(), {1, 0, 0}, 1e-5f, c.what);
    }
}

// Both components stand at the origin, so an aim at (0, 3, 4) gives the direction (0, 0.6, 0.8).
// Unlike PlayerLookAtTraget they have no flag to switch on; having an aim is enough.
TEST(AimConstraints, FaceTheirAimEveryFrameAndKeepFacingWithoutOne) {
    World world;
    Transform* aim = world.createObject("Aim")->transform();
    aim->setPosition({0.f, 3.f, 4.f});
    auto* assist = world.createObject("Assist")->addComponent<AimAssist>();
    auto* lookAt = world.createObject("LookAt")->addComponent<AimLookAt>();
    assist->target = aim;
    lookAt->aim = aim;
    world.runFrames(1, kFrame);
    expectNear(assist->transform()->forward(), {0.f, 0.6f, 0.8f}, 1e-4f, "AimAssist");
    expectNear(lookAt->transform()->forward(), {0.f, 0.6f, 0.8f}, 1e-4f, "AimLookAt");

    // Moving the aim after the first frame shows that its position is read again and not kept from
    // the start.
    aim->setPosition({-5.f, 0.f, 0.f});
    world.runFrames(1, kFrame);
    expectNear(assist->transform()->forward(), {-1.f, 0.f, 0.f}, 1e-4f, "AimAssist follows");
    expectNear(lookAt->transform()->forward(), {-1.f, 0.f, 0.f}, 1e-4f, "AimLookAt follows");

    // On the aim's very spot, and then with no aim at all, both keep facing where they did.
    assist->transform()->setPosition(aim->position());
    lookAt->transform()->setPosition(aim->position());
    // The aim is now at zero distance, so there is no direction to take and the last facing, -x,
    // has to survive.
    world.runFrames(1, kFrame);
    expectNear(assist->transform()->forward(), {-1.f, 0.f, 0.f}, 1e-5f, "AimAssist on the aim");
    expectNear(lookAt->transform()->forward(), {-1.f, 0.f, 0.f}, 1e-5f, "AimLookAt on the aim");
    assist->target = nullptr;
    lookAt->aim = nullptr;
    // The count covers both components over both frames. One warning in total means that one of
    // the two stays silent and the other does not repeat itself on the second frame.
    LogCapture log;
    world.runFrames(2, kFrame);
    expectNear(assist->transform()->forward(), {-1.f, 0.f, 0.f}, 1e-5f, "AimAssist without a target");
    expectNear(lookAt->transform()->forward(), {-1.f, 0.f, 0.f}, 1e-5f, "AimLookAt without an aim");
    EXPECT_EQ(log.count(LogLevel::Warning), 1u) << "the missing aim is reported once";
}

// The companion's own model under an animator whose one state holds its rest pose, so every
// difference in the hands comes from the IK.
class HandPlacementTest : public ::testing::Test {
protected:
    // Builds the companion, lets one frame pose it, and records where the hands rest before any
    // grip is handed to the IKControl. The later checks measure against those rest positions, so
    // the order matters.
    void SetUp() override {
        controllerPath = std::filesystem::temp_directory_path() / ("gloam-ik-" + std::to_string(::getpid()) + ".json");
        // The stream is a temporary, closed at the end of this statement, so the whole file is on
        // disk before the animator is given its path. The process id in the name keeps parallel
        // runs apart.
        std::ofstream(controllerPath) << R"({
          "model": "models/characters/companion.glb",
          "parameters": [],
          "layers": [ { "name": "Base Layer", "defaultState": "Still",
            "states": [ { "name": "Still", "length": 1.0, "loop": true } ], "transitions": [] } ] })";
        body = world.createObject("Companion");
        // The components are added while the object is inactive, so the animator already has its
        // controller when it first becomes active.
        body->setActive(false);
        animator = body->addComponent<Animator>();
        animator->controller = AssetRef{controllerPath.string()};
        control = body->addComponent<IKControl>();
        rightGoal = world.createObject("Right Grip")->transform();
        leftGoal = world.createObject("Left Grip")->transform();
        body->setActive(true);
        frames(1);
        ASSERT_NE(animator->skeleton(), nullptr) << "companion.glb did not load";
        restRight = jointAt("RightHand");
        restLeft = jointAt("LeftHand");
        // Both grips well within reach (the arm is 0.56 m from shoulder to wrist), forward and
        // down from each shoulder, so the elbows must bend to get there.
        const glm::vec3 grip = 0.42f * glm::normalize(glm::vec3(0.3f, -0.5f, 0.6f));
        // The offset is 0.42 m long, three quarters of the arm's 0.56 m: about 0.15 m sideways,
        // 0.25 m down and 0.30 m forward. Its x is negated here to mirror it for the right arm.
        rightGoal->setPosition(jointAt("RightUpperArm") + grip * glm::vec3(-1.f, 1.f, 1.f));
        leftGoal->setPosition(jointAt("LeftUpperArm") + grip);
        // The grips are rolled 90 degrees in opposite senses, away from the rest pose, so that a
        // hand taking its grip's turn can be told from one that keeps its own.
        leftGoal->setEulerAngles({0.f, 0.f, 90.f});
        rightGoal->setEulerAngles({0.f, 0.f, -90.f});
    }
    void TearDown() override {
        // The model assets are reached through a static call and not through the world, so
        // destroying the world is not relied on to drop them.
        ModelAssets::clear();
        std::filesystem::remove(controllerPath);
    }
    void frames(int n) { world.runFrames(n, kFrame); }
    // Column 3 of a joint's model-space matrix is its position with w = 1, so the body's matrix
    // applies both its rotation and its translation to bring it into world space.
    glm::vec3 jointAt(const char* joint) const {
        const int j = animator->jointOf(joint);
        EXPECT_GE(j, 0) << joint;
        return glm::vec3(body->transform()->localToWorld() * animator->pose().model(std::size_t(j))[3]);
    }
    // The upper 3x3 part drops the joint's position and leaves its turn in model space; the body's
    // rotation goes on the left to bring that into world space.
    glm::quat handTurn(const char* joint) const {
        const int j = animator->jointOf(joint);
        return body->transform()->rotation() * glm::quat_cast(glm::mat3(animator->pose().model(std::size_t(j))));
    }

    std::filesystem::path controllerPath;
    World world;
    GameObject* body = nullptr;
    Animator* animator = nullptr;
    IKControl* control = nullptr;
    Transform* rightGoal = nullptr;
    Transform* leftGoal = nullptr;
    glm::vec3 restRight{0.f}, restLeft{0.f};
};

// Goes through off, on and off again on one component. Assigning the grips must move nothing until
// IkOn, and IkOff must give the hands back to the animation within one frame, with no pull left
// over.
TEST_F(HandPlacementTest, ActiveIkBringsEachHandToItsGoalWithItsWeights) {
    control->rightHandObj = rightGoal;
    control->LeftHandObj = leftGoal;
    frames(2);
    expectNear(jointAt("RightHand"), restRight, 1e-4f, "inactive: the right hand stays");
    expectNear(jointAt("LeftHand"), restLeft, 1e-4f, "inactive: the left hand stays");

    control->IkOn();
    frames(1);
    expectNear(jointAt("RightHand"), rightGoal->position(), 0.01f, "right hand at its grip");
    expectNear(jointAt("LeftHand"), leftGoal->position(), 0.01f, "left hand at its grip");
    // Both hands reach their grip's position, but only the right one also takes its rotation. The
    // weights are read first, then their effect on the pose is measured.
    const AnimatorIK& ik = animator->ik();
    EXPECT_FLOAT_EQ(ik.goal(IKGoal::RightHand).rotationWeight, 1.f);
    EXPECT_FLOAT_EQ(ik.goal(IKGoal::LeftHand).rotationWeight, 0.f);
    EXPECT_LT(angleBetween(handTurn("RightHand"), rightGoal->rotation()), 1.f) << "the right hand takes its grip's turn";
    // The left grip is rolled 90 degrees, so a hand that ignores that turn stays well over 20
    // degrees from it.
    EXPECT_GT(angleBetween(handTurn("LeftHand"), leftGoal->rotation()), 20.f) << "the left hand's turn has no weight";

    control->IkOff();
    frames(1);
    expectNear(jointAt("RightHand"), restRight, 1e-4f, "off again: the right hand returns");
    expectNear(jointAt("LeftHand"), restLeft, 1e-4f, "off again: the left hand returns");
}

// Each hand is guarded on its own: a missing grip leaves that hand to the animation only.
TEST_F(HandPlacementTest, OneMissingGripLeavesTheOtherHandPlaced) {
    struct Case {
        bool right, left;
    };
    // One component serves both cases, so the second also shows that the right hand, placed a
    // moment ago, is released once its grip is cleared. IkOn is then called while the IK is
    // already on, which must do no harm.
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        control->rightHandObj = c.right ? rightGoal : nullptr;
        control->LeftHandObj = c.left ? leftGoal : nullptr;
        control->IkOn();
        frames(1);
        const std::string which = c.right ? "only the right grip" : "only the left grip";
        expectNear(jointAt("RightHand"), c.right ? rightGoal->position() : restRight, 0.01f, which + ": right hand");
        expectNear(jointAt("LeftHand"), c.left ? leftGoal->position() : restLeft, 0.01f, which + ": left hand");
    }
}

// The error needs a frame to have run, since the component looks for its animator at start. The
// animator field then stays null and the frame still completes.
TEST(HandPlacement, NoAnimatorIsReportedAtStart) {
    World world;
    LogCapture log;
    auto* control = world.createObject("Statue")->addComponent<IKControl>();
    world.runFrames(1, kFrame);
    EXPECT_TRUE(log.contains("IKControl on 'Statue': no Animator", LogLevel::Error));
    EXPECT_EQ(control->animator.get(), nullptr);
}

// A guard stands at the origin and a player waits 40 m away, outside both of the guard's triggers.
// Tests either walk the player through the physics world or call the trigger handler directly,
// then read the guard's detection distances, its sphere and the record of raised events.
class ArmedEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        makeGuard("Guard");
        GameObject* player = world.createObject("Player");
        player->setTag("Player");
        player->transform()->setPosition({0.f, 0.f, 40.f});
        player->setActive(false);
        playerBody = player->addComponent<CapsuleCollider>();
        // A kinematic body is moved only by its transform here: gravity does not pull the player
        // off its place between walks.
        player->addComponent<Rigidbody>()->isKinematic = true;
        player->setActive(true);
        shooter = player->addComponent<Shooter>();
        weapon = world.createObject("Handgun")->addComponent<Firearm>();
        // One frame lets the components start before a test makes its first entry.
        world.runFrames(1, kFrame);
    }
    // A guard with far-sighted detection and a 15 m trigger sphere on its first child.
    void makeGuard(const char* name) {
        // The members are pointed at the newest guard, so a test may call this again and go on
        // with the new one; earlier guards stay in the world.
        guard = world.createObject(name);
        ai = guard->addComponent<AIController>();
        ai->maxDetectionDistance = 30.f;
        ai->minDetectionDistance = 12.f;
        auto* door = guard->addComponent<BoxCollider>();
        door->isTrigger = true;
        door->size = {2.f, 2.f, 2.f};
        // This collider sits on an active object, so its changed size has to be carried into the
        // physics shape. The sphere below is set up while its object is inactive and needs no such
        // call.
        door->rebuild();
        // The zone must be the guard's first child, because that is where the component looks for
        // the sphere it shrinks.
        GameObject* zone = world.createObject("Zone", guard->transform());
        zone->setActive(false);
        sphere = zone->addComponent<SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = 15.f;
        zone->setActive(true);
        gun = guard->addComponent<CheckForPlayerGun>();
        SceneEvent* events[] = {&gun->trigger1, &gun->trigger2, &gun->trigger3};
        // Each event appends its own number, so the string records which were raised, in what
        // order and how often: "123" means each once, in turn.
        for (int i = 0; i < 3; ++i) events[i]->addListener([this, i](const Arg&) { raised += std::to_string(i + 1); });
    }
    void enter(Collider* who) { gun->onTriggerEnter(who); }
    // The player walks into the guard's own trigger box and back out, through the physics world.
    void walkThrough() {
        // Two frames at each end let the physics world notice the arrival and the departure;
        // without the way back the next walk would not be a new entry. The player passes into the
        // zone's sphere as well, yet one walk counts once.
        playerBody->transform()->setPosition({0.f, 0.f, 0.f});
        world.runFrames(2, kFrame);
        playerBody->transform()->setPosition({0.f, 0.f, 40.f});
        world.runFrames(2, kFrame);
    }
    bool shrunk() const {
        // 5 and 2 are exact in floating point, so plain equality is enough.
        return ai->maxDetectionDistance == 5.f && ai->minDetectionDistance == 2.f && sphere->radius == 5.f;
    }
    // Whether the trigger sphere in the physics world reaches a point 10 m from its centre.
    bool reaches10m() {
        // The probe is at x = 10: inside a sphere of 15 m, outside one of 5 m, and clear of the
        // guard's own box, which ends at x = 1. Triggers must be included in the query or the
        // sphere would never be found.
        std::array<Collider*, 4> found{};
        const int n = world.service<PhysicsService>().overlapSphere({10.f, 0.f, 0.f}, 0.1f, found,
                                                                    LayerTable::kAllLayers, TriggerQuery::Collide);
        return n > 0;
    }

    World world;
    GameObject* guard = nullptr;
    AIController* ai = nullptr;
    SphereCollider* sphere = nullptr;
    CheckForPlayerGun* gun = nullptr;
    Collider* playerBody = nullptr;
    Shooter* shooter = nullptr;
    Firearm* weapon = nullptr;
    std::string raised;
};

TEST_F(ArmedEntryTest, ThreeUnarmedEntriesWarnInTurnThenTheFourthShrinksDetection) {
    // Without this check the last one could pass simply because the probe never finds anything.
    ASSERT_TRUE(reaches10m());
    for (int i = 0; i < 3; ++i) walkThrough();
    EXPECT_EQ(raised, "123");
    EXPECT_EQ(gun->count, 3);
    EXPECT_EQ(ai->maxDetectionDistance, 30.f) << "warnings leave the detection alone";
    EXPECT_EQ(sphere->radius, 15.f);

    walkThrough();
    EXPECT_EQ(raised, "123") << "the fourth entry raises nothing";
    EXPECT_EQ(gun->count, 4);
    EXPECT_TRUE(shrunk());
    // The radius field alone would not show this: a changed field with the old physics shape would
    // still be found at 10 m.
    EXPECT_FALSE(reaches10m()) << "the physics sphere was rebuilt at 5 m";
}

// The handler is called directly, first with a collider tagged Enemy, which must leave no trace,
// then with the armed player. The count stays at 0 even then: an armed entry skips the warnings
// and does not use one up.
TEST_F(ArmedEntryTest, AnArmedEntryShrinksAtOnceAndOnlyThePlayerCounts) {
    GameObject* stray = world.createObject("Stray");
    stray->setTag("Enemy");
    enter(stray->addComponent<CapsuleCollider>());
    EXPECT_EQ(gun->count, 0);
    EXPECT_EQ(raised, "");

    shooter->rWeapon = weapon;
    enter(playerBody);
    EXPECT_EQ(raised, "") << "an armed player is not warned";
    EXPECT_EQ(gun->count, 0);
    EXPECT_TRUE(shrunk());
}

// Without the sphere to shrink, the detection distances still shrink and the gap is reported.
TEST_F(ArmedEntryTest, AMissingTriggerSphereIsReportedNotRead) {
    struct Case {
        const char* what;
        bool wholeChild;  // the child goes, or only its sphere
    };
    const Case cases[] = {{"no child", true}, {"child without a sphere", false}};
    for (const Case& c : cases) {
        makeGuard(c.what);
        shooter->rWeapon = weapon;
        // Destroying the zone takes its sphere along; destroying only the sphere leaves a first
        // child with nothing to shrink. These are two separate lookups that can come back empty.
        if (c.wholeChild) world.destroy(sphere->gameObject());
        else world.destroy(sphere);
        // The destruction has to be carried out before the entry, so a frame runs in between. The
        // log capture opens after it and holds only what the entry reports.
        world.runFrames(1, kFrame);
        LogCapture log;
        enter(playerBody);
        // The text is matched from the quote that closes the guard's name, so one string fits both
        // guards.
        EXPECT_TRUE(log.contains("': no SphereCollider on its first child", LogLevel::Warning)) << c.what;
        // The distances are read one by one because shrunk() also reads the sphere, which no
        // longer exists here.
        EXPECT_EQ(ai->maxDetectionDistance, 5.f) << c.what;
        EXPECT_EQ(ai->minDetectionDistance, 2.f) << c.what;
    }
}

TEST_F(ArmedEntryTest, OffthisRemovesTheComponent) {
    gun->offthis();
    // The component is gone after this frame, so the check asks the guard for it and does not
    // touch the gun pointer again.
    world.runFrames(1, kFrame);
    EXPECT_EQ(guard->getComponent<CheckForPlayerGun>(), nullptr);
}

// The manager finds the PlayerCharacter on its own object during the first frame, and the two
// calls then set and clear that character's lockMovement.
TEST(StealthKill, LocksAndUnlocksThePlayersMovement) {
    World world;
    GameObject* player = world.createObject("Player");
    auto* character = player->addComponent<PlayerCharacter>();
    auto* manager = player->addComponent<PlayerManager>();
    world.runFrames(1, kFrame);
    EXPECT_EQ(manager->Player.get(), character);
    manager->MovementOffOnStealthKill();
    EXPECT_TRUE(character->lockMovement);
    manager->MovementOnAfterSeatlthKill();
    EXPECT_FALSE(character->lockMovement);

    LogCapture log;
    // The first player is still in this world, so a search beyond the manager's own object would
    // find it. The error and the untouched lock show that none is made.
    auto* lonely = world.createObject("Lonely")->addComponent<PlayerManager>();
    world.runFrames(1, kFrame);
    EXPECT_TRUE(log.contains("PlayerManager on 'Lonely': no PlayerCharacter", LogLevel::Error));
    lonely->MovementOffOnStealthKill();
    EXPECT_FALSE(character->lockMovement) << "a manager without a player locks nobody";
}

// The press is a touch at the middle of the screen, which points along the camera's +z. The cube's
// count, facing, velocity and position are then checked in turn.
TEST(CubeThrower, EachPressThrowsOneCubeFromTheCameraTowardThePointer) {
    World world;
    GameObject* eye = world.createObject("Camera");
    eye->setTag("MainCamera");
    eye->transform()->setPosition({0.f, 1.f, 0.f});
    eye->addComponent<Camera>();
    GameObject* thrower = world.createObject("Thrower");
    thrower->transform()->setPosition({0.f, 1.f, -2.f});
    thrower->addComponent<FPSControllerShoot>()->velocity = 500.f;
    world.runFrames(1, kFrame);

    // Collects the cubes afresh on each call by their object name, as the thrower returns no
    // pointer to what it makes.
    auto cubes = [&] {
        std::vector<GameObject*> found;
        for (GameObject* o : world.objects())
            if (o->name() == "Cube") found.push_back(o);
        return found;
    };
    Input& input = world.service<Input>();
    const glm::vec2 centre = world.service<UiService>().screenSize() / 2.f;
    input.beginTouch(0, centre);
    // The touch is held for three frames, so a thrower that reacted to the held state and not to
    // the press would leave three cubes.
    world.runFrames(3, kFrame);
    ASSERT_EQ(cubes().size(), 1u) << "one press, one cube, however long it is held";
    input.endTouch(0, centre);
    world.runFrames(1, kFrame);

    GameObject* cube = cubes()[0];
    // The pointer on the screen's centre: 10 m ahead of the eye, straight along +z from the
    // thrower as well.
    expectNear(cube->transform()->forward(), {0.f, 0.f, 1.f}, 0.05f, "the cube faces the aim point");
    // Only the direction is pinned down: clearly forward and not sideways. The exact speed that a
    // velocity setting of 500 gives is left open.
    const glm::vec3 v = cube->getComponent<Rigidbody>()->velocity();
    EXPECT_GT(v.z, 1.f) << "pushed toward the point";
    EXPECT_NEAR(v.x, 0.f, 1e-3f);
    // The cube has been flying for at most four frames, 0.08 s, so it must still be near the eye
    // it was thrown from.
    EXPECT_LT(glm::length(cube->transform()->position() - glm::vec3(0.f, 1.f, 0.f)), 2.f) << "thrown from the eye";
}

}  // namespace
