/*
 * Derives the level, the zombies' spawns and the player's walk from fixed numbers, so runs are
 * repeatable. The same wall list shapes the navigation geometry and keeps the spawns off the
 * walls.
 */
#include "HordeLevel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace navbench {

std::vector<Wall> hordeWalls() {
    std::vector<Wall> walls;
    for (int j = 0; j < 5; ++j) {
        for (int i = 0; i < 8; ++i) {
            // Neighbouring walls alternate between lying along x and along z.
            const bool alongX = (i + j) % 2 == 0;
            walls.push_back({glm::vec3(-87.5f + 25.f * i, 1.5f, -80.f + 40.f * j),
                             alongX ? glm::vec3(6.f, 1.5f, 0.5f) : glm::vec3(0.5f, 1.5f, 6.f)});
        }
    }
    return walls;
}

platform::NavInputGeometry hordeGeometry() {
    platform::NavInputGeometry geometry;
    geometry.addBox(glm::vec3(0.f, -0.5f, 0.f), glm::vec3(100.f, 0.5f, 100.f));
    for (const Wall& wall : hordeWalls()) geometry.addBox(wall.center, wall.halfExtents);
    return geometry;
}

std::vector<glm::vec3> hordeSpawns(int count) {
    // The fixed seed and the 32-bit wrap-around give the same sequence in each run, with next() in
    // [0, 1).
    std::uint32_t s = 12345;
    auto next = [&s] {
        s = 1664525u * s + 1013904223u;
        return static_cast<double>(s) / 4294967296.0;
    };
    const std::vector<Wall> walls = hordeWalls();
    std::vector<glm::vec3> spawns;
    while (static_cast<int>(spawns.size()) < count) {
        const float x = static_cast<float>(-95.0 + 190.0 * next());
        const float z = static_cast<float>(-95.0 + 190.0 * next());
        bool rejected = false;
        for (const Wall& w : walls) {
            // The gap to the wall's side, zero alongside it. Gaps of 0.5 and 0.5 give 0.5, under
            // 1, so the point is rejected.
            const float dx = std::max(std::abs(x - w.center.x) - w.halfExtents.x, 0.f);
            const float dz = std::max(std::abs(z - w.center.z) - w.halfExtents.z, 0.f);
            rejected = rejected || dx * dx + dz * dz < 1.f;
        }
        for (const glm::vec3& p : spawns) rejected = rejected || (p.x - x) * (p.x - x) + (p.z - z) * (p.z - z) < 1.f;
        if (!rejected) spawns.emplace_back(x, 0.02f, z);
    }
    return spawns;
}

glm::vec3 playerAt(int frame) {
    // Walks 2 m/s on a circle of radius 30 m: frame 60 gives 2/30 rad, an arc of 2 m.
    const float theta = (2.f / 30.f) * static_cast<float>(frame) / 60.f;
    return glm::vec3(30.f * std::cos(theta), 0.02f, 30.f * std::sin(theta));
}

}  // namespace navbench
