#include "platform/render/gl/TextLayout.h"

#include <cmath>
#include <string_view>

namespace platform {
namespace {

// Decodes one UTF-8 sequence at text[i], moving i past it; malformed bytes read as U+FFFD.
char32_t nextCodepoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    if ((b0 & 0xe0) == 0xc0) extra = 1, cp = b0 & 0x1f;
    else if ((b0 & 0xf0) == 0xe0) extra = 2, cp = b0 & 0x0f;
    else if ((b0 & 0xf8) == 0xf0) extra = 3, cp = b0 & 0x07;
    else {
        ++i;
        return 0xfffd;
    }
    if (i + std::size_t(extra) >= text.size()) {
        i = text.size();
        return 0xfffd;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + std::size_t(k));
        if ((b & 0xc0) != 0x80) {
            i += std::size_t(k);
            return 0xfffd;
        }
        cp = (cp << 6) | (b & 0x3f);
    }
    i += std::size_t(extra) + 1;
    return cp;
}

// Scripts written without spaces between words, where a line may break between characters.
bool breaksAnywhere(char32_t c) {
    return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xac00 && c <= 0xd7af) || (c >= 0xf900 && c <= 0xfaff) ||
           (c >= 0xff00 && c <= 0xffef);
}

}  // namespace

void TextLayout::addLine(std::size_t begin, std::size_t end) {
    std::size_t last = end;
    while (last > begin && shaped_[last - 1].codepoint == ' ') --last;
    float width = 0;
    for (std::size_t i = begin; i < last; ++i) width += shaped_[i].advance;
    lines_.push_back({begin, last, width});
}

void TextLayout::layout(const std::vector<TextRun>& runs, int face, int pixelSize, TextAnchor alignment,
                        const UiRect& area, std::vector<PlacedGlyph>& out) {
    out.clear();
    shaped_.clear();
    lines_.clear();
    if (pixelSize <= 0) return;
    for (const TextRun& run : runs)
        for (std::size_t i = 0; i < run.text.size();) {
            const char32_t cp = nextCodepoint(run.text, i);
            if (cp == '\r') continue;
            const GlyphSource source = fonts_.resolve(face, cp == '\n' ? U' ' : cp);
            const float advance = cp == '\n' ? 0.f : std::round(atlas_.glyph(source, pixelSize).advance);
            shaped_.push_back({cp, run.color, source, advance});
        }

    const float maxWidth = area.size.x;
    std::size_t lineStart = 0;
    std::size_t breakAt = std::size_t(-1);
    bool breakSkips = false;
    float x = 0;
    for (std::size_t i = 0; i < shaped_.size(); ++i) {
        const char32_t cp = shaped_[i].codepoint;
        if (cp == '\n') {
            addLine(lineStart, i);
            lineStart = i + 1;
            x = 0;
            breakAt = std::size_t(-1);
            continue;
        }
        if (cp == ' ') breakAt = i, breakSkips = true;
        else if (breaksAnywhere(cp) && i > lineStart) breakAt = i, breakSkips = false;
        if (cp != ' ' && i > lineStart && x + shaped_[i].advance > maxWidth) {
            const bool atBreak = breakAt != std::size_t(-1) && breakAt > lineStart;
            const std::size_t end = atBreak ? breakAt : i;
            addLine(lineStart, end);
            lineStart = atBreak && breakSkips ? end + 1 : end;
            breakAt = std::size_t(-1);
            x = 0;
            for (std::size_t k = lineStart; k < i; ++k) x += shaped_[k].advance;
        }
        x += shaped_[i].advance;
    }
    addLine(lineStart, shaped_.size());

    const FontMetrics m = fonts_.metrics(face, pixelSize);
    const float lineHeight = std::round(m.lineHeight);
    const float blockHeight = lineHeight * float(lines_.size() - 1) + m.ascender + m.descender;
    const int column = int(alignment) % 3;  // left, centre, right
    const int row = int(alignment) / 3;     // upper, middle, lower
    float top = area.max().y;
    if (row == 1) top = area.center().y + blockHeight * 0.5f;
    else if (row == 2) top = area.min.y + blockHeight;
    float baseline = std::round(top - m.ascender);
    for (const Line& line : lines_) {
        float pen = area.min.x;
        if (column == 1) pen = area.center().x - line.width * 0.5f;
        else if (column == 2) pen = area.max().x - line.width;
        pen = std::round(pen);
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Shaped& s = shaped_[i];
            const AtlasGlyph& g = atlas_.glyph(s.source, pixelSize);
            if (g.page >= 0) {
                PlacedGlyph& p = out.emplace_back();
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
}

}  // namespace platform
