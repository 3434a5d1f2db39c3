// The warehouse as its generator lays it out, headless: what a designer moving a shelf, a hunter
// or a zone could break without any scene failing to load. Every objective can be walked to and
// the loading bay stays shut until its door opens; every hunter stands on the navigation mesh;
// the west aisle is out of every hunter's sight; the punching squad hunter's chase runs through
// the shooter's trigger and passes the alert on; and the kill count reaches the level-clear panel,
// one per enemy however often it is hit.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "ai/antagonists/Fat.h"
#include "ai/antagonists/NewEnemyAi.h"
#include "ai/antagonists/OrvelNewAi.h"
#include "ai/squad/ShootingAI.h"
#include "ai/squad/ZombieAI1.h"
#include "level/KillCounter.h"
#include "platform/anim/Animator.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavPath.h"
#include "platform/nav/NavService.h"
#include "platform/packages/character/DamageReceiver.h"
#include "platform/packages/character/EnemyStatus.h"
#include "platform/packages/character/Shooter.h"
#include "tests/level/LevelTestWorld.h"

namespace {

using namespace platform;
using gloam::OrvelNewAi;

constexpr int kWarehouse = 4;
// The enemies the level places, each counted on the level-clear panel.
const char* const kEnemies[] = {"Fat Brute",        "Hunter Melee", "Hunter Gun",  "Falling Hunter",
                                "Shooting Patrol", "Armed Zombie", "Masked Man"};

class WarehouseLevelTest : public game_test::LevelTestWorld {
protected:
    void SetUp() override {
        open(kWarehouse);
        frames(5);
        nav = world.service<NavService>().mesh();
        ASSERT_NE(nav, nullptr) << "the warehouse baked no navigation mesh";
    }
    void TearDown() override {
        for (const LogLine& l : log.lines())
            EXPECT_LT(l.level, LogLevel::Warning) << "logged while the warehouse was played: " << l.text;
    }
    glm::vec3 at(const std::string& name) { return object(name)->transform()->position(); }
    NavPath pathFromStart(glm::vec3 to) {
        to.y = 0.f;
        NavPath path;
        nav->findPath(at("Player"), to, path);
        return path;
    }
    void standAt(const glm::vec3& p, float seconds) {
        object("Player")->transform()->setPosition(p);
        frames(int(seconds / game_test::kFrame));
    }

    NavMesh* nav = nullptr;
};

TEST_F(WarehouseLevelTest, EveryObjectiveCanBeWalkedToAndTheBayIsShutWhileItsDoorIsLocked) {
    // The key lies on top of its crates and is picked from their aisle side.
    for (const auto& [goal, beside] : {std::pair{"Handgun Pickup", glm::vec3(0.f)}, {"Bay Door", glm::vec3(0.f, 0.f, -1.f)},
                                       {"Bay Key Pickup", glm::vec3(0.9f, 0.f, 0.9f)}}) {
        SCOPED_TRACE(goal);
        EXPECT_EQ(pathFromStart(at(goal) + beside).status, NavPathStatus::Complete);
    }
    EXPECT_EQ(pathFromStart(at("Clear Zone")).status, NavPathStatus::Partial)
        << "the loading bay can be walked into past its locked door";
}

// The masked man glides without an agent; every other one walks the mesh.
TEST_F(WarehouseLevelTest, EveryWalkingHunterStandsOnTheNavigationMesh) {
    for (const char* name : kEnemies) {
        const auto* agent = object(name)->getComponent<NavMeshAgent>();
        if (!agent) continue;
        EXPECT_TRUE(agent->isOnNavMesh()) << name;
    }
}

// The clearing walk keeps to the west aisle without a shot: none of them may see it there.
TEST_F(WarehouseLevelTest, NoHunterSeesThePlayerInTheWestAisle) {
    for (const glm::vec3 p : {glm::vec3(-12.f, 0.1f, -13.f), glm::vec3(-16.f, 0.1f, -15.f), glm::vec3(-12.f, 0.1f, -4.f),
                              glm::vec3(-12.f, 0.1f, 3.f), glm::vec3(-12.f, 0.1f, 9.f)}) {
        standAt(p, 1.5f);
        for (const char* name : kEnemies) {
            const auto* status = object(name)->getComponent<EnemyStatus>();
            ASSERT_NE(status, nullptr) << name;
            EXPECT_FALSE(status->seesPlayer()) << name << " sees the player at " << p.x << ", " << p.z;
        }
    }
}

// The shooter stands with its back to the hall; only the puncher's chase, running through its
// trigger, can wake it.
TEST_F(WarehouseLevelTest, ThePunchersChasePassesTheAlertToTheShooter) {
    auto* gun = component<OrvelNewAi>("Hunter Gun");
    auto* melee = component<OrvelNewAi>("Hunter Melee");
    object("Player")->transform()->setPosition(at("Hunter Melee") + glm::vec3(-0.5f, 0.1f, -11.f));
    bool alerted = false;
    for (int i = 0; i < int(6.f / game_test::kFrame) && !alerted; ++i) {
        frames(1);
        if (gun->isInFov) {
            ADD_FAILURE() << "the shooter saw the player itself";
            break;
        }
        alerted = gun->alertByOthers;
    }
    EXPECT_TRUE(melee->FirstSite) << "the puncher never saw the player";
    EXPECT_TRUE(alerted) << "the puncher's chase passed the shooter by";
}

// A shot fired in the middle of the hall sends both patrols out of the east aisle toward the player;
// one fired in the loading bay is out of their hearing.
class WarehouseGunfireTest : public WarehouseLevelTest, public testing::WithParamInterface<bool> {};

TEST_P(WarehouseGunfireTest, ThePatrolsComeToGunfireInTheHallAndNotFromTheBay) {
    const bool inHall = GetParam();
    const glm::vec3 where = inHall ? glm::vec3(0.f, 0.1f, -4.f) : glm::vec3(-17.f, 0.1f, 18.f);
    object("Player")->transform()->setPosition(where);
    Shooter::shotFired = true;
    frames(int(5.f / game_test::kFrame));
    Shooter::shotFired = false;
    EXPECT_EQ(component<gloam::ShootingAI>("Shooting Patrol")->RunOnShot, inHall);
    EXPECT_EQ(component<gloam::ZombieAI1>("Armed Zombie")->RunOnShot, inHall);
    if (inHall) {
        for (const char* name : {"Shooting Patrol", "Armed Zombie"}) {
            const auto goal = object(name)->getComponent<NavMeshAgent>()->destination();
            ASSERT_TRUE(goal.has_value()) << name;
            EXPECT_LT(glm::distance(*goal, where), 1.f) << name << " is not on its way to the player";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Warehouse, WarehouseGunfireTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "InTheHall" : "InTheBay"; });

TEST_F(WarehouseLevelTest, TheFatBruteAlternatesBetweenTheCompanionAndThePlayer) {
    const auto* brute = component<gloam::Fat>("Fat Brute");
    ASSERT_EQ(brute->bothTarget.size(), 2u);
    EXPECT_EQ(brute->bothTarget[0].get(), object("Companion")->transform());
    EXPECT_EQ(brute->bothTarget[1].get(), object("Player")->transform());
    EXPECT_TRUE(brute->isMoreTargets);
}

// It falls limp, stands up again four seconds later, and the next fall is for good; one kill.
TEST_F(WarehouseLevelTest, TheFallingHunterGetsUpOnceAndCountsOnce) {
    auto* hunter = component<gloam::NewEnemyAi>("Falling Hunter");
    auto* body = object("Falling Hunter")->getComponentInChildren<DamageReceiver>();
    auto* animator = object("Falling Hunter")->getComponent<Animator>();
    body->TakeDamage(500);
    frames(int(3.5f / game_test::kFrame));
    EXPECT_FALSE(animator->enabled()) << "it got up too soon";
    frames(int(1.f / game_test::kFrame));
    EXPECT_TRUE(animator->enabled()) << "it never got up";
    EXPECT_GT(hunter->Health, 0);
    body->TakeDamage(500);
    frames(int(6.f / game_test::kFrame));
    EXPECT_FALSE(animator->enabled()) << "it got up a second time";
    EXPECT_EQ(component<gloam::KillCounter>("Kill Counter")->kills, 1);
}

// USE in the lift's car works its switch: the car goes up to the catwalk's deck, and comes back.
TEST_F(WarehouseLevelTest, TheLiftSwitchSendsTheCarBetweenTheFloorAndTheDeck) {
    frames(int(1.f / game_test::kFrame));  // the zones find the level controller
    object("Player")->transform()->setPosition(at("Freight Lift Zone"));
    frames(2);
    for (const bool up : {true, false}) {
        SCOPED_TRACE(up ? "up" : "down");
        ASSERT_TRUE(ui.tap("Interact Button"));
        frames(1);
        EXPECT_EQ(shown("Freight Lift Car Up"), up);
        EXPECT_EQ(shown("Freight Lift Floor"), !up);
    }
}

// Several hits land in the frame an enemy dies (a shotgun's pellets): the level counts each once.
TEST_F(WarehouseLevelTest, EachEnemyBroughtDownCountsOnceOnTheLevelClearPanel) {
    for (const char* name : kEnemies) {
        auto* body = object(name)->getComponentInChildren<DamageReceiver>();
        ASSERT_NE(body, nullptr) << name;
        for (int pellet = 0; pellet < 3; ++pellet) body->TakeDamage(500);
    }
    frames(int(0.5f / game_test::kFrame));
    EXPECT_EQ(component<gloam::KillCounter>("Kill Counter")->kills, int(std::size(kEnemies)));
    walkIntoClearZone();
    frames(2);
    EXPECT_TRUE(shown("Level Clear Panel"));
    EXPECT_EQ(ui.text("Kill Count").value_or(""), std::to_string(std::size(kEnemies)));
}

}  // namespace
