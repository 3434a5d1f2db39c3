// The butcher on a baked floor with a player tagged "Player" and two companions: its patrol and
// the sighting that ends it for good, the walk and run delays, the attack stance and selector,
// the blow, target switching and its holds, hits, death and the health bar over its head.
// Frames are 0.02 s; the hunter starts in the first frame.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ai/antagonists/Butcher.h"
#include "ai/squad/IAmZombie.h"
#include "ai/squad/FieldOfView.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/character/Hittable.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "tests/ai/antagonists/HunterFixture.h"

namespace {

using namespace platform;
using gloam::Butcher;
using gloam::FieldOfView;
using State = Butcher::ButcherState;

constexpr float kFrame = kHunterFrame;

// Adds two companions to the shared hunter fixture as further targets. Both stand 30 m off to the
// sides until a test moves them, and each test sets the hunter's fields before wake, so that its
// start already sees them.
class ButcherTest : public HunterFixture<Butcher> {
protected:
    void SetUp() override {
        buildPlayer("gloam-butcher");
        companionA = world.createObject("Adam")->transform();
        companionB = world.createObject("Eve")->transform();
        companionA->setPosition({-30.f, 0.f, 0.f});
        companionB->setPosition({30.f, 0.f, 0.f});
        buildHunter("Butcher", "animators/butcher.json");
        brain->butcherRagdoll.root = ragdollTemplate;
        // The order matters to the tests that blank an entry: the companions are 0 and 1, and the
        // player comes last.
        brain->bothTarget = {companionA, companionB, playerObject->transform()};
    }

    Transform* companionA = nullptr;
    Transform* companionB = nullptr;
};

TEST_F(ButcherTest, PatrolsWithPausesUntilTheSensorSeesATargetThenHuntsForGood) {
    brain->butcherState = State::Patrol;
    GameObject* a = world.createObject("Waypoint A");
    GameObject* b = world.createObject("Waypoint B");
    a->transform()->setPosition({0.f, 0.f, 6.f});
    b->transform()->setPosition({0.f, 0.f, -6.f});
    brain->waypointsContainer = {a->transform(), b->transform()};
    // Too far off to be noticed, so the patrol legs below run undisturbed.
    placePlayer({0.f, 0.f, 40.f});
    wake();
    frames(5);
    EXPECT_EQ(agent->speed, 1.3f);
    EXPECT_LT(glm::distance(*agent->destination(), glm::vec3(0, 0, 6)), 0.3f);

    const std::set<int> pauses = {2, 3, 4};
    for (int leg = 0; leg < 3; ++leg) {
        SCOPED_TRACE(leg);
        until([&] { return brain->isPatrolIdle; }, 12.f);
        ASSERT_TRUE(brain->isPatrolIdle);
        frames(1);
        EXPECT_EQ(agent->speed, 0.f);
        // until returns the seconds it waited. The frame already spent on the speed check is added
        // back before rounding, so 2.98 + 0.02 counts as a pause of 3 s.
        const float pause = until([&] { return !brain->isPatrolIdle; }, 6.f) + kFrame;
        EXPECT_TRUE(pauses.count(int(std::lround(pause)))) << pause;
        EXPECT_EQ(brain->butcherState, State::Patrol);
    }
    // The index goes 0, 1, 0, 1 over the three legs and wraps once, which gives one lap and leaves
    // waypoint 1 as the current one.
    EXPECT_EQ(brain->lap, 1) << "three waypoints passed on a circuit of two";
    EXPECT_EQ(brain->currentWaypoint, 1);

    // In front of the eye, within its radius: the next refresh lists the player.
    const glm::vec3 ahead = glm::normalize(glm::vec3(hunter->transform()->forward().x, 0.f, hunter->transform()->forward().z));
    placePlayer(at() + ahead * 8.f);
    until([&] { return brain->isPlayerDetect; }, 0.3f);
    EXPECT_TRUE(brain->isPlayerDetect);
    EXPECT_TRUE(brain->seesPlayer());
    EXPECT_NE(brain->butcherState, State::Patrol);

    // Out of the sensor's reach and 30 m away: it runs after the player, never back to patrol.
    placePlayer(at() - ahead * 30.f);
    until([&] { return brain->butcherState == State::Run; }, 1.f);
    EXPECT_EQ(brain->butcherState, State::Run);
    frames(50);
    // The sensor has lost the player while the detection flag stays set: seeing a target once is
    // enough to end the patrol.
    EXPECT_TRUE(sensor->visibleTargets.empty());
    EXPECT_TRUE(brain->isPlayerDetect);
    EXPECT_NE(brain->butcherState, State::Patrol);
    EXPECT_LT(glm::distance(*agent->destination(), playerObject->transform()->position()), 0.3f);
}

TEST_F(ButcherTest, RunsBeyondTwentyWalksWithinItAndStandsInAttackRangeAtOnce) {
    // Without speed the hunter stays where it is until a state sets one, so the distance to the
    // player is the one given here.
    agent->speed = 0.f;
    placePlayer({0.f, 0.f, 30.f});
    // Set by hand, because at 30 m the sensor would not detect the player.
    brain->isPlayerDetect = true;
    wake();
    frames(14);
    EXPECT_EQ(brain->butcherState, State::Idle) << "0.28 s: the run delay is still pending";
    EXPECT_TRUE(brain->checkDalayRun);
    frames(2);
    EXPECT_EQ(brain->butcherState, State::Run) << "0.3 s after the distance check";
    frames(1);
    EXPECT_EQ(agent->speed, 3.f);
    EXPECT_GT(brain->InputVertical, 0.1f);

    // 12 m lies inside the 20 m that separate running from walking, but the change has to go
    // through a delay and must not show after one frame.
    placePlayer(at() + glm::vec3(0.f, 0.f, 12.f));
    frames(1);
    EXPECT_EQ(brain->butcherState, State::Run);
    // The run delay the last check started still ends in Run first; the walk delay follows.
    until([&] { return brain->butcherState == State::Walk; }, 0.7f);
    EXPECT_EQ(brain->butcherState, State::Walk);
    frames(1);
    EXPECT_EQ(agent->speed, 2.f);

    // Thirty frames are 0.6 s, time enough for a delayed change to appear if this distance had
    // started one.
    placePlayer(at() + glm::vec3(0.f, 0.f, 3.f));
    frames(30);
    EXPECT_EQ(brain->butcherState, State::Walk) << "between the attack range and 5 m nothing changes";

    placePlayer(at() + glm::vec3(0.f, 0.f, 1.4f));
    frames(1);
    EXPECT_EQ(brain->butcherState, State::Idle) << "at once, by the walking step's distance check";
    frames(1);
    EXPECT_TRUE(brain->isAttacking);
    EXPECT_EQ(agent->speed, 0.f);
    const int lowerBody = animator->state().layerIndex("LowerBody");
    // A layer that is not found has no valid index, so this stops the test before the weight is
    // read.
    ASSERT_GE(lowerBody, 0);
    EXPECT_EQ(animator->state().layerWeight(lowerBody), 0.5f);
}

TEST_F(ButcherTest, TheSelectorPicksFromMinusOneToThreeInRangeAndTheTickZeroesItOutOfRange) {
    agent->speed = 0.f;
    placePlayer({0.f, 0.f, 1.f});
    wake();
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        frames(1);
        // Comparing the whole set checks two things at once: no pick falls outside -1 to 3, and
        // each of the five values turns up within the 4 s.
        seen.insert(brain->Attack_ID);
    }
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1, 2, 3}));

    placePlayer({0.f, 0.f, 3.f});
    // The reset comes with a one-second refresh, so the wait allows one full period and a little
    // more. The 60 frames after it, 1.2 s, take in at least one further refresh.
    until([&] { return brain->Attack_ID == 0; }, 1.1f);
    for (int i = 0; i < 60; ++i) {
        frames(1);
        ASSERT_EQ(brain->Attack_ID, 0) << "out of range the one-second refresh keeps it at 0";
    }
}

TEST_F(ButcherTest, TheBlowReachesThePlayerBelowTheReachWhateverTheTarget) {
    wake();
    frames(1);
    // With the companion as target, a blow measured to the target would miss in every case; the
    // reach has to be measured to the player.
    brain->target = companionA;
    const struct {
        float distance;
        // The limit itself is outside: 2.4 m hurts and exactly 2.5 m does not.
        bool hurts;
    } cases[] = {{2.4f, true}, {2.5f, false}, {0.5f, true}, {10.f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        // Health is restored for each case, so a drop below 100 belongs to this blow alone.
        character->currentHealth = 100.f;
        placePlayer(at() + glm::vec3(c.distance, 0.f, 0.f));
        brain->EndAttack();
        EXPECT_EQ(character->currentHealth < 100.f, c.hurts);
    }
}

TEST_F(ButcherTest, SwitchesToACompanionAfterOneSecondAndHoldsItUntilTheStanceAndItsTime) {
    brain->isMoreTargets = true;
    agent->speed = 0.f;
    // Both companions share one spot, so it makes no difference to the distances which of them the
    // random switch picks.
    companionA->setPosition({-12.f, 0.f, 0.f});
    companionB->setPosition({-12.f, 0.f, 0.f});
    wake();
    // 49 frames, 0.98 s, stop short of the one-second switch, and the two frames after the check
    // carry the hunter past it.
    frames(49);
    EXPECT_EQ(brain->target.get(), playerObject->transform());
    frames(2);
    ASSERT_TRUE(brain->target.get() == companionA || brain->target.get() == companionB);
    EXPECT_FALSE(brain->isPlayerTarget());
    EXPECT_TRUE(brain->HitingDelay());
    Transform* held = brain->target.get();

    // Three seconds pass without the companion coming into range. The hold must not run out here,
    // since its time starts only once the hunter stands in its attack stance.
    frames(150);
    EXPECT_EQ(brain->target.get(), held) << "held while it never stood in its attack stance";
    EXPECT_FALSE(brain->delayTargetArrived());

    // Brought into attack range: from the next tick on, the companion is held 3 s more.
    held->setPosition(at() + glm::vec3(1.f, 0.f, 0.f));
    const float hold = until([&] { return brain->delayTargetArrived(); }, 1.1f);
    ASSERT_TRUE(brain->delayTargetArrived());
    const float back = until([&] { return brain->target.get() == playerObject->transform(); }, 5.f);
    EXPECT_EQ(brain->target.get(), playerObject->transform());
    EXPECT_TRUE(brain->isPlayerTarget());
    // The hold lasts 3 s, but the target changes back only on a one-second tick, so the return
    // falls between 3 s and 4 s. One frame is allowed on either side.
    EXPECT_GE(back, 3.f - kFrame);
    EXPECT_LE(back, 4.f + kFrame) << "the first tick after the hold ends";
    EXPECT_LE(hold, 1.f + kFrame);
}

TEST_F(ButcherTest, TheSwitchPicksCompanionOneFourTimesInTenAndSkipsMissingCandidates) {
    const struct {
        const char* what;
        std::vector<Ref<Transform>> candidates;
        int expectedA, expectedB;  // of 1000 switches, within 60
    } cases[] = {
        {"both companions", {companionA, companionB, playerObject->transform()}, 600, 400},
        {"companion 0 missing", {nullptr, companionB, playerObject->transform()}, 0, 1000},
        {"companion 1 missing", {companionA, nullptr, playerObject->transform()}, 1000, 0},
        {"no companions", {nullptr, nullptr, playerObject->transform()}, 0, 0},
    };
    wake();
    frames(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        brain->bothTarget = c.candidates;
        int a = 0, b = 0;
        for (int i = 0; i < 1000; ++i) {
            // Each round starts from the player, because a switch made from a companion leads back
            // to the player, as the lines after the loop check.
            brain->target = playerObject->transform();
            // The two steps of a switch are called directly, so a thousand switches need no
            // simulated time.
            brain->targetInterchangeDelay();
            brain->getTarget();
            ASSERT_NE(brain->target.get(), nullptr);
            a += brain->target.get() == companionA;
            b += brain->target.get() == companionB;
        }
        EXPECT_NEAR(a, c.expectedA, 60);
        EXPECT_NEAR(b, c.expectedB, 60);
    }
    brain->target = companionA;
    brain->targetInterchangeDelay();
    brain->getTarget();
    EXPECT_EQ(brain->target.get(), playerObject->transform());
    EXPECT_TRUE(brain->isPlayerTarget());
}

TEST_F(ButcherTest, HitsTruncateAndDeathAtZeroRaisesOnDeathOnceAndLeavesTheRagdoll) {
    int deaths = 0;
    brain->OnDeath.addListener([&](const Arg&) { ++deaths; });
    wake();
    frames(1);
    EXPECT_TRUE(slider->gameObject()->activeSelf());
    EXPECT_EQ(slider->maxValue, 100.f);

    // 100 - 50.5 leaves 49.5, and the fraction is cut off: 49. Rounding to the nearest would give
    // 50.
    brain->GetHit(50.5f);
    EXPECT_EQ(brain->hitPoints, 49);
    EXPECT_TRUE(brain->getHitDelay());
    frames(1);
    EXPECT_EQ(slider->value(), 49.f);

    // A follower's shot through the hunter's target marker takes the same road.
    auto* marker = hunter->addComponent<gloam::IAmZombie>();
    // Takes 49 down to 1, the last value at which the hunter must still be alive.
    marker->damage = 48;
    marker->HitZombie();
    frames(1);
    ASSERT_EQ(brain->hitPoints, 1);
    EXPECT_EQ(deaths, 0);

    // Moved away from its starting place first, so that a ragdoll left at the origin or at the old
    // position would be noticed.
    hunter->transform()->setPosition({3.f, 0.f, 2.f});
    brain->GetHit(1.f);
    // Taken before the frame that destroys the hunter; after it neither hunter nor brain may be
    // used, and the reference only tells that the object is gone.
    const Ref<GameObject> self = hunter;
    frames(1);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(slider->gameObject()->activeSelf());
    EXPECT_FALSE(self) << "destroyed at the end of the frame that saw 0";
    int copies = 0;
    for (GameObject* o : world.objects())
        if (o != ragdollTemplate && o->name().rfind("Butcher Ragdoll", 0) == 0) {
            // The template's own object is left out of the count, since it may carry the same
            // name. Comparing only the start of the name accepts copies whose names have something
            // appended.
            ++copies;
            EXPECT_EQ(o->transform()->position(), glm::vec3(3.f, 0.f, 2.f));
        }
    EXPECT_EQ(copies, 1);
    frames(5);
    EXPECT_EQ(deaths, 1);
}

TEST_F(ButcherTest, WithoutAPlayerEntryItTakesTheTaggedPlayerAndItsCharacter) {
    // The list holds one companion and no player, so the hunter has to find the player by its tag,
    // and a switch has just one entry to choose from.
    brain->bothTarget = {companionA};
    brain->isMoreTargets = true;
    wake();
    frames(1);
    EXPECT_EQ(brain->player(), playerObject->transform());
    EXPECT_EQ(brain->thirdPersonController.get(), character);
    placePlayer(at() + glm::vec3(1.f, 0.f, 0.f));
    brain->EndAttack();
    EXPECT_LT(character->currentHealth, 100.f);
    // 1.2 s are enough for the one-second switch to happen.
    frames(60);
    EXPECT_EQ(brain->target.get(), companionA) << "switched to the one companion there is";
}

TEST_F(ButcherTest, EmptyListsAndAZeroDirectionDoNothing) {
    brain->butcherState = State::Patrol;
    // The list first holds only an empty reference and is then cleared while the hunter is on
    // patrol. Neither may move the index or end the patrol.
    brain->waypointsContainer = {nullptr};
    LogCapture log;
    wake();
    frames(2);
    brain->waypointsContainer.clear();
    frames(600);
    EXPECT_EQ(brain->currentWaypoint, 0);
    EXPECT_EQ(brain->butcherState, State::Patrol);
    std::size_t said = 0;
    for (const LogLine& l : log.lines())
        if (l.text.find("idleAudioClips") != std::string::npos) ++said;
    EXPECT_EQ(said, 1u) << "twelve seconds of idle-sound draws from an empty list, said once";

    // The target straight above: no horizontal direction, so the facing stays.
    brain->butcherState = State::Idle;
    // Turned by one radian first, so that a facing reset to the default would not pass for an
    // unchanged one.
    hunter->transform()->setRotation(glm::angleAxis(1.f, glm::vec3(0, 1, 0)));
    const glm::quat facing = hunter->transform()->rotation();
    placePlayer(at() + glm::vec3(0.f, 1.f, 0.f));
    frames(5);
    EXPECT_EQ(hunter->transform()->rotation(), facing);
}

TEST_F(ButcherTest, TheHealthBarFollowsTheHunterOnScreenAndHidesOffIt) {
    GameObject* eye = world.createObject("Camera");
    eye->setTag("MainCamera");
    eye->transform()->setPosition({0.f, 2.4f, -10.f});
    eye->addComponent<Camera>();
    // Without a target the hunter has nobody to follow, which keeps it in place while the camera
    // moves.
    brain->target = nullptr;
    wake();
    frames(2);
    ASSERT_TRUE(slider->gameObject()->activeSelf());
    auto* rect = slider->gameObject()->getComponent<RectTransform>();
    // Half the canvas size is the middle of the screen in the same units as the bar's position.
    const glm::vec2 middle = slider->gameObject()->parentObject()->getComponent<Canvas>()->rect().size * 0.5f;
    // Straight ahead of the camera and, 2.4 m above the feet, level with it.
    brain->healthBarHeight = 2.4f - at().y;
    frames(1);
    // The height set above cancels the hunter's own y, so the bar's point sits at 2.4 m in the
    // world, level with the camera, and has to project to the middle.
    EXPECT_NEAR(rect->pivotPosition().x, middle.x, 1.f);
    EXPECT_NEAR(rect->pivotPosition().y, middle.y, 1.f);

    agent->warp({3.f, 0.f, 0.f});
    frames(1);
    EXPECT_GT(rect->pivotPosition().x, middle.x + 100.f) << "to the right on screen";

    // Half a turn puts the hunter behind the camera. A perspective projection can map such a point
    // back onto the screen, mirrored, so checking the screen bounds alone would not hide the bar.
    eye->transform()->setRotation(glm::angleAxis(3.14159265f, glm::vec3(0, 1, 0)));
    frames(1);
    EXPECT_FALSE(slider->gameObject()->activeSelf()) << "behind the camera";
    // The hunter, 3 m to the right at a depth of 10 m, is about 17 degrees off the old axis.
    // Turning the camera 69 degrees to the left makes that about 86: still in front of the camera,
    // but far outside its view.
    eye->transform()->setRotation(glm::angleAxis(-1.2f, glm::vec3(0, 1, 0)));
    frames(1);
    EXPECT_FALSE(slider->gameObject()->activeSelf()) << "off the side of the screen";
    // Back at the first view the bar has to return, so hiding it must not stop the hunter from
    // updating it.
    eye->transform()->setRotation(glm::quat(1, 0, 0, 0));
    frames(1);
    EXPECT_TRUE(slider->gameObject()->activeSelf());
}

}  // namespace
