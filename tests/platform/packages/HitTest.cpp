// Hits that the level wires nothing for reach the brain above the struck collider: shots and
// blasts through an unwired damage receiver, swings at colliders no body-part relay answers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Registration.h"
#include "platform/packages/character/DamageReceiver.h"
#include "platform/packages/character/Hittable.h"
#include "platform/packages/character/MeleeWeapon.h"
#include "platform/packages/character/Rocket.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsService.h"

namespace {

using namespace platform;

// Checks how shots, blasts and swings on an enemy's body parts arrive at the brain on its root.
// The fixture hangs sphere colliders under the enemy, and the tests add a damage receiver or a
// relay to some of them. StubBrain records the hits it gets through Hittable, while RelayStub
// counts the attack messages sent to its own part. Comparing the two records shows which route a
// hit took and whether it was delivered more than once.
class StubBrain : public Component, public Hittable {
public:
    std::vector<Hit> hits;
    void takeHit(const Hit& hit) override { hits.push_back(hit); }
};

class RelayStub : public Component {
public:
    int attacks = 0;
    void OnReceiveAttack(Object*) { ++attacks; }
};

GLOAM_COMPONENT(StubBrain, Component) {}
// The handler is registered under the weapon's own message name, so a swing can find it by name on
// the struck part. Without this entry the arm would count as a plain collider.
GLOAM_COMPONENT(RelayStub, Component) { t.method(MeleeWeapon::kAttackMessage, &RelayStub::OnReceiveAttack); }

constexpr float kFrame = 0.02f;

// An enemy: the brain on the root, body parts as children around (0, 0, 1).
class HitTest : public ::testing::Test {
protected:
    HitTest() {
        world.service<PhysicsService>();
        enemy = world.createObject("Zombie");
        brain = enemy->addComponent<StubBrain>();
    }

    // Parts are children of the enemy, which is what lets a hit on one climb to the brain. The
    // enemy stays at the origin, so the given position is also the offset from it.
    GameObject* part(const char* name, glm::vec3 at) {
        GameObject* g = world.createObject(name, enemy->transform());
        g->transform()->setPosition(at);
        auto* c = g->addComponent<SphereCollider>();
        c->radius = 0.2f;
        c->rebuild();
        return g;
    }

    // Damage values in order of arrival, so one comparison checks amount, order and number of
    // hits.
    std::vector<int> damages() const {
        std::vector<int> out;
        for (const Hit& h : brain->hits) out.push_back(h.damage());
        return out;
    }

    World world;
    GameObject* enemy = nullptr;
    StubBrain* brain = nullptr;
};

TEST_F(HitTest, AnUnwiredReceiverHandsShotsAndBlastsToTheBrainAWiredOneRaisesItsEvent) {
    auto* unwired = part("head", {0, 0, 1})->addComponent<DamageReceiver>();
    auto* wired = part("leg", {0, -1, 1})->addComponent<DamageReceiver>();
    std::vector<int> raised;
    wired->onReceiveDamage.addListener([&](const Arg& a) { raised.push_back(a.i); });

    unwired->TakeDamage(25);
    unwired->OnBlast(100);
    wired->TakeDamage(30);
    // The wired receiver's 30 is absent here: its listener takes the damage in place of the brain.
    ASSERT_EQ(damages(), (std::vector<int>{25, 100}));
    EXPECT_EQ(brain->hits[0].kind, HitKind::Shot);
    EXPECT_EQ(brain->hits[1].kind, HitKind::Blast);
    EXPECT_EQ(raised, std::vector<int>{30});

    GameObject* loose = world.createObject("prop");
    loose->addComponent<DamageReceiver>()->TakeDamage(5);  // nothing above it to hurt
    EXPECT_EQ(brain->hits.size(), 2u);
}

// The rocket starts at the origin and ends after 0.1 m, so it bursts about 1 m from the three
// parts, all well inside the 2 m radius. Two receivers give two hits of 100, since blasts are not
// merged per enemy.
TEST_F(HitTest, ARocketBlastReachesTheBrainOncePerUnwiredReceiverInItsRadius) {
    part("head", {0, 0.3f, 1})->addComponent<DamageReceiver>();
    part("chest", {0, -0.3f, 1})->addComponent<DamageReceiver>();
    part("arm", {0.4f, 0, 1});  // no receiver: a blast does not hurt through it
    auto* rocket = world.createObject("rocket")->addComponent<Rocket>();
    rocket->maxDistance = 0.1f;
    rocket->blastRadius = 2.f;
    rocket->blastDamage = 100;
    world.runFrames(3, kFrame);
    EXPECT_EQ(damages(), (std::vector<int>{100, 100}));
}

TEST_F(HitTest, ASwingHitsTheBrainOnceThroughItsPlainCollidersAndLeavesRelayedPartsToTheirRelay) {
    part("head", {0, 0.2f, 1});
    part("chest", {0, -0.2f, 1});
    auto* relay = part("arm", {0.3f, 0, 1})->addComponent<RelayStub>();
    GameObject* player = world.createObject("Player");
    auto* axe = world.createObject("Axe", player->transform())->addComponent<MeleeWeapon>();
    axe->owner = player;
    axe->hitRadius = 1.5f;
    axe->damage.damageValue = 40;
    world.tick(kFrame);

    // The swing counts three struck colliders, but head and chest lead to the same brain and give
    // it a single blow of 40. The arm's relay takes the third, which must not reach the brain as
    // well.
    EXPECT_EQ(axe->Swing(), 3);
    EXPECT_EQ(relay->attacks, 1);
    ASSERT_EQ(damages(), std::vector<int>{40});
    EXPECT_EQ(brain->hits[0].kind, HitKind::Melee);
    // The test puts no sender in the damage record, so the weapon has to supply the player's
    // transform itself.
    EXPECT_EQ(brain->hits[0].blow.sender.get(), player->transform());
}

}  // namespace
