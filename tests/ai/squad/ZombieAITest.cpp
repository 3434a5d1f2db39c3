// The zombie on a small baked floor with a player tagged "Player": wandering its points, the hit
// alert, the attack and its blow, death and the corpse, the lying zombie that gets up, the turn,
// and the lists a scene may leave empty. Frames are 0.02 s.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "ai/squad/IAmZombie.h"
#include "ai/squad/ZombieAI.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavService.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/packages/character/Ragdoll.h"
#include "platform/packages/character/RagdollBlender.h"

namespace {

using namespace platform;
using gloam::ZombieAI;

constexpr float kFrame = 0.02f;

// Rounded and not cut, so 2.9 s is 145 frames even if the float division comes out a hair below
// that.
int seconds(float s) { return int(s / kFrame + 0.5f); }

class ZombieAITest : public ::testing::Test {
protected:
    void SetUp() override {
        // A directory per process, so that parallel test processes share no cache and TearDown
        // removes only its own. The variable has to be set before the bake below for the bake to
        // see it.
        cache = std::filesystem::temp_directory_path() / ("gloam-zombie-" + std::to_string(::getpid()));
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        NavInputGeometry floor;
        floor.addBox({0.f, -0.25f, 0.f}, {60.f, 0.25f, 60.f});
        ASSERT_TRUE(world.service<NavService>().bake(floor));

        playerObject = world.createObject("Player");
        playerObject->setTag("Player");
        // Starts 50 m away, out of sight, so a test that wants the zombie to react has to move the
        // player closer or hurt the zombie.
        playerObject->transform()->setPosition({0.f, 0.f, 50.f});
        character = playerObject->addComponent<PlayerCharacter>();

        corpse = world.createObject("Corpse");
        corpse->setActive(false);

        zombie = world.createObject("Zombie");
        // Stays inactive until wake(), so a test can still change its mode, points or components
        // before its first frame.
        zombie->setActive(false);
        agent = zombie->addComponent<NavMeshAgent>();
        animator = zombie->addComponent<Animator>();
        animator->controller = AssetRef{"animators/zombie.json"};
        ragdoll = zombie->addComponent<Ragdoll>();
        ragdoll->fromSkeleton = true;
        blender = zombie->addComponent<RagdollBlender>();
        // Both ways of lying use the same state, so the get-up does not hinge on how the body came
        // to rest.
        blender->getUpFaceUpState = blender->getUpFaceDownState = "GetUp";
        brain = zombie->addComponent<ZombieAI>();
        brain->CurrentHealth = 30;
        brain->NavSpeed = 0.5f;
        brain->ZombiePrefab.root = corpse;
    }
    void TearDown() override { std::filesystem::remove_all(cache); }

    // Wakes the zombie; it finds the player in its first frame.
    void wake() {
        zombie->setActive(true);
        frames(2);
    }
    void frames(int n) { world.runFrames(n, kFrame); }
    void placePlayer(const glm::vec3& p) { playerObject->transform()->setPosition(p); }
    bool pose(const char* flag) const { return animator->getBool(flag); }
    int corpses() const {
        int n = 0;
        // The search from position 0 is a prefix test, so copies count whatever follows "Corpse"
        // in their name. The template is left out by its address.
        for (GameObject* o : world.objects())
            if (o != corpse && o->name().rfind("Corpse", 0) == 0) ++n;
        return n;
    }

    std::filesystem::path cache;
    World world;
    GameObject* playerObject = nullptr;
    PlayerCharacter* character = nullptr;
    GameObject* corpse = nullptr;
    GameObject* zombie = nullptr;
    NavMeshAgent* agent = nullptr;
    Animator* animator = nullptr;
    Ragdoll* ragdoll = nullptr;
    RagdollBlender* blender = nullptr;
    ZombieAI* brain = nullptr;
};

TEST_F(ZombieAITest, IdlesFiveSecondsAtEachPointAndVisitsThePointsInACycle) {
    // Starting from the origin, each of the first three legs is 3 m long. The diagonal back from
    // the third point to the first is longer, but it only begins with the fourth visit and so is
    // not measured.
    const glm::vec3 points[] = {{3, 0, 0}, {3, 0, 3}, {0, 0, 3}};
    for (const glm::vec3& p : points) {
        GameObject* o = world.createObject("Walk Point");
        o->transform()->setPosition(p);
        brain->WalkPoints.push_back(o->transform());
    }
    // At 3 m/s a leg takes 1 s, so the first four visits come near 5, 11, 17 and 23 s and fit into
    // the 30 s run.
    brain->WalkSpeed = 3.f;
    wake();
    EXPECT_TRUE(pose("isIdle"));
    EXPECT_EQ(agent->speed, 0.f);

    // Each change of destination, with the time it came at.
    std::vector<std::pair<float, int>> visits;
    std::optional<glm::vec3> last;
    // Starts at 2 because wake() has already run two frames; f + 1 is then the number of frames
    // passed when the destination is read.
    for (int f = 2; f < seconds(30.f); ++f) {
        frames(1);
        const std::optional<glm::vec3> now = agent->destination();
        // Only a changed destination counts, so one that is held or set again to the same place
        // adds no second visit.
        if (!now || (last && glm::distance(*now, *last) < 1e-3f)) continue;
        last = now;
        for (int i = 0; i < 3; ++i)
            if (glm::distance(*now, points[i]) < 0.3f) visits.emplace_back(float(f + 1) * kFrame, i);
    }
    ASSERT_GE(visits.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(visits[i].second, int(i % 3)) << "visit " << i;
    EXPECT_NEAR(visits[0].first, 5.f, 0.1f) << "the first wait is at its spawn place";
    for (std::size_t i = 1; i < 4; ++i) {
        const float gap = visits[i].first - visits[i - 1].first;
        // With a 1 s walk the gap must lie between 5.9 and 7.5 s. The wider upper side leaves time
        // for speeding up and braking.
        EXPECT_GT(gap, 5.f + 3.f / brain->WalkSpeed * 0.9f) << "walks there, then waits 5 s";
        EXPECT_LT(gap, 5.f + 3.f / brain->WalkSpeed + 1.5f);
    }
}

TEST_F(ZombieAITest, AHitFromFarOffStartsAChaseForFiveSecondsThatALaterHitDoesNotExtend) {
    wake();
    frames(10);
    ASSERT_FALSE(pose("isRun")) << "50 m is beyond its sight";
    brain->Damage(5);
    frames(1);
    EXPECT_TRUE(pose("isRun"));
    EXPECT_EQ(agent->speed, 0.5f);
    ASSERT_TRUE(agent->destination());
    EXPECT_LT(glm::distance(*agent->destination(), playerObject->transform()->position()), 0.5f);

    // With the frame above, this makes 150 frames, or 3 s, since the first hit.
    frames(seconds(3.f) - 1);
    brain->Damage(5);
    // Ends 4.9 s after the first hit, with the alert still on; the next 0.2 s pass the 5 s mark.
    // Had the second hit restarted the clock, the alert would have lasted until 8 s.
    frames(seconds(1.9f));
    EXPECT_TRUE(brain->RunOnShot);
    frames(seconds(0.2f));
    EXPECT_FALSE(brain->RunOnShot) << "the first hit's clear ends the alert";
    // The pose follows in the next update after the alert is cleared.
    frames(1);
    EXPECT_FALSE(pose("isRun"));
    EXPECT_EQ(brain->CurrentHealth, 20);
}

TEST_F(ZombieAITest, AttacksAtArmsLengthAndWaitsHalfASecondBeforeChasingAgain) {
    placePlayer({0, 0, 0.5f});
    wake();
    EXPECT_TRUE(pose("isAttack"));
    EXPECT_EQ(agent->speed, 0.f);
    EXPECT_FLOAT_EQ(brain->AttackTime, 0.5f);

    // Out of reach but still in sight, so only the 0.5 s pause holds the chase back: 20 frames are
    // too few to end it, 30 are enough.
    placePlayer({0, 0, 4});
    frames(seconds(0.4f));
    EXPECT_FALSE(pose("isRun")) << "still in the pause after the attack";
    frames(seconds(0.2f));
    EXPECT_TRUE(pose("isRun"));
}

TEST_F(ZombieAITest, TheBlowLandsOnlyWithinHalfAMetreBeyondTheAttackDistance) {
    wake();
    const struct {
        float distance;
        bool hurt;
    } cases[] = {{0.3f, true}, {1.19f, true}, {1.2f, false}, {3.f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        // Refilled each time, since a blow takes 15 and would carry over into the next case.
        character->currentHealth = 100.f;
        placePlayer({0, 0, c.distance});
        // Called directly with no frame in between, so the zombie has no time to move and the
        // distance is the one just set.
        brain->EndAttack();
        EXPECT_EQ(character->currentHealth, c.hurt ? 85.f : 100.f);
    }
}

TEST_F(ZombieAITest, DeathAtExactlyZeroLeavesACorpseAndADummyStaysAsALimpBody) {
    const struct {
        ZombieAI::AiState state;
        bool replaced;
    } cases[] = {{ZombieAI::AiState::AI, true}, {ZombieAI::AiState::Dummy, false}};
    wake();
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.state));
        // Each case works on its own copy, placed 4 m aside, so the original stays alive to be
        // copied again.
        GameObject* z = world.instantiate(*zombie, glm::vec3(4, 0, 0), glm::quat(1, 0, 0, 0));
        auto* b = z->getComponent<ZombieAI>();
        b->aiState = c.state;
        b->CurrentHealth = 30;
        int deaths = 0;
        b->OnDeath.addListener([&](const Arg&) { ++deaths; });
        // Counted per case, because the corpse left by the first one is still in the world during
        // the second.
        const int before = corpses();
        frames(2);
        b->Damage(10);
        EXPECT_FALSE(z->destroyRequested()) << "still 20 left";
        b->Damage(20);
        EXPECT_EQ(b->CurrentHealth, 0);
        // Destruction is only requested at this point. The object stays readable until a frame
        // runs, which is why the hits and checks below come before frames(1).
        EXPECT_EQ(z->destroyRequested(), c.replaced);
        EXPECT_EQ(corpses() - before, c.replaced ? 1 : 0);
        EXPECT_EQ(deaths, c.replaced ? 1 : 0);
        EXPECT_FALSE(b->gotUp);
        EXPECT_FALSE(z->getComponent<NavMeshAgent>()->enabled());
        EXPECT_FALSE(z->getComponent<Animator>()->enabled());
        // A second death would show here as negative health or another corpse.
        b->Damage(20);
        EXPECT_EQ(b->CurrentHealth, 0) << "a dead zombie ignores hits";
        EXPECT_EQ(corpses() - before, c.replaced ? 1 : 0);
        frames(1);
    }
}

TEST_F(ZombieAITest, ALyingZombieGetsUpOnceWithinThreeMetresAndRoamsThreeSecondsLater) {
    brain->aiState = ZombieAI::AiState::ZombieDead;
    auto* marker = zombie->addComponent<gloam::IAmZombie>();
    marker->setEnabled(false);  // lying dead, it is no target for the sensors
    // The two distances sit on either side of the 3 m limit: at 3.1 m it stays down, at 2.9 m it
    // rises.
    placePlayer({0, 0, 3.1f});
    wake();
    EXPECT_TRUE(pose("isDeath"));
    EXPECT_FALSE(blender->gettingUp());

    placePlayer({0, 0, 2.9f});
    frames(1);
    EXPECT_FALSE(pose("isDeath"));
    EXPECT_TRUE(blender->gettingUp());
    // Brings the time since it rose to 146 frames, or 2.92 s, so the mode may not have changed
    // yet; ten more frames cross 3 s.
    frames(seconds(2.9f));
    EXPECT_EQ(brain->aiState, ZombieAI::AiState::ZombieDead);
    frames(seconds(0.2f));
    EXPECT_EQ(brain->aiState, ZombieAI::AiState::AI);
    EXPECT_TRUE(marker->enabled()) << "risen, it is a target again";

    // Laid down again by the scene: nothing left over from the get-up changes its mode.
    brain->aiState = ZombieAI::AiState::ZombieDead;
    // Far beyond 3 m, so the player gives it no reason to rise again.
    placePlayer({0, 0, 30});
    // Longer than the 3 s delay, so a timer still running from the first get-up would have
    // switched the mode by now.
    frames(seconds(4.f));
    EXPECT_EQ(brain->aiState, ZombieAI::AiState::ZombieDead);
    EXPECT_TRUE(pose("isDeath"));
}

TEST_F(ZombieAITest, AnEatingZombieStandsWhenThePlayerComesNear) {
    brain->aiState = ZombieAI::AiState::zombieEating;
    placePlayer({0, 0, 6});
    wake();
    EXPECT_TRUE(pose("isEating"));
    EXPECT_FALSE(pose("isIdle"));
    placePlayer({0, 0, 4});
    frames(1);
    EXPECT_TRUE(pose("BitingStand"));
    EXPECT_FALSE(pose("isEating"));
}

TEST_F(ZombieAITest, StraightAboveOrAtThePlayerItKeepsItsFacing) {
    zombie->transform()->setRotation(glm::angleAxis(90.f * kDegToRad, glm::vec3(0, 1, 0)));
    // Directly overhead the horizontal direction to the player has zero length, so no heading can
    // be taken from it, yet the player is near enough to attack.
    placePlayer({0, 0.3f, 0});
    wake();
    frames(5);
    EXPECT_TRUE(pose("isAttack"));
    // The absolute value is needed because a quaternion and its negative are the same rotation. A
    // limit of 0.9999 allows a turn of about 1.6 degrees.
    EXPECT_GT(std::abs(glm::dot(zombie->transform()->rotation(),
                                glm::angleAxis(90.f * kDegToRad, glm::vec3(0, 1, 0)))), 0.9999f);
}

TEST_F(ZombieAITest, APlayerWithoutACharacterIsNeitherAttackedNorHurt) {
    // Removed, with a frame to finish, before the zombie wakes and looks for its player, so it
    // never gets hold of the character.
    world.destroy(character);
    frames(1);
    placePlayer({0, 0, 0.4f});
    LogCapture log;
    wake();
    frames(5);
    EXPECT_TRUE(log.contains("has no PlayerCharacter", LogLevel::Error));
    EXPECT_FALSE(pose("isAttack"));
    // The player stands within reach here, so the blow gets as far as needing the character; the
    // call must simply return.
    brain->EndAttack();
}

TEST_F(ZombieAITest, EmptyListsPickNothingAndSaySoOnce) {
    const struct {
        const char* what;
        std::function<void(ZombieAI&)> call;
    } cases[] = {{"wolfGrowlSound", [](ZombieAI& z) { z.playGrowlSound(); }},
                 {"IdleSound", [](ZombieAI& z) { z.playIdleSound(); }},
                 {"WalkPoints", [](ZombieAI& z) { z.GoToNextWalkingPoint(); }},
                 {"RevivePosition", [](ZombieAI& z) { z.getupPositonChange(); }}};
    // Gives the two sound calls a source to play on, leaving the empty list as the only thing they
    // lack.
    zombie->addComponent<AudioSource>();
    wake();
    const glm::vec3 at = zombie->transform()->position();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        c.call(*brain);
        // The repeat is what tests the "once": a message on each call would be counted twice.
        c.call(*brain);
        std::size_t said = 0;
        for (const LogLine& l : log.lines())
            if (l.text.find(c.what) != std::string::npos) ++said;
        EXPECT_EQ(said, 1u);
        EXPECT_EQ(zombie->transform()->position(), at);
    }
    // It began with 30, so the full health shows that the get-up call goes on after finding no
    // position to move to.
    EXPECT_EQ(brain->CurrentHealth, 100) << "it still gets up where it lies";
}

}  // namespace
