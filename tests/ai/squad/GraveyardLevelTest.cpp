// The graveyard as its generator lays it out, headless: what a designer moving a wall, a zombie
// or a zone could break without any scene failing to load. The field of the dead holds its horde
// of sixty and more on the navigation mesh, out of reach of the churchyard; every objective can
// be walked to from the start; the locked gate shuts the lane off and its zone clears the level;
// and the kill count reaches the level-clear panel, one per zombie however often it is shot.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ai/squad/ZombieAI.h"
#include "level/KillCounter.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavPath.h"
#include "platform/nav/NavService.h"
#include "platform/packages/character/DamageReceiver.h"
#include "tests/level/LevelTestWorld.h"

namespace {

using namespace platform;
using gloam::ZombieAI;

constexpr int kGraveyard = 3;
constexpr float kFieldSouthEdge = 20.f;  // the churchyard's north wall

class GraveyardLevelTest : public game_test::LevelTestWorld {
protected:
    void SetUp() override {
        open(kGraveyard);
        frames(5);
        nav = world.service<NavService>().mesh();
        ASSERT_NE(nav, nullptr) << "the graveyard baked no navigation mesh";
    }
    void TearDown() override {
        for (const LogLine& l : log.lines())
            EXPECT_LT(l.level, LogLevel::Warning) << "logged while the graveyard was played: " << l.text;
    }
    glm::vec3 at(const std::string& name) { return object(name)->transform()->position(); }
    NavPath pathFromStart(const glm::vec3& to) {
        NavPath path;
        nav->findPath(at("Player"), to, path);
        return path;
    }

    NavMesh* nav = nullptr;
};

TEST_F(GraveyardLevelTest, TheFieldOfTheDeadHoldsMoreThanSixtyOnTheMeshAndNoneNoticesTheChurchyard) {
    int inField = 0;
    float nearestToChurchyard = 1e9f;
    for (ZombieAI* z : world.findObjectsOfType<ZombieAI>()) {
        const glm::vec3 p = z->transform()->position();
        if (p.z <= kFieldSouthEdge || z->CurrentHealth <= 0) continue;
        ++inField;
        EXPECT_TRUE(z->gameObject()->getComponent<NavMeshAgent>()->isOnNavMesh()) << z->gameObject()->name();
        if (z->aiState == ZombieAI::AiState::AI)
            nearestToChurchyard = std::min(nearestToChurchyard, p.z - z->DetectionDistance);
    }
    EXPECT_GE(inField, 60);
    // The chapel's back wall (z 17.5) is as far north as the churchyard's objectives go.
    EXPECT_GT(nearestToChurchyard, 17.5f) << "a wanderer of the horde would hear a player at the chapel";
}

TEST_F(GraveyardLevelTest, EveryObjectiveCanBeWalkedToFromTheStart) {
    for (const char* goal : {"Handgun Pickup", "Handgun Ammo Pickup", "Chapel Door Zone", "Gate Key Pickup",
                             "Graveyard Gate", "Breach Zone"}) {
        SCOPED_TRACE(goal);
        glm::vec3 to = at(goal);
        to.y = 0.f;
        const NavPath path = pathFromStart(to);
        ASSERT_NE(path.status, NavPathStatus::Failed);
        ASSERT_FALSE(path.corners.empty());
        // Pickups on the altar or in a doorway are reached from beside them.
        EXPECT_LT(glm::distance(path.corners.back(), to), 1.2f);
    }
    // The field of the dead, through the breach.
    EXPECT_EQ(pathFromStart({0.f, 0.f, 30.f}).status, NavPathStatus::Complete);
}

TEST_F(GraveyardLevelTest, TheLockedGateShutsTheLaneAndItsZoneClearsTheLevel) {
    glm::vec3 lane = at("Clear Zone");
    lane.y = 0.f;
    EXPECT_EQ(pathFromStart(lane).status, NavPathStatus::Partial) << "the lane is open while the gate is locked";
    walkIntoClearZone();
    frames(2);
    EXPECT_TRUE(shown("Level Clear Panel"));
    EXPECT_TRUE(shown("Kill Count"));
    EXPECT_EQ(store().getInt("4"), 1) << "clearing the graveyard opens the next level";
}

// More shots land on a zombie in the frame it dies (a shotgun's pellets), and its death animation
// raises the death event again before the body goes: the level counts each zombie once.
TEST_F(GraveyardLevelTest, EachZombieShotDownCountsOnceOnTheLevelClearPanel) {
    for (const char* name : {"Zombie Wanderer", "Zombie Eater", "Horde Zombie 7"}) {
        auto* brain = component<ZombieAI>(name);
        auto* body = object(name)->getComponentInChildren<DamageReceiver>();
        ASSERT_TRUE(brain && body) << name;
        for (int pellet = 0; pellet < 3; ++pellet) body->TakeDamage(60);
        brain->DeathInvokeDelay();
    }
    frames(2);
    EXPECT_EQ(component<gloam::KillCounter>("Kill Counter")->kills, 3);
    walkIntoClearZone();
    frames(2);
    EXPECT_EQ(ui.text("Kill Count").value_or(""), "3");
}

}  // namespace
