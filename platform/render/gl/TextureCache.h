#pragma once
// Pictures under content/ as GL textures, loaded on first use and kept. A picture that cannot
// be read is logged once and drawn as plain white, so a missing file never breaks a frame.
// Material pictures are colours in sRGB, decoded to linear when sampled; interface pictures
// are drawn as they are.

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/gl/GlTexture.h"
#include "platform/ui/SpriteAlpha.h"

namespace platform {

enum class TextureUse { Material, Interface };

struct CachedTexture {
    GlTexture texture;
    bool loaded = false;  // false: the file was missing or unreadable and this is the white stand-in
    std::shared_ptr<const SpriteAlpha> alpha;  // interface pictures only
};

class TextureCache {
public:
    TextureCache();

    const CachedTexture& get(const std::string& path, TextureUse use);
    // A 1x1 white texture for untextured draws.
    const GlTexture& white() const { return white_; }

private:
    CachedTexture load(const std::string& path, TextureUse use) const;

    GlTexture white_;
    std::unordered_map<std::string, CachedTexture> material_;
    std::unordered_map<std::string, CachedTexture> interface_;
};

}  // namespace platform
