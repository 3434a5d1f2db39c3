// Baking and querying a navigation mesh: where it is walkable, the paths it finds and the input
// it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "NavTestScenes.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMeshBuilder.h"

namespace {

using platform::LogCapture;
using platform::LogLevel;
using platform::NavInputGeometry;
using platform::NavMeshBuilder;
using platform::NavMeshSettings;
using platform::NavPath;
using platform::NavPathStatus;

// True when some point of the path passes through the box x in [-hx, hx], z in [-hz, hz].
bool pathEntersBox(const NavPath& path, float hx, float hz) {
    // Walks the path segment by segment, from the second corner on, so a path with fewer than two
    // corners has no segment and returns false. Height is ignored, since the box is tested in x
    // and z alone.
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        const glm::vec3 a = path.corners[i - 1];
        const glm::vec3 b = path.corners[i];
        // The added 1 keeps the divisor below at least 1, even for two equal corners, and the
        // spacing under 5 cm: a 0.12 m segment gives int(2.4) + 1 = 3 steps of 0.04 m.
        const int steps = static_cast<int>(glm::distance(a, b) / 0.05f) + 1;
        for (int s = 0; s <= steps; ++s) {
            const glm::vec3 p = a + (b - a) * (static_cast<float>(s) / steps);
            // The comparison is strict, so a path that merely touches a face of the box does not
            // count as entering it.
            if (std::abs(p.x) < hx && std::abs(p.z) < hz) return true;
        }
    }
    return false;
}

TEST(NavMesh, PathGoesAroundTheWall) {
    auto mesh = navtest::bake(navtest::floorWithWall());
    ASSERT_TRUE(mesh);
    NavPath path;
    ASSERT_EQ(mesh->findPath({-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f}, path), NavPathStatus::Complete);
    // Start, end and at least one bend: a path with just two corners would run straight through
    // the wall.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, -5.f, 0.05f);
    EXPECT_NEAR(path.corners.back().x, 5.f, 0.05f);
    // Around an end at |z| = 6 with the agent radius as clearance: 2 * |(5, 6.5)| = 16.4.
    EXPECT_GT(path.length(), 16.f);
    // Turning at both corners of the wall grown by 0.5 m, (-1, 6.5) and (1, 6.5), gives 2 * |(4,
    // 6.5)| + 2 = 17.3, so this bound admits that route but no wider detour.
    EXPECT_LT(path.length(), 17.5f);
    EXPECT_FALSE(pathEntersBox(path, 0.5f, 6.f));
}

TEST(NavMesh, PathOverOpenFloorIsStraight) {
    auto mesh = navtest::bake(navtest::openFloor());
    ASSERT_TRUE(mesh);
    NavPath path;
    ASSERT_EQ(mesh->findPath({-5.f, 0.f, 0.f}, {5.f, 0.f, 3.f}, path), NavPathStatus::Complete);
    // Two corners means that polygon borders crossed on the way add no corners of their own.
    EXPECT_EQ(path.corners.size(), 2u);
    // The ends differ by 10 in x and 3 in z: sqrt(100 + 9) = 10.44.
    EXPECT_NEAR(path.length(), std::sqrt(109.f), 0.05f);
}

TEST(NavMesh, SamplePositionFindsTheWalkableSurface) {
    auto mesh = navtest::bake(navtest::floorWithWall());
    ASSERT_TRUE(mesh);
    struct Case {
        const char* name;
        glm::vec3 point;
        float maxDistance;
        bool found;
    };
    // The floor ends at x = 15 and the mesh stops an agent radius short, near 14.5. From 14.8 that
    // is 0.3 m away, within the 0.8 m reach; from 16 it is 1.5 m away, beyond 0.5 m. On the wall
    // top the reach of 0.5 m cannot get down to the floor 3 m below, so a hit there could only be
    // the top itself.
    const Case cases[] = {
        {"on the floor", {3.f, 0.f, 2.f}, 0.5f, true},
        {"above the floor within reach", {3.f, 0.9f, 2.f}, 1.f, true},
        {"above the floor out of reach", {3.f, 1.4f, 2.f}, 1.f, false},
        {"on the wall top, too narrow to stand on", {0.f, 3.f, 0.f}, 0.5f, false},
        {"on the floor edge the agent radius keeps clear", {14.8f, 0.f, 0.f}, 0.8f, true},
        {"beyond the floor", {16.f, 0.f, 0.f}, 0.5f, false},
        {"not a number", {std::numeric_limits<float>::quiet_NaN(), 0.f, 0.f}, 5.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = mesh->samplePosition(c.point, c.maxDistance);
        // A fatal check, because the distance and height checks below need the expected outcome;
        // it ends the test at the first case that disagrees.
        ASSERT_EQ(hit.has_value(), c.found);
        if (hit) {
            EXPECT_LE(glm::distance(*hit, c.point), c.maxDistance);
            // The baked surface may lie slightly off the real floor at y = 0, hence the height
            // tolerance.
            EXPECT_NEAR(hit->y, 0.f, 0.25f);
        }
    }
}

TEST(NavMesh, FindPathFailsOffTheMesh) {
    auto mesh = navtest::bake(navtest::openFloor());
    ASSERT_TRUE(mesh);
    NavPath path;
    // Stale corners are put in first, so the empty check below shows that a failed search clears
    // the output rather than leaving an old path in it.
    path.corners.assign(3, glm::vec3(1.f));
    EXPECT_EQ(mesh->findPath({0.f, 0.f, 0.f}, {40.f, 0.f, 0.f}, path), NavPathStatus::Failed);
    EXPECT_TRUE(path.corners.empty());
    // Here the start is the bad end, 10 m above the floor, while the target is on the mesh.
    EXPECT_EQ(mesh->findPath({0.f, 10.f, 0.f}, {5.f, 0.f, 0.f}, path), NavPathStatus::Failed);
}

TEST(NavMesh, RaycastStopsAtTheWall) {
    auto mesh = navtest::bake(navtest::floorWithWall());
    ASSERT_TRUE(mesh);
    const auto blocked = mesh->raycast({-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f});
    ASSERT_TRUE(blocked.valid);
    EXPECT_TRUE(blocked.hit);
    // The wall face at x = -0.5 less the agent radius.
    EXPECT_NEAR(blocked.position.x, -1.f, 0.35f);
    // The normal points back towards the side the ray came from, -x.
    EXPECT_LT(blocked.normal.x, -0.9f);
    // At z = 8 the ray passes the wall's end at z = 6 with more than the agent radius to spare.
    const auto clear = mesh->raycast({-5.f, 0.f, 8.f}, {5.f, 0.f, 8.f});
    ASSERT_TRUE(clear.valid);
    EXPECT_FALSE(clear.hit);
    // Without a hit the position is the end of the ray.
    EXPECT_NEAR(clear.position.x, 5.f, 0.01f);
}

TEST(NavMesh, BakeRefusesBadSettings) {
    struct Case {
        const char* field;
        NavMeshSettings settings;
    };
    std::vector<Case> cases;
    NavMeshSettings s;
    s.cellSize = 0.f;
    cases.push_back({"cellSize", s});
    // Going back to the defaults before each change leaves one bad field per case, so a refusal
    // can be pinned on the field that is named.
    s = {};
    s.tileSize = 300;
    cases.push_back({"tileSize", s});
    s = {};
    s.agentMaxSlope = 90.f;
    cases.push_back({"agentMaxSlope", s});
    s = {};
    s.agentHeight = -1.f;
    cases.push_back({"agentHeight", s});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // A new capture for each case, made before the bake, so that an error from an earlier case
        // cannot satisfy the check.
        LogCapture log;
        EXPECT_FALSE(NavMeshBuilder::bake(navtest::openFloor(), c.settings));
        EXPECT_TRUE(log.contains(c.field, LogLevel::Error));
    }
}

TEST(NavMesh, BakeRefusesBadGeometry) {
    struct Case {
        const char* name;
        NavInputGeometry geometry;
        const char* message;
    };
    std::vector<Case> cases;
    cases.push_back({"no triangles", NavInputGeometry{}, "no triangles"});
    NavInputGeometry g = navtest::openFloor();
    // One index more than a multiple of three leaves a triangle unfinished.
    g.indices.push_back(0);
    cases.push_back({"half a triangle", g, "whole triangles"});
    g = navtest::openFloor();
    g.indices[4] = 99;
    // The message must give both the position in the index list and the value found there.
    cases.push_back({"index out of range", g, "index 4 refers to vertex 99"});
    g = navtest::openFloor();
    g.vertices[2].y = std::numeric_limits<float>::infinity();
    cases.push_back({"infinite vertex", g, "vertex 2"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(NavMeshBuilder::bake(c.geometry, NavMeshSettings{}));
        EXPECT_TRUE(log.contains(c.message, LogLevel::Error));
    }
}

TEST(NavMesh, GeometryWithNothingWalkableMakesNoMesh) {
    // The input is well formed, but all three vertices have x = 0, so the triangle stands vertical
    // and is too steep to walk on. The bake has to fail at a later stage than the input checks
    // above.
    NavInputGeometry steep;
    steep.vertices = {{0.f, 0.f, 0.f}, {0.f, 10.f, 0.f}, {0.f, 10.f, 10.f}};
    steep.indices = {0, 1, 2};
    LogCapture log;
    EXPECT_FALSE(NavMeshBuilder::bake(steep, NavMeshSettings{}));
    EXPECT_TRUE(log.contains("no walkable surface", LogLevel::Error));
}

TEST(NavMesh, TilesJoinAcrossTileBorders) {
    // Small tiles cut the 30 m floor into a 7 x 7 grid; a path across crosses their borders.
    NavMeshSettings settings;
    settings.tileSize = 16;
    auto mesh = NavMeshBuilder::bake(navtest::openFloor(), settings);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->tiles().tilesX, 7);
    EXPECT_EQ(mesh->tiles().tilesZ, 7);
    NavPath path;
    ASSERT_EQ(mesh->findPath({-13.f, 0.f, -13.f}, {13.f, 0.f, 13.f}, path), NavPathStatus::Complete);
    // The route is the floor's diagonal, so it needs joins along both x and z. A missing join
    // would leave the path partial or push it beyond 26 * sqrt(2) = 36.8.
    EXPECT_NEAR(path.length(), std::sqrt(2.f) * 26.f, 0.5f);
}

}  // namespace
