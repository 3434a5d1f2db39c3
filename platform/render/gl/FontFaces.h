#pragma once
// The typefaces texts are drawn with, through FreeType. DejaVu Sans draws Latin text and WQY
// Micro Hei the Chinese and Japanese texts; a text may name a font of its own under content/,
// which is tried first. A character no face has falls back to DejaVu's "missing" box.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace platform {

struct FontMetrics {
    float ascender = 0;    // pixels above the baseline
    float descender = 0;   // pixels below it (positive)
    float lineHeight = 0;  // baseline to baseline
};

struct GlyphSource {
    int face = 0;
    unsigned index = 0;  // 0: the face's missing-character glyph
};

class FontFaces {
public:
    static constexpr int kLatin = 0;
    static constexpr int kCjk = 1;

    FontFaces();
    ~FontFaces();
    FontFaces(const FontFaces&) = delete;
    FontFaces& operator=(const FontFaces&) = delete;

    // The face of a font file under content/ (loaded once), or kLatin for an empty path or a
    // file that cannot be read (logged once).
    int faceFor(const std::string& fontPath);
    // The face and glyph that draw `codepoint`, trying `primary` and then the default faces.
    GlyphSource resolve(int primary, char32_t codepoint);
    FontMetrics metrics(int face, int pixelSize);
    // Pixels from this glyph's pen position to the next one's, as drawn (light hinting).
    float advance(const GlyphSource& source, int pixelSize);
    // The FreeType face sized to `pixelSize`; nullptr when the face failed to load.
    FT_Face sized(int face, int pixelSize);
    bool ready() const { return ready_; }

private:
    int load(const std::string& file, const std::string& what);

    FT_Library library_ = nullptr;
    std::vector<FT_Face> faces_;
    std::vector<int> sizes_;
    std::unordered_map<std::string, int> byPath_;
    std::unordered_map<std::uint64_t, GlyphSource> glyphs_;
    std::unordered_map<std::uint64_t, float> advances_;
    bool ready_ = false;
};

}  // namespace platform
