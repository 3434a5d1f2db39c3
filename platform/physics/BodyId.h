#pragma once
// Handle of a body in a PhysicsWorld: a slot index plus the slot's generation, so a handle kept
// after its body is destroyed never reaches the body that reuses the slot.

#include <compare>
#include <cstdint>

namespace platform {

struct BodyId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a body

    bool valid() const { return generation != 0; }
    std::uint64_t value() const { return (std::uint64_t{generation} << 32) | index; }

    friend bool operator==(BodyId, BodyId) = default;
    friend auto operator<=>(BodyId, BodyId) = default;
};

}  // namespace platform
