// First-hit rays: masks, distances, what a ray ignores.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "PhysicsTestHelpers.h"

namespace platform {
namespace {

using test::addBody;

// Rays are solved exactly; this only absorbs float rounding.
constexpr float kTolerance = 1e-4f;
const glm::vec3 kPlusX(1.0f, 0.0f, 0.0f);

// Each test gets a fresh fixture, so a test may destroy, move or disable a wall without affecting
// the next. The two walls differ in layer and in user id, which lets a test tell by mask, by body
// or by id which one stopped the ray.
class RaycastTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.setLayerName(8, "world");
        // A wall on "world" whose face is at x = 9.5, and a Default wall behind it at x = 19.5.
        wall = addBody(world, ShapeDesc::box(glm::vec3(0.5f, 5.0f, 5.0f)), glm::vec3(10.0f, 0.0f, 0.0f),
                       BodyKind::Static, 8, false, 81);
        backWall = addBody(world, ShapeDesc::box(glm::vec3(0.5f, 5.0f, 5.0f)), glm::vec3(20.0f, 0.0f, 0.0f),
                           BodyKind::Static, 0, false, 82);
    }

    PhysicsWorld world;
    BodyId wall;
    BodyId backWall;
};

TEST_F(RaycastTest, MaskDecidesWhichWallStopsTheRay) {
    struct Case {
        const char* name;
        std::uint32_t mask;
        // Empty means the ray must hit nothing. The user id also picks the expected body in the
        // loop below: 81 is the wall, anything else the back wall.
        std::optional<float> distance;
        std::uint64_t userId;
    };
    const Case cases[] = {
        {"world and default", (1u << 8) | 1u, 9.5f, 81},
        {"world only", 1u << 8, 9.5f, 81},
        {"default only: passes the world wall", 1u, 19.5f, 82},
        {"neither", 1u << 3, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<RayHit> hit = world.raycast(glm::vec3(0.0f, 1.0f, 0.0f), kPlusX, 100.0f, c.mask);
        ASSERT_EQ(hit.has_value(), c.distance.has_value());
        // The assert above has already matched hit against expectation, so a miss here is an
        // expected one, and below this line both optionals hold a value.
        if (!hit) continue;
        EXPECT_EQ(hit->userId, c.userId);
        EXPECT_EQ(hit->body, c.userId == 81 ? wall : backWall);
        EXPECT_NEAR(hit->distance, *c.distance, kTolerance);
        // The ray starts at x = 0 and runs along +x, so the x of the hit point equals the
        // distance, and y keeps its starting value of 1.
        EXPECT_NEAR(hit->point.x, *c.distance, kTolerance);
        EXPECT_NEAR(hit->point.y, 1.0f, 1e-4f);
        EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
    }
}

// The face is at 9.5, so lengths 0.05 shorter and longer must fall on different sides of the
// answer. A ray of length zero hits nothing.
TEST_F(RaycastTest, MaxDistanceEndsTheRayOnBothSidesOfTheFace) {
    EXPECT_FALSE(world.raycast(glm::vec3(0.0f), kPlusX, 9.45f).has_value());
    EXPECT_TRUE(world.raycast(glm::vec3(0.0f), kPlusX, 9.55f).has_value());
    EXPECT_FALSE(world.raycast(glm::vec3(0.0f), kPlusX, 0.0f).has_value());
}

TEST_F(RaycastTest, SphereHitIsOnItsSurfaceWithOutwardNormal) {
    // The direction passed below has length 2, yet the distance must come out in world units: 5 -
    // 0.866 = 4.134, not the 2.067 that counting in direction lengths would give.
    addBody(world, ShapeDesc::sphere(1.0f), glm::vec3(0.0f, 0.0f, 5.0f), BodyKind::Static, 0, false, 7);
    // Off-centre by half the radius: the hit is at z = 5 - cos(30°).
    const std::optional<RayHit> hit = world.raycast(glm::vec3(0.5f, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, 2.0f), 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->userId, 7u);
    const float expected = 5.0f - std::sqrt(0.75f);
    EXPECT_NEAR(hit->distance, expected, kTolerance);
    // With radius 1 the normal is simply the hit point minus the centre: (0.5, 0, 4.134) - (0, 0,
    // 5) = (0.5, 0, -0.866).
    EXPECT_NEAR(hit->normal.x, 0.5f, kTolerance);
    EXPECT_NEAR(hit->normal.z, -std::sqrt(0.75f), kTolerance);
    EXPECT_NEAR(glm::length(hit->normal), 1.0f, 1e-4f);
}

// Level meshes block rays from either side, whatever their winding.
TEST_F(RaycastTest, MeshFacesStopRaysFromBothSides) {
    // A 2 x 2 square in the plane x = 3, cut into two triangles along the diagonal y = z. The rays
    // run at y = z = 0.25, exactly on that shared edge, so a gap between the triangles would show
    // as a miss.
    const std::vector<glm::vec3> vertices = {{3, -1, -1}, {3, 1, -1}, {3, 1, 1}, {3, -1, 1}};
    addBody(world, ShapeDesc::mesh(vertices, {0, 1, 2, 0, 2, 3}), glm::vec3(0.0f), BodyKind::Static, 0, false, 5);
    const std::optional<RayHit> front = world.raycast(glm::vec3(0.0f, 0.25f, 0.25f), kPlusX, 100.0f);
    ASSERT_TRUE(front);
    EXPECT_EQ(front->userId, 5u);
    EXPECT_NEAR(front->distance, 3.0f, 1e-4f);
    // Both triangles wind towards +x, yet this ray must see a normal of -x and the one from behind
    // +x: the reported normal faces the ray's origin, not the winding.
    EXPECT_NEAR(front->normal.x, -1.0f, 1e-4f);
    const std::optional<RayHit> back = world.raycast(glm::vec3(4.0f, 0.25f, 0.25f), -kPlusX, 100.0f);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->userId, 5u);
    EXPECT_NEAR(back->distance, 1.0f, 1e-4f);
    EXPECT_NEAR(back->normal.x, 1.0f, 1e-4f);
}

TEST_F(RaycastTest, IgnoredTriggerDisabledAndDestroyedBodiesAreSkipped) {
    const BodyId trigger = addBody(world, ShapeDesc::box(glm::vec3(0.5f, 5.0f, 5.0f)), glm::vec3(3.0f, 0.0f, 0.0f),
                                   BodyKind::Static, 0, true, 3);
    // The trigger's face at x = 2.5 is nearer than the wall's, so 9.5 shows that a ray passes
    // through triggers unless it asks for them.
    EXPECT_NEAR(world.raycast(glm::vec3(0.0f), kPlusX, 100.0f)->distance, 9.5f, kTolerance);
    const std::optional<RayHit> seen =
        world.raycast(glm::vec3(0.0f), kPlusX, 100.0f, LayerTable::kAllLayers, {}, TriggerQuery::Collide);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->body, trigger);

    // The argument after the mask names one body to leave out. The trigger is still standing in
    // front, so this and the following rays pass through it too.
    EXPECT_EQ(world.raycast(glm::vec3(0.0f), kPlusX, 100.0f, LayerTable::kAllLayers, wall)->body, backWall);
    // No step runs in this test: disabling, enabling and destroying must each show in the very
    // next query.
    world.setEnabled(wall, false);
    EXPECT_EQ(world.raycast(glm::vec3(0.0f), kPlusX, 100.0f)->body, backWall);
    world.setEnabled(wall, true);
    EXPECT_EQ(world.raycast(glm::vec3(0.0f), kPlusX, 100.0f)->body, wall);
    world.destroyBody(wall);
    EXPECT_EQ(world.raycast(glm::vec3(0.0f), kPlusX, 100.0f)->body, backWall);
}

// A query scans the bodies of sparse layers and walks the broadphase for crowded ones; both
// see the same, and bodies leaving a layer leave its list.
TEST_F(RaycastTest, CrowdedAndSparseLayersAnswerAlike) {
    LogCapture log;
    const std::uint32_t worldMask = 1u << 8;
    const glm::vec3 kPlusZ(0.0f, 0.0f, 1.0f);
    // Run with 1, 101 and then 3 bodies on the layer, and the answers must not change. An ASSERT
    // returns from the lambda only, so it has to return void, and a failure in it doesn't end the
    // test.
    const auto expectWallSeen = [&] {
        const std::optional<RayHit> hit = world.raycast(glm::vec3(0.0f, 1.0f, 0.0f), kPlusX, 100.0f, worldMask);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->body, wall);
        EXPECT_NEAR(hit->distance, 9.5f, kTolerance);
        EXPECT_FALSE(world.raycast(glm::vec3(0.0f, 1.0f, 0.0f), -kPlusX, 100.0f, worldMask));
        std::array<BodyId, 4> found{};
        // The sphere reaches x = 8 + 1.6 = 9.6, just 0.1 past the wall's face. The crowd at z = 40
        // is far out of its reach, so the count stays 1.
        ASSERT_EQ(world.overlapSphere(glm::vec3(8.0f, 0.0f, 0.0f), 1.6f, worldMask, found), 1);
        EXPECT_EQ(found[0], wall);
    };
    expectWallSeen();
    std::vector<BodyId> crowd;
    // Sphere i stands at x = i - 50, so crowd[50] is at x = 0 and crowd[99] at x = 49. Neighbours
    // are 1 m apart with radius 0.4, so a ray along z meets one sphere at most.
    for (int i = 0; i < 100; ++i)
        crowd.push_back(addBody(world, ShapeDesc::sphere(0.4f), glm::vec3(-50.0f + i, 0.0f, 40.0f), BodyKind::Static, 8));
    expectWallSeen();
    EXPECT_EQ(world.raycast(glm::vec3(0.0f), kPlusZ, 100.0f, worldMask)->body, crowd[50]);

    for (int i = 0; i < 100; ++i)
        if (i != 50 && i != 99) world.destroyBody(crowd[i]);
    expectWallSeen();
    EXPECT_EQ(world.raycast(glm::vec3(0.0f), kPlusZ, 100.0f, worldMask)->body, crowd[50]);
    // Changing the layer must take the body out of one list and into the other: the world mask now
    // misses it, while the Default mask finds it.
    world.setLayer(crowd[50], 0);
    EXPECT_FALSE(world.raycast(glm::vec3(0.0f), kPlusZ, 100.0f, worldMask));
    EXPECT_EQ(world.raycast(glm::vec3(0.0f), kPlusZ, 100.0f, 1u)->body, crowd[50]);
    EXPECT_EQ(world.raycast(glm::vec3(49.0f, 0.0f, 0.0f), kPlusZ, 100.0f, worldMask)->body, crowd[99]);
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

// A teleported body is where rays look at once, before any step.
TEST_F(RaycastTest, MovedBodiesAreHitWhereTheyAreNow) {
    world.setTransform(wall, glm::vec3(5.0f, 0.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(world.raycast(glm::vec3(0.0f), kPlusX, 100.0f)->distance, 4.5f, kTolerance);
}

TEST_F(RaycastTest, UnusableRaysAreRefusedWithAMessage) {
    LogCapture log;
    EXPECT_FALSE(world.raycast(glm::vec3(0.0f), glm::vec3(0.0f), 100.0f).has_value());
    EXPECT_FALSE(world.raycast(glm::vec3(NAN, 0.0f, 0.0f), kPlusX, 100.0f).has_value());
    // One warning for each refused ray. The count is taken before the endless ray, so it says
    // nothing about whether cutting a ray logs anything.
    EXPECT_EQ(log.count(LogLevel::Warning), 2u);
    // An endless ray is cut to the longest ray, not refused.
    EXPECT_TRUE(world.raycast(glm::vec3(0.0f), kPlusX, INFINITY).has_value());
}

}  // namespace
}  // namespace platform
