// The fat brute as levels place it, from templates/Fat.json: what only shows when the template,
// its animator's events, its sensor's layers, its ragdoll and the player meet. It sees a player on
// the "Player" layer, its attack clips deal the blow, a knock-down and `getup` put it back on its
// feet, a shot on its body reaches its brain, and its death leaves the ragdoll template's copy,
// all without a complaint in the log.

#include <gtest/gtest.h>

#include <string>

#include "ai/antagonists/Fat.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/packages/character/DamageReceiver.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/packages/character/Ragdoll.h"
#include "platform/physics/Collider.h"
#include "tests/ai/antagonists/PlacedHunterFixture.h"

namespace {

using namespace platform;
using gloam::Fat;

class FatTemplateTest : public PlacedHunterFixture<Fat> {
protected:
    void SetUp() override {
        buildFloor("gloam-fat-template");
        GameObject* ground = world.createObject("Floor");
        ground->transform()->setPosition({0.f, -0.5f, 0.f});
        ground->addComponent<BoxCollider>()->size = {60.f, 1.f, 60.f};
        placeHunter("templates/Fat.json", 2, 1, "brute");
    }
};

TEST_F(FatTemplateTest, SeesThePlayerCatchesUpAndItsSlamsLand) {
    frames(5);
    ASSERT_EQ(brain->fatState, Fat::FatState::Patrol);
    for (int i = 0; i < 25 && !brain->isPlayerDetect; ++i) frames(1);
    ASSERT_TRUE(brain->isPlayerDetect) << "the sensor sees the player's layer within half a second";

    float t = 0.f;
    while (character->currentHealth >= 5000.f && t < 15.f) {
        frames(1);
        t += kFrame;
    }
    EXPECT_LT(character->currentHealth, 5000.f) << "an attack clip's event dealt the blow";
}

TEST_F(FatTemplateTest, KnockedDownItGetsUpAndHuntsOn) {
    player->transform()->setPosition({0.f, 0.f, 25.f});
    frames(5);
    auto* ragdoll = hunter->getComponent<Ragdoll>();
    ASSERT_NE(ragdoll, nullptr);
    brain->animator->setEnabled(false);
    frames(40);
    ASSERT_TRUE(ragdoll->ragdollEnabled());
    brain->getup();
    for (int i = 0; i < 300 && brain->gettingUp(); ++i) frames(1);
    EXPECT_FALSE(brain->gettingUp());
    frames(20);
    EXPECT_FALSE(ragdoll->ragdollEnabled());
    EXPECT_TRUE(brain->animator->enabled());
    EXPECT_TRUE(brain->animator->isInState(0, "Locomotion"));
}

TEST_F(FatTemplateTest, AShotOnItsBodyReachesTheBrainAndDeathLeavesTheRagdoll) {
    frames(2);
    auto* body = hunter->getComponentInChildren<DamageReceiver>();
    ASSERT_NE(body, nullptr);
    body->TakeDamage(150);
    EXPECT_EQ(brain->hitPoints, 250);
    EXPECT_TRUE(brain->isPlayerDetect) << "a hit ends the patrol";

    const Ref<GameObject> self(hunter);
    const glm::vec3 at = hunter->transform()->position();
    body->TakeDamage(250);
    frames(2);
    EXPECT_FALSE(self);
    int bodies = 0;
    for (GameObject* o : world.objects())
        if (o->activeInHierarchy() && o->name().rfind("Fat Ragdoll", 0) == 0 && o->getComponent<Ragdoll>()) {
            ++bodies;
            EXPECT_LT(glm::distance(o->transform()->position(), at), 0.1f);
        }
    EXPECT_EQ(bodies, 1);
}

}  // namespace
