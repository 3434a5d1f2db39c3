// The body-part relay: hard impacts hurting the character through its ragdoll, and swings and
// blasts passed on to the hunter the level names, or to the character itself.

#include <gtest/gtest.h>

#include <vector>

#include <glm/glm.hpp>

#include "ai/antagonists/Butcher.h"
#include "ai/antagonists/Fat.h"
#include "ai/antagonists/MaskMan.h"
#include "ai/antagonists/OrvelNewAi.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/World.h"
#include "platform/packages/character/Hittable.h"
#include "platform/packages/character/Ragdoll.h"
#include "platform/physics/Collision.h"
#include "world/vCollisionMessage.h"

namespace {

using namespace platform;

// Builds a body with a ragdoll, a recording brain and an arm carrying the relay, then calls the
// relay's entry points directly instead of simulating physics. What reaches the brain, or a
// hunter's health, is the result under test. One frame has to run first, since the relay's ragdoll
// link is expected to be in place after it. Later frames serve only to let the relay's 0.1 s hold
// run out: at 0.02 s each, three frames (0.06 s) stay inside it and six (0.12 s) are past it.
constexpr float kFrame = 0.02f;

// A character's brain that records what reaches it.
class BrainProbe : public Component, public Hittable {
public:
    // Hits are kept in order of arrival, so a test can read the latest by index and count how many
    // got through.
    void takeHit(const Hit& hit) override { hits.push_back(hit); }
    std::vector<Hit> hits;
};

}  // namespace

GLOAM_COMPONENT(BrainProbe, Component) {}

namespace {

class BodyPartRelayTest : public ::testing::Test {
protected:
    // The relay sits on a child of the object holding the brain and ragdoll, so both have to be
    // found upwards from the arm.
    BodyPartRelayTest() {
        body = world.createObject("Body");
        brain = body->addComponent<BrainProbe>();
        ragdoll = body->addComponent<Ragdoll>();
        arm = world.createObject("Arm", body->transform());
        relay = arm->addComponent<gloam::vCollisionMessage>();
        rock = world.createObject("Rock");
    }
    void frames(int n) { world.runFrames(n, kFrame); }
    // The point is filled in even when `contacts` is 0, so a test passing 0 shows that the count
    // decides and not the point's contents.
    Collision impact(const glm::vec3& relativeVelocity, int contacts = 1) const {
        Collision c;
        c.gameObject = rock;
        c.relativeVelocity = relativeVelocity;
        c.contactCount = contacts;
        c.contacts[0].point = {0.f, 1.f, 2.f};
        return c;
    }

    World world;
    LogCapture log;
    GameObject* body = nullptr;
    BrainProbe* brain = nullptr;
    Ragdoll* ragdoll = nullptr;
    GameObject* arm = nullptr;
    gloam::vCollisionMessage* relay = nullptr;
    GameObject* rock = nullptr;
};

TEST_F(BodyPartRelayTest, ImpactDamageComesFromThePlainSumOfTheVelocityComponents) {
    frames(1);
    ASSERT_EQ(relay->ragdoll.get(), ragdoll);
    struct Case {
        glm::vec3 velocity;
        // The expected values are the size of the summed components less 10, cut to a whole
        // number: -6 - 7.5 gives 13.5 and so 3, 20.9 gives 10, and exactly 10 gives none.
        int damage;  // 0: none
    };
    // (8, 8, -8) is about 13.9 fast but sums to 8.
    const Case cases[] = {{{8.f, 8.f, -8.f}, 0}, {{12.f, 0.f, 0.f}, 2}, {{10.f, 0.f, 0.f}, 0},
                          {{-6.f, -7.5f, 0.f}, 3}, {{20.9f, 0.f, 0.f}, 10}};
    for (const Case& c : cases) {
        // Cleared for each case so that the count below belongs to this impact alone.
        brain->hits.clear();
        relay->onCollisionEnter(impact(c.velocity));
        frames(6);  // past the 0.1 s hold
        if (c.damage == 0) {
            EXPECT_TRUE(brain->hits.empty()) << c.velocity.x << ", " << c.velocity.y << ", " << c.velocity.z;
            continue;
        }
        ASSERT_EQ(brain->hits.size(), 1u) << c.velocity.x;
        const DamageInfo& blow = brain->hits[0].blow;
        EXPECT_EQ(blow.damageValue, c.damage) << c.velocity.x;
        EXPECT_TRUE(blow.ignoreDefense);
        EXPECT_EQ(blow.sender.get(), rock->transform());
        EXPECT_EQ(blow.hitPosition, glm::vec3(0.f, 1.f, 2.f));
    }
}

TEST_F(BodyPartRelayTest, ARepeatWithinATenthOfASecondIsIgnored) {
    frames(1);
    relay->onCollisionEnter(impact({12.f, 0.f, 0.f}));
    frames(3);
    relay->onCollisionEnter(impact({15.f, 0.f, 0.f}));
    EXPECT_EQ(brain->hits.size(), 1u);
    // Six frames have now passed since the first impact, so this one counts: 15 - 10 = 5.
    frames(3);
    relay->onCollisionEnter(impact({15.f, 0.f, 0.f}));
    ASSERT_EQ(brain->hits.size(), 2u);
    EXPECT_EQ(brain->hits[1].blow.damageValue, 5);
}

TEST_F(BodyPartRelayTest, ACollisionWithoutContactPointOrRagdollDoesNothing) {
    frames(1);
    relay->onCollisionEnter(impact({30.f, 0.f, 0.f}, 0));
    EXPECT_TRUE(brain->hits.empty());
    // No hold was started, so the second impact below cannot be dropped for coming too soon; only
    // the missing ragdoll stops it.
    EXPECT_FALSE(relay->inAddDamage);
    relay->ragdoll = nullptr;
    relay->onCollisionEnter(impact({30.f, 0.f, 0.f}));
    EXPECT_TRUE(brain->hits.empty());
}

TEST_F(BodyPartRelayTest, ASwingWithNoHunterSetHurtsTheLivingCharacterScaled) {
    frames(1);
    relay->damageMultiplier = 1.5f;
    DamageInfo blow;
    blow.damageValue = 15;
    relay->OnReceiveAttack(blow, rock);
    ASSERT_EQ(brain->hits.size(), 1u);
    EXPECT_EQ(brain->hits[0].kind, HitKind::Melee);
    // 15 * 1.5 = 22.5, cut to 22 rather than rounded up.
    EXPECT_EQ(brain->hits[0].blow.damageValue, 22);
    EXPECT_EQ(brain->hits[0].blow.sender.get(), rock->transform());
    // A dead ragdoll leaves the hit to the character found above the collider.
    ragdoll->isAlive = false;
    // No frame passes between the two swings and both land, so the hold that drops repeated
    // impacts does not apply here.
    relay->OnReceiveAttack(blow, rock);
    EXPECT_EQ(brain->hits.size(), 2u);
    EXPECT_EQ(relay->iChar.get(), body);
}

TEST_F(BodyPartRelayTest, TakeDamagePassesTheBlowOnOnlyWhileTheCharacterLives) {
    frames(1);
    DamageInfo blow;
    blow.damageValue = 7;
    relay->TakeDamage(blow, false);
    EXPECT_TRUE(log.contains("receive "));
    ASSERT_EQ(brain->hits.size(), 1u);
    EXPECT_TRUE(relay->inAddDamage);
    frames(6);
    EXPECT_FALSE(relay->inAddDamage);
    // The hold has already ended, which leaves the dead ragdoll as the only reason for the second
    // blow to be dropped.
    ragdoll->isAlive = false;
    relay->TakeDamage(blow, false);
    EXPECT_EQ(brain->hits.size(), 1u);
}

// The hunters are only hit here, never run: no frames pass once they are added.
class HunterRelayTest : public BodyPartRelayTest {
protected:
    HunterRelayTest() {
        // Runs before the hunter exists: the relay gets its ragdoll link, while hunter components
        // added later never see a frame.
        frames(1);
        hunter = world.createObject("Hunter");
        blow.damageValue = 10;
        relay->headDamage = 3;
    }
    GameObject* hunter = nullptr;
    DamageInfo blow;
};

TEST_F(HunterRelayTest, APatrollingFatIsStoppedAlertedAndHurt) {
    auto* fat = hunter->addComponent<gloam::Fat>();
    // Health is set by hand because no frame runs to prepare the hunter.
    fat->hitPoints = 100;
    fat->fatState = gloam::Fat::FatState::Patrol;
    relay->fat = fat;
    relay->OnReceiveAttack(blow, rock);
    EXPECT_EQ(fat->fatState, gloam::Fat::FatState::Idle);
    EXPECT_TRUE(fat->getHitDelay());
    EXPECT_TRUE(fat->isPlayerDetect);
    // The blow of 10 is multiplied by `headDamage` 3, so 100 - 30 = 70.
    EXPECT_EQ(fat->hitPoints, 70);
    EXPECT_TRUE(brain->hits.empty()) << "the hunter takes the hit, not the character under the collider";
}

TEST_F(HunterRelayTest, TheFirstHunterSetInTheListedOrderTakesTheHit) {
    auto* orvel = hunter->addComponent<gloam::OrvelNewAi>();
    auto* fat = hunter->addComponent<gloam::Fat>();
    auto* mask = hunter->addComponent<gloam::MaskMan>();
    auto* butcher = hunter->addComponent<gloam::Butcher>();
    // Equal health all round, so any drop shows which hunter was hit.
    orvel->CurrentHealth = 100;
    fat->hitPoints = 100;
    mask->hitPoints = 100;
    butcher->hitPoints = 100;
    relay->orvelNewAi = orvel;
    relay->fat = fat;
    relay->maskMan = mask;
    relay->butcher = butcher;

    relay->OnReceiveAttack(blow, rock);
    EXPECT_LT(orvel->CurrentHealth, 100);
    EXPECT_EQ(fat->hitPoints, 100);

    // Clearing the links one at a time from the front hands the next hit to the following hunter,
    // while those further back stay at 100.
    relay->orvelNewAi = nullptr;
    relay->OnReceiveAttack(blow, rock);
    EXPECT_EQ(fat->hitPoints, 70);
    EXPECT_EQ(mask->hitPoints, 100);

    relay->fat = nullptr;
    relay->OnReceiveAttack(blow, rock);
    EXPECT_LT(mask->hitPoints, 100);
    EXPECT_EQ(butcher->hitPoints, 100);

    relay->maskMan = nullptr;
    relay->OnBlast(100);
    // A blast is scaled by `headDamage` too, and health is not stopped at zero: 100 - 100 * 3 =
    // -200.
    EXPECT_EQ(butcher->hitPoints, -200);
    EXPECT_TRUE(butcher->getHitDelay());
    EXPECT_TRUE(brain->hits.empty());
}

}  // namespace
