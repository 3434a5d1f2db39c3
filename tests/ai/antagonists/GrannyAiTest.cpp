// The old-woman hunter on a small baked floor with a player tagged "Player": sight through the
// cone and the ray, chase memory, the attack and its blow, hits, death and revival, the patrol
// circuit and the laugh. Frames are 0.02 s; she finds the player 0.2 s after her start.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "ai/antagonists/GrannyAi.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavService.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/physics/Collider.h"

namespace {

using namespace platform;
using gloam::GrannyAi;

// Puts one GrannyAi on a baked floor with live navigation, animator and colliders, and checks her
// decisions through agent speed, animator flags and her own counters. SetUp leaves the player 10 m
// straight ahead; a test changes what it needs and then calls wake(), which ends just after her
// first brain step. Speeds tell the steps apart: 4.5 is the chase, 1.5 the patrol walk, 0
// standing, and 3.5 means that no step has touched the agent. Where timing matters, tests run 11
// frames instead, which stops just before that first step.
constexpr float kFrame = 0.02f;

class GrannyAiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the path keeps test processes that run side by side out of each
        // other's navigation cache. The variable has to be set before bake().
        cache = std::filesystem::temp_directory_path() / ("gloam-granny-" + std::to_string(::getpid()));
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        NavInputGeometry floor;
        // Centre and half extents: the floor spans 15 m either way from the origin and its top
        // lies at y = 0.
        floor.addBox({0.f, -0.25f, 0.f}, {15.f, 0.25f, 15.f});
        ASSERT_TRUE(world.service<NavService>().bake(floor));

        GameObject* p = world.createObject("Player");
        p->setTag("Player");
        p->transform()->setPosition({0.f, 0.f, 10.f});
        playerBody = p->addComponent<CapsuleCollider>();
        playerBody->radius = 0.3f;
        playerBody->height = 2.f;
        // With height 2 and centre 1 the capsule reaches from the feet to 2 m, so a ray aimed 1 m
        // above the player's position meets its middle.
        playerBody->center = {0.f, 1.f, 0.f};
        character = p->addComponent<PlayerCharacter>();
        playerObject = p;

        hunter = world.createObject("Granny");
        // Kept inactive until the last line of SetUp, so that her components and fields are
        // complete when she comes alive.
        hunter->setActive(false);
        agent = hunter->addComponent<NavMeshAgent>();
        animator = hunter->addComponent<Animator>();
        animator->controller = AssetRef{"animators/granny.json"};
        granny = hunter->addComponent<GrannyAi>();
        granny->CurrentHealth = 100;
        granny->MaxAngle = 60.f;
        granny->MaxRadius = 20.f;
        GameObject* eye = world.createObject("Eye", hunter->transform());
        eye->transform()->setLocalPosition({0.f, 1.6f, 0.f});
        granny->VisionCenterPoint = eye->transform();
        granny->laugh = sound("Laugh", "audio/laugh.wav");
        hunter->setActive(true);
    }
    void TearDown() override { std::filesystem::remove_all(cache); }

    // The source becomes a child of the hunter, so she must exist first. It loops, so isPlaying()
    // stays true until something stops it and a short clip cannot end by itself and upset a check.
    AudioSource* sound(const char* name, const char* clip) {
        auto* s = world.createObject(name, hunter->transform())->addComponent<AudioSource>();
        s->clip = AssetRef{clip};
        s->loop = true;
        return s;
    }
    void frames(int n) { world.runFrames(n, kFrame); }
    // Up to her first decision: she starts in the first frame (0.02 s), finds the player 0.2 s
    // later, and her brain runs in the frame after that.
    void wake() { frames(12); }
    glm::vec3 at() const { return hunter->transform()->position(); }
    // Flattened like the positions on the floor. It needs a facing that is not straight up or
    // down, as a zero vector cannot be normalised.
    glm::vec3 ahead() const {
        glm::vec3 f = hunter->transform()->forward();
        f.y = 0.f;
        return glm::normalize(f);
    }
    void placePlayer(const glm::vec3& p) { playerObject->transform()->setPosition(p); }
    // Switching off the collider is enough to break sight, because her ray must hit the player's
    // body. The transform stays, so a chase can still follow its position.
    void hidePlayer(bool hidden) { playerBody->setEnabled(!hidden); }
    bool pose(const char* flag) const { return animator->getBool(flag); }
    GameObject* wall(const glm::vec3& centre, const glm::vec3& size) {
        GameObject* w = world.createObject("Wall");
        w->transform()->setPosition(centre);
        w->addComponent<BoxCollider>()->size = size;
        return w;
    }

    std::filesystem::path cache;
    World world;
    GameObject* playerObject = nullptr;
    CapsuleCollider* playerBody = nullptr;
    PlayerCharacter* character = nullptr;
    GameObject* hunter = nullptr;
    NavMeshAgent* agent = nullptr;
    Animator* animator = nullptr;
    GrannyAi* granny = nullptr;
};

// She starts at 0.02 s and looks for the player 0.2 s later. Frame 10 is therefore too early,
// frame 11 finds the player, and frame 12 runs the first step and sets the chase speed.
TEST_F(GrannyAiTest, DoesNothingUntilThePlayerIsFound) {
    frames(10);
    EXPECT_EQ(granny->player.get(), nullptr);
    frames(1);
    EXPECT_EQ(agent->speed, 3.5f) << "no behaviour step before the player is found";
    EXPECT_EQ(granny->player.get(), playerObject);
    EXPECT_EQ(granny->Player.get(), playerObject->transform());
    frames(1);
    EXPECT_EQ(agent->speed, 4.5f);
}

TEST_F(GrannyAiTest, SightNeedsTheConeTheRangeAndAClearRayToOneUnitAboveThePlayer) {
    struct Case {
        const char* what;
        glm::vec3 player;
        bool withWall;
        glm::vec3 wallCentre, wallSize;
        bool seen;
        float eyePitch = 0.f;  // degrees, down when positive
    };
    // The ray runs from the eye (1.6 m up) to 1 m above the player: at z = 4 it is 1.3 m up.
    // The cone compares the eye's own forward with the flattened direction to the player, so a
    // tilted eye narrows the cone for a player on level ground and a player far below still counts
    // as straight ahead.
    const Case cases[] = {
        {"straight ahead", {0, 0, 8}, false, {}, {}, true},
        {"50 degrees off", {8 * std::sin(50 * kDegToRad), 0, 8 * std::cos(50 * kDegToRad)}, false, {}, {}, true},
        {"70 degrees off", {8 * std::sin(70 * kDegToRad), 0, 8 * std::cos(70 * kDegToRad)}, false, {}, {}, false},
        {"behind", {0, 0, -8}, false, {}, {}, false},
        {"out of range", {0, 0, 14}, false, {}, {}, false},
        {"wall in between", {0, 0, 8}, true, {0, 1.5f, 4}, {4, 3, 0.2f}, false},
        {"bar across the ray", {0, 0, 8}, true, {0, 1.3f, 4}, {4, 0.2f, 0.2f}, false},
        {"low wall under the ray", {0, 0, 8}, true, {0, 0.6f, 4}, {4, 1.2f, 0.2f}, true},
        {"eye tilted 70 degrees down", {0, 0, 8}, false, {}, {}, false, 70.f},
        {"eye tilted 50 degrees down", {0, 0, 8}, false, {}, {}, true, 50.f},
        {"53 degrees below an eye tilted 10 up", {0, 0, 1.2f}, false, {}, {}, true, -10.f},
    };
    granny->MaxRadius = 12.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* w = c.withWall ? wall(c.wallCentre, c.wallSize) : nullptr;
        granny->VisionCenterPoint->setLocalRotation(glm::angleAxis(c.eyePitch * kDegToRad, glm::vec3(1, 0, 0)));
        placePlayer(c.player);
        // Angle and range are passed in and no frame runs, so she neither turns nor walks between
        // cases.
        EXPECT_EQ(granny->inFov(granny->VisionCenterPoint.get(), playerObject->transform(), 60.f, 12.f), c.seen);
        // Switched off so that this wall does not block the ray of the cases after it.
        if (w) w->setActive(false);
    }
}

TEST_F(GrannyAiTest, ChasesAtRunningSpeedAndKeepsChasingThreeSecondsAfterLosingSight) {
    // She and the player stand 26 m apart, beyond the 20 m that SetUp allows.
    granny->MaxRadius = 30.f;
    agent->warp({0, 0, -13});
    placePlayer({0, 0, 13});
    wake();
    ASSERT_TRUE(granny->seesPlayer());
    EXPECT_EQ(agent->speed, 4.5f);
    EXPECT_FLOAT_EQ(granny->chaseTime(), 3.f);
    EXPECT_TRUE(pose("isRun"));
    EXPECT_FALSE(pose("isIdle"));

    placePlayer({0, 0, 12});
    hidePlayer(true);
    // Exactly the 3 s of chase memory. The two frames after it show the change to the patrol step.
    frames(150);
    EXPECT_FALSE(granny->seesPlayer());
    EXPECT_EQ(agent->speed, 4.5f) << "still running on her chase memory";
    EXPECT_LT(glm::distance(*agent->destination(), glm::vec3(0, 0, 12)), 0.3f) << "to where the player is";
    frames(2);
    // Nearer than 3 m, an unseen player with no memory left triggers no step at all, so the patrol
    // speed can be expected just beyond that. She covers at most about 13.5 m of the 25 in 3 s.
    ASSERT_GT(glm::distance(at(), playerObject->transform()->position()), 3.f);
    EXPECT_EQ(agent->speed, 1.5f) << "the patrol step walks on";
    EXPECT_TRUE(pose("isWalk"));
    EXPECT_FALSE(pose("isRun"));
}

// In view at exactly 3 m is not "far": she chases without refilling her chase memory; just
// beyond 3 m the chase refills it.
TEST_F(GrannyAiTest, InViewAtThreeMetresSheChasesWithoutRefillingHerMemory) {
    granny->FirstSite = true;  // no first-sighting laugh, which fills the memory itself
    // One frame short of wake(): the player is known but no step has run, so the memory is still 0
    // when the player is placed at 3 m.
    frames(11);
    placePlayer(at() + glm::vec3(0, 0, 3));
    frames(1);
    ASSERT_TRUE(granny->seesPlayer());
    EXPECT_EQ(agent->speed, 4.5f);
    EXPECT_TRUE(pose("isRun"));
    EXPECT_EQ(granny->chaseTime(), 0.f);

    // She has moved for a frame, so the new place is taken from her present position and facing.
    placePlayer(at() + ahead() * 3.2f);
    frames(1);
    ASSERT_TRUE(granny->seesPlayer());
    EXPECT_FLOAT_EQ(granny->chaseTime(), 3.f);
}

TEST_F(GrannyAiTest, AttacksAtArmsLengthAndTheAnimationDealsTheBlowAndEndsIt) {
    placePlayer({0, 0, 0.5f});
    wake();
    EXPECT_FALSE(agent->enabled());
    EXPECT_EQ(agent->speed, 0.f);
    EXPECT_TRUE(pose("isAttack"));
    const int type = animator->getInteger("AttackType");
    EXPECT_GE(type, 0);
    EXPECT_LT(type, 10);
    EXPECT_EQ(granny->chaseTime(), 0.f);

    // The brain rests until the animation calls NAVMeshEnable; EndAttack lands the blow first.
    character->currentHealth = 1000.f;
    // Fixes the type she drew, so that the same attack plays in each run, and makes the later
    // reset to 0 visible, since 0 can also be drawn.
    animator->setInteger("AttackType", 7);
    int frame = 0;
    // The agent is disabled during the attack, so its return marks the end. The loop gives the
    // clip up to 3 s.
    for (; frame < 150 && !agent->enabled(); ++frame) frames(1);
    ASSERT_TRUE(agent->enabled()) << "the attack animation ended";
    EXPECT_EQ(character->hitsTaken(), 1);
    EXPECT_EQ(character->currentHealth, 1000.f - granny->blowDamage.damageValue);
    EXPECT_EQ(animator->getInteger("AttackType"), 0) << "the end of the attack resets its type";
}

TEST_F(GrannyAiTest, TheBlowHurtsWithinReachOnly) {
    granny->blowDamage.damageValue = 40;
    wake();
    // 1.29 and 1.31 bracket the reach of 1.3 m closely without testing the border itself, where
    // rounding could decide.
    for (const float distance : {0.5f, 1.29f, 1.31f, 3.f}) {
        SCOPED_TRACE(distance);
        // hitsTaken() counts over the whole test, so a case is judged by the difference.
        const int before = character->hitsTaken();
        character->currentHealth = 100.f;
        placePlayer(at() + glm::vec3(0, 0, distance));
        granny->EndAttack();
        const bool hurt = distance < 1.3f;
        EXPECT_EQ(character->hitsTaken() - before, hurt ? 1 : 0);
        EXPECT_EQ(character->currentHealth, hurt ? 60.f : 100.f);
    }
}

TEST_F(GrannyAiTest, ForTwoSecondsAfterAHitSheChasesInsteadOfAttacking) {
    placePlayer({0, 0, 0.5f});
    // Stops just before her first brain step, so the hit lands before she can begin an attack on a
    // player half a metre away.
    frames(11);
    granny->Damage(10);
    EXPECT_EQ(granny->CurrentHealth, 90);
    // Keep the player half a metre in front of her, in view, whatever she does.
    auto step = [&](int n) {
        for (int i = 0; i < n; ++i) {
            frames(1);
            // Moved after the frame, so the next brain step finds the player within arm's length
            // and in view, even though she runs on.
            placePlayer(at() + ahead() * 0.5f);
        }
    };
    step(99);  // 1.98 s after the hit
    EXPECT_TRUE(granny->isHit());
    EXPECT_TRUE(agent->enabled()) << "no attack while hit";
    EXPECT_TRUE(pose("isRun"));
    EXPECT_FLOAT_EQ(granny->chaseTime(), 3.f);
    // The brain step comes before the hit expires within the same frame, so the attack is not due
    // until one frame later.
    step(1);  // 2.0 s: the hit is forgotten after this frame's brain step
    EXPECT_FALSE(granny->isHit());
    EXPECT_TRUE(agent->enabled());
    step(1);
    EXPECT_FALSE(agent->enabled()) << "now she attacks";
    EXPECT_TRUE(pose("isAttack"));
}

TEST_F(GrannyAiTest, DiesAtZeroIgnoresLaterHitsAndRevivesWithTwoHundred) {
    granny->PatrolSound = sound("Patrol", "audio/step.wav");
    granny->ChaseSound = sound("Chase", "audio/growl.wav");
    // Both are started by hand, so that finding them silent after her death means that dying
    // stopped them.
    granny->PatrolSound->Play();
    granny->ChaseSound->Play();
    placePlayer({0, 0, 8});
    wake();

    granny->Damage(60);
    EXPECT_EQ(granny->CurrentHealth, 40);
    EXPECT_TRUE(agent->enabled());
    granny->Damage(40);
    EXPECT_EQ(granny->CurrentHealth, 0);
    EXPECT_FALSE(agent->enabled());
    EXPECT_EQ(agent->speed, 0.f);
    EXPECT_TRUE(pose("isDeath"));
    EXPECT_FALSE(pose("isRun"));
    EXPECT_FALSE(granny->PatrolSound->isPlaying());
    EXPECT_FALSE(granny->ChaseSound->isPlaying());

    // Without the check for death this would take the health from 0 to -30.
    granny->Damage(30);
    EXPECT_EQ(granny->CurrentHealth, 0) << "a hit on the dead is ignored";
    frames(50);
    EXPECT_TRUE(granny->seesPlayer()) << "only the vision test runs";
    EXPECT_TRUE(pose("isDeath"));
    EXPECT_FALSE(agent->enabled());
    // With the 50 frames above this makes 1.6 s for the animator to arrive in its Death state.
    frames(30);
    EXPECT_TRUE(animator->isInState(0, "Death"));

    granny->revive();
    EXPECT_EQ(granny->CurrentHealth, 200);
    EXPECT_TRUE(agent->enabled());
    // revive() restores health and agent at once, but the animator flags wait for the next brain
    // step. The player is still in view at 8 m, so that step is a chase.
    frames(1);
    EXPECT_FALSE(pose("isDeath"));
    EXPECT_TRUE(pose("isRun"));
}

// Sight and chase are separate: she still sees the dead player but takes the patrol step. SetUp
// gives her no walk points, so she stands idle.
TEST_F(GrannyAiTest, PatrolsWhenThePlayerIsDeadEvenInPlainView) {
    character->currentHealth = 0.f;
    placePlayer({0, 0, 5});
    wake();
    EXPECT_TRUE(granny->seesPlayer());
    EXPECT_EQ(agent->speed, 0.f) << "waiting at her place";
    EXPECT_TRUE(pose("isIdle"));
}

TEST_F(GrannyAiTest, WalksToAHeardSoundUntilWithinTwoMetres) {
    GameObject* noise = world.createObject("Noise");
    noise->transform()->setPosition({6, 0, 0});
    granny->heardSoundPosition = noise->transform();
    granny->heardSound = true;
    placePlayer({0, 0, -12});  // behind her, out of sight
    wake();
    EXPECT_EQ(agent->speed, 1.5f);
    EXPECT_TRUE(pose("isWalk"));
    EXPECT_LT(glm::distance(*agent->destination(), glm::vec3(6, 0, 0)), 0.2f);
    float d = 99.f;
    // She has about 4 m to walk before she is within 2 m, roughly 2.7 s at 1.5 m/s, so 400 frames,
    // 8 s, are ample.
    for (int i = 0; i < 400 && granny->heardSound; ++i) {
        frames(1);
        d = glm::distance(at(), noise->transform()->position());
    }
    EXPECT_FALSE(granny->heardSound);
    EXPECT_LT(d, 2.f);
    // One frame at 1.5 m/s covers 0.03 m, so the first position inside 2 m is still well above
    // 1.9.
    EXPECT_GT(d, 1.9f) << "given up as soon as she is within 2 m";
}

// The gap between the steps: too near for the patrol, not in view and with an empty memory. The
// agent keeps the speed it had before she woke.
TEST_F(GrannyAiTest, PlayerCloseButUnseenWithNoMemoryChangesNothing) {
    placePlayer({0, 0, -2});  // behind her
    wake();
    EXPECT_FALSE(granny->seesPlayer());
    EXPECT_EQ(agent->speed, 3.5f) << "no step touched the agent";
    EXPECT_TRUE(pose("isIdle"));
    EXPECT_FALSE(pose("isWalk"));
}

TEST_F(GrannyAiTest, InactiveBrainOnlyLooks) {
    // Each pass sets one of the two switches and clears the other, so each must stop the brain by
    // itself. At half a metre she would otherwise attack.
    for (const bool dummy : {true, false}) {
        SCOPED_TRACE(dummy);
        granny->aiState = dummy ? GrannyAi::AiState::Dummy : GrannyAi::AiState::AI;
        granny->IsInTimeSlowArea = !dummy;
        placePlayer(at() + glm::vec3(0, 0, 0.5f));
        frames(12);
        EXPECT_TRUE(granny->seesPlayer());
        EXPECT_TRUE(agent->enabled()) << "no attack";
        EXPECT_EQ(agent->speed, 3.5f);
    }
}

TEST_F(GrannyAiTest, WalksHerCircuitWaitingFiveSecondsAtEachPoint) {
    GameObject* a = world.createObject("A");
    a->transform()->setPosition({4, 0, 0});
    GameObject* b = world.createObject("B");
    b->transform()->setPosition({4, 0, -4});
    granny->WalkPoints = {a->transform(), b->transform()};
    granny->Timeleft = 1.f;  // the level's value: only the first wait
    // The player stands 10 m ahead in plain view; without this she would chase instead of walking
    // the circuit.
    granny->VisionOn = false;
    wake();
    EXPECT_TRUE(pose("isIdle"));
    EXPECT_EQ(agent->speed, 0.f);
    frames(45);
    // 57 frames have passed and her steps began in the 12th, so about 0.92 s of the 1 s wait is
    // used. Ten more frames take it past the end.
    EXPECT_EQ(granny->nextWalkPoint(), 0);
    frames(10);
    // nextWalkPoint() is already the point after the one she is walking to: 1 on the way to the
    // first, and 0 again on the way to the second.
    EXPECT_EQ(granny->nextWalkPoint(), 1) << "off to the first point";
    EXPECT_FLOAT_EQ(granny->Timeleft, 5.f);

    // Waits up to 10 s for the remaining path to fall below 0.7 m, then gives the brain one frame
    // to react. The true distance may be slightly larger, hence the 0.8 m limit.
    const auto arriveAt = [&](GameObject* point) {
        for (int i = 0; i < 500 && agent->remainingDistance() >= 0.7f; ++i) frames(1);
        frames(1);
        EXPECT_LT(horizontalDistance(at(), point->transform()->position()), 0.8f);
        EXPECT_TRUE(pose("isIdle"));
    };
    frames(2);
    EXPECT_TRUE(pose("isWalk"));
    EXPECT_EQ(agent->speed, 1.5f);
    arriveAt(a);
    // 240 frames are 4.8 s, still inside the wait; 15 more make 5.1 s and she has left.
    frames(240);  // 4.8 s of the 5 s wait
    EXPECT_EQ(granny->nextWalkPoint(), 1);
    frames(15);
    EXPECT_EQ(granny->nextWalkPoint(), 0) << "off to the second point, then round again";
    // Gives the new leg time to begin, so that arriveAt() does not take the short distance left
    // from the old one for an arrival.
    frames(2);
    arriveAt(b);
}

TEST_F(GrannyAiTest, LaughsOnceUntilSheHasStoodAtAPatrolPoint) {
    GameObject* glow = world.createObject("Shoot Glow");
    glow->setActive(false);
    granny->isTutorial = true;
    granny->ShootButtonGlow = glow;
    placePlayer({0, 0, 6});
    wake();
    EXPECT_TRUE(granny->FirstSite);
    EXPECT_TRUE(granny->laugh->isPlaying());
    EXPECT_TRUE(glow->activeSelf());
    // The source loops, so it has to be silenced by hand before a second laugh could be noticed.
    granny->laugh->Stop();
    frames(5);
    EXPECT_TRUE(granny->seesPlayer());
    EXPECT_FALSE(granny->laugh->isPlaying()) << "no second laugh while she keeps seeing the player";

    // A dead player sends her back to patrolling: she walks on to the chase's last destination.
    character->currentHealth = 0.f;
    hidePlayer(true);
    // FirstSite falls back to false when she stands at a patrol point, which allows the next
    // laugh. She gets up to 12 s to walk there.
    for (int i = 0; i < 600 && granny->FirstSite; ++i) frames(1);
    ASSERT_FALSE(granny->FirstSite) << "she stood at a point";
    EXPECT_FALSE(granny->laugh->isPlaying());
    // Shown before it moves: a collider enabled again keeps its body where it was disabled.
    hidePlayer(false);
    placePlayer(at() + ahead() * 4.f);
    frames(1);
    // The player's health is still 0 here: the laugh follows the sighting, whether or not a chase
    // can come of it.
    EXPECT_TRUE(granny->laugh->isPlaying());
}

}  // namespace
