// The graveyard as its generator lays it out, headless: what a designer moving a wall, a zombie
// or a zone could break without any scene failing to load. The field of the dead holds its horde
// of sixty and more on the navigation mesh, out of reach of the churchyard, and wakes more from
// its graves once the player walks in; every objective can be walked to from the start; the
// locked gate shuts the lane off and its way out opens after the player's health step; and the kill count
// reaches the level-clear panel, one per zombie however often it is shot.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "ai/squad/FollowAI.h"
#include "ai/squad/ZombieAI.h"
#include "level/KillCounter.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavPath.h"
#include "platform/nav/NavService.h"
#include "platform/packages/character/DamageReceiver.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/packages/hud/HudMarker.h"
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
    std::set<ZombieAI::AiState> modes;
    for (ZombieAI* z : world.findObjectsOfType<ZombieAI>()) {
        modes.insert(z->aiState);
        const glm::vec3 p = z->transform()->position();
        if (p.z <= kFieldSouthEdge || z->CurrentHealth <= 0) continue;
        ++inField;
        EXPECT_TRUE(z->gameObject()->getComponent<NavMeshAgent>()->isOnNavMesh()) << z->gameObject()->name();
        if (z->aiState == ZombieAI::AiState::AI || z->aiState == ZombieAI::AiState::companionAi)
            nearestToChurchyard = std::min(nearestToChurchyard, p.z - z->DetectionDistance);
    }
    EXPECT_GE(inField, 60);
    EXPECT_EQ(modes.size(), 5u) << "the level shows a zombie in every mode";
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

// The player is hurt a second in, and the way out of the lane opens, with its marker and lamp,
// only once the player's health is back above 80 (the controller's recovery brings it back at
// once); then its zone clears the level.
TEST_F(GraveyardLevelTest, BehindTheLockedGateTheWayOutOpensOnceThePlayerHasRecovered) {
    glm::vec3 lane = at("Clear Zone");
    lane.y = 0.f;
    EXPECT_EQ(pathFromStart(lane).status, NavPathStatus::Partial) << "the lane is open while the gate is locked";
    walkIntoClearZone();
    frames(30);  // 0.7 s into the level
    EXPECT_FALSE(shown("Clear Zone")) << "the way out opened before the player was hurt";
    EXPECT_FALSE(shown("Level Clear Panel"));

    object("Player")->transform()->setPosition({-10.f, 0.1f, -10.f});
    frames(int(1.f / game_test::kFrame));
    EXPECT_GT(player().currentHealth, 80.f);
    EXPECT_TRUE(shown("Clear Zone"));
    EXPECT_TRUE(component<HudMarker>("Clear Zone")->enabled());
    EXPECT_TRUE(shown("Way Out Lamp"));
    walkIntoClearZone();
    frames(2);
    EXPECT_TRUE(shown("Level Clear Panel"));
    EXPECT_EQ(store().getInt("4"), 1) << "clearing the graveyard opens the next level";
}

// Walking into the field wakes the graves at its far end: zombies climb out one by one, and each
// counts its own death on the level's tally.
TEST_F(GraveyardLevelTest, InTheFieldMoreRiseFromTheGravesAndTheirDeathsCount) {
    // Held back, so the only kill is the test's own.
    component<gloam::FollowAI>("Follower")->standWait = true;
    EXPECT_FALSE(shown("Horde Spawner"));
    object("Player")->transform()->setPosition(at("Breach Zone"));
    frames(2);
    EXPECT_TRUE(shown("Horde Spawner"));
    // The first after 2 s, then one every 3 s.
    frames(int(8.5f / game_test::kFrame));
    Transform* risen = object("Risen Zombies")->transform();
    ASSERT_EQ(risen->childCount(), 3u);
    GameObject* first = risen->child(0)->gameObject();
    first->getComponentInChildren<DamageReceiver>()->TakeDamage(100);
    frames(2);
    EXPECT_EQ(component<gloam::KillCounter>("Kill Counter")->kills, 1);
    EXPECT_EQ(risen->childCount(), 2u) << "the dead leave the spawner's count";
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
