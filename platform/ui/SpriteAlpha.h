#pragma once
// The alpha channel of a picture, kept for hit tests that ignore a picture's transparent parts.
// Whoever decodes pictures hands it to UiService; pictures without one count as opaque.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

struct SpriteAlpha {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;  // rows bottom to top, width * height values

    // Alpha (0..1) at uv in 0..1 with v up, nearest texel; 1 when the data does not fit its size.
    float sample(const glm::vec2& uv) const {
        if (width <= 0 || height <= 0 || alpha.size() != std::size_t(width) * std::size_t(height)) return 1.f;
        const int x = glm::clamp(int(uv.x * float(width)), 0, width - 1);
        const int y = glm::clamp(int(uv.y * float(height)), 0, height - 1);
        return float(alpha[std::size_t(y) * std::size_t(width) + std::size_t(x)]) / 255.f;
    }
};

}  // namespace platform
