#include "platform/ui/Text.h"

#include "platform/core/Registration.h"

namespace platform {

GLOAM_COMPONENT(Text, Graphic) {
    t.field("text", &Text::text);
    t.field("font", &Text::font);
    t.field("fontSize", &Text::fontSize);
    t.field("alignment", &Text::alignment);
    t.field("richText", &Text::richText);
    t.field("outline", &Text::outline);
    t.field("outlineColor", &Text::outlineColor);
    t.field("outlineWidth", &Text::outlineWidth);
    t.method("setText", &Text::setText);
}

std::string Text::plainText() const { return richText ? richTextPlain(text) : text; }

std::vector<TextRun> Text::richTextRuns() const {
    if (!richText) {
        if (text.empty()) return {};
        return {{text, color}};
    }
    return platform::richTextRuns(text, color);
}

}  // namespace platform
