#pragma once
// Glyphs rendered by FreeType on first use and packed into atlas textures (coverage in one
// channel, read by shaders as white with that alpha). When every page is full the atlas starts
// over at the next frame and its generation changes, so laid-out texts know to lay out again.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/gl/FontFaces.h"
#include "platform/render/gl/GlTexture.h"

namespace platform {

struct AtlasGlyph {
    int page = -1;  // -1: nothing to draw (a space, or no room this frame)
    glm::vec2 uvTopLeft{0.f};
    glm::vec2 uvBottomRight{0.f};
    glm::ivec2 size{0};
    glm::ivec2 bearing{0};  // from the pen to the bitmap's left edge, and up to its top
    float advance = 0;      // pixels to the next pen position
};

class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxPages = 4;
    static constexpr int kMaxPixelSize = 256;

    explicit GlyphAtlas(FontFaces& fonts);

    // Starts over when the last frame ran out of room.
    void beginFrame();
    const AtlasGlyph& glyph(const GlyphSource& source, int pixelSize);
    const GlTexture& page(int index) const { return pages_[std::size_t(index)].texture; }
    std::uint32_t generation() const { return generation_; }

private:
    struct Page {
        GlTexture texture;
        int shelfY = 0;  // top of the current shelf
        int shelfHeight = 0;
        int cursorX = 0;
    };
    bool place(int width, int height, int& page, glm::ivec2& at);
    bool addPage();

    FontFaces& fonts_;
    std::vector<Page> pages_;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
    std::vector<unsigned char> scratch_;
    std::uint32_t generation_ = 1;
    bool full_ = false;
};

}  // namespace platform
