// The butcher as levels place it, from templates/Butcher.json: what only shows when the template,
// its animator's events, its sensor's layers and the player meet. It sees a player on the
// "Player" layer, its attack clips deal the blow, a shot on its body reaches its brain, and its
// death leaves the ragdoll template's copy, all without a complaint in the log.

#include <gtest/gtest.h>

#include <string>

#include "ai/antagonists/Butcher.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/packages/character/DamageReceiver.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/packages/character/Ragdoll.h"
#include "platform/physics/Collider.h"
#include "tests/ai/antagonists/PlacedHunterFixture.h"

namespace {

using namespace platform;
using gloam::Butcher;

class ButcherTemplateTest : public PlacedHunterFixture<Butcher> {
protected:
    void SetUp() override {
        buildFloor("gloam-butcher-template");
        placeHunter("templates/Butcher.json", 3, 2, "butcher");
    }
};

TEST_F(ButcherTemplateTest, SeesThePlayerCatchesUpAndItsCleaverBlowsLand) {
    frames(5);
    ASSERT_EQ(brain->butcherState, Butcher::ButcherState::Patrol);
    for (int i = 0; i < 25 && !brain->isPlayerDetect; ++i) frames(1);
    ASSERT_TRUE(brain->isPlayerDetect) << "the sensor sees the player's layer within half a second";

    float t = 0.f;
    while (character->currentHealth >= 5000.f && t < 15.f) {
        frames(1);
        t += kFrame;
    }
    EXPECT_LT(character->currentHealth, 5000.f) << "an attack clip's event dealt the blow";
    EXPECT_LT(glm::distance(hunter->transform()->position(), player->transform()->position()),
              brain->attackDamageDistance);
}

TEST_F(ButcherTemplateTest, AShotOnItsBodyReachesTheBrainAndDeathLeavesTheRagdoll) {
    frames(2);
    auto* body = hunter->getComponentInChildren<DamageReceiver>();
    ASSERT_NE(body, nullptr);
    body->TakeDamage(120);
    EXPECT_EQ(brain->hitPoints, 180);

    const Ref<GameObject> self(hunter);
    const glm::vec3 at = hunter->transform()->position();
    body->TakeDamage(180);
    frames(2);
    EXPECT_FALSE(self);
    int bodies = 0;
    for (GameObject* o : world.objects())
        if (o->activeInHierarchy() && o->name().rfind("Butcher Ragdoll", 0) == 0 && o->getComponent<Ragdoll>()) {
            ++bodies;
            EXPECT_LT(glm::distance(o->transform()->position(), at), 0.1f);
        }
    EXPECT_EQ(bodies, 1);
}

}  // namespace
