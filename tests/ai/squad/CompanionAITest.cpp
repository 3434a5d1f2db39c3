// The unarmed companion, its enemy sensor and the squad member setter on a small baked floor
// with a player tagged "Player" at the origin. The companion's agent does not move its object, so
// every distance stays where the test puts it. Frames are 0.02 s.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "ai/squad/CompanionAI.h"
#include "ai/squad/CustomSensor.h"
#include "ai/squad/SquadMemberSetter.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavService.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/packages/squad/FormationFollower.h"
#include "platform/packages/squad/SquadLeader.h"

namespace {

using namespace platform;
using gloam::CompanionAI;
using gloam::CustomSensor;
using gloam::SquadMemberSetter;
using AiState = CompanionAI::AiState;

constexpr float kFrame = 0.02f;
constexpr std::array<const char*, 5> kFlags = {"idle", "walk", "crouchIdle", "run", "crouchWalk"};

// Converts a time to whole frames, rounded to the nearest. The added half matters because the
// float quotient can land just under a whole number and the cast cuts downward: 0.2 s comes out as
// 10 frames and 1.4 s as 70.
int seconds(float s) { return int(s / kFrame + 0.5f); }

// Heading about the vertical, in degrees, of an object's forward axis.
float yawOf(const Transform& t) {
    // The x component comes first in atan2, so +z reads 0, +x reads 90 and -z reads 180 or -180,
    // depending on the sign of a tiny x.
    const glm::vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

class CompanionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id gives test processes running side by side their own directory, which
        // TearDown removes. The variable is set ahead of the bake, and the final 1 makes it
        // replace a value the environment already holds.
        cache = std::filesystem::temp_directory_path() / ("gloam-companion-" + std::to_string(::getpid()));
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        NavInputGeometry floor;
        floor.addBox({0.f, -0.25f, 0.f}, {40.f, 0.25f, 40.f});
        ASSERT_TRUE(world.service<NavService>().bake(floor));

        playerObject = world.createObject("Player");
        playerObject->setTag("Player");
        character = playerObject->addComponent<PlayerCharacter>();
    }
    void TearDown() override { std::filesystem::remove_all(cache); }

    // A companion `distance` metres behind the player (on -z), facing away from it (-z).
    CompanionAI* companion(float distance) {
        // Each call overwrites agent, animator and brain, so the helpers below speak of the latest
        // companion alone. A test that builds several destroys one before it makes the next.
        GameObject* g = world.createObject("Companion");
        g->setActive(false);  // the animator reads its controller when it wakes
        g->transform()->setPosition({0.f, 0.f, -distance});
        g->transform()->setRotation(lookRotation({0.f, 0.f, -1.f}));
        agent = g->addComponent<NavMeshAgent>();
        agent->updatePosition = false;
        // With the agent's turning off as well, a change of facing seen in a test comes from the
        // companion's own code.
        agent->updateRotation = false;
        animator = g->addComponent<Animator>();
        animator->controller = AssetRef{"animators/companion.json"};
        brain = g->addComponent<CompanionAI>();
        g->setActive(true);
        return brain;
    }
    void frames(int n) { world.runFrames(n, kFrame); }
    // The player `distance` metres in front of the companion along +z.
    void playerAt(float distance) {
        // Measured from where the companion stands now, and it is the player that is moved, so a
        // distance can change in the middle of a test without disturbing the companion.
        playerObject->transform()->setPosition(brain->transform()->position() + glm::vec3(0.f, 0.f, distance));
    }
    std::string pose() const {
        // Joins the flags that are on, in kFlags order, with a plus sign. Two at once give
        // "walk+run" and fail a comparison with a single pose, so each check also proves that the
        // other four flags are off. No flag gives an empty string.
        std::string shown;
        for (const char* f : kFlags)
            if (animator->getBool(f)) shown += std::string(shown.empty() ? "" : "+") + f;
        return shown;
    }
    bool headingForPlayer() const {
        // Without a destination the answer is false. The 0.3 m allowance is far smaller than the
        // steps by which tests move the player, so a destination left over from an earlier place
        // does not pass.
        return agent->destination() && glm::distance(*agent->destination(), playerObject->transform()->position()) < 0.3f;
    }

    std::filesystem::path cache;
    World world;
    // These pointers do not own anything: the world does. The last three dangle once the companion
    // is destroyed, until companion() sets them again.
    GameObject* playerObject = nullptr;
    PlayerCharacter* character = nullptr;
    NavMeshAgent* agent = nullptr;
    Animator* animator = nullptr;
    CompanionAI* brain = nullptr;
};

// The rows sample four bands: beyond 12 m it stands, between 4 and 12 m it runs, between 2 and 4 m
// it walks, and nearer it stands. A crouching player changes the pose but not the speed, so 11 m
// gives "crouchWalk" at 3.5. Beyond 12 m the crouch is not mirrored.
TEST_F(CompanionTest, EachDistanceBandMovesAndPosesItMirroringTheCrouch) {
    struct Case {
        float distance;
        bool crouching;
        const char* pose;
        float speed;
        bool moves;
    };
    // A fresh companion's countdowns are at 0, so walking and running start at once.
    const Case cases[] = {
        {12.5f, false, "idle", 0.f, false},      {12.5f, true, "idle", 0.f, false},
        {11.f, false, "run", 3.5f, true},        {11.f, true, "crouchWalk", 3.5f, true},
        {3.f, false, "walk", 1.5f, true},        {3.f, true, "crouchWalk", 1.5f, true},
        {1.f, false, "idle", 0.f, false},        {1.f, true, "crouchIdle", 0.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.distance) + (c.crouching ? " m, crouching" : " m"));
        companion(c.distance);
        character->isCrouching = c.crouching;
        // No row expects 9, so a matching speed must have been written by the companion during the
        // frame, including the 0 of the standing rows.
        agent->speed = 9.f;
        frames(1);
        EXPECT_EQ(pose(), c.pose);
        EXPECT_FLOAT_EQ(agent->speed, c.speed);
        EXPECT_EQ(headingForPlayer(), c.moves);
        world.destroy(brain->gameObject());
        frames(1);
    }
}

TEST_F(CompanionTest, OnABandEdgeOrOnThePlayerItKeepsWhatItWasDoing) {
    // A fresh companion would act at once in either neighbouring band, so anything it does shows.
    for (float distance : {12.f, 4.f, 2.f, 0.f}) {
        SCOPED_TRACE(distance);
        companion(distance);
        // The companion starts in this frame, before the marks below are laid, so what it writes
        // at start-up cannot be taken for a reaction to the distance.
        frames(1);
        for (const char* f : kFlags) animator->setBool(f, false);
        // The player is upright here, so no band would choose "crouchIdle", and no band sets a
        // speed of 9. Either mark changing would show that a band had acted.
        animator->setBool("crouchIdle", true);
        agent->speed = 9.f;
        frames(5);
        EXPECT_EQ(pose(), "crouchIdle");
        EXPECT_FLOAT_EQ(agent->speed, 9.f);
        EXPECT_FALSE(agent->destination());
        world.destroy(brain->gameObject());
        frames(1);
    }
}

// At 5 m it is in the running band, but walking has filled the run countdown to 1.5 s, or 75
// frames. The checks fall on either side, after 70 frames and after 80, and until then it keeps
// the walking pose and speed.
TEST_F(CompanionTest, ItRunsOneAndAHalfSecondsAfterItLastWalked) {
    companion(3.f);
    frames(1);
    ASSERT_EQ(pose(), "walk");
    playerAt(5.f);
    frames(seconds(1.4f));
    EXPECT_EQ(pose(), "walk");
    EXPECT_FLOAT_EQ(agent->speed, 1.5f);
    frames(seconds(0.2f));
    EXPECT_EQ(pose(), "run");
    EXPECT_FLOAT_EQ(agent->speed, 3.5f);
    // Once run down the countdown stays there: every frame sends it after the player again.
    playerAt(8.f);
    frames(1);
    EXPECT_TRUE(headingForPlayer());
    EXPECT_LE(brain->runTime, 0.f);
}

// Standing fills the walk countdown to half a second, or 25 frames. The checks come after 20 and
// 30 frames, and during the wait it is given no destination towards the player either.
TEST_F(CompanionTest, ItWalksHalfASecondAfterItStood) {
    companion(1.f);
    frames(1);
    ASSERT_EQ(pose(), "idle");
    playerAt(3.f);
    frames(seconds(0.4f));
    EXPECT_EQ(pose(), "idle");
    EXPECT_FALSE(headingForPlayer());
    frames(seconds(0.2f));
    EXPECT_EQ(pose(), "walk");
    EXPECT_TRUE(headingForPlayer());
}

TEST_F(CompanionTest, FarOffItTurnsToFaceThePlayerWithoutMoving) {
    companion(12.5f);
    // The start faces -z, which yawOf may report with either sign, hence the absolute value. The
    // turn to 0 is therefore the longest one possible.
    ASSERT_NEAR(std::abs(yawOf(*brain->transform())), 180.f, 0.5f);
    frames(seconds(2.f));
    EXPECT_NEAR(yawOf(*brain->transform()), 0.f, 1.f);
    EXPECT_FALSE(agent->destination());
    EXPECT_FLOAT_EQ(agent->speed, 0.f);
}

// The calls go by name through invoke, as a scene makes them, with two frames for the call and an
// update to follow. The player stays at 3 m throughout, so the state alone explains each change.
// The hold stops the speed and leaves the pose, while the stop also sets "idle".
TEST_F(CompanionTest, SceneCallsHoldStopAndReleaseIt) {
    companion(3.f);
    frames(1);
    ASSERT_EQ(pose(), "walk");

    brain->invoke("changeAiToTemp", 0.f);
    frames(2);
    EXPECT_EQ(brain->currentState, AiState::tempAI);
    EXPECT_EQ(pose(), "walk") << "the hold keeps the pose it caught";
    EXPECT_FLOAT_EQ(agent->speed, 0.f);

    brain->invoke("ChangeAiToStopAI", 0.f);
    frames(2);
    EXPECT_EQ(brain->currentState, AiState::StopAi);
    EXPECT_EQ(pose(), "idle");
    EXPECT_FLOAT_EQ(agent->speed, 0.f);

    brain->invoke("ChangeAiToAi", 0.f);
    frames(2);
    EXPECT_EQ(brain->currentState, AiState::NormalAI);
    // Two frames are only 0.04 s, so after the release it walks at once and does not sit out the
    // half second it waits after standing.
    EXPECT_EQ(pose(), "walk");
    EXPECT_FLOAT_EQ(agent->speed, 1.5f);
}

TEST_F(CompanionTest, WithItsAgentOffItWaitsUntilNavmeshTrue) {
    // At 11 m a companion with a working agent runs in its first frame, so "idle" here comes from
    // the disabled agent.
    companion(11.f);
    agent->setEnabled(false);
    frames(3);
    EXPECT_EQ(pose(), "idle");
    EXPECT_FALSE(headingForPlayer());
    brain->invoke("navmeshTrue", 0.f);
    frames(2);
    EXPECT_TRUE(agent->enabled());
    EXPECT_EQ(pose(), "run");
    EXPECT_TRUE(headingForPlayer());
}

TEST_F(CompanionTest, WithoutAPlayerCharacterOrAPlayerItWarnsOnceAndStays) {
    // The order counts: the first pass removes only the component and the second the whole player.
    // The other way round, `character` would already be gone when the second pass came to destroy
    // it.
    for (bool playerGone : {false, true}) {
        SCOPED_TRACE(playerGone ? "no player" : "player without PlayerCharacter");
        if (playerGone) world.destroy(playerObject);
        else world.destroy(character);
        frames(1);
        // Opened after the removal and before the companion exists, so the count covers this
        // companion's messages alone. Twenty frames show that the warning is not repeated each
        // frame.
        LogCapture log;
        companion(11.f);
        frames(20);
        EXPECT_EQ(log.count(LogLevel::Warning), 1u);
        EXPECT_TRUE(log.contains(playerGone ? "no object tagged \"Player\"" : "has no PlayerCharacter", LogLevel::Warning));
        EXPECT_FALSE(agent->destination());
        EXPECT_EQ(pose(), "idle");
        world.destroy(brain->gameObject());
        frames(1);
    }
}

class CustomSensorTest : public ::testing::Test {
protected:
    // "Ai" is the tag the sensor collects, so passing another tag makes an object it must ignore.
    GameObject* enemy(const glm::vec3& at, const char* tag = "Ai") {
        GameObject* g = world.createObject("Enemy");
        g->setTag(tag);
        g->transform()->setPosition(at);
        return g;
    }
    // The sensor at the origin facing +z (yaw 0); it lists its enemies in its first frame.
    void startSensor() {
        watcher = world.createObject("Watcher");
        sensor = watcher->addComponent<CustomSensor>();
        frames(1);
    }
    void frames(int n) { world.runFrames(n, kFrame); }

    World world;
    GameObject* watcher = nullptr;
    CustomSensor* sensor = nullptr;
};

// The reach is compared squared, against 20: 4.4 m gives 19.36 and is in, 4.5 m gives 20.25 and is
// out. The two at 2 m tie. The one tagged "Enemy" and the late one at 0.5 m are nearer than all
// the others, so either would win if it were listed.
TEST_F(CustomSensorTest, PicksTheNearestTaggedEnemyWithinReach) {
    GameObject* nearA = enemy({2, 0, 0});
    GameObject* far = enemy({0, 0, 4.4f});
    GameObject* nearB = enemy({0, 0, -2});
    enemy({0, 0, 1}, "Enemy");
    enemy({0, 0, 4.5f});
    startSensor();
    enemy({0, 0, 0.5f});  // tagged after the start: not listed
    ASSERT_EQ(sensor->enemyList.size(), 4u);
    EXPECT_EQ(sensor->GetClosestEnemy(), nearA) << "ties keep the earlier entry; other tags are not enemies";

    world.destroy(nearA);
    world.destroy(nearB);
    frames(1);
    EXPECT_EQ(sensor->GetClosestEnemy(), far) << "gone entries are passed over; 4.4 m is within the squared reach of 20";
    world.destroy(far);
    frames(1);
    EXPECT_EQ(sensor->GetClosestEnemy(), nullptr) << "4.5 m is beyond it";
}

TEST_F(CustomSensorTest, LookAtEnemyTurnsItLevelTowardTheEnemyForHalfASecond) {
    // Level with the sensor this enemy lies at yaw 90, and its 2 m of height would tilt the sensor
    // if the turn followed the full direction.
    enemy({3, 2, 0});
    startSensor();
    sensor->invoke("LookAtEnemy", 0.f);
    frames(seconds(0.3f));
    EXPECT_TRUE(sensor->lookNow);
    const float turned = yawOf(*watcher->transform());
    EXPECT_GT(turned, 45.f);
    EXPECT_NEAR(glm::dot(watcher->transform()->up(), glm::vec3(0, 1, 0)), 1.f, 1e-4f) << "it turns about the vertical only";
    frames(seconds(0.3f));
    EXPECT_FALSE(sensor->lookNow);
    const float settled = yawOf(*watcher->transform());
    frames(seconds(0.5f));
    EXPECT_FLOAT_EQ(yawOf(*watcher->transform()), settled) << "the look ends after half a second";
    // The look is timed and does not run until it is aligned, so the test asks only for further
    // turning in the second stretch, not for exactly 90 degrees.
    EXPECT_GT(settled, turned);
}

TEST_F(CustomSensorTest, NothingToLookAtKeepsTheFacing) {
    LogCapture log;
    enemy({0, 3, 0});  // straight above: no horizontal direction
    startSensor();
    watcher->transform()->setRotation(lookRotation({1, 0, 0}));
    sensor->LookAtEnemy();
    frames(seconds(0.3f));
    EXPECT_FLOAT_EQ(yawOf(*watcher->transform()), 90.f);
    EXPECT_NEAR(glm::dot(watcher->transform()->up(), glm::vec3(0, 1, 0)), 1.f, 1e-6f);

    // The entry stays in the list but no longer refers to an object, so for the three calls below
    // the list holds no enemy.
    world.destroy(sensor->enemyList[0].get());
    frames(1);
    for (int i = 0; i < 3; ++i) sensor->LookAtEnemy();
    frames(seconds(0.3f));
    EXPECT_FLOAT_EQ(yawOf(*watcher->transform()), 90.f);
    int reported = 0;
    for (const LogLine& l : log.lines()) reported += l.text.find("no enemy tagged") != std::string::npos;
    EXPECT_EQ(reported, 1) << "an empty list is reported once";
}

TEST(SquadMemberSetterTest, HandsItsListToTheCaptainWhenCreated) {
    World world;
    GameObject* leaderObject = world.createObject("Leader");
    auto* leader = leaderObject->addComponent<SquadLeader>();
    // An earlier member shows that the setter replaces the captain's list: appending would leave
    // three entries.
    leader->members.emplace_back(world.createObject("Old Member")->addComponent<FormationFollower>());
    auto* a = world.createObject("A")->addComponent<FormationFollower>();
    auto* b = world.createObject("B")->addComponent<FormationFollower>();

    GameObject* holder = world.createObject("Setter");
    // Kept inactive until the captain and the list are filled in, because the handover happens on
    // activation. The checks follow setActive directly, with no frame between.
    holder->setActive(false);
    auto* setter = holder->addComponent<SquadMemberSetter>();
    setter->captain = leader;
    setter->squadMembers = {a, b};
    holder->setActive(true);
    ASSERT_EQ(leader->members.size(), 2u);
    EXPECT_EQ(leader->members[0].get(), a);
    EXPECT_EQ(leader->members[1].get(), b);

    LogCapture log;
    GameObject* lone = world.createObject("Lone Setter");
    lone->setActive(false);
    lone->addComponent<SquadMemberSetter>()->squadMembers = {a};
    lone->setActive(true);
    world.runFrames(2, kFrame);
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.contains("no captain set", LogLevel::Warning));
    EXPECT_EQ(leader->members.size(), 2u);
}

}  // namespace
