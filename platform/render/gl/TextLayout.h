#pragma once
// Lays a text's coloured runs out in a rectangle, in lines broken as TextLines breaks them, at
// the largest size down to a floor that fits, and aligns the block by the text's anchor.
// Positions are whole pixels with y up, so glyphs land crisply on the pixel grid.

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/render/gl/GlyphAtlas.h"
#include "platform/render/gl/TextLines.h"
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
    TextLayout(FontFaces& fonts, GlyphAtlas& atlas) : lines_(fonts), atlas_(atlas) {}

    // Returns the pixel size the text was laid out at: `pixelSize`, or down to `minPixelSize`
    // when it would not fit otherwise (a floor at or above `pixelSize` keeps the size).
    int layout(const std::vector<TextRun>& runs, int face, int pixelSize, int minPixelSize, TextAnchor alignment,
               const UiRect& area, std::vector<PlacedGlyph>& out);

private:
    TextLines lines_;
    GlyphAtlas& atlas_;
};

}  // namespace platform
