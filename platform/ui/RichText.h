#pragma once
// Rich-text markup of interface texts: <color=name>, <color=#rrggbb[aa]>, <b>, <i>, <size=n> and
// their closing tags. Anything else between angle brackets is ordinary text and stays visible.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"

namespace platform {

// A stretch of visible text drawn in one colour.
struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun&) const = default;
};

// The text as the player reads it, without markup.
std::string richTextPlain(std::string_view markup);
// The visible text cut into runs of one colour each; text outside colour tags has `base`.
// Adjacent runs of the same colour are merged and empty runs dropped.
std::vector<TextRun> richTextRuns(std::string_view markup, const Color& base);
// A colour as colour tags write it: a name ("yellow") or #rgb, #rgba, #rrggbb, #rrggbbaa.
bool parseRichTextColor(std::string_view value, Color& out);

}  // namespace platform
