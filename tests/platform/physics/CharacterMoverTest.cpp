// The character mover walking a small level: walls, ramps, steps, ledges, ceilings.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

#include "platform/core/Log.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsWorld.h"
#include "PhysicsTestHelpers.h"

namespace platform {
namespace {

using test::addBody;
using test::addFloor;
using test::kStep;

constexpr float kRadius = 0.5f;
constexpr float kSkin = 0.08f;
// Sweeps may stop a little short of a surface.
constexpr float kTolerance = 0.02f;
// Walking 5 m/s with a steady fall of 5 m/s, per step.
constexpr float kWalk = 0.1f;
constexpr float kFall = -0.1f;

CharacterMoverDesc humanoid() {
    CharacterMoverDesc desc;
    desc.radius = kRadius;
    desc.height = 2.0f;
    desc.centre = glm::vec3(0.0f, 1.0f, 0.0f);  // position is at the feet
    desc.skinWidth = kSkin;
    desc.userId = 9;
    return desc;
}

// A ramp from x = 2 on the floor, rising along +x at `degrees`, 10 m long and wide.
BodyId addRamp(PhysicsWorld& world, float degrees) {
    const float rise = 10.0f * std::tan(glm::radians(degrees));
    const std::vector<glm::vec3> vertices = {{2, 0, -5}, {12, rise, -5}, {12, rise, 5}, {2, 0, 5}};
    return addBody(world, ShapeDesc::mesh(vertices, {0, 2, 1, 0, 3, 2}), glm::vec3(0.0f));
}

// Feet height on a slope of `degrees` starting at x = 2, keeping the skin gap to it.
float feetOnRamp(float x, float degrees) {
    const float a = glm::radians(degrees);
    return ((kRadius + kSkin) + (x - 2.0f) * std::sin(a)) / std::cos(a) - kRadius;
}

class CharacterMoverTest : public ::testing::Test {
protected:
    void SetUp() override { addFloor(world); }

    void settle(CharacterMover& mover) {
        for (int i = 0; i < 5; ++i) mover.move(glm::vec3(0.0f, kFall, 0.0f));
        ASSERT_TRUE(mover.isGrounded());
    }

    PhysicsWorld world;
};

TEST_F(CharacterMoverTest, StandsOnTheFloorAtTheSkinGap) {
    CharacterMover mover(world, humanoid(), glm::vec3(0.0f, 0.5f, 0.0f));
    EXPECT_FALSE(mover.isGrounded());
    mover.move(glm::vec3(0.0f, kFall, 0.0f));
    EXPECT_FALSE(mover.isGrounded());
    settle(mover);
    EXPECT_NEAR(mover.position().y, kSkin, kTolerance);
    EXPECT_EQ(mover.collisionFlags(), CollisionFlags::Below);
}

TEST_F(CharacterMoverTest, SlidesAlongAWallWithoutPassingThrough) {
    // Wall face at x = 1.5.
    addBody(world, ShapeDesc::box(glm::vec3(0.5f, 3.0f, 20.0f)), glm::vec3(2.0f, 3.0f, 0.0f));
    CharacterMover mover(world, humanoid(), glm::vec3(0.0f, kSkin, 0.0f));
    settle(mover);
    bool touchedSide = false;
    for (int i = 0; i < 60; ++i) {
        const CollisionFlags flags = mover.move(glm::vec3(kWalk, kFall, kWalk));
        touchedSide = touchedSide || hasFlag(flags, CollisionFlags::Sides);
        ASSERT_LE(mover.position().x, 1.5f - kRadius) << "step " << i;
        ASSERT_TRUE(mover.isGrounded()) << "step " << i;
    }
    EXPECT_TRUE(touchedSide);
    EXPECT_NEAR(mover.position().x, 1.5f - kRadius - kSkin, kTolerance);
    // Along the wall it keeps the full speed.
    EXPECT_NEAR(mover.position().z, 60.0f * kWalk, 0.05f);
    EXPECT_NEAR(mover.position().y, kSkin, kTolerance);
}

TEST_F(CharacterMoverTest, StopsInACorner) {
    addBody(world, ShapeDesc::box(glm::vec3(0.5f, 3.0f, 20.0f)), glm::vec3(2.0f, 3.0f, 0.0f));
    addBody(world, ShapeDesc::box(glm::vec3(20.0f, 3.0f, 0.5f)), glm::vec3(0.0f, 3.0f, 2.0f));
    CharacterMover mover(world, humanoid(), glm::vec3(0.0f, kSkin, 0.0f));
    settle(mover);
    for (int i = 0; i < 40; ++i) mover.move(glm::vec3(kWalk, kFall, 0.5f * kWalk));
    EXPECT_NEAR(mover.position().x, 1.5f - kRadius - kSkin, kTolerance);
    EXPECT_NEAR(mover.position().z, 1.5f - kRadius - kSkin, kTolerance);
}

TEST_F(CharacterMoverTest, WalksUpAndDownARampBelowTheSlopeLimit) {
    for (const float degrees : {20.0f, 30.0f, 40.0f}) {
        SCOPED_TRACE(degrees);
        PhysicsWorld level;
        addFloor(level);
        addRamp(level, degrees);
        CharacterMover mover(level, humanoid(), glm::vec3(0.0f, kSkin, 0.0f));
        settle(mover);
        for (int i = 0; i < 60; ++i) {
            mover.move(glm::vec3(kWalk, kFall, 0.0f));
            ASSERT_TRUE(mover.isGrounded()) << "up, step " << i;
        }
        EXPECT_NEAR(mover.position().x, 6.0f, 0.02f);
        EXPECT_NEAR(mover.position().y, feetOnRamp(mover.position().x, degrees), kTolerance);
        for (int i = 0; i < 30; ++i) {
            mover.move(glm::vec3(-kWalk, kFall, 0.0f));
            ASSERT_TRUE(mover.isGrounded()) << "down, step " << i;
            if (mover.position().x > 3.0f) {
                ASSERT_NEAR(mover.position().y, feetOnRamp(mover.position().x, degrees), kTolerance) << "step " << i;
            }
        }
        EXPECT_NEAR(mover.position().x, 3.0f, 0.02f);
    }
}

TEST_F(CharacterMoverTest, RampAboveTheSlopeLimitIsAWall) {
    addRamp(world, 60.0f);
    CharacterMover mover(world, humanoid(), glm::vec3(0.0f, kSkin, 0.0f));
    settle(mover);
    for (int i = 0; i < 60; ++i) mover.move(glm::vec3(kWalk, kFall, 0.0f));
    EXPECT_LT(mover.position().y, 0.1f);
    EXPECT_LT(mover.position().x, 2.0f);
}

TEST_F(CharacterMoverTest, ClimbsStepsUpToTheStepOffset) {
    struct Case {
        float height;
        bool climbs;
    };
    for (const Case c : {Case{0.2f, true}, Case{0.28f, true}, Case{0.35f, false}, Case{0.6f, false}}) {
        SCOPED_TRACE(c.height);
        PhysicsWorld level;
        addFloor(level);
        // Step face at x = 2.
        addBody(level, ShapeDesc::box(glm::vec3(5.0f, c.height / 2.0f, 5.0f)), glm::vec3(7.0f, c.height / 2.0f, 0.0f));
        CharacterMover mover(level, humanoid(), glm::vec3(0.0f, kSkin, 0.0f));
        settle(mover);
        for (int i = 0; i < 40; ++i) mover.move(glm::vec3(kWalk, kFall, 0.0f));
        EXPECT_TRUE(mover.isGrounded());
        if (c.climbs) {
            EXPECT_NEAR(mover.position().x, 4.0f, 0.02f);
            EXPECT_NEAR(mover.position().y, c.height + kSkin, kTolerance);
        } else {
            // Held back at the face, or at the edge by the round bottom of the capsule.
            EXPECT_GE(mover.position().x, 2.0f - kRadius - kSkin - kTolerance);
            EXPECT_LT(mover.position().x, 2.0f - kRadius + 0.05f);
            EXPECT_NEAR(mover.position().y, kSkin, kTolerance);
        }
    }
}

// Walking off a low step keeps the feet on the ground; walking off a ledge starts a fall.
TEST_F(CharacterMoverTest, FollowsTheGroundDownStepsButNotOffLedges) {
    struct Case {
        float drop;
        bool grounded;
    };
    for (const Case c : {Case{0.25f, true}, Case{1.0f, false}}) {
        SCOPED_TRACE(c.drop);
        PhysicsWorld level;
        addFloor(level);
        // A platform from x = -10 to 2, `drop` high.
        addBody(level, ShapeDesc::box(glm::vec3(6.0f, c.drop / 2.0f, 5.0f)), glm::vec3(-4.0f, c.drop / 2.0f, 0.0f));
        CharacterMover mover(level, humanoid(), glm::vec3(0.0f, c.drop + kSkin, 0.0f));
        settle(mover);
        // Walking without falling: only the snap can bring it down.
        for (int i = 0; i < 35; ++i) mover.move(glm::vec3(kWalk, 0.0f, 0.0f));
        EXPECT_NEAR(mover.position().x, 3.5f, 0.02f);
        EXPECT_EQ(mover.isGrounded(), c.grounded);
        if (c.grounded) {
            EXPECT_NEAR(mover.position().y, kSkin, kTolerance);
        } else {
            // The round bottom rolls over the edge a little before it leaves it.
            EXPECT_GT(mover.position().y, c.drop - 0.3f);
        }
    }
}

TEST_F(CharacterMoverTest, CeilingStopsAJump) {
    // Ceiling underside at y = 3.
    addBody(world, ShapeDesc::box(glm::vec3(5.0f, 0.5f, 5.0f)), glm::vec3(0.0f, 3.5f, 0.0f));
    CharacterMover mover(world, humanoid(), glm::vec3(0.0f, kSkin, 0.0f));
    settle(mover);
    CollisionFlags flags = CollisionFlags::None;
    for (int i = 0; i < 20 && !hasFlag(flags, CollisionFlags::Above); ++i) flags = mover.move(glm::vec3(0.0f, 0.2f, 0.0f));
    EXPECT_TRUE(hasFlag(flags, CollisionFlags::Above));
    EXPECT_FALSE(mover.isGrounded());
    EXPECT_NEAR(mover.position().y, 3.0f - 2.0f - kSkin, kTolerance);
}

// Other characters are capsules too. Walking into one stops at the skin gap from it, upright
// (solved in closed form) or lying down (swept by Bullet); a glancing walk goes around it.
TEST_F(CharacterMoverTest, KeepsTheSkinGapToOtherCapsules) {
    struct Case {
        const char* name;
        ShapeDesc shape;
        glm::vec3 position;
        glm::quat rotation;
        float laneZ;  // the mover walks +x along this line from x = 0
        float stopX;  // where it ends; none: it gets past
    };
    const glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat lyingAlongZ = glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    const Case cases[] = {
        {"post", ShapeDesc::capsule(0.3f, 3.0f), glm::vec3(2.0f, 1.5f, 0.0f), upright, 0.0f, 2.0f - 0.8f - kSkin},
        {"another character", ShapeDesc::capsule(kRadius, 2.0f, glm::vec3(0.0f, 1.0f, 0.0f)),
         glm::vec3(2.0f, kSkin, 0.0f), upright, 0.0f, 2.0f - 2.0f * kRadius - kSkin},
        {"log lying across", ShapeDesc::capsule(0.3f, 6.0f), glm::vec3(2.0f, 1.2f, 0.0f), lyingAlongZ, 0.0f,
         2.0f - 0.8f - kSkin},
        {"post off the lane", ShapeDesc::capsule(0.3f, 3.0f), glm::vec3(2.0f, 1.5f, 0.0f), upright, 0.6f, NAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld scene;
        addFloor(scene);
        BodyDesc other;
        other.shape = c.shape;
        other.position = c.position;
        other.rotation = c.rotation;
        other.kind = BodyKind::Kinematic;
        scene.createBody(other);
        CharacterMover mover(scene, humanoid(), glm::vec3(0.0f, kSkin, c.laneZ));
        for (int i = 0; i < 5; ++i) mover.move(glm::vec3(0.0f, kFall, 0.0f));
        for (int i = 0; i < 40; ++i) {
            mover.move(glm::vec3(kWalk, kFall, 0.0f));
            const glm::vec3 at = mover.position();
            // Sliding round a curve may eat into the skin, never into the other capsule.
            if (c.rotation == upright) {
                const float apart = glm::length(glm::vec2(at.x - c.position.x, at.z - c.position.z));
                ASSERT_GT(apart, kRadius + c.shape.radius) << "move " << i;
            }
        }
        if (std::isnan(c.stopX)) {
            EXPECT_GT(mover.position().x, c.position.x + 1.0f);
        } else {
            EXPECT_NEAR(mover.position().x, c.stopX, kTolerance);
            EXPECT_NEAR(mover.position().z, c.laneZ, kTolerance);
        }
    }
}

// Overlapping another capsule at the start of a move, the mover steps out sideways first.
TEST_F(CharacterMoverTest, StartingInsideAnotherCapsuleGetsPushedOut) {
    struct Case {
        const char* name;
        ShapeDesc shape;
        glm::vec3 position;
    };
    const Case cases[] = {
        {"post", ShapeDesc::capsule(0.3f, 3.0f), glm::vec3(0.5f, 1.5f, 0.0f)},
        {"another character", ShapeDesc::capsule(kRadius, 2.0f, glm::vec3(0.0f, 1.0f, 0.0f)),
         glm::vec3(0.6f, kSkin, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld scene;
        addFloor(scene);
        addBody(scene, c.shape, c.position);
        CharacterMover mover(scene, humanoid(), glm::vec3(0.0f, kSkin, 0.0f));
        mover.move(glm::vec3(0.0f, kFall, 0.0f));
        const glm::vec3 at = mover.position();
        EXPECT_NEAR(c.position.x - at.x, kRadius + c.shape.radius, 2e-3f);
        EXPECT_NEAR(at.z, 0.0f, 1e-4f);
    }
}

// Landing on top of an upright post: the round ends meet, and the post is ground to stand on.
TEST_F(CharacterMoverTest, StandsOnTopOfAPost) {
    addBody(world, ShapeDesc::capsule(0.3f, 1.0f), glm::vec3(0.0f, 0.5f, 0.0f));
    CharacterMover mover(world, humanoid(), glm::vec3(0.0f, 2.0f, 0.0f));
    for (int i = 0; i < 20; ++i) mover.move(glm::vec3(0.0f, kFall, 0.0f));
    EXPECT_TRUE(mover.isGrounded());
    EXPECT_NEAR(mover.position().y, 1.0f + kSkin, kTolerance);
}

TEST_F(CharacterMoverTest, StartingInsideABoxGetsPushedOut) {
    addBody(world, ShapeDesc::box(glm::vec3(1.0f, 2.0f, 1.0f)), glm::vec3(1.3f, 2.0f, 0.0f));
    CharacterMover mover(world, humanoid(), glm::vec3(0.0f, kSkin, 0.0f));
    mover.move(glm::vec3(0.0f, kFall, 0.0f));
    EXPECT_LE(mover.position().x, 0.3f - kRadius + 1e-3f);
}

// The mover's capsule is a body: rays and triggers see it, on its own layer.
TEST_F(CharacterMoverTest, CapsuleIsSeenByRaysAndTriggers) {
    world.setLayerName(9, "player");
    world.setLayerName(12, "ghost");
    world.setLayersCollide(9, 12, false);
    CharacterMoverDesc desc = humanoid();
    desc.layer = 9;
    CharacterMover mover(world, desc, glm::vec3(0.0f, kSkin, 0.0f));
    // A wall on a layer the player does not collide with, and a trigger just behind it.
    addBody(world, ShapeDesc::box(glm::vec3(0.5f, 3.0f, 5.0f)), glm::vec3(2.0f, 3.0f, 0.0f), BodyKind::Static, 12);
    const BodyId trigger = addBody(world, ShapeDesc::box(glm::vec3(0.5f, 3.0f, 5.0f)), glm::vec3(3.5f, 3.0f, 0.0f),
                                   BodyKind::Static, 0, true);
    settle(mover);

    const std::optional<RayHit> hit =
        world.raycast(glm::vec3(0.0f, 1.0f, -5.0f), glm::vec3(0.0f, 0.0f, 1.0f), 10.0f, world.layerMask("player"));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, mover.body());
    EXPECT_EQ(hit->userId, 9u);

    bool entered = false;
    for (int i = 0; i < 40 && !entered; ++i) {
        mover.move(glm::vec3(kWalk, kFall, 0.0f));
        world.step(kStep);
        for (const TriggerEvent& e : world.events().triggers) {
            entered = entered || (e.phase == ContactPhase::Enter && e.trigger == trigger && e.other == mover.body());
        }
    }
    EXPECT_TRUE(entered);
    EXPECT_GT(mover.position().x, 2.0f);
}

TEST_F(CharacterMoverTest, CrouchingShrinksTheCapsuleAndKeepsTheFeet) {
    // A low ceiling from x = 2 on, underside at y = 1.5.
    addBody(world, ShapeDesc::box(glm::vec3(5.0f, 0.5f, 5.0f)), glm::vec3(7.0f, 2.0f, 0.0f));
    CharacterMover mover(world, humanoid(), glm::vec3(0.0f, kSkin, 0.0f));
    settle(mover);
    for (int i = 0; i < 30; ++i) mover.move(glm::vec3(kWalk, kFall, 0.0f));
    EXPECT_LT(mover.position().x, 2.0f);
    ASSERT_TRUE(mover.setCapsule(kRadius, 1.2f, glm::vec3(0.0f, 0.6f, 0.0f)));
    EXPECT_NEAR(mover.position().y, kSkin, kTolerance);
    for (int i = 0; i < 30; ++i) mover.move(glm::vec3(kWalk, kFall, 0.0f));
    EXPECT_GT(mover.position().x, 3.5f);
}

// A long random walk through clutter: the capsule never ends a move inside anything.
TEST_F(CharacterMoverTest, RandomWalkNeverEndsInsideGeometry) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> along(-8.0f, 8.0f);
    std::uniform_real_distribution<float> size(0.1f, 1.2f);
    for (int i = 0; i < 60; ++i) {
        const glm::vec3 at(along(random), 0.0f, along(random));
        const float s = size(random);
        switch (i % 3) {
            case 0: addBody(world, ShapeDesc::box(glm::vec3(s, s * 0.5f, s)), at + glm::vec3(0.0f, s * 0.5f, 0.0f)); break;
            case 1: addBody(world, ShapeDesc::sphere(s), at + glm::vec3(0.0f, s * 0.3f, 0.0f)); break;
            case 2: addBody(world, ShapeDesc::capsule(0.3f, 3.0f), at + glm::vec3(0.0f, 1.5f, 0.0f)); break;
        }
    }
    addRamp(world, 25.0f);
    constexpr int kPlayer = 9;
    CharacterMoverDesc desc = humanoid();
    desc.layer = kPlayer;
    CharacterMover mover(world, desc, glm::vec3(-9.5f, 3.0f, -9.5f));
    std::uniform_real_distribution<float> turn(-1.0f, 1.0f);
    glm::vec3 heading(1.0f, 0.0f, 0.0f);
    float fallSpeed = 0.0f;
    std::array<BodyId, 8> found{};
    int bumps = 0;
    for (int i = 0; i < 3000; ++i) {
        if (i % 25 == 0) heading = glm::normalize(glm::vec3(turn(random), 0.0f, turn(random)) + glm::vec3(1e-3f));
        // Stay among the clutter.
        const glm::vec3 at(mover.position().x, 0.0f, mover.position().z);
        if (glm::length(at) > 10.0f && glm::dot(heading, at) > 0.0f) heading = -heading;
        fallSpeed = mover.isGrounded() ? 1.0f : std::min(fallSpeed + 9.81f * kStep, 20.0f);
        const float jump = i % 200 == 100 ? 0.3f : 0.0f;
        const CollisionFlags flags = mover.move(heading * (5.0f * kStep) + glm::vec3(0.0f, jump - fallSpeed * kStep, 0.0f));
        bumps += hasFlag(flags, CollisionFlags::Sides) ? 1 : 0;
        const glm::vec3 bottom = mover.position() + glm::vec3(0.0f, kRadius, 0.0f);
        for (float up = 0.0f; up <= 1.0f + 1e-4f; up += 0.1f) {
            const glm::vec3 at = bottom + glm::vec3(0.0f, up, 0.0f);
            ASSERT_EQ(world.overlapSphere(at, kRadius - 0.01f, ~(1u << kPlayer), found), 0)
                << "move " << i << " at " << at.x << ", " << at.y << ", " << at.z;
        }
        ASSERT_GT(mover.position().y, -0.01f) << "move " << i;
    }
    // It did walk into things, many times.
    EXPECT_GT(bumps, 100);
}

TEST_F(CharacterMoverTest, DestroyingTheMoverRemovesItsBody) {
    std::size_t before = world.bodyCount();
    {
        CharacterMover mover(world, humanoid(), glm::vec3(0.0f));
        EXPECT_EQ(world.bodyCount(), before + 1);
    }
    EXPECT_EQ(world.bodyCount(), before);
}

TEST_F(CharacterMoverTest, BadSettingsAreFixedWithAWarning) {
    LogCapture log;
    CharacterMoverDesc desc = humanoid();
    desc.slopeLimit = 120.0f;
    desc.radius = NAN;
    CharacterMover mover(world, desc, glm::vec3(0.0f, kSkin, 0.0f));
    EXPECT_TRUE(log.contains("slopeLimit 120 is outside 0..90; using 90", LogLevel::Warning));
    EXPECT_TRUE(log.contains("radius nan is outside", LogLevel::Warning));
    EXPECT_FLOAT_EQ(mover.settings().radius, 0.5f);
    EXPECT_EQ(mover.move(glm::vec3(NAN)), CollisionFlags::None);
    EXPECT_TRUE(log.contains("displacement is not finite", LogLevel::Warning));
}

}  // namespace
}  // namespace platform
