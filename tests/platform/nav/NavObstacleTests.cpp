// Obstacles carving the mesh at run time: a closed door cuts the only way between two rooms,
// a crate on open floor is walked around, and nothing changes before the mesh's update().
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "NavTestScenes.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMeshBuilder.h"
#include "tests/support/AllocationCounter.h"

namespace {

using platform::LogCapture;
using platform::LogLevel;
using platform::NavMeshBuilder;
using platform::NavMeshSettings;
using platform::NavObstacleId;
using platform::NavObstacleShape;
using platform::NavPath;
using platform::NavPathStatus;

// Both points lie at z = 0, in line with the middle of the doorway, so nothing but an obstacle
// there stands between them.
const glm::vec3 kLeftRoom(-8.f, 0.f, 0.f);
const glm::vec3 kRightRoom(8.f, 0.f, 0.f);

// Drops the path and returns the status alone, for checks that just ask whether the rooms are
// connected at the moment.
NavPathStatus leftToRight(const platform::NavMesh& mesh) {
    NavPath path;
    return mesh.findPath(kLeftRoom, kRightRoom, path);
}

TEST(NavObstacle, ClosedDoorCutsTheOnlyWayUntilItOpens) {
    struct Case {
        const char* name;
        NavObstacleShape door;
    };
    // Boxes take a centre and half extents. The first is 0.5 m deep and 4 m wide, filling the
    // doorway from z = -2 to 2. The second is long in x until the quarter turn about y lays it
    // along z. The pillar's radius of 2 reaches both doorposts.
    const Case cases[] = {
        {"box across the doorway", NavObstacleShape::box({0.f, 1.f, 0.f}, {0.25f, 1.f, 2.f})},
        {"box turned across the doorway",
         NavObstacleShape::box({0.f, 1.f, 0.f}, {2.f, 1.f, 0.25f}, glm::half_pi<float>())},
        {"pillar in the doorway", NavObstacleShape::cylinder({0.f, 0.f, 0.f}, 2.f, 2.f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own mesh, so no carve is left over from the shape before.
        auto mesh = navtest::bake(navtest::twoRooms());
        ASSERT_TRUE(mesh);
        // Shows the rooms are connected before the door exists; without this, the partial result
        // later would not prove that the door caused it.
        ASSERT_EQ(leftToRight(*mesh), NavPathStatus::Complete);

        const NavObstacleId door = mesh->addObstacle(c.door);
        ASSERT_TRUE(door);
        EXPECT_EQ(leftToRight(*mesh), NavPathStatus::Complete) << "carves only in update()";
        EXPECT_FALSE(mesh->upToDate());
        // A single update is expected to finish the whole carve, whatever the number of tiles
        // under the door.
        mesh->update(1.f / 60.f);
        EXPECT_TRUE(mesh->upToDate());
        NavPath path;
        ASSERT_EQ(mesh->findPath(kLeftRoom, kRightRoom, path), NavPathStatus::Partial);
        // A partial path leads as near to the target as can be reached, so it has to end on the
        // near side of the door.
        EXPECT_LT(path.corners.back().x, 0.f);

        // Disabling lifts the carve but keeps the obstacle and its handle, which is why the same
        // id can be enabled again below.
        ASSERT_TRUE(mesh->setObstacleEnabled(door, false));
        mesh->update(1.f / 60.f);
        EXPECT_EQ(leftToRight(*mesh), NavPathStatus::Complete);
        ASSERT_TRUE(mesh->setObstacleEnabled(door, true));
        mesh->update(1.f / 60.f);
        EXPECT_EQ(leftToRight(*mesh), NavPathStatus::Partial);

        // Removal waits for update() just as adding does, so the rooms stay cut off for one more
        // query.
        ASSERT_TRUE(mesh->removeObstacle(door));
        EXPECT_EQ(leftToRight(*mesh), NavPathStatus::Partial) << "the carve stays until update()";
        mesh->update(1.f / 60.f);
        EXPECT_EQ(leftToRight(*mesh), NavPathStatus::Complete);
        EXPECT_EQ(mesh->obstacleCount(), 0u);
    }
}

TEST(NavObstacle, NarrowBoxLeavesPartOfTheDoorwayOpen) {
    // The same 4 m box as above, not turned: it spans the doorway's depth, not its width.
    auto mesh = navtest::bake(navtest::twoRooms());
    ASSERT_TRUE(mesh);
    // The box covers z from -0.25 to 0.25, or -0.75 to 0.75 once grown by the 0.5 m agent radius.
    // The doorway is walkable from -1.5 to 1.5, which leaves a gap of 0.75 m on either side.
    mesh->addObstacle(NavObstacleShape::box({0.f, 1.f, 0.f}, {2.f, 1.f, 0.25f}));
    mesh->update(1.f / 60.f);
    EXPECT_EQ(leftToRight(*mesh), NavPathStatus::Complete);
}

TEST(NavObstacle, CrateOnOpenFloorIsWalkedAround) {
    auto mesh = navtest::bake(navtest::openFloor());
    ASSERT_TRUE(mesh);
    const glm::vec3 from(-5.f, 0.f, 0.f);
    const glm::vec3 to(5.f, 0.f, 0.f);
    NavPath path;
    ASSERT_EQ(mesh->findPath(from, to, path), NavPathStatus::Complete);
    // The direct route is measured first, so the longer one below can be put down to the crate.
    EXPECT_NEAR(path.length(), 10.f, 0.05f);

    // The crate stands on the floor, covering x from -1 to 1 and z from -3 to 3.
    mesh->addObstacle(NavObstacleShape::box({0.f, 0.5f, 0.f}, {1.f, 0.5f, 3.f}));
    mesh->update(1.f / 60.f);
    ASSERT_EQ(mesh->findPath(from, to, path), NavPathStatus::Complete);
    // Past the corners of the crate grown by the agent radius, (+-1.5, 3.5): 2 * |(3.5, 3.5)| + 3 = 12.9;
    // the crate alone would leave 12.
    EXPECT_GT(path.length(), 12.7f);
    EXPECT_LT(path.length(), 13.5f);
    // This looks at the corners alone; the minimum length above is what rules out a segment
    // cutting through the crate.
    for (const glm::vec3& corner : path.corners) EXPECT_FALSE(std::abs(corner.x) < 1.f && std::abs(corner.z) < 3.f);
}

TEST(NavObstacle, TurnedBoxCarvesAlongItsTurnedAxis) {
    // A long thin box turned by +45 degrees about y: its length runs from -x+z to +x-z.
    auto mesh = navtest::bake(navtest::openFloor());
    ASSERT_TRUE(mesh);
    mesh->addObstacle(NavObstacleShape::box({0.f, 1.f, 0.f}, {4.f, 1.f, 0.1f}, glm::quarter_pi<float>()));
    mesh->update(1.f / 60.f);
    // These two points lie 2.8 m from the centre along the box, inside its half length of 4 m. The
    // carve reaches about 0.6 m to each side, half the thickness plus the agent radius, so a 0.2 m
    // search finds nothing. The other two points lie 2.8 m off its axis. Turning the box the wrong
    // way would swap the two pairs.
    EXPECT_FALSE(mesh->samplePosition({2.f, 0.f, -2.f}, 0.2f).has_value());
    EXPECT_FALSE(mesh->samplePosition({-2.f, 0.f, 2.f}, 0.2f).has_value());
    EXPECT_TRUE(mesh->samplePosition({2.f, 0.f, 2.f}, 0.2f).has_value());
    EXPECT_TRUE(mesh->samplePosition({-2.f, 0.f, -2.f}, 0.2f).has_value());
}

TEST(NavObstacle, FloatingObstacleDoesNotCarveTheFloor) {
    auto mesh = navtest::bake(navtest::openFloor());
    ASSERT_TRUE(mesh);
    // The underside is at y = 2.5, which leaves enough headroom for the floor below to stay
    // walkable.
    mesh->addObstacle(NavObstacleShape::box({0.f, 3.f, 0.f}, {2.f, 0.5f, 2.f}));
    mesh->update(1.f / 60.f);
    EXPECT_TRUE(mesh->samplePosition({0.f, 0.f, 0.f}, 0.2f).has_value());
}

TEST(NavObstacle, BadObstaclesAndStaleHandlesAreRefused) {
    auto mesh = navtest::bake(navtest::openFloor());
    ASSERT_TRUE(mesh);
    {
        // The inner block limits this capture to the two refused shapes, a box with no width and a
        // cylinder with a negative radius, which must log one error apiece.
        LogCapture log;
        EXPECT_FALSE(mesh->addObstacle(NavObstacleShape::box({0.f, 1.f, 0.f}, {0.f, 1.f, 1.f})));
        EXPECT_FALSE(mesh->addObstacle(NavObstacleShape::cylinder({0.f, 0.f, 0.f}, -1.f, 2.f)));
        EXPECT_EQ(log.count(LogLevel::Error), 2u);
    }
    const NavObstacleId first = mesh->addObstacle(NavObstacleShape::cylinder({3.f, 0.f, 3.f}, 0.5f, 2.f));
    ASSERT_TRUE(mesh->removeObstacle(first));
    mesh->update(1.f / 60.f);
    const NavObstacleId second = mesh->addObstacle(NavObstacleShape::cylinder({-3.f, 0.f, 3.f}, 0.5f, 2.f));
    // Without reuse of the slot, the stale handle checks below would prove little: both handles
    // now name the same slot, and the old one must still be told apart.
    ASSERT_EQ(second.slot, first.slot) << "the slot is reused";
    LogCapture log;
    EXPECT_FALSE(mesh->removeObstacle(first));
    EXPECT_FALSE(mesh->setObstacleEnabled(first, false));
    EXPECT_TRUE(log.contains("unknown or removed obstacle", LogLevel::Warning));
    // The refused calls through the stale handle must not reach the obstacle that now holds its
    // slot.
    EXPECT_TRUE(mesh->obstacleEnabled(second));
}

TEST(NavObstacle, ObstaclesOverTheLimitDoNotCarve) {
    NavMeshSettings settings;
    settings.maxObstacles = 2;
    auto mesh = NavMeshBuilder::bake(navtest::openFloor(), settings);
    ASSERT_TRUE(mesh);
    LogCapture log;
    // Added from left to right, so the one at x = 6 is the third and exceeds the limit of 2; the
    // first two must still carve.
    for (float x : {-6.f, 0.f, 6.f}) mesh->addObstacle(NavObstacleShape::cylinder({x, 0.f, 0.f}, 1.f, 2.f));
    mesh->update(1.f / 60.f);
    EXPECT_TRUE(log.contains("raise maxObstacles", LogLevel::Error));
    EXPECT_FALSE(mesh->samplePosition({-6.f, 0.f, 0.f}, 0.2f).has_value());
    EXPECT_FALSE(mesh->samplePosition({0.f, 0.f, 0.f}, 0.2f).has_value());
    EXPECT_TRUE(mesh->samplePosition({6.f, 0.f, 0.f}, 0.2f).has_value());
}

// A door opening and shutting again and again: after the first time, rebuilding the tiles under
// it takes nothing from the heap (Detour's blocks come back from its pooled heap).
TEST(NavObstacle, CarvingAgainReusesTheRebuildMemory) {
    if (!test_support::allocationsCounted()) GTEST_SKIP() << "allocations are not counted in this build";
    auto mesh = navtest::bake(navtest::twoRooms());
    ASSERT_TRUE(mesh);
    const NavObstacleId door = mesh->addObstacle(NavObstacleShape::box({0.f, 1.f, 0.f}, {0.25f, 1.f, 2.f}));
    bool shut = true;
    // Flips the door and returns the number of allocations made by update() alone: the count is
    // read after the flip, so the cost of setObstacleEnabled() stays out of it.
    const auto swing = [&] {
        shut = !shut;
        mesh->setObstacleEnabled(door, shut);
        const std::size_t before = test_support::allocationCount();
        mesh->update(1.f / 60.f);
        return test_support::allocationCount() - before;
    };
    // Two rebuilds come before the measuring, one that carves the shut door and one that opens it,
    // so that the buffers for both states have been used once.
    mesh->update(1.f / 60.f);
    swing();
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(swing(), 0u);
    }
    // The door starts shut, the unmeasured swing opens it and seven more end on shut, so the rooms
    // must be cut off. This shows the rebuilds did real work without allocating.
    EXPECT_EQ(leftToRight(*mesh), NavPathStatus::Partial);
}

}  // namespace
