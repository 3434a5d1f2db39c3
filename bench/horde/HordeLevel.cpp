/*
 * Computes the level's boxes, bake input, spawn points and player path from fixed constants,
 * keeping no state between calls. The bake geometry and the spawn test both read the same wall
 * grid, so moving a wall changes the two together. Spawned zombies and the player share one feet
 * height.
 */
#include "HordeLevel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace horde {

Box floorBox() { return {glm::vec3(0.f, -0.5f, 0.f), glm::vec3(100.f, 0.5f, 100.f)}; }

std::vector<Box> wallBoxes() {
    std::vector<Box> walls;
    for (int j = 0; j < 5; ++j) {
        for (int i = 0; i < 8; ++i) {
            const bool alongX = (i + j) % 2 == 0;
            // Centres span -87.5 to 87.5 in x and -80 to 80 in z. Each wall is 12 m long, 1 m
            // thick and 3 m high, standing on the floor's top at y = 0.
            walls.push_back({glm::vec3(-87.5f + 25.f * static_cast<float>(i), 1.5f, -80.f + 40.f * static_cast<float>(j)),
                             alongX ? glm::vec3(6.f, 1.5f, 0.5f) : glm::vec3(0.5f, 1.5f, 6.f)});
        }
    }
    return walls;
}

platform::NavInputGeometry navGeometry() {
    platform::NavInputGeometry geometry;
    const Box floor = floorBox();
    geometry.addBox(floor.centre, floor.halfExtents);
    for (const Box& wall : wallBoxes()) geometry.addBox(wall.centre, wall.halfExtents);
    return geometry;
}

platform::NavMeshSettings navSettings() {
    platform::NavMeshSettings settings;
    settings.cellSize = 0.3f;
    settings.cellHeight = 0.2f;
    settings.agentRadius = 0.5f;
    settings.agentHeight = 1.8f;
    settings.agentMaxClimb = 0.9f;
    settings.agentMaxSlope = 45.f;
    settings.regionMinSize = 8;
    settings.regionMergeSize = 20;
    settings.edgeMaxLength = 12.f;
    settings.edgeMaxError = 1.3f;
    settings.vertsPerPoly = 6;
    settings.detailSampleDistance = 6.f;
    settings.detailSampleMaxError = 1.f;
    return settings;
}

std::vector<glm::vec3> spawnPoints(int count) {
    // The fixed seed repeats the same sequence on each call, so a smaller count yields the first
    // points of a larger one.
    std::uint32_t s = 12345;
    auto next = [&s] {
        s = 1664525u * s + 1013904223u;
        return static_cast<double>(s) / 4294967296.0;
    };
    const std::vector<Box> walls = wallBoxes();
    std::vector<glm::vec3> spawns;
    while (static_cast<int>(spawns.size()) < count) {
        const float x = static_cast<float>(-95.0 + 190.0 * next());
        const float z = static_cast<float>(-95.0 + 190.0 * next());
        bool rejected = false;
        for (const Box& w : walls) {
            // Distance to the wall's footprint per axis, 0 within its extent. With a centre at x =
            // -87.5 and half extent 6, x = -80 gives 1.5, which alone clears the 1 m limit.
            const float dx = std::max(std::abs(x - w.centre.x) - w.halfExtents.x, 0.f);
            const float dz = std::max(std::abs(z - w.centre.z) - w.halfExtents.z, 0.f);
            rejected = rejected || dx * dx + dz * dz < 1.f;
        }
        for (const glm::vec3& p : spawns) rejected = rejected || (p.x - x) * (p.x - x) + (p.z - z) * (p.z - z) < 1.f;
        if (!rejected) spawns.emplace_back(x, kFeetHeight, z);
    }
    return spawns;
}

glm::vec3 playerPosition(int frame) {
    // 2 m/s on a 30 m circle: frame 900 is 15 s in, at 1 radian.
    const float theta = (2.f / 30.f) * static_cast<float>(frame) / 60.f;
    return glm::vec3(30.f * std::cos(theta), kFeetHeight, 30.f * std::sin(theta));
}

}  // namespace horde
