/*
 * Turns text runs into positioned, textured glyph rectangles inside an area. TextLines first picks
 * the size and the line breaks; the anchor then sets the first baseline and the start of each
 * line, and a pen walks the glyphs, taking their pictures from the atlas.
 */
#include "platform/render/gl/TextLayout.h"

#include <cmath>

namespace platform {

int TextLayout::layout(const std::vector<TextRun>& runs, int face, int pixelSize, int minPixelSize,
                       TextAnchor alignment, const UiRect& area, std::vector<PlacedGlyph>& out) {
    out.clear();
    if (pixelSize <= 0) return pixelSize;
    const int size = lines_.fit(runs, face, pixelSize, minPixelSize, area.size);

    // Read after fit(), so these metrics belong to the size it settled on, not to the one asked
    // for.
    const FontMetrics& m = lines_.metrics();
    const float lineHeight = std::round(m.lineHeight);
    const float blockHeight = lines_.height();
    // The anchor counts along rows of three: value 5 gives column 2 and row 1, so right and
    // middle.
    const int column = int(alignment) % 3;  // left, centre, right
    const int row = int(alignment) / 3;     // upper, middle, lower
    float top = area.max().y;
    if (row == 1) top = area.center().y + blockHeight * 0.5f;
    else if (row == 2) top = area.min.y + blockHeight;
    float baseline = std::round(top - m.ascender);
    const std::vector<ShapedGlyph>& shaped = lines_.glyphs();
    for (const TextLine& line : lines_.lines()) {
        float pen = area.min.x;
        if (column == 1) pen = area.center().x - line.width * 0.5f;
        else if (column == 2) pen = area.max().x - line.width;
        pen = std::round(pen);
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const ShapedGlyph& s = shaped[i];
            const AtlasGlyph& g = atlas_.glyph(s.source, size);
            // A glyph with a negative page has no picture to place, but the pen below still moves
            // by its advance.
            if (g.page >= 0) {
                PlacedGlyph& p = out.emplace_back();
                // bearing.y is the glyph's top above the baseline: with baseline 100, bearing 12
                // and height 15 it spans 97 to 112.
                p.min = {pen + float(g.bearing.x), baseline + float(g.bearing.y - g.size.y)};
                p.max = {p.min.x + float(g.size.x), baseline + float(g.bearing.y)};
                p.uvMin = {g.uvTopLeft.x, g.uvBottomRight.y};
                p.uvMax = {g.uvBottomRight.x, g.uvTopLeft.y};
                p.page = g.page;
                p.color = s.color;
            }
            pen += s.advance;
        }
        baseline -= lineHeight;
    }
    return size;
}

}  // namespace platform
