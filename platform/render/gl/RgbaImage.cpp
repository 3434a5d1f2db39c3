/*
 * Copies a render target's pixels out of GL into memory and saves such an image as a PNG, both
 * sides agreeing on tightly packed RGBA rows, top row first.
 */
#include "platform/render/gl/RgbaImage.h"

#include <cstring>
#include <filesystem>

#include <stb/stb_image_write.h>

#include "platform/core/Log.h"

namespace platform {

RgbaImage readPixels(const RenderTarget& target) {
    RgbaImage image;
    image.width = target.width;
    image.height = target.height;
    // A target without area yields an image with no pixels, which writePng refuses.
    if (target.width <= 0 || target.height <= 0) return image;
    const std::size_t row = std::size_t(target.width) * 4;
    std::vector<std::uint8_t> raw(row * std::size_t(target.height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
    if (target.framebuffer == 0) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    image.pixels.resize(raw.size());
    // GL delivers the bottom row first, so rows are copied in reverse: with height 3, image row 0
    // comes from raw row 2.
    for (int y = 0; y < target.height; ++y)
        std::memcpy(&image.pixels[std::size_t(y) * row], &raw[std::size_t(target.height - 1 - y) * row], row);
    return image;
}

bool writePng(const std::string& path, const RgbaImage& image) {
    if (image.width <= 0 || image.height <= 0) {
        logError("screenshot ", path, ": the image is empty; nothing is written");
        return false;
    }
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A failure here does not throw; it shows up as the failed write below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
        logError("screenshot ", path, ": the file cannot be written (is the folder writable?); nothing is saved");
        return false;
    }
    return true;
}

}  // namespace platform
