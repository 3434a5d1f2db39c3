// The graveyard's zombies as the level places them, headless: what only shows when the template,
// the level's navigation surface, the animator's events and the player rig meet. The wanderer sets
// off along its points and its bite ends the run, a shot on its body reaches the brain with a hurt sound and blood and leaves
// the corpse in its place until it dissolves, the lying and the eating ones rise for a player close by, and nothing
// complains along the way.

#include <gtest/gtest.h>

#include <string>

#include "ai/squad/FollowAI.h"
#include "ai/squad/ZombieAI.h"
#include "platform/audio/AudioService.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/character/DamageReceiver.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/packages/character/Ragdoll.h"
#include "platform/render/ParticleBurst.h"
#include "tests/frontend/GameTestWorld.h"

namespace {

using namespace platform;
using gloam::ZombieAI;

constexpr int kGraveyard = 3;
constexpr int kFramesPerSecond = 50;

class GraveyardZombiesTest : public game_test::GameTestWorld {
protected:
    void SetUp() override {
        open(kGraveyard);
        player = world.findWithTag("Player");
        ASSERT_NE(player, nullptr);
        // Held back, so its shots take no zombie these look at.
        auto* follower = component<gloam::FollowAI>("Follower");
        ASSERT_NE(follower, nullptr);
        follower->standWait = true;
    }
    void TearDown() override {
        for (const LogLine& l : log.lines())
            EXPECT_LT(l.level, LogLevel::Warning) << "logged while the graveyard was played: " << l.text;
    }
    bool hurtHeard() {
        for (const std::string& clip : world.service<AudioService>().mixer().playingClipNames())
            if (clip.find("hurt_") != std::string::npos) return true;
        return false;
    }
    GameObject* player = nullptr;
};

TEST_F(GraveyardZombiesTest, TheWandererSetsOffForItsFirstPointAfterItsWait) {
    auto* brain = component<ZombieAI>("Zombie Wanderer");
    ASSERT_NE(brain, nullptr);
    ASSERT_EQ(brain->WalkPoints.size(), 3u);
    const glm::vec3 start = brain->transform()->position();
    frames(6 * kFramesPerSecond);
    const std::optional<glm::vec3> goal = brain->navmesh->destination();
    ASSERT_TRUE(goal);
    EXPECT_LT(glm::distance(*goal, brain->WalkPoints[0]->position()), 0.3f);
    frames(3 * kFramesPerSecond);
    EXPECT_GT(glm::distance(brain->transform()->position(), start), 1.5f);
}

TEST_F(GraveyardZombiesTest, AShotOnItsBodyKillsItAndLeavesTheCorpse) {
    GameObject* zombie = object("Zombie Dummy");
    GameObject* wanderer = object("Zombie Wanderer");
    ASSERT_TRUE(zombie && wanderer);
    frames(5);
    auto* body = wanderer->getComponentInChildren<DamageReceiver>();
    ASSERT_NE(body, nullptr);
    const glm::vec3 at = wanderer->transform()->position();
    const Ref<GameObject> killed(wanderer);
    body->TakeDamage(10);
    EXPECT_TRUE(hurtHeard()) << "the body's damage event also raises the hurt sound";
    auto* blood = wanderer->getComponentInChildren<ParticleBurst>(true);
    ASSERT_NE(blood, nullptr);
    EXPECT_TRUE(blood->playing()) << "and sprays blood";
    body->TakeDamage(90);
    frames(2);
    int corpses = 0;
    for (GameObject* o : world.objects())
        if (o->activeInHierarchy() && o->name().rfind("Zombie Corpse", 0) == 0 && o->getComponent<Ragdoll>()) {
            ++corpses;
            EXPECT_LT(glm::distance(o->transform()->position(), at), 0.5f);
        }
    EXPECT_EQ(corpses, 1);
    EXPECT_FALSE(killed) << "the corpse replaces the zombie";
    Ref<GameObject> corpse;
    for (GameObject* o : world.objects())
        if (o->activeInHierarchy() && o->name().rfind("Zombie Corpse", 0) == 0 && o->getComponent<Ragdoll>()) corpse = o;
    ASSERT_TRUE(corpse);
    auto* fallBlood = corpse->getComponentInChildren<ParticleBurst>();
    ASSERT_NE(fallBlood, nullptr);
    EXPECT_TRUE(fallBlood->playing()) << "the body falls with the last blow's spray";

    // The dummy stays where it is as a limp body.
    zombie->getComponentInChildren<DamageReceiver>()->TakeDamage(100);
    frames(2);
    EXPECT_TRUE(zombie->activeInHierarchy());
    EXPECT_FALSE(zombie->getComponent<ZombieAI>()->gotUp);

    // The corpse lies 2 s, dissolves over 5 s and is gone.
    frames(6 * kFramesPerSecond);
    EXPECT_TRUE(corpse);
    frames(2 * kFramesPerSecond);
    EXPECT_FALSE(corpse);
}

// A player walking into the wanderer is caught: it runs up past the two capsules, and the blow of
// its attack animation ends the run against the controller's 1000 health.
TEST_F(GraveyardZombiesTest, TheWandererCatchesAPlayerInSightAndOneBiteEndsTheRun) {
    auto* brain = component<ZombieAI>("Zombie Wanderer");
    auto* character = player->getComponent<PlayerCharacter>();
    ASSERT_TRUE(brain && character);
    frames(5);
    DamageInfo scratch;
    scratch.damageValue = 1;
    character->TakeDamage(scratch, false);
    EXPECT_TRUE(hurtHeard()) << "a blow short of death raises the player's hurt sound";
    player->transform()->setPosition(brain->transform()->position() + glm::vec3(0, 0.1f, 6));
    bool dead = false;
    for (int i = 0; i < 8 * kFramesPerSecond && !dead; ++i) {
        frames(1);
        dead = character->currentHealth <= 0.f;
    }
    EXPECT_TRUE(dead);
}

// The lying one gets up through its ragdoll blender and roams 3 s later; the eater stands up and
// its stand-up animation hands it to the roaming brain.
TEST_F(GraveyardZombiesTest, TheLyingAndTheEatingZombiesRiseForAPlayerCloseBy) {
    const struct {
        const char* name;
        ZombieAI::AiState placed;
        float distance, seconds;
    } cases[] = {{"Zombie Lying", ZombieAI::AiState::ZombieDead, 2.f, 3.2f},
                 {"Zombie Eater", ZombieAI::AiState::zombieEating, 4.f, 3.5f}};
    frames(5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* brain = component<ZombieAI>(c.name);
        ASSERT_NE(brain, nullptr);
        EXPECT_EQ(brain->aiState, c.placed);
        player->transform()->setPosition(brain->transform()->position() + glm::vec3(0, 0.1f, -c.distance));
        frames(int(c.seconds * kFramesPerSecond));
        EXPECT_EQ(brain->aiState, ZombieAI::AiState::AI);
        player->transform()->setPosition({-10, 0.1f, -10});
        frames(1);
    }
}

}  // namespace
