#pragma once
// A baked navigation mesh before it is loaded: the tile grid over the level's bounds and the
// tile cache layers (one or more per tile, one per walkable floor level). This is what the bake
// cache stores.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace platform {

struct NavTileSet {
    glm::vec3 boundsMin{0.f};
    glm::vec3 boundsMax{0.f};
    int tilesX = 0;
    int tilesZ = 0;
    std::vector<std::vector<std::uint8_t>> layers;
};

}  // namespace platform
