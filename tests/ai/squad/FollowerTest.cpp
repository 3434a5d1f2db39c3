// The armed follower beside a player at the origin: its follow points, where it chooses to stand
// and when it leaves, its pick of the nearest visible marker, the shot cycle of each weapon kind,
// a shot reaching a zombie's health through the marker, the stand-and-wait and final-fight
// switches, and the IK pass.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "ai/squad/FieldOfView.h"
#include "ai/squad/FollowAI.h"
#include "ai/squad/FollowPoints.h"
#include "ai/squad/IAmZombie.h"
#include "ai/squad/ZombieAI.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/character/Hittable.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiQuery.h"

namespace {

using namespace platform;
using gloam::FollowAI;
using gloam::FollowAISubState;
using gloam::FollowPoints;
using gloam::IAmZombie;
using gloam::WeaponType;

constexpr float kFrame = 0.01f;
constexpr int kTargetLayer = 8;

int seconds(float s) { return int(s / kFrame + 0.5f); }

// Counts lines of any level that contain the text, which lets tests check that a message came
// exactly once.
std::size_t linesWith(const LogCapture& log, const std::string& text) {
    std::size_t n = 0;
    for (const LogLine& line : log.lines()) n += line.text.find(text) != std::string::npos ? 1 : 0;
    return n;
}

// A brain that notes the game time of every hit it takes.
class HitClock : public Component, public Hittable {
public:
    // Game time and not wall time, so the gaps between entries measure the shot cycle however fast
    // the machine runs the frames.
    void takeHit(const Hit&) override { times.push_back(world().time().time()); }
    std::vector<double> times;
};

// The player at the origin with a rig of three follow points around it, and the follower 3 m
// to its right facing +z with a rifle, a view sensor and an animator reading the five values.
struct FollowerScene {
    FollowerScene() {
        controllerPath = std::filesystem::temp_directory_path() / ("gloam-follower-" + std::to_string(::getpid()) + ".json");
        // The controller is written before the follower can wake, since its animator loads it from
        // this path. It declares just the values the follower writes and one looping state with no
        // transitions.
        std::ofstream(controllerPath) << R"({
          "parameters": [
            { "name": "InputVertical", "type": "float", "default": 0 },
            { "name": "UpperBody_ID", "type": "float", "default": 0 },
            { "name": "IsAiming", "type": "bool", "default": false },
            { "name": "CanAim", "type": "bool", "default": false },
            { "name": "Fire", "type": "int", "default": 0 } ],
          "layers": [ { "name": "Base Layer", "defaultState": "Idle",
            "states": [ { "name": "Idle", "length": 1.0, "loop": true } ], "transitions": [] } ] })";
        player = world.createObject("Player")->transform();
        GameObject* rigObject = world.createObject("Follow Points");
        rig = rigObject->addComponent<FollowPoints>();
        for (const glm::vec3 at : {glm::vec3(2.f, 0.f, 0.f), glm::vec3(-2.f, 0.f, 0.f), glm::vec3(0.f, 0.f, -2.f)}) {
            Transform* p = world.createObject("Follow Point", rigObject->transform())->transform();
            // Local to the rig: 2 m to the right, to the left and behind. Each point is thus 2 m
            // from the player once the rig sits on it, which the tests with other stop distances
            // rely on.
            p->setLocalPosition(at);
            rig->points.push_back(p);
        }
        body = world.createObject("Follower");
        // Inactive until begin(), so the constructor and each test can still change fields that
        // the follower reads when it starts.
        body->setActive(false);
        body->transform()->setPosition({3.f, 0.f, 0.f});
        agent = body->addComponent<NavMeshAgent>();
        animator = body->addComponent<Animator>();
        animator->controller = AssetRef{controllerPath.string()};
        body->addComponent<AudioSource>();
        sensor = body->addComponent<gloam::FieldOfView>();
        sensor->viewRadius = 30.f;
        // A wide cone lets the follower see targets well off to its side, so the tests need not
        // turn it first.
        sensor->viewAngle = 300.f;
        sensor->targetMask = 1u << kTargetLayer;
        follower = body->addComponent<FollowAI>();
        follower->player = player;
        follower->followPoints = rig;
        follower->fieldOfView = sensor;
        follower->audioSource = body->getComponent<AudioSource>();
        // The three distances steer most of the tests: nearer than 1 m to its point it stops, from
        // 6 m it runs, and it takes targets within 10 m.
        follower->maxDistanceToStop = 1.f;
        follower->maxDistanceToRun = 6.f;
        follower->targetZombieDistance = 10.f;
        follower->targetZombieDumping = 5.f;
        follower->dumpingInputVerticalForIdle = follower->dumpingInputVerticalForWalk = 0.2f;
        follower->dumpingInputVerticalForRun = 0.2f;
        follower->dumpingInputVerticalWalk = 1.f;
        follower->dumpingInputVerticalRun = 2.f;
        follower->navmeshSpeedSensitivityForWalk = 1.5f;
        follower->navmeshSpeedSensitivityForRun = 4.f;
        // Every scene begins with a rifle. A test that wants another kind calls arm() again before
        // begin().
        arm(WeaponType::RiAssaultRifle);
    }
    // The file is named by process id alone, so two scenes alive in one process share it and the
    // first to go removes it. Call begin() on a scene while its file still exists.
    ~FollowerScene() { std::filesystem::remove(controllerPath); }

    // Gives the follower one weapon of a kind, hidden until set-up, with its pose holders and flash.
    struct Arms {
        Transform* weapon;
        Transform* followPose;
        Transform* shootingPose;
        GameObject* muzzle;
    };
    // Fills only the four fields of the given kind and makes that kind the carried one. Calling it
    // again adds new objects and leaves those of an earlier kind in their own fields, while `arms`
    // remembers the last set.
    Arms arm(WeaponType kind) {
        follower->weaponType = kind;
        Arms a{};
        a.weapon = world.createObject("Weapon", body->transform())->transform();
        // Hidden on purpose, so a test can see that the follower itself shows the weapon it
        // carries.
        a.weapon->gameObject()->setActive(false);
        a.followPose = world.createObject("Follow Pose", body->transform())->transform();
        // The two holders stand apart, so the weapon's position alone tells which pose it was
        // given.
        a.followPose->setLocalPosition({0.3f, 1.f, 0.f});
        a.shootingPose = world.createObject("Shooting Pose", body->transform())->transform();
        a.shootingPose->setLocalPosition({0.2f, 1.4f, 0.5f});
        a.muzzle = world.createObject("Muzzle Flash", a.weapon);
        a.muzzle->setActive(false);
        switch (kind) {
            case WeaponType::RiAssaultRifle:
                follower->rifle = a.weapon, follower->rifleTransFollow = a.followPose;
                follower->rifleTransShooting = a.shootingPose, follower->rifleMuzzle = a.muzzle;
                break;
            case WeaponType::Handgun:
                follower->handgun = a.weapon, follower->handgunTransFollow = a.followPose;
                follower->handgunTransShooting = a.shootingPose, follower->handgunMuzzle = a.muzzle;
                break;
            case WeaponType::RPG:
                follower->RPG = a.weapon, follower->RPGTransFollow = a.followPose;
                follower->RPGTransShooting = a.shootingPose, follower->RPGMuzzle = a.muzzle;
                break;
            case WeaponType::Shotgun:
                follower->shotgun = a.weapon, follower->shotgunTransFollow = a.followPose;
                follower->shotgunTransShooting = a.shootingPose, follower->shotgunMuzzle = a.muzzle;
                break;
        }
        arms = a;
        return a;
    }
    void begin() {
        // Activation wakes the components and the single frame starts them. Anything that must be
        // in place at the start has to be set before this call.
        body->setActive(true);
        world.runFrames(1, kFrame);
    }
    void run(float s) { world.runFrames(seconds(s), kFrame); }
    // A marked enemy on the sensor's target layer.
    GameObject* enemy(const glm::vec3& at) {
        GameObject* o = world.createObject("Enemy");
        o->setLayer(kTargetLayer);
        o->transform()->setPosition(at);
        // The view sensor finds colliders on its target layer and then looks for a marker, so an
        // enemy needs the layer, the collider and the marker together.
        o->addComponent<SphereCollider>()->radius = 0.3f;
        o->addComponent<IAmZombie>();
        return o;
    }
    bool isPoint(const Transform* t) const {
        // Compares identity, not position: the question is whether the follower was given one of
        // the rig's own points.
        return std::any_of(rig->points.begin(), rig->points.end(), [&](const Ref<Transform>& p) { return p.get() == t; });
    }

    std::filesystem::path controllerPath;
    World world;
    Transform* player = nullptr;
    FollowPoints* rig = nullptr;
    GameObject* body = nullptr;
    NavMeshAgent* agent = nullptr;
    Animator* animator = nullptr;
    gloam::FieldOfView* sensor = nullptr;
    FollowAI* follower = nullptr;
    Arms arms{};
};

class FollowerTest : public ::testing::Test, public FollowerScene {};

TEST_F(FollowerTest, TheRigHangsUnderThePlayerAndItsPointsTravelAndTurnWithIt) {
    // Laid out elsewhere and turned, as under a follower in a level: it takes the player's place and facing.
    rig->transform()->setPosition({5.f, 0.f, 5.f});
    rig->transform()->setEulerAngles({0.f, 45.f, 0.f});
    begin();
    EXPECT_EQ(rig->transform()->parent(), player);
    EXPECT_EQ(rig->player.get(), player);
    ASSERT_EQ(follower->points.size(), 3u);
    player->setPosition({10.f, 0.f, 4.f});
    // A yaw of 90 turns +z to +x, and with it the rig's +x to -z. The first point, 2 m to the
    // right, therefore lies at z 4 - 2 = 2 with x still 10.
    player->setEulerAngles({0.f, 90.f, 0.f});
    run(0.05f);
    const glm::vec3 first = follower->points[0]->position();
    EXPECT_NEAR(glm::distance(rig->transform()->position(), player->position()), 0.f, 1e-4f);
    EXPECT_NEAR(first.x, 10.f, 1e-4f) << "2 m to the right of a player facing +x is 2 m toward -z";
    EXPECT_NEAR(first.z, 2.f, 1e-4f);
}

// One destination step with the follower `distance` from its current point (the player itself
// here), walking or standing, aiming or not; the ignore distance is the default 5 m.
TEST_F(FollowerTest, EachDestinationStepStopsWalksRunsOrWaitsToLeave) {
    struct Case {
        const char* what;
        float distance;
        bool wasIdle, aiming;
        FollowAISubState expected;
        bool far, leaveScheduled, redrawn;
    };
    // The limits are 1 m for stopping and 6 m for running, and exactly 6 already runs. A standing
    // follower does not set off at once but schedules its departure. While it aims, it does so
    // only when the point is beyond the ignore distance: not at 3 m, but at 5.5 m.
    const Case cases[] = {
        {"within the stop distance", 0.8f, false, false, FollowAISubState::Idle, false, false, false},
        {"beyond stopping, short of running", 3.f, false, false, FollowAISubState::Walk, false, false, true},
        {"at the run distance", 6.f, false, false, FollowAISubState::Run, true, false, true},
        {"standing, the point drifted off", 3.f, true, false, FollowAISubState::Idle, false, true, false},
        {"standing and aiming, point within the ignore distance", 3.f, true, true, FollowAISubState::Idle, false, false, false},
        {"standing and aiming, point beyond the ignore distance", 5.5f, true, true, FollowAISubState::Idle, false, true, false},
    };
    begin();
    // Drops the calls the follower scheduled at its start, so each destination step below is the
    // one the test makes.
    follower->cancelInvoke();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A redraw puts a follow point in this field, so it is set back to the player for every
        // row. Otherwise the distances would be measured from a point drawn in an earlier row.
        follower->player = player;
        body->transform()->setPosition({c.distance, 0.f, 0.f});
        // Every flag the step reads or writes is set anew, because the same follower goes through
        // all rows and carries over what the last one left.
        follower->followAISubState = c.wasIdle ? FollowAISubState::Idle : FollowAISubState::Walk;
        follower->isIdleToMove = c.wasIdle;
        follower->isIdleToMoveOnce = false;
        follower->isPlayerFar = false;
        follower->isZombieInAim = c.aiming;
        follower->DetectDestination();
        EXPECT_EQ(follower->followAISubState, c.expected);
        EXPECT_EQ(follower->isPlayerFar, c.far);
        EXPECT_EQ(follower->isInvoking("fromIdleToMoveDelay"), c.leaveScheduled);
        EXPECT_EQ(isPoint(follower->player.get()), c.redrawn);
        // Clears a departure scheduled by this row, so that the next row's check for one starts
        // from nothing.
        follower->cancelInvoke();
    }
}

// All three points lie within the 2.5 m stop distance of the player's place, so a redraw keeps the
// follower standing until the player walks off.
TEST_F(FollowerTest, AtItsPointItRedrawsEveryFiveSecondsAndLeavesASecondAfterThePlayerWalksOff) {
    // The points are 2 m from the player, where the follower stands, so 2.5 m covers whichever one
    // is drawn. With the scene's 1 m it would walk to the drawn point and not stay idle.
    follower->maxDistanceToStop = 2.5f;
    body->transform()->setPosition({0.f, 0.f, 0.f});
    begin();
    // Long enough for a first destination step to find it standing, and far short of the 5 s after
    // which a point is drawn.
    run(1.1f);
    EXPECT_EQ(follower->followAISubState, FollowAISubState::Idle);
    EXPECT_EQ(follower->player.get(), player) << "the first point is only drawn after 5 s of standing";
    run(5.f);
    EXPECT_TRUE(isPoint(follower->player.get()));
    run(0.5f);
    EXPECT_EQ(follower->followAISubState, FollowAISubState::Idle);
    EXPECT_TRUE(follower->isInvoking("ChangePoint")) << "the next redraw";
    // The rig moves along, so all three points are now at least 8 m from the follower. That is
    // past the 6 m limit, and it must leave running whichever point it holds.
    player->setPosition({0.f, 0.f, 10.f});
    float waited = 0.f;
    // Advances in short steps to measure the moment of leaving to 0.05 s. The 3 s cap ends the
    // loop if it never leaves, and the upper bound below then fails.
    while (follower->followAISubState == FollowAISubState::Idle && waited < 3.f) {
        run(0.05f);
        waited += 0.05f;
    }
    EXPECT_GE(waited, 1.f) << "the 1-second leave delay";
    EXPECT_LE(waited, 1.6f) << "plus at most one half-second destination step";
    EXPECT_EQ(follower->followAISubState, FollowAISubState::Run);
    EXPECT_TRUE(follower->isPlayerFar);
    run(kFrame);
    ASSERT_TRUE(agent->destination().has_value());
    // It heads for the drawn follow point and not for the player's own place.
    EXPECT_NEAR(glm::distance(*agent->destination(), follower->player->position()), 0.f, 1e-4f);
}

TEST_F(FollowerTest, TheNearestMarkerIsTheTargetTheFirstOfEquallyNearOnesAndUnmeasurableEntriesAreSkipped) {
    begin();
    const glm::vec3 at = body->transform()->position();
    // Both are 2 m aside and 3 m ahead, about 3.61 m away, and the third is 5 m away. The two tie
    // exactly, so only their order in the list can decide.
    IAmZombie* left = enemy(at + glm::vec3(-2.f, 0.f, 3.f))->getComponent<IAmZombie>();
    IAmZombie* right = enemy(at + glm::vec3(2.f, 0.f, 3.f))->getComponent<IAmZombie>();
    IAmZombie* farther = enemy(at + glm::vec3(0.f, 0.f, 5.f))->getComponent<IAmZombie>();
    GameObject* gone = enemy(at + glm::vec3(0.f, 0.f, 1.f));
    // The reference is taken while the marker exists and reads as empty after the removal. At 1 m
    // it would be the nearest, so it would win if it were not skipped.
    Ref<IAmZombie> removed = gone->getComponent<IAmZombie>();
    world.destroy(gone);
    run(0.02f);
    struct Case {
        const char* what;
        std::vector<Ref<IAmZombie>> list;
        IAmZombie* expected;
    };
    // Both orders of the tied pair are tried, so neither creation order nor side can pass for the
    // rule. In the first row the farther one leads and must still lose.
    const Case cases[] = {
        {"equally near: the earlier", {farther, right, left}, right},
        {"equally near, the other order", {left, right}, left},
        {"an empty entry and a removed one are skipped", {nullptr, removed, farther}, farther},
        {"an empty list", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(follower->GetClosestEnemy(c.list), c.expected);
    }
    follower->FoundZombie();
    // Addresses are compared, so a list with equal contents is not enough.
    EXPECT_EQ(&follower->amZombie(), &sensor->visibleTargets) << "the sensor's own list, not a copy";
}

// Each kind's pose number, shot cycle and "Fire" value, firing at a marker 5 m ahead.
TEST_F(FollowerTest, EachWeaponKindFiresOncePerCycleWithItsOwnPoseFlashAndFireValue) {
    struct Case {
        WeaponType kind;
        float flashSpeed;
        float upperBody;
        int fireWhileFlashing;
    };
    const Case cases[] = {
        {WeaponType::RiAssaultRifle, 0.4f, 2.f, 1},
        {WeaponType::Handgun, 0.2f, 3.f, 0},
        {WeaponType::RPG, 1.f, 4.f, 0},
        {WeaponType::Shotgun, 0.6f, 7.f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        // A separate scene for each kind, so no target, running cycle or weapon is carried over.
        // The fixture's own scene is never begun in this test.
        FollowerScene scene;
        FollowAI* f = scene.follower;
        const FollowerScene::Arms a = scene.arm(c.kind);
        // Set before the start, which writes 2, 3 or 4 over it for the first three kinds. The
        // shotgun leaves the number alone and so still shows 7.
        f->UpperBody_ID = 7.f;  // the scene's number, kept only by the shotgun
        // All kinds first get 9 s and then the tested one its short time. A cycle that read
        // another kind's field would last over 9 s and miss the three shots expected below.
        f->rifleFlashSpeed = f->handgunFlashSpeed = f->RPGFlashSpeed = f->shotgunFlashSpeed = 9.f;
        switch (c.kind) {
            case WeaponType::RiAssaultRifle: f->rifleFlashSpeed = c.flashSpeed; break;
            case WeaponType::Handgun: f->handgunFlashSpeed = c.flashSpeed; break;
            case WeaponType::RPG: f->RPGFlashSpeed = c.flashSpeed; break;
            case WeaponType::Shotgun: f->shotgunFlashSpeed = c.flashSpeed; break;
        }
        scene.begin();
        EXPECT_TRUE(a.weapon->gameObject()->activeSelf()) << "the carried weapon is shown at set-up";
        EXPECT_FLOAT_EQ(f->UpperBody_ID, c.upperBody);
        // Added after the start and found by the follower's first search, about a second in.
        HitClock* clock = scene.enemy(scene.body->transform()->position() + glm::vec3(0.f, 0.f, 5.f))->addComponent<HitClock>();
        scene.run(1.02f);  // to the first search and one frame on
        ASSERT_EQ(clock->times.size(), 1u) << "the first shot as soon as the target is chosen";
        EXPECT_TRUE(a.muzzle->activeSelf());
        EXPECT_EQ(scene.animator->getInteger("Fire"), c.fireWhileFlashing);
        // The scene was armed a second time, so this uses the set that arm() returned for this row
        // and not the rifle from the constructor.
        EXPECT_NEAR(glm::distance(a.weapon->position(), a.shootingPose->position()), 0.f, 1e-4f) << "in the shooting pose";
        scene.run(0.12f);
        EXPECT_FALSE(a.muzzle->activeSelf()) << "hidden after 0.101 s";
        EXPECT_EQ(scene.animator->getInteger("Fire"), 0);
        scene.run(4.f);
        ASSERT_GE(clock->times.size(), 3u);
        // A full cycle is the 0.101 s that the flash shows plus the kind's own wait: 0.501 s for
        // the rifle, 1.101 s for the RPG.
        const double cycle = 0.101 + c.flashSpeed;
        for (std::size_t i = 1; i < clock->times.size(); ++i) {
            EXPECT_GE(clock->times[i] - clock->times[i - 1], cycle - 1e-3);
            // Waits end on a frame, so each of the two can overrun a little. Four frames, 0.04 s,
            // allow for that, while the lower bound permits next to nothing.
            EXPECT_LE(clock->times[i] - clock->times[i - 1], cycle + 4 * kFrame);
        }
        EXPECT_EQ(f->followAISubState, FollowAISubState::Idle) << "it stops to shoot";
    }
}

TEST_F(FollowerTest, AShotReachesTheZombieThroughItsMarkerAndARemovedZombieDrawsNoMoreShots) {
    follower->rifleFlashSpeed = 0.1f;
    begin();
    GameObject* z = enemy(body->transform()->position() + glm::vec3(0.f, 0.f, 5.f));
    // The shot hits the marker, and the marker takes its damage from the health of the ZombieAI on
    // the same object.
    auto* zombie = z->addComponent<gloam::ZombieAI>();
    // With 50 a shot, 120 falls to 70, 20 and -30, so it takes three shots, and the first can be
    // checked while the zombie lives.
    zombie->CurrentHealth = 120;
    z->getComponent<IAmZombie>()->damage = 50;
    GameObject* blood = world.createObject("Blood", z->transform());
    blood->setActive(false);
    z->getComponent<IAmZombie>()->Blood = blood;
    run(1.005f);
    EXPECT_EQ(zombie->CurrentHealth, 70);
    EXPECT_TRUE(blood->activeSelf());
    EXPECT_TRUE(follower->isZombieInAim);
    LogCapture log;
    // The rifle's cycle is now 0.101 + 0.1 s, so the second and third shots fall about 0.2 and 0.4
    // s after the first.
    run(0.5f);  // two more shots: dead at -30 and removed
    EXPECT_EQ(follower->targetZombie.get(), nullptr);
    // Leaves time for the sensor to refresh its list and for the follower to search again. The aim
    // ends with that search, not with the zombie's removal.
    run(1.f);
    EXPECT_FALSE(follower->isZombieInAim) << "the sensor's list emptied";
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

TEST_F(FollowerTest, StandingAndWaitingItNeitherMovesNorFiresAndHoldsTheFollowPose) {
    // At 8 m from the player it would run, and the target 4 m ahead is within its range, so only
    // the waiting switch explains that neither happens.
    body->transform()->setPosition({0.f, 0.f, 8.f});
    HitClock* clock = enemy({0.f, 0.f, 12.f})->addComponent<HitClock>();
    // Set before the start, so there is no moment in which it could set off or shoot.
    follower->standWait = true;
    begin();
    run(3.f);
    EXPECT_FALSE(agent->destination().has_value());
    EXPECT_NE(follower->targetZombie.get(), nullptr) << "the search goes on";
    EXPECT_TRUE(clock->times.empty());
    EXPECT_NEAR(glm::distance(arms.weapon->position(), arms.followPose->position()), 0.f, 1e-4f);
    // The same call that ends the wait. No new search or set-up is needed: a destination is there
    // within a tenth of a second.
    follower->waitToggle();
    run(0.1f);
    EXPECT_TRUE(agent->destination().has_value()) << "following again";
}

TEST_F(FollowerTest, InTheFinalFightItSearchesForNothingUntilTheBossSwitchAimsAtThePresetTarget) {
    GameObject* boss = enemy({3.f, 0.f, 6.f});
    HitClock* clock = boss->addComponent<HitClock>();
    follower->isFinalBossDontFind = true;
    begin();
    run(2.f);
    EXPECT_EQ(follower->targetZombie.get(), nullptr);
    EXPECT_TRUE(clock->times.empty());
    // Assigned by hand, because with the search off the follower would not find the boss even
    // though it stands in plain view, 6 m ahead.
    follower->targetZombie = boss->getComponent<IAmZombie>();
    run(1.f);
    EXPECT_TRUE(clock->times.empty()) << "a preset target alone is not aimed at";
    follower->finalBoss();
    // Five frames are enough, so the switch itself sets the aim and does not wait for a periodic
    // search.
    run(0.05f);
    EXPECT_EQ(clock->times.size(), 1u);
}

TEST_F(FollowerTest, FarFromItsPointItFiresOnTheMove) {
    // Lowers the ignore distance from its 5 m default. With its point farther away than this,
    // having a target in aim no longer makes the follower stop.
    follower->maxDistanceToIgnorTarget = 2.f;
    // Makes a cycle of 1.101 s, so exactly one shot fits between the first search at about 1 s and
    // the check at 1.2 s.
    follower->rifleFlashSpeed = 1.f;
    body->transform()->setPosition({0.f, 0.f, 9.f});
    HitClock* clock = enemy({0.f, 0.f, 14.f})->addComponent<HitClock>();
    begin();
    run(1.2f);
    EXPECT_EQ(clock->times.size(), 1u);
    EXPECT_EQ(follower->followAISubState, FollowAISubState::Run) << "its point is 7 m off: it runs on";
}

TEST_F(FollowerTest, TheIKPassAimsTheGazeAndPlacesTheRightHand) {
    Transform* grip = world.createObject("Grip")->transform();
    grip->setPosition({3.2f, 1.2f, 0.4f});
    Transform* look = world.createObject("Look")->transform();
    look->setPosition({3.f, 1.6f, 5.f});
    begin();
    const AnimatorIK& ik = animator->ik();
    struct Case {
        const char* what;
        bool active;
        Transform *hand, *lookAt;
        float handWeight, lookWeight;
        glm::vec3 lookPosition;
    };
    // A missing look object sends the gaze to the player at full weight, while a missing hand
    // object leaves the hand at weight 0. In the "off" row both objects are set, so the zero
    // weights come from the switch.
    const Case cases[] = {
        {"off", false, grip, look, 0.f, 0.f, player->position()},
        {"on, with both", true, grip, look, 1.f, 1.f, look->position()},
        {"on, without either", true, nullptr, nullptr, 0.f, 1.f, player->position()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        follower->ikActive = c.active;
        follower->rightHandObj = c.hand;
        follower->lookObj = c.lookAt;
        // Clears the goals of the row before, since the pass is called by hand here and not by the
        // animator.
        animator->ik().beginPass();
        follower->onAnimatorIK(0);
        EXPECT_FLOAT_EQ(ik.goal(IKGoal::RightHand).positionWeight, c.handWeight);
        EXPECT_FLOAT_EQ(ik.goal(IKGoal::RightHand).rotationWeight, c.handWeight);
        EXPECT_FLOAT_EQ(ik.lookAt().weight, c.lookWeight);
        EXPECT_NEAR(glm::distance(ik.lookAt().position, c.lookPosition), 0.f, 1e-5f);
        // The hand's position means something only where a goal was placed, so the other rows
        // check the weights alone.
        if (c.active && c.hand) {
            EXPECT_NEAR(glm::distance(ik.goal(IKGoal::RightHand).position, grip->position()), 0.f, 1e-5f);
        }
    }
}

// What the follower does with what a scene left out.
TEST_F(FollowerTest, AnEmptyRigLeavesItWhereItIsAndSaysSoOnce) {
    // Emptied before the start, where the follower takes over the rig's points. At 8 m from the
    // player it would otherwise run, and the 7 s give it many destination steps in which to repeat
    // the message.
    rig->points.clear();
    body->transform()->setPosition({0.f, 0.f, 8.f});
    LogCapture log;
    begin();
    run(7.f);
    EXPECT_FALSE(agent->destination().has_value()) << "it does not walk onto the player";
    EXPECT_EQ(follower->followAISubState, FollowAISubState::Idle);
    EXPECT_EQ(linesWith(log, "no follow points to choose from"), 1u);
}

TEST_F(FollowerTest, UnsetPoseHoldersAndFlashesAreSkipped) {
    follower->rifleTransFollow = nullptr;
    follower->rifleTransShooting = nullptr;
    follower->rifleMuzzle = nullptr;
    follower->rifleFlashSpeed = 0.1f;
    // A new object is active, so finding it hidden shows that the set-up hides the flashes of
    // kinds that are not carried too.
    GameObject* otherFlash = world.createObject("Handgun Flash");
    follower->handgunMuzzle = otherFlash;
    body->transform()->setPosition({0.f, 0.f, 8.f});
    HitClock* clock = enemy({0.f, 0.f, 12.f})->addComponent<HitClock>();
    // Taken after the body has been moved, because the weapon hangs under it and moves with it,
    // and before the start, so a change of pose at set-up would show.
    const glm::vec3 held = arms.weapon->position();
    begin();
    run(1.5f);
    EXPECT_GE(clock->times.size(), 2u) << "the cycle runs on without a flash";
    EXPECT_FALSE(otherFlash->activeSelf()) << "the flashes that are set are still hidden";
    EXPECT_NEAR(glm::distance(arms.weapon->position(), held), 0.f, 1e-5f) << "no pose holder: the weapon stays";
}

TEST_F(FollowerTest, NoTargetMeansNoShotAndOneLogLine) {
    LogCapture log;
    begin();
    // An empty target must not open a cycle: had flashDelay been set, the follower would sit out a
    // wait without having fired.
    follower->Fire(nullptr);
    EXPECT_FALSE(follower->flashDelay);
    // Several searches fall into these 3 s without finding anything, yet the line is expected
    // once.
    run(3.f);
    EXPECT_FALSE(follower->isZombieInAim);
    EXPECT_EQ(linesWith(log, "he is runninggggggggggggggggggggg 3"), 1u);
}

TEST_F(FollowerTest, ATargetStraightAboveLeavesItsFacingAlone) {
    // Aiming is switched on by hand, since the turn towards a target belongs to aiming and without
    // it the facing would stay for another reason.
    follower->isZombieInAim = true;
    body->transform()->setEulerAngles({0.f, 30.f, 0.f});
    const glm::quat facing = body->transform()->rotation();
    // With the same x and z as the body, the level direction to the target has no length and so
    // gives no yaw. The facing must stay at 30 degrees.
    follower->targetZombie = enemy(body->transform()->position() + glm::vec3(0.f, 4.f, 0.f))->getComponent<IAmZombie>();
    begin();
    follower->LookingForTarget();
    EXPECT_LT(angleBetween(body->transform()->rotation(), facing), 1e-3f);
}

// The follower as the generated template lays it out, on the range scene: a player stand-in, the
// follower at its first point and a marked target 10 m ahead, on a navigation surface.
bool isPointOf(const FollowAI* brain, const Transform* t) {
    // The range scene has no rig at hand, so this looks in the follower's own list of points,
    // again by identity.
    return std::any_of(brain->points.begin(), brain->points.end(), [&](const Ref<Transform>& p) { return p.get() == t; });
}

class FollowerRangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager& scenes = world.service<SceneManager>();
        const char* source = std::getenv("GLOAM_SOURCE_DIR");
        // Without the variable the content is looked for under the working directory, so the test
        // then has to be run from the source root.
        scenes.setContentRoot(std::string(source ? source : ".") + "/content");
        // Parsing is finished within the load, so two frames are enough to find the objects
        // started.
        scenes.setWaitForParsing(true);
        ASSERT_TRUE(scenes.loadSceneFileNow(scenes.contentRoot() + "/scenes/FollowerRange.json", "FollowerRange",
                                            LoadMode::Single));
        world.runFrames(2, kFrame);
        UiQuery find(world);
        follower = find.findObject("Follower");
        player = find.findObject("Player");
        blood = find.findObject("Range Target Blood");
        ASSERT_TRUE(follower && player && blood);
    }
    void TearDown() override {
        // Runs after every test here, so a single warning or error during loading or play fails
        // it.
        for (const LogLine& l : log.lines()) EXPECT_LT(l.level, LogLevel::Warning) << l.text;
    }

    // Declared before the world so that it is built first and gone last. It therefore also hears
    // what the world logs while it is set up.
    LogCapture log;
    World world;
    GameObject* follower = nullptr;
    GameObject* player = nullptr;
    GameObject* blood = nullptr;
};

TEST_F(FollowerRangeTest, ItShootsTheTargetItSeesThenFollowsThePlayerOff) {
    auto* brain = follower->getComponent<FollowAI>();
    ASSERT_NE(brain, nullptr);
    ASSERT_TRUE(brain->rifle);
    EXPECT_TRUE(brain->rifle->gameObject()->activeSelf()) << "the carried rifle, torch and all";
    ASSERT_EQ(brain->points.size(), 4u);
    // The first search comes about a second in, which leaves half a second for the shot.
    world.runFrames(seconds(1.5f), kFrame);
    EXPECT_TRUE(blood->activeSelf()) << "a shot reached the target's marker";
    EXPECT_TRUE(brain->isZombieInAim);

    const glm::vec3 start = follower->transform()->position();
    // Far behind the follower, so its points leave too, and it has to give up its stand at the
    // target to go after them.
    player->transform()->setPosition({0.f, 0.f, -12.f});
    world.runFrames(seconds(4.f), kFrame);
    EXPECT_GT(glm::distance(follower->transform()->position(), start), 2.f) << "it set off after the player";
    EXPECT_TRUE(isPointOf(brain, brain->player.get()));
}

}  // namespace
