// Collision enter / exit with the impact's relative velocity and contact points.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "PhysicsTestHelpers.h"

namespace platform {
namespace {

using test::addBody;
using test::addFloor;
using test::kStep;

class CollisionEventTest : public ::testing::Test {
protected:
    void SetUp() override { floor = addFloor(world); }

    BodyId dropBall(float gap) {
        BodyDesc desc;
        desc.shape = ShapeDesc::sphere(0.5f);
        desc.position = glm::vec3(0.0f, 0.5f + gap, 0.0f);
        desc.kind = BodyKind::Dynamic;
        desc.userId = 7;
        return world.createBody(desc);
    }

    // Steps until a collision event shows up (at most `limit` steps); returns the step count.
    int stepUntilCollision(int limit) {
        for (int i = 1; i <= limit; ++i) {
            world.step(kStep);
            if (!world.events().collisions.empty()) return i;
        }
        return -1;
    }

    PhysicsWorld world;
    BodyId floor;
};

TEST_F(CollisionEventTest, DroppedBallEntersWithImpactSpeedThenExitsWhenKicked) {
    const float gap = 1.0f;
    const BodyId ball = dropBall(gap);
    const int steps = stepUntilCollision(100);
    // Free fall over 1 m takes 0.45 s.
    EXPECT_NEAR(float(steps) * kStep, std::sqrt(2.0f * gap / 9.81f), 2.0f * kStep);
    ASSERT_EQ(world.events().collisions.size(), 1u);
    const CollisionEvent& enter = world.events().collisions[0];
    EXPECT_EQ(enter.phase, ContactPhase::Enter);
    // The floor was made first, so it is `a`; a's velocity minus the falling ball's points up.
    ASSERT_EQ(enter.a, floor);
    ASSERT_EQ(enter.b, ball);
    EXPECT_EQ(enter.userIdB, 7u);
    const float impact = std::sqrt(2.0f * 9.81f * gap);
    EXPECT_NEAR(enter.relativeVelocity.y, impact, 0.05f * impact);
    EXPECT_NEAR(enter.relativeVelocity.x, 0.0f, 1e-3f);
    ASSERT_GE(enter.contactCount, 1);
    EXPECT_NEAR(enter.contacts[0].point.y, 0.0f, 0.05f);
    EXPECT_NEAR(enter.contacts[0].normal.y, -1.0f, 1e-3f);  // from the ball towards the floor

    // Resting: no further events.
    for (int i = 0; i < 100; ++i) {
        world.step(kStep);
        ASSERT_TRUE(world.events().collisions.empty()) << "step " << i;
    }
    world.addForce(ball, glm::vec3(0.0f, 4.0f, 0.0f), ForceMode::VelocityChange);
    ASSERT_GT(stepUntilCollision(5), 0);
    EXPECT_EQ(world.events().collisions[0].phase, ContactPhase::Exit);
    EXPECT_EQ(world.events().collisions[0].b, ball);
    EXPECT_EQ(world.events().collisions[0].contactCount, 0);
}

TEST_F(CollisionEventTest, ImpactSpeedFollowsDropHeight) {
    for (const float gap : {0.3f, 2.0f, 5.0f}) {
        SCOPED_TRACE(gap);
        const BodyId ball = dropBall(gap);
        ASSERT_GT(stepUntilCollision(200), 0);
        const float impact = std::sqrt(2.0f * 9.81f * gap);
        EXPECT_NEAR(world.events().collisions[0].relativeVelocity.y, impact, 0.05f * impact + 0.1f);
        world.destroyBody(ball);
        world.step(kStep);
        ASSERT_EQ(world.events().collisions.size(), 1u);
        EXPECT_EQ(world.events().collisions[0].phase, ContactPhase::Exit);
    }
}

// Collisions need a dynamic body: kinematic bodies pass through walls and each other silently.
TEST_F(CollisionEventTest, KinematicAndStaticPairsReportNothing) {
    const BodyId mover = addBody(world, ShapeDesc::box(glm::vec3(0.5f)), glm::vec3(0.0f, 0.4f, 0.0f), BodyKind::Kinematic);
    addBody(world, ShapeDesc::box(glm::vec3(0.5f)), glm::vec3(0.2f, 0.4f, 0.0f), BodyKind::Kinematic);
    addBody(world, ShapeDesc::box(glm::vec3(0.5f)), glm::vec3(-0.2f, 0.4f, 0.0f), BodyKind::Static);
    for (int i = 0; i < 10; ++i) {
        world.setTransform(mover, glm::vec3(0.05f * float(i), 0.4f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        world.step(kStep);
        EXPECT_TRUE(world.events().collisions.empty());
    }
}

// A box whose shape sits off its body's origin (a compound in Bullet) lands flat: one enter with
// its corner contacts.
TEST_F(CollisionEventTest, OffsetShapesGiveOneEventPerPair) {
    BodyDesc desc;
    desc.kind = BodyKind::Dynamic;
    desc.shape = ShapeDesc::box(glm::vec3(0.5f), glm::vec3(0.0f, 0.5f, 0.0f));
    desc.position = glm::vec3(0.0f, 0.1f, 0.0f);
    world.createBody(desc);
    ASSERT_GT(stepUntilCollision(20), 0);
    ASSERT_EQ(world.events().collisions.size(), 1u);
    EXPECT_GE(world.events().collisions[0].contactCount, 3);
    EXPECT_LE(world.events().collisions[0].contactCount, CollisionEvent::kMaxContacts);
}

}  // namespace
}  // namespace platform
