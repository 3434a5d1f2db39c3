#pragma once
// Lays a text's coloured runs out in a rectangle: words wrap at spaces when a line grows wider
// than the rectangle, Chinese and Japanese text may wrap between any two characters, "\n"
// starts a new line, and the block is aligned by the text's anchor. Positions are whole pixels
// with y up, so glyphs land crisply on the pixel grid.

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/render/gl/GlyphAtlas.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace platform {

struct PlacedGlyph {
    glm::vec2 min{0.f};  // pixels, lower-left corner
    glm::vec2 max{0.f};
    glm::vec2 uvMin{0.f};  // at min
    glm::vec2 uvMax{0.f};  // at max
    int page = 0;
    Color color;
};

class TextLayout {
public:
    TextLayout(FontFaces& fonts, GlyphAtlas& atlas) : fonts_(fonts), atlas_(atlas) {}

    void layout(const std::vector<TextRun>& runs, int face, int pixelSize, TextAnchor alignment, const UiRect& area,
                std::vector<PlacedGlyph>& out);

private:
    struct Shaped {
        char32_t codepoint;
        Color color;
        GlyphSource source;
        float advance;
    };
    struct Line {
        std::size_t begin;
        std::size_t end;
        float width;
    };
    void addLine(std::size_t begin, std::size_t end);

    FontFaces& fonts_;
    GlyphAtlas& atlas_;
    std::vector<Shaped> shaped_;
    std::vector<Line> lines_;
};

}  // namespace platform
