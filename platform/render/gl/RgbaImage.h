#pragma once
// A picture read back from a render target, rows top to bottom as image files store them, and
// the PNG writer for screenshots.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/gl/RenderTarget.h"

namespace platform {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4

    const std::uint8_t* at(int x, int y) const { return &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4]; }
};

// The target's current pixels (of the back buffer for the window's framebuffer).
RgbaImage readPixels(const RenderTarget& target);
// False, with the reason logged, when the file cannot be written.
bool writePng(const std::string& path, const RgbaImage& image);

}  // namespace platform
