// The fat brute on a baked floor with a player (tagged "Player", carrying IAmPlayer) and one
// companion: its patrol and the sighting or hit that ends it for good, the walk and run delays,
// the attack stance and selector, the blow, target switching between player and companion,
// hits, death, the get-up, and the lists a level may leave short or empty.
// Frames are 0.02 s; the hunter starts in the first frame.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ai/antagonists/Fat.h"
#include "ai/squad/FieldOfView.h"
#include "ai/squad/IAmPlayer.h"
#include "ai/squad/IAmZombie.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/packages/character/Ragdoll.h"
#include "platform/packages/character/RagdollBlender.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsService.h"
#include "platform/ui/Slider.h"
#include "tests/ai/antagonists/HunterFixture.h"

namespace {

using namespace platform;
using gloam::Fat;
using gloam::FieldOfView;
using State = Fat::FatState;

// Steps one Fat brain through a baked level in 0.02 s frames and reads back its state, the agent's
// speed and destination, the animator and the player's health. SetUp builds the player first and
// the hunter second. The tests then set level values such as the state, the waypoints or the
// candidate list, start the hunter with wake() and advance with frames() or until(). until()
// returns the seconds it waited, which the tests check as pauses and hold times. Positions are
// mostly given relative to at(), because the hunter walks between steps.
constexpr float kFrame = kHunterFrame;

// A line counts once however often the fragment occurs in it, so a result of 1 means that a
// warning was logged a single time and not repeated per frame.
std::size_t linesWith(const LogCapture& log, const std::string& fragment) {
    std::size_t n = 0;
    for (const LogLine& l : log.lines())
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

class FatTest : public HunterFixture<Fat> {
protected:
    // The order matters: buildHunter() must come before the lines that write to brain, and the
    // player must exist before its transform goes into bothTarget. The companion starts 30 m to
    // the side, so a test that needs it near has to move it.
    void SetUp() override {
        buildPlayer("gloam-fat");
        playerObject->addComponent<gloam::IAmPlayer>();
        companion = world.createObject("Adam")->transform();
        companion->setPosition({-30.f, 0.f, 0.f});
        buildHunter("Fat", "animators/fat.json");
        brain->fatRagdoll.root = ragdollTemplate;
        brain->bothTarget = {companion, playerObject->transform()};
    }
    // Both callers run this before wake(), so the first frame already finds the patrol state and
    // its two waypoints.
    void patrolBetween(const glm::vec3& a, const glm::vec3& b) {
        brain->fatState = State::Patrol;
        waypointsAt(a, b);
    }

    Transform* companion = nullptr;
};

// The player starts 40 m off, out of the sensor's reach, so the first half is pure patrol. The
// second half shows that one sighting is enough: losing sight again leads to running, not back to
// the waypoints.
TEST_F(FatTest, PatrolsWithPausesUntilTheSensorSeesATargetThenHuntsForGood) {
    patrolBetween({0.f, 0.f, 6.f}, {0.f, 0.f, -6.f});
    placePlayer({0.f, 0.f, 40.f});
    wake();
    frames(5);
    EXPECT_EQ(agent->speed, 1.3f);
    EXPECT_LT(glm::distance(*agent->destination(), glm::vec3(0, 0, 6)), 0.3f);

    // Pauses are whole seconds. The measured time is rounded before the lookup, so 2.98 s counts
    // as 3, while a pause that rounds to 1 or 5 fails.
    const std::set<int> pauses = {2, 3, 4};
    for (int leg = 0; leg < 3; ++leg) {
        SCOPED_TRACE(leg);
        until([&] { return brain->isPatrolIdle; }, 12.f);
        ASSERT_TRUE(brain->isPatrolIdle);
        frames(1);
        EXPECT_EQ(agent->speed, 0.f);
        // One frame of the pause was already spent on the speed check above, and until() does not
        // count it, so kFrame is added back.
        const float pause = until([&] { return !brain->isPatrolIdle; }, 6.f) + kFrame;
        EXPECT_TRUE(pauses.count(int(std::lround(pause)))) << pause;
        EXPECT_EQ(brain->fatState, State::Patrol);
    }
    EXPECT_EQ(brain->lap, 1) << "three waypoints passed on a circuit of two";

    // The patrol has turned the hunter, so "in front" has to come from its present facing.
    // Dropping y and normalising again makes the 8 m a true distance along the floor.
    const glm::vec3 ahead = glm::normalize(glm::vec3(hunter->transform()->forward().x, 0.f, hunter->transform()->forward().z));
    placePlayer(at() + ahead * 8.f);
    until([&] { return brain->isPlayerDetect; }, 0.3f);
    EXPECT_TRUE(brain->isPlayerDetect);
    EXPECT_TRUE(brain->seesPlayer());
    EXPECT_NE(brain->fatState, State::Patrol);

    // Out of the sensor's reach and 30 m away: it runs after the player, never back to patrol.
    placePlayer(at() - ahead * 30.f);
    until([&] { return brain->fatState == State::Run; }, 1.f);
    EXPECT_EQ(brain->fatState, State::Run);
    frames(50);
    EXPECT_TRUE(sensor->visibleTargets.empty());
    EXPECT_NE(brain->fatState, State::Patrol);
    EXPECT_LT(glm::distance(*agent->destination(), playerObject->transform()->position()), 0.3f);
}

// The expectations straight after GetHit() run without a frame between, so the call itself must
// end the patrol. The 100 frames that follow, 2 s, leave ample time for the run delay.
TEST_F(FatTest, AHitEndsThePatrolForGoodWithoutChangingTheTarget) {
    patrolBetween({0.f, 0.f, 6.f}, {0.f, 0.f, -6.f});
    placePlayer({0.f, 0.f, 40.f});
    wake();
    frames(5);
    ASSERT_EQ(brain->fatState, State::Patrol);
    brain->GetHit(10.f);
    EXPECT_EQ(brain->fatState, State::Idle);
    EXPECT_TRUE(brain->isPlayerDetect);
    EXPECT_EQ(brain->target.get(), playerObject->transform());
    frames(100);
    EXPECT_EQ(brain->fatState, State::Run) << "the player is 40 m away, out of sight";
    EXPECT_LT(glm::distance(*agent->destination(), playerObject->transform()->position()), 0.3f);
}

// Walks the player inwards through the distance bands: 30 m gives Run, 12 m Walk, 3 m no change
// and 1.4 m the attack stance. Speeds are read one frame after the state, because the new state's
// step sets them.
TEST_F(FatTest, RunsAtFourBeyondTwentyWalksWithinItAndStandsInAttackRangeAtOnce) {
    // With speed 0 the agent cannot close the distance while the run delay is being timed.
    agent->speed = 0.f;
    placePlayer({0.f, 0.f, 30.f});
    brain->isPlayerDetect = true;
    wake();
    frames(14);
    EXPECT_EQ(brain->fatState, State::Idle) << "0.28 s: the run delay is still pending";
    frames(2);
    EXPECT_EQ(brain->fatState, State::Run) << "0.3 s after the distance check";
    frames(1);
    EXPECT_EQ(agent->speed, 4.f);
    EXPECT_GT(brain->InputVertical, 0.1f);

    placePlayer(at() + glm::vec3(0.f, 0.f, 12.f));
    until([&] { return brain->fatState == State::Walk; }, 0.7f);
    EXPECT_EQ(brain->fatState, State::Walk);
    frames(1);
    EXPECT_EQ(agent->speed, 2.f);

    // Walking at 2 m/s for 30 frames, 0.6 s, covers at most 1.2 m, so the gap stays at 1.8 m or
    // more. The check relies on the attack range being shorter than that.
    placePlayer(at() + glm::vec3(0.f, 0.f, 3.f));
    frames(30);
    EXPECT_EQ(brain->fatState, State::Walk) << "between the attack range and 5 m nothing changes";

    placePlayer(at() + glm::vec3(0.f, 0.f, 1.4f));
    frames(1);
    EXPECT_EQ(brain->fatState, State::Idle) << "at once, by the walking step's distance check";
    frames(1);
    EXPECT_TRUE(brain->isAttacking);
    EXPECT_EQ(agent->speed, 0.f);
    const int lowerBody = animator->state().layerIndex("LowerBody");
    // Stops the test when the layer name is not found, before a negative index reaches
    // layerWeight().
    ASSERT_GE(lowerBody, 0);
    EXPECT_EQ(animator->state().layerWeight(lowerBody), 0.5f);
}

TEST_F(FatTest, TheSelectorPicksFromMinusOneToThreeInRangeAndTheTickZeroesItOutOfRange) {
    agent->speed = 0.f;
    placePlayer({0.f, 0.f, 1.f});
    wake();
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        frames(1);
        seen.insert(brain->Attack_ID);
    }
    // Equality with the full set fails both when one of the five values does not turn up in 4 s
    // and when a value outside -1 to 3 does.
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1, 2, 3}));

    placePlayer({0.f, 0.f, 3.f});
    // The reset waits for the one-second refresh, hence a limit just above one second. The 60
    // frames after it, 1.2 s, span at least one more refresh.
    until([&] { return brain->Attack_ID == 0; }, 1.1f);
    for (int i = 0; i < 60; ++i) {
        frames(1);
        ASSERT_EQ(brain->Attack_ID, 0) << "out of range the one-second refresh keeps it at 0";
    }
}

TEST_F(FatTest, TheBlowReachesThePlayerBelowTheReachWhateverTheTarget) {
    wake();
    frames(1);
    // The target is the companion, about 30 m away, while the player is the one moved. A blow
    // measured against the target would miss in all four cases.
    brain->target = companion;
    const struct {
        float distance;
        bool hurts;
    } cases[] = {{2.4f, true}, {2.5f, false}, {0.5f, true}, {10.f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        character->currentHealth = 100.f;
        placePlayer(at() + glm::vec3(c.distance, 0.f, 0.f));
        // Called directly with no frame after placePlayer(), so the hunter cannot move and the
        // distance is the one in the table.
        brain->EndAttack();
        EXPECT_EQ(character->currentHealth < 100.f, c.hurts);
    }
}

// Two clocks meet here: a one-second tick that decides on a switch, and a 3 s hold that starts
// counting once the hunter has stood in its attack stance. Candidate switching is turned on by
// isMoreTargets.
TEST_F(FatTest, SwitchesToTheCompanionAfterOneSecondAndHoldsItUntilTheStanceAndItsTime) {
    brain->isMoreTargets = true;
    agent->speed = 0.f;
    companion->setPosition({-12.f, 0.f, 0.f});
    wake();
    // 49 frames are 0.98 s, just short of the first tick; two more make 1.02 s, just past it.
    frames(49);
    EXPECT_EQ(brain->target.get(), playerObject->transform());
    frames(2);
    ASSERT_EQ(brain->target.get(), companion);
    EXPECT_FALSE(brain->isPlayerTarget());
    EXPECT_TRUE(brain->HitingDelay());

    // 150 frames are 3 s, as long as the hold itself, so a hold that started at the switch instead
    // of at the stance would show here.
    frames(150);
    EXPECT_EQ(brain->target.get(), companion) << "held while it never stood in its attack stance";
    EXPECT_FALSE(brain->delayTargetArrived());

    // Brought into attack range: from the next tick on, the companion is held 3 s more.
    companion->setPosition(at() + glm::vec3(1.f, 0.f, 0.f));
    const float hold = until([&] { return brain->delayTargetArrived(); }, 1.1f);
    ASSERT_TRUE(brain->delayTargetArrived());
    EXPECT_LE(hold, 1.f + kFrame);
    const float back = until([&] { return brain->target.get() == playerObject->transform(); }, 5.f);
    EXPECT_EQ(brain->target.get(), playerObject->transform());
    EXPECT_TRUE(brain->isPlayerTarget());
    // The hold may run out between two ticks, so the switch back falls 3 to 4 s after the stance
    // was noted. One frame of slack is allowed at either end.
    EXPECT_GE(back, 3.f - kFrame);
    EXPECT_LE(back, 4.f + kFrame) << "the first tick after the hold ends";
}

TEST_F(FatTest, TheSwitchTellsThePlayerByItsMarkerAndSkipsAMissingCompanion) {
    // The decoy carries the marker but is neither tagged nor in a candidate list. Starting from it
    // still leads to the companion, so the marker decides, not the identity of the object.
    GameObject* decoy = world.createObject("Player Double");
    decoy->addComponent<gloam::IAmPlayer>();
    const struct {
        const char* what;
        std::vector<Ref<Transform>> candidates;
        Ref<Transform> from;
        Transform* expected;
    } cases[] = {
        {"player to companion", {companion, playerObject->transform()}, playerObject->transform(), companion},
        {"companion to player", {companion, playerObject->transform()}, companion, playerObject->transform()},
        {"any marked object counts as the player", {companion, playerObject->transform()}, decoy->transform(), companion},
        {"no target yet: the player", {companion, playerObject->transform()}, nullptr, playerObject->transform()},
        {"companion missing: stays", {nullptr, playerObject->transform()}, playerObject->transform(), playerObject->transform()},
        {"list empty: stays", {}, playerObject->transform(), playerObject->transform()},
        {"list empty: the tagged player", {}, companion, playerObject->transform()},
    };
    // Start-up runs before the table, so the list and target written for a case are the ones its
    // switch works from.
    wake();
    frames(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        brain->bothTarget = c.candidates;
        brain->target = c.from;
        // Both calls are made by hand with no frame between, which tests the choice of target
        // without the delays around it.
        brain->targetInterchangeDelay();
        brain->getTarget();
        EXPECT_EQ(brain->target.get(), c.expected);
    }
}

TEST_F(FatTest, HitsTruncateAndDeathAtZeroRaisesOnDeathOnceAndLeavesTheRagdoll) {
    int deaths = 0;
    brain->OnDeath.addListener([&](const Arg&) { ++deaths; });
    wake();
    frames(1);
    EXPECT_TRUE(slider->gameObject()->activeSelf());
    EXPECT_EQ(slider->maxValue, 100.f);

    // 100 - 50.5 is 49.5, which is kept as the integer 49. The bar follows in the next frame.
    brain->GetHit(50.5f);
    EXPECT_EQ(brain->hitPoints, 49);
    EXPECT_TRUE(brain->getHitDelay());
    frames(1);
    EXPECT_EQ(slider->value(), 49.f);

    // A follower's shot through the hunter's target marker takes the same road.
    auto* marker = hunter->addComponent<gloam::IAmZombie>();
    // 49 - 48 leaves 1, the lowest value that is still alive.
    marker->damage = 48;
    marker->HitZombie();
    frames(1);
    ASSERT_EQ(brain->hitPoints, 1);
    EXPECT_EQ(deaths, 0);

    // Moved off the origin so that the copy's position proves it was placed where the hunter died.
    hunter->transform()->setPosition({3.f, 0.f, 2.f});
    brain->GetHit(1.f);
    // A Ref turns false once its object is destroyed. The raw hunter pointer dangles after the
    // next frame and must not be used from there on.
    const Ref<GameObject> self = hunter;
    frames(1);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(slider->gameObject()->activeSelf());
    EXPECT_FALSE(self) << "destroyed at the end of the frame that saw 0";
    int copies = 0;
    for (GameObject* o : world.objects())
        if (o != ragdollTemplate && o->name().rfind("Fat Ragdoll", 0) == 0) {
            ++copies;
            EXPECT_EQ(o->transform()->position(), glm::vec3(3.f, 0.f, 2.f));
        }
    EXPECT_EQ(copies, 1);
    frames(5);
    EXPECT_EQ(deaths, 1);
}

TEST_F(FatTest, WithoutAPlayerEntryItTakesTheTaggedPlayerAndItsCharacter) {
    // With no marked entry in the list, the player has to be found by its tag, and the character
    // that takes the blow has to come from that object.
    brain->bothTarget = {companion};
    wake();
    frames(1);
    EXPECT_EQ(brain->player(), playerObject->transform());
    EXPECT_EQ(brain->thirdPersonController.get(), character);
    placePlayer(at() + glm::vec3(1.f, 0.f, 0.f));
    brain->EndAttack();
    EXPECT_LT(character->currentHealth, 100.f);
}

// Covers a null waypoint, an empty waypoint list, an index past the end and a target with no
// horizontal direction. The capture is created before wake() so that messages from start-up are
// counted as well.
TEST_F(FatTest, EmptyListsAndAZeroDirectionDoNothing) {
    brain->fatState = State::Patrol;
    brain->waypointsContainer = {nullptr};
    LogCapture log;
    wake();
    frames(2);
    brain->waypointsContainer.clear();
    frames(600);
    EXPECT_EQ(brain->currentWaypoint, 0);
    EXPECT_EQ(brain->fatState, State::Patrol);
    EXPECT_EQ(linesWith(log, "idleAudioClips"), 1u) << "twelve seconds of draws from an empty list, said once";
    // An index the level set past the end of the list reads nothing either.
    GameObject* far = world.createObject("Waypoint");
    far->transform()->setPosition({0.f, 0.f, 10.f});
    brain->waypointsContainer = {far->transform()};
    brain->currentWaypoint = 3;
    frames(20);
    EXPECT_EQ(brain->currentWaypoint, 3);
    EXPECT_EQ(brain->fatState, State::Patrol);

    // The target straight above: no horizontal direction, so the facing stays.
    brain->fatState = State::Idle;
    // One radian is an arbitrary facing away from the default, so a reset to no rotation would be
    // noticed.
    hunter->transform()->setRotation(glm::angleAxis(1.f, glm::vec3(0, 1, 0)));
    const glm::quat facing = hunter->transform()->rotation();
    // The offset (0, 1, 0) flattens to a zero vector, which cannot be normalised. The facing must
    // therefore stay exactly equal, not just close.
    placePlayer(at() + glm::vec3(0.f, 1.f, 0.f));
    frames(5);
    EXPECT_EQ(hunter->transform()->rotation(), facing);
}

TEST_F(FatTest, GetupWithoutARagdollBlenderDoesNothingAndWarnsOnce) {
    LogCapture log;
    wake();
    frames(1);
    // Two calls, one warning: the second call must stay silent. Nothing in this test adds a
    // blender, unlike the next one.
    brain->getup();
    brain->getup();
    frames(5);
    EXPECT_FALSE(brain->gettingUp());
    EXPECT_EQ(linesWith(log, "no RagdollBlender"), 1u);
}

TEST_F(FatTest, GetupStandsTheKnockedDownBodyAndTheAnimatorRunsAgainAfterIt) {
    // The returned service is not needed; asking for it makes sure the world has physics before
    // the ragdoll is added.
    world.service<PhysicsService>();
    auto* ragdoll = hunter->addComponent<Ragdoll>();
    ragdoll->fromSkeleton = true;
    auto* blender = hunter->addComponent<RagdollBlender>();
    int gotUp = 0;
    blender->onGotUp.addListener([&](const Arg&) { ++gotUp; });
    agent->speed = 0.f;
    wake();
    frames(2);
    // Knocked down the way a level does it: the animator switched off lets the body fall.
    animator->setEnabled(false);
    frames(30);
    ASSERT_TRUE(ragdoll->ragdollEnabled());

    brain->getup();
    EXPECT_TRUE(brain->gettingUp());
    frames(1);
    EXPECT_FALSE(ragdoll->ragdollEnabled());
    // Which clip plays depends on how the body came to rest, so either one is accepted.
    EXPECT_TRUE(animator->isInState(0, "GetUpFaceUp") || animator->isInState(0, "GetUpFaceDown"));
    until([&] { return !brain->gettingUp(); }, 6.f);
    EXPECT_FALSE(brain->gettingUp());
    EXPECT_EQ(gotUp, 1);
    // 0.4 s for the animator to leave the get-up clip and settle in Locomotion.
    frames(20);
    EXPECT_TRUE(animator->enabled());
    EXPECT_FALSE(ragdoll->ragdollEnabled());
    EXPECT_TRUE(animator->isInState(0, "Locomotion")) << "back on its feet";
}

}  // namespace
