/*
 * Decodes UTF-8 runs into glyphs with whole-pixel advances and breaks them greedily into lines.
 * lay() does this for one size and records the height and whether a word had to be split; fit()
 * repeats it at shrinking sizes until the result fits. The lines are index ranges into the glyph
 * array, and both are replaced by the next lay().
 */
#include "platform/render/gl/TextLines.h"

#include <algorithm>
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
    // A sequence cut off by the end of the text uses up the remaining bytes and yields a single
    // replacement character.
    if (i + std::size_t(extra) >= text.size()) {
        i = text.size();
        return 0xfffd;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + std::size_t(k));
        if ((b & 0xc0) != 0x80) {
            // Stops on the offending byte without consuming it, so a valid character that follows
            // a broken sequence is still decoded.
            i += std::size_t(k);
            return 0xfffd;
        }
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 =
        // 0xE9.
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

void TextLines::addLine(std::size_t begin, std::size_t end) {
    std::size_t last = end;
    while (last > begin && shaped_[last - 1].codepoint == ' ') --last;
    float width = 0;
    for (std::size_t i = begin; i < last; ++i) width += shaped_[i].advance;
    lines_.push_back({begin, last, width});
}

void TextLines::lay(const std::vector<TextRun>& runs, int face, int pixelSize, float maxWidth) {
    shaped_.clear();
    lines_.clear();
    brokeWord_ = false;
    height_ = 0;
    if (pixelSize <= 0) return;
    for (const TextRun& run : runs)
        for (std::size_t i = 0; i < run.text.size();) {
            const char32_t cp = nextCodepoint(run.text, i);
            if (cp == '\r') continue;
            // A newline keeps its place in the array with a space's glyph and no advance, so line
            // ranges can index the glyphs directly.
            const GlyphSource source = fonts_.resolve(face, cp == '\n' ? U' ' : cp);
            const float advance = cp == '\n' ? 0.f : std::round(fonts_.advance(source, pixelSize));
            shaped_.push_back({cp, run.color, source, advance});
        }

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
        // Spaces don't overflow a line; they hang past the edge and addLine() trims them. The test
        // i > lineStart guarantees a glyph per line even when one is wider than maxWidth, so the
        // loop moves on.
        if (cp != ' ' && i > lineStart && x + shaped_[i].advance > maxWidth) {
            const bool atBreak = breakAt != std::size_t(-1) && breakAt > lineStart;
            if (!atBreak) brokeWord_ = true;
            const std::size_t end = atBreak ? breakAt : i;
            addLine(lineStart, end);
            // A space at the break is dropped, while a break between characters keeps its glyph
            // for the next line. With width 50 and advances of 10, "abc defg" overflows at e: the
            // line is "abc", the next starts at d, and x restarts at 10.
            lineStart = atBreak && breakSkips ? end + 1 : end;
            breakAt = std::size_t(-1);
            x = 0;
            for (std::size_t k = lineStart; k < i; ++k) x += shaped_[k].advance;
        }
        x += shaped_[i].advance;
    }
    // Runs even when nothing is left, so there is at least one line and size() - 1 below can't
    // wrap around.
    addLine(lineStart, shaped_.size());

    metrics_ = fonts_.metrics(face, pixelSize);
    height_ = std::round(metrics_.lineHeight) * float(lines_.size() - 1) + metrics_.ascender + metrics_.descender;
}

int TextLines::fit(const std::vector<TextRun>& runs, int face, int pixelSize, int minPixelSize, glm::vec2 area) {
    // A rectangle with no room would shrink every text to the floor for nothing.
    const bool room = area.x > 0 && area.y > 0;
    // A minimum above the wanted size is cut to it, so 24 with a minimum of 30 is laid once at 24.
    const int floor = room ? std::max(1, std::min(minPixelSize, pixelSize)) : pixelSize;
    for (int size = pixelSize;; --size) {
        lay(runs, face, size, area.x);
        if (size <= floor || (!brokeWord_ && height_ <= area.y)) return size;
    }
}

}  // namespace platform
