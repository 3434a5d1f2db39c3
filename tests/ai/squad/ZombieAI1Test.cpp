// The armed zombie on a baked floor with a player tagged "Player": hearing gunfire, the patrol
// after the player's death, its trigger, and hits up to death. Frames are 0.02 s.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "ai/squad/ZombieAI1.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavService.h"
#include "platform/packages/character/Firearm.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/packages/character/Shooter.h"
#include "platform/physics/Collider.h"

namespace {

using namespace platform;
using gloam::ZombieAI1;

constexpr float kFrame = 0.02f;

class ZombieAI1Test : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's directory,
        // which TearDown deletes.
        cache = std::filesystem::temp_directory_path() / ("gloam-zombie1-" + std::to_string(::getpid()));
        // Set before the bake, so anything cached while baking lands in the temporary directory
        // and not in the user's own cache.
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        NavInputGeometry floor;
        floor.addBox({0.f, -0.25f, 0.f}, {30.f, 0.25f, 30.f});
        ASSERT_TRUE(world.service<NavService>().bake(floor));
        // The flag is static and outlives each test's world. It is cleared here and again in
        // TearDown, so a shot fired in one test cannot alert the zombie of the next.
        Shooter::shotFired = false;

        playerObject = world.createObject("Player");
        playerObject->setTag("Player");
        // At 12 m the player is close enough for a shot to be heard but too far to be noticed
        // without one; the test of unheard shots moves it to 16 m.
        playerObject->transform()->setPosition({0.f, 0.f, 12.f});
        character = playerObject->addComponent<PlayerCharacter>();
        playerBody = playerObject->addComponent<CapsuleCollider>();

        enemy = world.createObject("Armed Zombie");
        agent = enemy->addComponent<NavMeshAgent>();
        brain = enemy->addComponent<ZombieAI1>();
        brain->Health = 20;
        point = world.createObject("Patrol Point");
        point->transform()->setPosition({8, 0, -8});
        // A single point leaves no doubt where the patrol must head.
        brain->WalkPoints.push_back(point->transform());
    }
    void TearDown() override {
        Shooter::shotFired = false;
        std::filesystem::remove_all(cache);
    }

    void frames(int n) { world.runFrames(n, kFrame); }
    bool headingForPlayer() const {
        // The destination is optional and an empty one counts as not heading there. The half metre
        // allows for a target placed on the navmesh near the player instead of exactly at it.
        return agent->destination() && glm::distance(*agent->destination(), playerObject->transform()->position()) < 0.5f;
    }

    std::filesystem::path cache;
    World world;
    GameObject* playerObject = nullptr;
    PlayerCharacter* character = nullptr;
    CapsuleCollider* playerBody = nullptr;
    GameObject* enemy = nullptr;
    NavMeshAgent* agent = nullptr;
    ZombieAI1* brain = nullptr;
    GameObject* point = nullptr;
};

TEST_F(ZombieAI1Test, GunfireWithinHearingAlertsItUntilCleared) {
    frames(5);
    EXPECT_FALSE(headingForPlayer()) << "12 m is beyond its notice without a shot";
    Shooter::shotFired = true;
    frames(1);
    EXPECT_TRUE(brain->RunOnShot);
    EXPECT_TRUE(headingForPlayer());
    EXPECT_FLOAT_EQ(agent->speed, 0.1f);
    // About 255 frames, a little past the 250 that make 5 s, so losing a frame to the cut to int
    // does no harm.
    frames(int(5.1f / kFrame));
    EXPECT_FALSE(Shooter::shotFired) << "the heard shot is cleared 5 s later";
    EXPECT_TRUE(brain->RunOnShot) << "only a hit's clear ends the alert";

    // Leaves 19 of 20 health, so it lives on to have its alert cleared. The shot flag is already
    // false by now; were it still set, the shot would be heard again and raise the alert anew.
    brain->Damage(1);
    frames(int(5.1f / kFrame));
    EXPECT_FALSE(brain->RunOnShot);
}

TEST_F(ZombieAI1Test, ShotsBeyondHearingGoUnnoticed) {
    playerObject->transform()->setPosition({0, 0, 16});
    Shooter::shotFired = true;
    frames(5);
    EXPECT_FALSE(brain->RunOnShot);
}

TEST_F(ZombieAI1Test, AfterThePlayersDeathItPatrolsAtWalkingSpeed) {
    character->currentHealth = 0.f;
    // Stops about five frames short of 5 s, where it must still stand; the 0.2 s below carry it
    // past that moment and into the patrol.
    frames(int(4.9f / kFrame));
    EXPECT_EQ(agent->speed, 0.f);
    frames(int(0.2f / kFrame));
    EXPECT_FLOAT_EQ(agent->speed, 1.5f);
    ASSERT_TRUE(agent->destination());
    EXPECT_LT(glm::distance(*agent->destination(), point->transform()->position()), 0.3f);
}

TEST_F(ZombieAI1Test, ThePlayerEnteringItsTriggerMakesItAThreatOnlyWhenArmed) {
    GameObject* gun = world.createObject("Handgun");
    Firearm* firearm = gun->addComponent<Firearm>();
    GameObject* other = world.createObject("Crate");
    Collider* crate = other->addComponent<BoxCollider>();
    // Being detected depends on the player alone, while a threat also needs a Shooter that holds a
    // weapon.
    const struct {
        const char* what;
        bool shooter, armed, isPlayer, threat, detected;
    } cases[] = {
        {"armed player", true, true, true, true, true},
        {"shooter with empty hands", true, false, true, false, true},
        {"player without a shooter", false, false, true, false, true},
        {"something else", false, false, false, false, false},
    };
    frames(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes away the Shooter of the previous case, and the frame that follows lets the removal
        // finish. Otherwise the player without a shooter would still have the one from the case
        // before.
        if (Shooter* old = playerObject->getComponent<Shooter>()) world.destroy(old);
        frames(1);
        if (c.shooter) playerObject->addComponent<Shooter>()->rWeapon = c.armed ? firearm : nullptr;
        // Both flags are cleared for each case, as a true left by the one before would hide a
        // trigger that sets nothing.
        brain->threat = false;
        brain->detected = false;
        // Called directly, so the outcome depends on the collider passed in and not on physics
        // contacts.
        brain->onTriggerEnter(c.isPlayer ? static_cast<Collider*>(playerBody) : crate);
        EXPECT_EQ(brain->threat, c.threat);
        EXPECT_EQ(brain->detected, c.detected);
    }
}

TEST_F(ZombieAI1Test, DiesWhenHitsTakeItsHealthToZero) {
    GameObject* body = world.createObject("Body", enemy->transform());
    brain->colliders.push_back(body);
    int deaths = 0;
    brain->OnDeath.addListener([&](const Arg&) { ++deaths; });
    frames(1);
    // Takes health from 20 to 10, with nothing switched off yet. The second hit lands on exactly
    // 0, which already counts as death.
    brain->Damage(10);
    EXPECT_EQ(deaths, 0);
    EXPECT_TRUE(body->activeSelf());
    brain->Damage(10);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(body->activeSelf());
    EXPECT_FALSE(agent->enabled());
    EXPECT_EQ(brain->Health, 0);
}

}  // namespace
