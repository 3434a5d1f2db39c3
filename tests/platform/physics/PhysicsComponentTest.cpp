// Colliders, rigid bodies and character controllers as components in a world: bodies follow
// their transforms, simulated ones write them back, and trigger and contact callbacks reach the
// components of both objects after each fixed step.

#include <gtest/gtest.h>

#include <array>

#include "platform/core/Registration.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsService.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/StaticBox.h"

namespace {

using namespace platform;

// Runs physics through game objects: tests place or move transforms, tick the world, then read
// callback logs, transforms or query results. A watcher component writes callbacks down as
// strings, and the fixture builds static boxes and kinematic spheres for it to meet. Some tests
// let ticks carry changes into the physics world and simulated motion back. Others query straight
// after a change, with no tick between, because rays and overlaps must already see it. Expected
// distances are a centre's position less the half size of its shape.
class Watcher : public Component {
public:
    std::vector<std::string> seen;
    float impact = 0;
    void onTriggerEnter(Collider* o) override { seen.push_back("enter " + name(o)); }
    // Stay can arrive many times during one overlap. A repeat of the last entry is dropped, so
    // that the log shows the order of phases and does not depend on the number of steps.
    void onTriggerStay(Collider* o) override {
        if (seen.empty() || seen.back() != "stay " + name(o)) seen.push_back("stay " + name(o));
    }
    void onTriggerExit(Collider* o) override { seen.push_back("exit " + name(o)); }
    void onCollisionEnter(const Collision& c) override {
        seen.push_back("hit " + name(c.collider));
        // Only the length is kept, so the value does not depend on which side the velocity is
        // measured from.
        impact = glm::length(c.relativeVelocity);
    }

private:
    // A null collider is a valid argument: it stands for one that was destroyed before the
    // callback came.
    static std::string name(Collider* c) { return c ? c->gameObject()->name() : "(gone)"; }
};

class PhysicsComponentTest : public ::testing::Test {
protected:
    GameObject* box(const char* name, glm::vec3 at, glm::vec3 size, bool trigger = false) {
        return test_support::staticBox(world, name, at, size, trigger);
    }
    GameObject* mover(const char* name, glm::vec3 at) {
        GameObject* g = world.createObject(name);
        // Inactive while it is put together, so that position, radius and the kinematic flag are
        // all set by the time it becomes active.
        g->setActive(false);
        g->transform()->setPosition(at);
        g->addComponent<SphereCollider>()->radius = 0.25f;
        g->addComponent<Rigidbody>()->isKinematic = true;
        g->setActive(true);
        return g;
    }
    World world;
};

TEST_F(PhysicsComponentTest, WalkingThroughATriggerReportsEnterStayExitToBothSides) {
    GameObject* zone = box("zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* zoneWatch = zone->addComponent<Watcher>();
    GameObject* walker = mover("walker", {-3, 0, 0});
    auto* walkerWatch = walker->addComponent<Watcher>();
    // The zone spans -1 to 1 and the walker's radius is 0.25, so they overlap from about x = -1.25
    // to 1.25. The walk ends at -3 + 5.9 = 2.9, clear on the far side, which leaves time for the
    // exit.
    for (int i = 0; i < 60; ++i) {
        walker->transform()->setPosition({-3.f + 0.1f * float(i), 0, 0});
        world.tick(0.02f);
    }
    EXPECT_EQ(zoneWatch->seen, (std::vector<std::string>{"enter walker", "stay walker", "exit walker"}));
    EXPECT_EQ(walkerWatch->seen, (std::vector<std::string>{"enter zone", "stay zone", "exit zone"}));
}

TEST_F(PhysicsComponentTest, DestroyedInsideATriggerStillLeavesIt) {
    GameObject* zone = box("zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* watch = zone->addComponent<Watcher>();
    GameObject* walker = mover("walker", {0, 0, 0});
    world.runFrames(3, 0.02f);
    world.destroy(walker);
    world.runFrames(3, 0.02f);
    ASSERT_FALSE(watch->seen.empty());
    EXPECT_EQ(watch->seen.front(), "enter walker");
    // The walker no longer exists when the exit is delivered, so the zone still gets its closing
    // event, but with a null collider.
    EXPECT_EQ(watch->seen.back(), "exit (gone)");
}

TEST_F(PhysicsComponentTest, RaysSeeWallsOnlyThroughTheirLayer) {
    PhysicsService& physics = world.service<PhysicsService>();
    // The name has to be registered before layerMask("world") below can resolve it to bit 8.
    physics.bodies().setLayerName(8, "world");
    GameObject* wall = box("wall", {5, 0, 0}, {1, 4, 4});
    wall->setLayer(8);
    world.tick(0.02f);
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {1, 0, 0}, 20, hit, physics.layerMask("world")));
    EXPECT_EQ(hit.gameObject, wall);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // The same ray with only that bit removed from the mask must miss, so the earlier hit was due
    // to the layer.
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {1, 0, 0}, 20, hit, LayerTable::kAllLayers & ~physics.layerMask("world")));
}

TEST_F(PhysicsComponentTest, ABodyMovedWhileDisabledIsFoundWhereItNowIs) {
    GameObject* crate = box("crate", {0, 0, 5}, {1, 1, 1});
    world.tick(0.02f);
    crate->setActive(false);
    crate->transform()->setPosition({0, 0, 10});
    crate->setActive(true);
    RaycastHit hit;
    ASSERT_TRUE(world.service<PhysicsService>().raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    // The near face is now at 10 - 0.5. A body left at its old place would give 4.5.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

// A ghost's body stays behind while its object moves (nothing meets it); it is met where the
// object is the moment it stops being a ghost, with nothing moved in between.
TEST_F(PhysicsComponentTest, AGhostIsMetWhereItsObjectIsOnceItStopsBeingOne) {
    GameObject* crate = mover("crate", {0, 0, 5});
    auto* collider = crate->getComponent<Collider>();
    collider->setGhost(true);
    crate->transform()->setPosition({0, 0, 10});
    // Ticks while the crate is a ghost and already moved, so the later hit cannot rely on a tick
    // that follows the end of ghosting.
    world.tick(0.02f);
    RaycastHit hit;
    PhysicsService& physics = world.service<PhysicsService>();
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 20, hit)) << "nothing meets a ghost";
    collider->setGhost(false);
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    // The crate made by mover is a sphere of radius 0.25, hence 10 - 0.25; a body left behind
    // would be hit at 4.75.
    EXPECT_NEAR(hit.distance, 9.75f, 1e-3f);
}

// Queries between steps see what code moved since the last one, however many queries came before,
// and nothing stale: a move, a move of a parent, a change of layer.
TEST_F(PhysicsComponentTest, QueriesBetweenStepsSeeEveryMoveSinceTheLastQuery) {
    PhysicsService& physics = world.service<PhysicsService>();
    GameObject* rig = world.createObject("rig");
    GameObject* crate = box("crate", {0, 0, 5}, {1, 1, 1});
    crate->transform()->setParent(rig->transform());
    world.tick(0.02f);
    RaycastHit hit;
    const auto distance = [&](std::uint32_t mask = LayerTable::kAllLayers) {
        // A miss becomes -1, which no real hit can give, and the distance left in hit by an
        // earlier query is not read.
        return physics.raycast({0, 0, 0}, {0, 0, 1}, 20, hit, mask) ? hit.distance : -1.f;
    };
    EXPECT_NEAR(distance(), 4.5f, 1e-3f);
    EXPECT_NEAR(distance(), 4.5f, 1e-3f) << "a second query with nothing moved";
    crate->transform()->setPosition({0, 0, 8});
    EXPECT_NEAR(distance(), 7.5f, 1e-3f);
    // Only the parent is touched here: the crate's place becomes 2 + 8 = 10 and its near face 9.5,
    // although its own position was not set again.
    rig->transform()->setPosition({0, 0, 2});
    EXPECT_NEAR(distance(), 9.5f, 1e-3f) << "moved with its parent";
    crate->setLayer(9);
    EXPECT_LT(distance(LayerTable::bit(0)), 0.f) << "no longer on the default layer";
}

TEST_F(PhysicsComponentTest, OverlapFillsNoMoreThanTheBuffer) {
    for (int i = 0; i < 6; ++i) box("crate", {float(i), 0, 0}, {0.5f, 0.5f, 0.5f});
    box("far", {30, 0, 0}, {0.5f, 0.5f, 0.5f});
    PhysicsService& physics = world.service<PhysicsService>();
    std::array<Collider*, 10> big{};
    // The query spans x = -1.5 to 6.5, which takes in the six crates at 0 to 5 but not the one at
    // 30.
    EXPECT_EQ(physics.overlapSphere({2.5f, 0, 0}, 4, big), 6);
    std::array<Collider*, 4> small{};
    // The result is the number written, not the number that matched, so it can be used directly as
    // a loop bound on the buffer.
    EXPECT_EQ(physics.overlapSphere({2.5f, 0, 0}, 4, small), 4);
}

TEST_F(PhysicsComponentTest, FallingBodyWritesItsTransformAndReportsTheImpact) {
    box("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* ball = world.createObject("ball");
    ball->setActive(false);
    ball->transform()->setPosition({0, 5, 0});
    ball->addComponent<SphereCollider>()->radius = 0.5f;
    ball->addComponent<Rigidbody>();
    // Added before the ball is activated, so the watcher is in place for the first contact.
    auto* watch = ball->addComponent<Watcher>();
    ball->setActive(true);
    world.runFrames(150, 0.02f);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
    ASSERT_FALSE(watch->seen.empty());
    EXPECT_EQ(watch->seen.front(), "hit floor");
    // The centre falls from 5 to 0.5, the ball's radius above the floor, so the impact speed is
    // sqrt(2 * 9.81 * 4.5), about 9.4. The tolerance leaves room for stepping.
    EXPECT_NEAR(watch->impact, std::sqrt(2 * 9.81f * 4.5f), 1.0f);
}

TEST_F(PhysicsComponentTest, CharacterControllerSlidesAlongAWall) {
    box("floor", {0, -0.5f, 0}, {40, 1, 40});
    box("wall", {2, 1.5f, 0}, {1, 3, 20});
    GameObject* player = world.createObject("player");
    player->transform()->setPosition({0, 0.95f, 0});
    auto* cc = player->addComponent<CharacterController>();
    world.tick(0.02f);
    for (int i = 0; i < 60; ++i) {
        // The x part alone would add up to 6 and carry the player through the wall, which starts
        // at 1.5. The small downward part keeps it on the floor, which isGrounded checks at the
        // end.
        cc->move(glm::vec3(0.1f, -0.05f, 0.1f));
        world.tick(0.02f);
    }
    const glm::vec3 p = player->transform()->position();
    EXPECT_LT(p.x, 1.5f - 0.4f + 0.05f) << "stopped by the wall";
    EXPECT_GT(p.z, 5.f) << "slid along it";
    EXPECT_TRUE(cc->isGrounded());
}

}  // namespace
