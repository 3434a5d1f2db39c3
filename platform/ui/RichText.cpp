/*
 * Splits markup into visible text and colours in a single pass. walk() finds each '<', asks
 * tagAt() whether a known tag starts there, and hands the text between tags to a callback with the
 * colour on top of a stack; richTextPlain() and richTextRuns() differ only in that callback. Bold,
 * italic and size tags are removed from the text without affecting the result otherwise. The
 * callback receives views into the caller's markup, so both functions copy what they keep.
 */
#include "platform/ui/RichText.h"

#include <cctype>
#include <optional>

namespace platform {
namespace {

struct NamedColor {
    const char* name;
    unsigned rgb;
};

constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffff},   {"black", 0x000000},   {"blue", 0x0000ff},   {"brown", 0xa52a2a},  {"cyan", 0x00ffff},
    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"green", 0x008000}, {"grey", 0x808080},   {"gray", 0x808080},
    {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},  {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"navy", 0x000080},
    {"olive", 0x808000},  {"orange", 0xffa500},  {"purple", 0x800080}, {"red", 0xff0000},    {"silver", 0xc0c0c0},
    {"teal", 0x008080},   {"white", 0xffffff},   {"yellow", 0xffff00},
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The casts to unsigned char matter: tolower is undefined for negative values, which a plain char
// can hold for non-ASCII text.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view unquote(std::string_view v) {
    // Both ends must carry the same quote mark, and the length check keeps a lone quote from
    // serving as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

enum class TagKind { Open, Close, OpenColor, CloseColor };

struct Tag {
    TagKind kind;
    std::size_t length;  // characters from '<' to '>' inclusive
    Color color;
};

// Recognises the markup tag that starts at markup[at] == '<', or nothing for plain text.
std::optional<Tag> tagAt(std::string_view markup, std::size_t at) {
    // Stopping at another '<' as well as at '>' keeps a stray bracket from swallowing a later tag:
    // in "<<b>" the first '<' is plain text and the second starts the tag.
    const std::size_t end = markup.find_first_of("<>", at + 1);
    if (end == std::string_view::npos || markup[end] != '>') return std::nullopt;
    const std::string_view body = markup.substr(at + 1, end - at - 1);
    const std::size_t length = end - at + 1;
    const bool closing = !body.empty() && body.front() == '/';
    const std::string_view inner = closing ? body.substr(1) : body;
    const std::size_t eq = inner.find('=');
    const std::string_view name = inner.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : unquote(inner.substr(eq + 1));
    if (closing) {
        // A closing tag takes no value, so "</color=red>" stays visible as text.
        if (eq != std::string_view::npos) return std::nullopt;
        if (equalsIgnoringCase(name, "color")) return Tag{TagKind::CloseColor, length, {}};
        if (equalsIgnoringCase(name, "b") || equalsIgnoringCase(name, "i") || equalsIgnoringCase(name, "size"))
            return Tag{TagKind::Close, length, {}};
        return std::nullopt;
    }
    if (equalsIgnoringCase(name, "color")) {
        Color c;
        if (!parseRichTextColor(value, c)) return std::nullopt;
        return Tag{TagKind::OpenColor, length, c};
    }
    if ((equalsIgnoringCase(name, "b") || equalsIgnoringCase(name, "i")) && eq == std::string_view::npos)
        return Tag{TagKind::Open, length, {}};
    // Only the presence of a value is checked, not that it is a number, so "<size=big>" is hidden
    // too.
    if (equalsIgnoringCase(name, "size") && !value.empty()) return Tag{TagKind::Open, length, {}};
    return std::nullopt;
}

// Walks the markup, handing each stretch of visible text to `emit` with its colour.
template <class Emit>
void walk(std::string_view markup, const Color& base, Emit&& emit) {
    // Open colours, innermost last, so closing one brings back the colour around it.
    std::vector<Color> colors;
    std::size_t textStart = 0;
    auto flush = [&](std::size_t upTo) {
        if (upTo > textStart) emit(markup.substr(textStart, upTo - textStart), colors.empty() ? base : colors.back());
    };
    for (std::size_t i = 0; i < markup.size(); ++i) {
        if (markup[i] != '<') continue;
        const std::optional<Tag> tag = tagAt(markup, i);
        if (!tag) continue;
        // The text before the tag must go out before the stack changes, or it would take the new
        // tag's colour. For "a<color=red>b", the tag at 1 is 11 long: "a" is emitted in the base
        // colour, i moves to 11 and the next text starts at 12.
        flush(i);
        if (tag->kind == TagKind::OpenColor) colors.push_back(tag->color);
        else if (tag->kind == TagKind::CloseColor && !colors.empty()) colors.pop_back();
        i += tag->length - 1;
        textStart = i + 1;
    }
    flush(markup.size());
}

}  // namespace

bool parseRichTextColor(std::string_view value, Color& out) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        const std::size_t n = hex.size();
        if (n != 3 && n != 4 && n != 6 && n != 8) return false;
        const bool shortForm = n <= 4;
        const std::size_t channels = shortForm ? n : n / 2;
        float c[4] = {1, 1, 1, 1};
        // Channels not written keep 1, so a form without alpha is opaque. `out` is assigned only
        // once every digit has parsed; a failed call leaves it untouched.
        for (std::size_t k = 0; k < channels; ++k) {
            int v;
            if (shortForm) {
                const int d = hexDigit(hex[k]);
                if (d < 0) return false;
                // Repeats the digit, as 17 is 0x11: 'f' gives 255 and '8' gives 136, the same as
                // "88".
                v = d * 17;
            } else {
                const int hi = hexDigit(hex[2 * k]), lo = hexDigit(hex[2 * k + 1]);
                if (hi < 0 || lo < 0) return false;
                v = hi * 16 + lo;
            }
            c[k] = float(v) / 255.f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    for (const NamedColor& named : kNamedColors) {
        if (!equalsIgnoringCase(value, named.name)) continue;
        out = {float((named.rgb >> 16) & 0xff) / 255.f, float((named.rgb >> 8) & 0xff) / 255.f,
               float(named.rgb & 0xff) / 255.f, 1.f};
        return true;
    }
    return false;
}

std::string richTextPlain(std::string_view markup) {
    std::string out;
    out.reserve(markup.size());
    walk(markup, Color{}, [&](std::string_view text, const Color&) { out.append(text); });
    return out;
}

std::vector<TextRun> richTextRuns(std::string_view markup, const Color& base) {
    std::vector<TextRun> runs;
    walk(markup, base, [&](std::string_view text, const Color& color) {
        // Tags that leave the colour alone still split the text, so "a<b>b</b>" arrives as two
        // pieces and is joined here into one run.
        if (!runs.empty() && runs.back().color == color) runs.back().text.append(text);
        else runs.push_back({std::string(text), color});
    });
    return runs;
}

}  // namespace platform
