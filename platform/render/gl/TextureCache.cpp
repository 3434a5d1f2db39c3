/*
 * Loads picture files into GL textures on demand and keeps them by path, with a separate map for
 * each use. get() looks in the map for that use and calls load() on a miss; load() decodes, flips
 * the rows and creates the texture, or falls back to one white pixel.
 */
#include "platform/render/gl/TextureCache.h"

#include <cstring>
#include <vector>

#include <stb/stb_image.h>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace platform {
namespace {
const unsigned char kWhite[4] = {255, 255, 255, 255};
}

TextureCache::TextureCache() { white_.create(1, 1, {}, kWhite, false); }

const CachedTexture& TextureCache::get(const std::string& path, TextureUse use) {
    // The same path can be wanted in both uses, and they differ in pixel format, so one entry
    // could not serve both.
    auto& cache = use == TextureUse::Material ? material_ : interface_;
    auto it = cache.find(path);
    // A failed load is stored too, so the file isn't tried or logged again. Entries aren't erased,
    // and map nodes stay put, so returned references last as long as the cache.
    if (it == cache.end()) it = cache.emplace(path, load(path, use)).first;
    return it->second;
}

CachedTexture TextureCache::load(const std::string& path, TextureUse use) const {
    CachedTexture out;
    const std::string file = contentPath(path);
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        logError("picture '", path, "' (", file, "): cannot be read (", stbi_failure_reason(),
                 "); it is drawn plain white");
        out.texture.create(1, 1, {}, kWhite, false);
        return out;
    }
    // GL textures start at the bottom row.
    const std::size_t row = std::size_t(w) * 4;
    std::vector<unsigned char> flipped(row * std::size_t(h));
    for (int y = 0; y < h; ++y) std::memcpy(&flipped[std::size_t(h - 1 - y) * row], pixels + std::size_t(y) * row, row);
    stbi_image_free(pixels);
    const bool material = use == TextureUse::Material;
    out.texture.create(w, h, {material ? GLenum(GL_SRGB8_ALPHA8) : GLenum(GL_RGBA8), GL_RGBA, GL_UNSIGNED_BYTE},
                       flipped.data(), true, material);
    out.loaded = true;
    if (!material) {
        auto alpha = std::make_shared<SpriteAlpha>();
        alpha->width = w;
        alpha->height = h;
        alpha->alpha.resize(std::size_t(w) * std::size_t(h));
        // Taken from the flipped pixels, so row 0 of the alpha is the bottom row, as in the
        // texture.
        for (std::size_t i = 0; i < alpha->alpha.size(); ++i) alpha->alpha[i] = flipped[i * 4 + 3];
        out.alpha = std::move(alpha);
    }
    return out;
}

}  // namespace platform
