#pragma once
// The 32 collision layers: a name for each and a symmetric matrix of which layers touch.
// Layer 0 is "Default"; the others start unnamed; every pair starts colliding.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

class LayerTable {
public:
    static constexpr int kCount = 32;
    static constexpr std::uint32_t kAllLayers = 0xffffffffu;

    LayerTable();

    static bool isValid(int layer) { return layer >= 0 && layer < kCount; }
    static std::uint32_t bit(int layer) { return isValid(layer) ? (1u << layer) : 0u; }

    // Empty names are allowed (an unnamed layer); a name held by another layer is refused.
    bool setName(int layer, std::string_view name);
    const std::string& name(int layer) const;
    // -1 when no layer has this name.
    int find(std::string_view name) const;

    void setCollide(int a, int b, bool collide);
    bool collide(int a, int b) const;
    // The layers that bodies of `layer` touch.
    std::uint32_t collisionMask(int layer) const;

    // Unknown names are logged and add nothing.
    std::uint32_t mask(std::initializer_list<std::string_view> names) const;
    // Every layer except the one named "Ignore Raycast", the usual mask for queries.
    std::uint32_t defaultQueryMask() const;

private:
    std::array<std::string, kCount> names_;
    std::array<std::uint32_t, kCount> matrix_;
};

}  // namespace platform
