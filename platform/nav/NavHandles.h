#pragma once
// Handles to agents of a NavCrowd and obstacles of a NavMesh: a slot and its generation, so a
// handle kept after its agent or obstacle is removed no longer finds anything.

#include <cstdint>

namespace platform {

struct NavAgentId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0: no agent

    explicit operator bool() const { return generation != 0; }
    friend bool operator==(const NavAgentId&, const NavAgentId&) = default;
};

struct NavObstacleId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0: no obstacle

    explicit operator bool() const { return generation != 0; }
    friend bool operator==(const NavObstacleId&, const NavObstacleId&) = default;
};

}  // namespace platform
