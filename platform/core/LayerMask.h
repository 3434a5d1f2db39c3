#pragma once
// A set of the 32 collision layers, one bit per layer, as a component field: scene files write
// it as a list of layer names (["Enemy", "Default"]) or as a number (-1 for every layer).
// It converts to and from the plain bits the physics queries take.

#include <cstdint>

namespace platform {

struct LayerMask {
    static constexpr std::uint32_t kAll = 0xffffffffu;

    std::uint32_t bits = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(std::uint32_t layerBits) : bits(layerBits) {}
    constexpr operator std::uint32_t() const { return bits; }

    constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits & (1u << layer)) != 0; }
};

}  // namespace platform
