// Sphere overlaps: exact shape tests (not bounds), the caller's buffer, filters.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "PhysicsTestHelpers.h"

namespace platform {
namespace {

using test::addBody;

// Places shapes at known distances from a query sphere and checks which bodies come back. Most
// tests go through a helper that turns the returned body ids into sorted user ids, so that they
// compare plain numbers and do not depend on the order of results. The buffer test calls the query
// directly, because what matters there is how many slots get written. Expected sets follow from
// the distances, often with only 1 cm to spare, so an answer based on bounding boxes would fail.
constexpr float kRadius = 5.0f;

std::vector<std::uint64_t> foundUsers(PhysicsWorld& world, glm::vec3 centre, float radius,
                                      std::uint32_t mask = LayerTable::kAllLayers,
                                      TriggerQuery triggers = TriggerQuery::Ignore) {
    // Holds up to 64 results, more than any test here places; a larger scene would be cut off at
    // that count without notice.
    std::array<BodyId, 64> buffer{};
    const int count = world.overlapSphere(centre, radius, mask, buffer, triggers);
    std::vector<std::uint64_t> users;
    for (int i = 0; i < count; ++i) users.push_back(world.userId(buffer[i]));
    std::sort(users.begin(), users.end());
    return users;
}

// Each shape sits 1 cm inside or 1 cm outside a sphere of radius 5 around the origin, along a
// diagonal so that their bounds overlap the query's bounds either way.
TEST(OverlapSphere, FindsExactlyTheShapesReachingIntoTheSphere) {
    PhysicsWorld world;
    // A centre 5.49 away on this diagonal is about 3.17 along each axis, so the shape's bounds lie
    // well within the query's reach of 5. Only the true distance tells inside from outside.
    const glm::vec3 diagonal = glm::normalize(glm::vec3(1.0f, 1.0f, 1.0f));
    const glm::vec3 flat = glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f));
    struct Case {
        std::uint64_t user;
        ShapeDesc shape;
        glm::vec3 position;
        bool inside;
    };
    // Each distance is 5 plus the shape's half size, less or plus 0.01. For user 9 the body is at
    // z = 14.51 and the offset of -20 puts the sphere at -5.49, so its near side is 4.99 from the
    // origin and counts as inside. User 10 lies wholly within the query without crossing its
    // surface and must be found too.
    const std::vector<Case> cases = {
        {1, ShapeDesc::sphere(0.5f), diagonal * (kRadius + 0.5f - 0.01f), true},
        {2, ShapeDesc::sphere(0.5f), diagonal * (kRadius + 0.5f + 0.01f), false},
        {3, ShapeDesc::sphere(0.5f), -diagonal * (kRadius + 0.5f - 0.01f), true},
        {4, ShapeDesc::sphere(0.5f), -diagonal * (kRadius + 0.5f + 0.01f), false},
        // Capsules stand along y: measured across the xz diagonal, the distance is the radius.
        {5, ShapeDesc::capsule(0.5f, 2.0f), flat * (kRadius + 0.5f - 0.01f), true},
        {6, ShapeDesc::capsule(0.5f, 2.0f), -flat * (kRadius + 0.5f + 0.01f), false},
        // A box's face: its centre is half a size beyond the surface.
        {7, ShapeDesc::box(glm::vec3(0.5f)), glm::vec3(0.0f, kRadius + 0.5f - 0.01f, 0.0f), true},
        {8, ShapeDesc::box(glm::vec3(0.5f)), glm::vec3(0.0f, -(kRadius + 0.5f + 0.01f), 0.0f), false},
        // A centre offset moves the shape, not the body: this sphere's body is far away.
        {9, ShapeDesc::sphere(0.5f, glm::vec3(0.0f, 0.0f, -20.0f)), glm::vec3(0.0f, 0.0f, 20.0f - 5.49f), true},
        {10, ShapeDesc::sphere(0.5f), glm::vec3(0.0f), true},
    };
    for (const Case& c : cases) {
        BodyDesc desc;
        desc.shape = c.shape;
        desc.position = c.position;
        desc.userId = c.user;
        // Alternates kinds so that static and kinematic bodies are both queried; user 10 is the
        // kinematic one that must be found.
        desc.kind = c.user % 2 ? BodyKind::Static : BodyKind::Kinematic;
        ASSERT_TRUE(world.createBody(desc).valid());
    }
    // The helper sorts its result, so this list must be ascending too. It is, because the cases
    // are listed by rising user id.
    std::vector<std::uint64_t> expected;
    for (const Case& c : cases) {
        if (c.inside) expected.push_back(c.user);
    }
    EXPECT_EQ(foundUsers(world, glm::vec3(0.0f), kRadius), expected);
    // The same answer twice: each query starts afresh.
    EXPECT_EQ(foundUsers(world, glm::vec3(0.0f), kRadius), expected);
}

TEST(OverlapSphere, WritesNoMoreThanTheBufferHolds) {
    PhysicsWorld world;
    // A grid of 5 by 4 spheres. The farthest centre is about 2.8 from the query centre, so a
    // radius of 10 reaches all 20 and only the buffer limits the count.
    for (int i = 0; i < 20; ++i) {
        addBody(world, ShapeDesc::sphere(0.2f), glm::vec3(float(i % 5), 0.0f, float(i / 5)), BodyKind::Static, 0,
                false, std::uint64_t(i + 1));
    }
    std::array<BodyId, 8> buffer{};
    // Marks the slots that the query must leave alone: it is handed the first 5 of 8, and the last
    // 3 have to keep this value.
    const BodyId sentinel{999, 999};
    buffer.fill(sentinel);
    EXPECT_EQ(world.overlapSphere(glm::vec3(2.0f, 0.0f, 2.0f), 10.0f, LayerTable::kAllLayers,
                                  std::span<BodyId>(buffer.data(), 5)),
              5);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(world.contains(buffer[i]));
    for (int i = 5; i < 8; ++i) EXPECT_EQ(buffer[i], sentinel);

    std::array<BodyId, 32> roomy{};
    EXPECT_EQ(world.overlapSphere(glm::vec3(2.0f, 0.0f, 2.0f), 10.0f, LayerTable::kAllLayers, roomy), 20);
    // An empty buffer is a valid request with nothing to write, so the count is 0 even though 20
    // bodies match.
    EXPECT_EQ(world.overlapSphere(glm::vec3(2.0f, 0.0f, 2.0f), 10.0f, LayerTable::kAllLayers, {}), 0);
}

// A mesh floor touches the sphere with many triangles and still counts once.
TEST(OverlapSphere, ReportsEachBodyOnce) {
    PhysicsWorld world;
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    // 11 by 11 vertices one unit apart, from -5 to 5, make 10 by 10 cells.
    for (int z = 0; z <= 10; ++z) {
        for (int x = 0; x <= 10; ++x) vertices.emplace_back(float(x) - 5.0f, 0.0f, float(z) - 5.0f);
    }
    for (std::uint32_t z = 0; z < 10; ++z) {
        for (std::uint32_t x = 0; x < 10; ++x) {
            // Rows are 11 vertices long, so i + 11 is the same column in the next row. Cell 0
            // becomes triangles 0, 11, 1 and 1, 11, 12, which share a diagonal and are both wound
            // to face up.
            const std::uint32_t i = z * 11 + x;
            indices.insert(indices.end(), {i, i + 11, i + 1, i + 1, i + 11, i + 12});
        }
    }
    addBody(world, ShapeDesc::mesh(vertices, indices), glm::vec3(0.0f), BodyKind::Static, 0, false, 1);
    // A sphere of radius 3 with its centre 1 above the floor cuts it in a circle of radius about
    // 2.8, which spans many triangles.
    EXPECT_EQ(foundUsers(world, glm::vec3(0.0f, 1.0f, 0.0f), 3.0f), std::vector<std::uint64_t>{1});
    // The floor's bounds reach under this sphere, but the surface is 1.01 away from its centre and
    // the radius is 1.
    EXPECT_TRUE(foundUsers(world, glm::vec3(0.0f, 1.01f, 0.0f), 1.0f).empty());
}

TEST(OverlapSphere, MaskTriggersAndDisabledBodiesFilter) {
    PhysicsWorld world;
    // Four bodies within reach, each differing in what filters it: user 1 is plain, 2 is on
    // another layer, 3 is a trigger and 4 gets disabled.
    addBody(world, ShapeDesc::sphere(0.5f), glm::vec3(1.0f, 0.0f, 0.0f), BodyKind::Static, 3, false, 1);
    addBody(world, ShapeDesc::sphere(0.5f), glm::vec3(-1.0f, 0.0f, 0.0f), BodyKind::Static, 4, false, 2);
    addBody(world, ShapeDesc::box(glm::vec3(1.0f)), glm::vec3(0.0f, 1.0f, 0.0f), BodyKind::Static, 3, true, 3);
    const BodyId off = addBody(world, ShapeDesc::sphere(0.5f), glm::vec3(0.0f, -1.0f, 0.0f), BodyKind::Dynamic, 3,
                               false, 4);
    world.setEnabled(off, false);

    using Users = std::vector<std::uint64_t>;
    EXPECT_EQ(foundUsers(world, glm::vec3(0.0f), 2.0f), (Users{1, 2}));
    EXPECT_EQ(foundUsers(world, glm::vec3(0.0f), 2.0f, 1u << 3), (Users{1}));
    EXPECT_EQ(foundUsers(world, glm::vec3(0.0f), 2.0f, 1u << 3, TriggerQuery::Collide), (Users{1, 3}));
    world.setEnabled(off, true);
    // Enabling takes effect for the very next query, with no step in between. As nothing steps
    // this world, the dynamic body has not fallen away either.
    EXPECT_EQ(foundUsers(world, glm::vec3(0.0f), 2.0f, 1u << 3), (Users{1, 4}));
}

TEST(OverlapSphere, UnusableQueriesFindNothingWithAMessage) {
    PhysicsWorld world;
    // A body right at the query centre, so that a count of 0 comes from refusing the query and not
    // from an empty world.
    addBody(world, ShapeDesc::sphere(0.5f), glm::vec3(0.0f));
    LogCapture log;
    std::array<BodyId, 4> buffer{};
    EXPECT_EQ(world.overlapSphere(glm::vec3(0.0f), -1.0f, LayerTable::kAllLayers, buffer), 0);
    EXPECT_EQ(world.overlapSphere(glm::vec3(NAN), 1.0f, LayerTable::kAllLayers, buffer), 0);
    EXPECT_EQ(log.count(LogLevel::Warning), 2u);
}

}  // namespace
}  // namespace platform
