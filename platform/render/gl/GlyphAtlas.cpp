/*
 * Looks a glyph up by face, size and index, and on a miss has FreeType render it, finds it a place
 * on a page and uploads the pixels. beginFrame() must run before the frame's first lookup: it is
 * the one place where cached glyphs are dropped, so references and texture coordinates handed out
 * during a frame stay valid until the next one begins.
 */
#include "platform/render/gl/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"

namespace platform {
namespace {
// Spacing between neighbours, so linear filtering at a glyph's edge does not pick up the next
// glyph.
constexpr int kPadding = 1;
}

// Reserving the full page count keeps addPage() from moving pages, so textures returned by page()
// stay where they are.
GlyphAtlas::GlyphAtlas(FontFaces& fonts) : fonts_(fonts) { pages_.reserve(kMaxPages); }

void GlyphAtlas::beginFrame() {
    if (!full_) return;
    logInfo("glyph atlas: all ", kMaxPages, " pages are full; starting over");
    glyphs_.clear();
    // Only the packing positions go back to zero; the page textures are kept and overwritten.
    for (Page& p : pages_) p.shelfY = p.shelfHeight = p.cursorX = 0;
    full_ = false;
    ++generation_;
}

bool GlyphAtlas::addPage() {
    if (int(pages_.size()) >= kMaxPages) return false;
    Page& p = pages_.emplace_back();
    std::vector<unsigned char> clear(std::size_t(kPageSize) * kPageSize, 0);
    p.texture.create(kPageSize, kPageSize, {GL_R8, GL_RED, GL_UNSIGNED_BYTE}, clear.data(), true);
    // create() left the new page bound, so the swizzle applies to it.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    return true;
}

// Shelf packing: glyphs go left to right and a new shelf opens below the tallest one so far. A 20
// pixel wide glyph needs 21, so at cursorX 1010 it reaches 1031, past 1024, and starts a new
// shelf. The loop runs one index past the last page, which is where a page gets added.
bool GlyphAtlas::place(int width, int height, int& page, glm::ivec2& at) {
    const int w = width + kPadding, h = height + kPadding;
    if (w > kPageSize || h > kPageSize) return false;
    for (std::size_t i = 0; i <= pages_.size(); ++i) {
        if (i == pages_.size() && !addPage()) return false;
        Page& p = pages_[i];
        if (p.cursorX + w > kPageSize) {
            p.shelfY += p.shelfHeight;
            p.shelfHeight = 0;
            p.cursorX = 0;
        }
        if (p.shelfY + h > kPageSize) continue;
        at = {p.cursorX, p.shelfY};
        p.cursorX += w;
        p.shelfHeight = std::max(p.shelfHeight, h);
        page = int(i);
        return true;
    }
    return false;
}

const AtlasGlyph& GlyphAtlas::glyph(const GlyphSource& source, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    // Index in the low bits, pixel size from bit 32, face from bit 48. Size is clamped to 256
    // first, so it cannot reach the face bits.
    const std::uint64_t key =
        (std::uint64_t(std::uint32_t(source.face) & 0xffu) << 48) | (std::uint64_t(pixelSize) << 32) | source.index;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;

    AtlasGlyph g;
    FT_Face face = fonts_.sized(source.face, pixelSize);
    if (!face || FT_Load_Glyph(face, source.index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
        // A failed glyph is cached too, as a blank half its pixel size wide, so it isn't tried
        // again on each lookup.
        g.advance = float(pixelSize) * 0.5f;
        return glyphs_.emplace(key, g).first->second;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // FreeType advances are in 1/64 pixel: 640 means 10 pixels.
    g.advance = float(slot->advance.x) / 64.f;
    g.size = {int(bitmap.width), int(bitmap.rows)};
    g.bearing = {slot->bitmap_left, slot->bitmap_top};
    if (g.size.x > 0 && g.size.y > 0) {
        glm::ivec2 at;
        // The glyph is not cached here, so a later lookup tries again.
        if (!place(g.size.x, g.size.y, g.page, at)) {
            // Drawn from the next frame on, once the atlas has started over.
            full_ = true;
            static const AtlasGlyph kNothing;
            return kNothing;
        }
        scratch_.resize(std::size_t(g.size.x) * std::size_t(g.size.y));
        // Copied row by row because FreeType's pitch can be wider than the glyph.
        for (int row = 0; row < g.size.y; ++row)
            std::memcpy(&scratch_[std::size_t(row) * std::size_t(g.size.x)], bitmap.buffer + row * bitmap.pitch,
                        std::size_t(g.size.x));
        pages_[std::size_t(g.page)].texture.bind(0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Rows go in top first, so v grows downwards through the glyph.
        glTexSubImage2D(GL_TEXTURE_2D, 0, at.x, at.y, g.size.x, g.size.y, GL_RED, GL_UNSIGNED_BYTE, scratch_.data());
        const float s = 1.f / float(kPageSize);
        g.uvTopLeft = glm::vec2(at) * s;
        g.uvBottomRight = glm::vec2(at + g.size) * s;
    }
    return glyphs_.emplace(key, g).first->second;
}

}  // namespace platform
