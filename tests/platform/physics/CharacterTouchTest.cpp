// A character controller touching what its moves run into: the skin gap keeps Bullet from seeing
// a contact, so the mover's own hits become collision enter / exit on both objects.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Registration.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/StaticBox.h"
#include "PhysicsTestHelpers.h"

namespace {

using namespace platform;

// Drives a character with scripted moves and compares what each side of a contact was told, in
// order. A recorder component on the player and on every box turns callbacks into short strings
// such as "enter crate", so one list comparison catches missing, doubled and misordered events
// alike. The fixture's walk makes one move and then one world tick per frame, and the callbacks
// land in the logs from there. Tests clear the logs once the setup's own contacts are in, or else
// expect those as well. The last test drops the components and drives the mover directly to count
// allocations.
class TouchRecorder : public Component {
public:
    std::vector<std::string> seen;
    // Overwritten by each enter and left alone by exits, so it still describes the touch when a
    // test reads it after the ticks.
    Collision lastEnter;

    void onCollisionEnter(const Collision& c) override {
        seen.push_back("enter " + name(c.collider));
        lastEnter = c;
    }
    void onCollisionExit(const Collision& c) override { seen.push_back("exit " + name(c.collider)); }
    void onTriggerEnter(Collider* other) override { seen.push_back("trigger " + name(other)); }

private:
    static std::string name(Collider* c) { return c ? c->gameObject()->name() : "(gone)"; }
};

using Log = std::vector<std::string>;

// A move of 0.1 in one such frame is 0.1 / 0.02 = 5 units per second, the approach speed checked
// below.
constexpr float kFrame = 0.02f;
constexpr float kGravity = -0.05f;  // per frame, enough to keep to the ground

class CharacterTouchTest : public ::testing::Test {
protected:
    // Every box gets a recorder, so its side of a touch can be compared with the player's.
    GameObject* box(const char* name, glm::vec3 at, glm::vec3 size, bool trigger = false) {
        GameObject* g = test_support::staticBox(world, name, at, size, trigger);
        g->addComponent<TouchRecorder>();
        return g;
    }

    // A capsule 1.8 m tall whose position is its centre, standing at the skin gap above y = 0.
    void addPlayer(glm::vec3 at = {0, 0.9f + 0.08f, 0}) {
        // The recorder is on before the closing tick, so anything that tick reports is already in
        // the log when a test starts.
        player = world.createObject("player");
        player->transform()->setPosition(at);
        controller = player->addComponent<CharacterController>();
        player->addComponent<TouchRecorder>();
        world.tick(kFrame);
    }

    // perFrame is a distance, not a velocity: changing dt changes the time a frame covers, but not
    // how far the player is asked to go. The downward part is added to each move because a touch
    // lasts only while moves keep running into the object; without it the floor would be left.
    void walk(glm::vec3 perFrame, int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) {
            controller->move(perFrame + glm::vec3(0, kGravity, 0));
            world.tick(dt);
        }
    }

    // Returns a reference so that tests can clear the log in place. The object must carry a
    // TouchRecorder, as those from box and addPlayer do; there is no null check.
    static Log& seen(GameObject* g) { return g->getComponent<TouchRecorder>()->seen; }

    World world;
    GameObject* player = nullptr;
    CharacterController* controller = nullptr;
};

TEST_F(CharacterTouchTest, WalkingIntoABoxEntersOnceOnBothSidesAndExitsOnceWhenLeaving) {
    GameObject* floor = box("floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* crate = box("crate", {3, 0.5f, 0}, {1, 1, 1});
    addPlayer();
    walk({0, 0, 0}, 2);
    // Two frames of standing have already entered the floor. Clearing here means that any later
    // floor entry would be a break in that touch.
    seen(player).clear();
    seen(floor).clear();

    // The crate's near face is at 3 - 0.5 = 2.5 and 40 frames ask for 4 units, so the player
    // arrives well before the end and spends the remaining frames pushing.
    walk({0.1f, 0, 0}, 40);
    EXPECT_EQ(seen(player), Log{"enter crate"});
    EXPECT_EQ(seen(crate), Log{"enter player"});

    const Collision& mine = player->getComponent<TouchRecorder>()->lastEnter;
    EXPECT_EQ(mine.collider, crate->getComponent<BoxCollider>());
    EXPECT_EQ(mine.gameObject, crate);
    EXPECT_EQ(mine.rigidbody, nullptr);
    ASSERT_EQ(mine.contactCount, 1);
    EXPECT_NEAR(mine.contacts[0].point.x, 2.5f, 0.02f);
    EXPECT_NEAR(mine.contacts[0].normal.x, -1.f, 1e-3f);  // from the crate towards the player
    // The shapes do not meet: the distance left is the skin gap, the same 0.08 that addPlayer puts
    // under the capsule.
    EXPECT_NEAR(mine.contacts[0].separation, 0.08f, 0.02f);
    // Walking speed, though the last bit of the approach was shorter.
    EXPECT_NEAR(mine.relativeVelocity.x, 5.f, 1e-3f);
    const Collision& its = crate->getComponent<TouchRecorder>()->lastEnter;
    EXPECT_EQ(its.collider, controller);
    EXPECT_EQ(its.gameObject, player);
    EXPECT_NEAR(its.contacts[0].normal.x, 1.f, 1e-3f);
    // Each side sees the other's motion relative to its own, so the two velocities are exact
    // opposites, like the normals.
    EXPECT_FLOAT_EQ(its.relativeVelocity.x, -mine.relativeVelocity.x);

    // Pressing on through frames with no fixed step and with two of them.
    for (const float dt : {0.01f, 0.04f, 0.01f, 0.06f, 0.02f}) walk({0.1f, 0, 0}, 3, dt);
    EXPECT_EQ(seen(player), Log{"enter crate"});
    EXPECT_EQ(seen(crate), Log{"enter player"});

    walk({-0.1f, 0, 0}, 3);
    EXPECT_EQ(seen(player), (Log{"enter crate", "exit crate"}));
    EXPECT_EQ(seen(crate), (Log{"enter player", "exit player"}));
    EXPECT_TRUE(seen(floor).empty()) << "the floor touch went on throughout";
}

TEST_F(CharacterTouchTest, StandingStillAgainstABoxEndsTheTouch) {
    box("floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* crate = box("crate", {3, 0.5f, 0}, {1, 1, 1});
    addPlayer({1.9f, 0.98f, 0});
    walk({0.1f, 0, 0}, 5);
    ASSERT_EQ(seen(crate), Log{"enter player"});
    // The player has not backed off, but its moves now only press down, so none of them runs into
    // the crate and the touch lapses.
    walk({0, 0, 0}, 3);
    EXPECT_EQ(seen(crate), (Log{"enter player", "exit player"}));
}

TEST_F(CharacterTouchTest, SlidingAlongAWallIsOneTouch) {
    box("floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* wall = box("wall", {2, 1.5f, 0}, {1, 3, 20});
    addPlayer();
    walk({0.1f, 0, 0.1f}, 60);
    // 60 frames of 0.1 ask for 6 units along z, and the wall reaches to z = 10, so the player is
    // still beside it at the end.
    EXPECT_GT(player->transform()->position().z, 5.f) << "slid along it";
    EXPECT_EQ(seen(wall), Log{"enter player"});
}

TEST_F(CharacterTouchTest, ATriggerIsNoTouch) {
    box("floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* zone = box("zone", {2, 1, 0}, {1, 2, 4}, true);
    addPlayer();
    walk({0.1f, 0, 0}, 40);
    EXPECT_GT(player->transform()->position().x, 3.f) << "walked through it";
    EXPECT_EQ(seen(zone), Log{"trigger player"});
    // The floor entry is expected here because this test does not clear the logs. Leaving the zone
    // adds no line, as the recorder does not override the trigger exit.
    EXPECT_EQ(seen(player), (Log{"enter floor", "trigger zone"}));
}

TEST_F(CharacterTouchTest, TheFloorIsEnteredOnLandingAndLeftOffItsEdge) {
    GameObject* ledge = box("ledge", {0, -0.5f, 0}, {4, 1, 4});
    addPlayer({0, 2.f, 0});
    // Each frame drops 0.1 + 0.05 = 0.15, so the 1.02 down to the standing height of 0.98 takes
    // about 7 of the 20 frames.
    walk({0, -0.1f, 0}, 20);
    ASSERT_TRUE(controller->isGrounded());
    EXPECT_EQ(seen(ledge), Log{"enter player"});
    // This goes 20 * 0.05 = 1 along x, still short of the ledge's edge at 2.
    walk({0.05f, 0, 0.02f}, 20);
    EXPECT_EQ(seen(ledge), Log{"enter player"}) << "walking on it is one touch";
    walk({0.1f, -0.1f, 0}, 30);
    EXPECT_LT(player->transform()->position().y, 0.f) << "fell off the edge";
    EXPECT_EQ(seen(ledge), (Log{"enter player", "exit player"}));
}

// Like other contacts: whatever leaves the world ends its touches, and inactive objects hear nothing.
TEST_F(CharacterTouchTest, DeactivatingEitherSideEndsTheTouch) {
    box("floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* crate = box("crate", {3, 0.5f, 0}, {1, 1, 1});
    addPlayer({1.9f, 0.98f, 0});
    // Both rounds share one world, so the second also depends on the first having restored the
    // touch.
    for (const bool playerGoes : {true, false}) {
        SCOPED_TRACE(playerGoes ? "player deactivated" : "crate deactivated");
        walk({0.1f, 0, 0}, 3);
        seen(player).clear();
        seen(crate).clear();
        GameObject* gone = playerGoes ? player : crate;
        GameObject* stays = playerGoes ? crate : player;
        gone->setActive(false);
        world.tick(kFrame);
        EXPECT_TRUE(seen(gone).empty());
        EXPECT_EQ(seen(stays), Log{std::string("exit ") + gone->name()});
        gone->setActive(true);
        // Coming back counts as a new touch: the log gains an enter after the exit instead of
        // resuming silently.
        walk({0.1f, 0, 0}, 3);
        EXPECT_EQ(seen(stays), (Log{std::string("exit ") + gone->name(), std::string("enter ") + gone->name()}));
    }
}

TEST(CharacterTouchSteadyState, PressingAgainstAWallAllocatesNothing) {
    if (!test_support::allocationsCounted()) GTEST_SKIP() << "allocations are not counted in this build";
    PhysicsWorld world;
    test::addFloor(world);
    test::addBody(world, ShapeDesc::box(glm::vec3(0.5f, 2.f, 5.f)), glm::vec3(2.f, 2.f, 0.f));
    CharacterMoverDesc desc;
    desc.radius = 0.4f;
    desc.height = 1.8f;
    desc.centre = glm::vec3(0.f, 0.9f, 0.f);
    CharacterMover mover(world, desc, glm::vec3(0.f, 0.1f, 0.f));
    const auto frame = [&] {
        mover.move(glm::vec3(0.1f, -0.05f, 0.02f));
        world.step(test::kStep);
    };
    // Warm-up: the mover lands, reaches the wall face at x = 1.5 and lets buffers grow to their
    // working size before counting starts.
    for (int i = 0; i < 30; ++i) frame();
    ASSERT_EQ(mover.touches().size(), 2u) << "floor and wall";
    // Read after the assertion above, so that only the 50 frames lie between the two counts.
    const std::size_t before = test_support::allocationCount();
    for (int i = 0; i < 50; ++i) frame();
    EXPECT_EQ(test_support::allocationCount(), before);
    EXPECT_TRUE(world.events().collisions.empty());
}

}  // namespace
