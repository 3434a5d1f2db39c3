#pragma once
// A text's coloured runs shaped at one pixel size and broken into lines no wider than a width:
// at spaces, between Chinese and Japanese characters and at "\n". A word wider than the whole
// width is broken where it overflows. fit() picks the largest size, down to a floor, at which no
// word is broken inside and the lines fit a rectangle's height. Only FreeType's metrics are
// read, so a text can be measured without a GL context.

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/render/gl/FontFaces.h"
#include "platform/ui/RichText.h"

namespace platform {

struct ShapedGlyph {
    char32_t codepoint;
    Color color;
    GlyphSource source;
    float advance;  // whole pixels
};

struct TextLine {
    std::size_t begin;  // into glyphs(), trailing spaces left out
    std::size_t end;
    float width;
};

class TextLines {
public:
    explicit TextLines(FontFaces& fonts) : fonts_(fonts) {}

    void lay(const std::vector<TextRun>& runs, int face, int pixelSize, float maxWidth);
    // Lays the text at the largest size from `pixelSize` down to `minPixelSize` that fits `area`
    // and returns it; when none does, the text is laid at the floor and words break inside.
    int fit(const std::vector<TextRun>& runs, int face, int pixelSize, int minPixelSize, glm::vec2 area);

    const std::vector<ShapedGlyph>& glyphs() const { return shaped_; }
    const std::vector<TextLine>& lines() const { return lines_; }
    // True when a word was wider than the width and broken where it overflowed.
    bool brokeInsideWord() const { return brokeWord_; }
    // From the first line's ascent to the last line's descent, in pixels.
    float height() const { return height_; }
    const FontMetrics& metrics() const { return metrics_; }

private:
    void addLine(std::size_t begin, std::size_t end);

    FontFaces& fonts_;
    std::vector<ShapedGlyph> shaped_;
    std::vector<TextLine> lines_;
    FontMetrics metrics_;
    float height_ = 0;
    bool brokeWord_ = false;
};

}  // namespace platform
