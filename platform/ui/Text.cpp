/*
 * Binds a label to its string-table entry and turns its text into what is read or drawn. awake()
 * shows the entry once and registers showString() to run again through the table's watch; a label
 * whose key is not found is not registered and keeps its own text.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/StringSource.h"

namespace platform {

GLOAM_COMPONENT(Text, Graphic) {
    t.field("text", &Text::text);
    t.field("font", &Text::font);
    t.field("fontSize", &Text::fontSize);
    t.field("bestFit", &Text::bestFit);
    t.field("minFontSize", &Text::minFontSize);
    t.field("alignment", &Text::alignment);
    t.field("richText", &Text::richText);
    t.field("stringKey", &Text::stringKey);
    t.field("outline", &Text::outline);
    t.field("outlineColor", &Text::outlineColor);
    t.field("outlineWidth", &Text::outlineWidth);
    t.method("setText", &Text::setText);
}

void Text::awake() {
    if (stringKey.empty()) return;
    StringSource* strings = StringSource::of(world());
    if (!strings) return;
    if (!strings->find(stringKey)) {
        logWarning("Text on '", gameObject()->name(), "': string key '", stringKey,
                   "' is not in the string table; the label shows its own text \"", text, "\"");
        return;
    }
    // Marks the authored text as replaceable, otherwise showString() would take it for text
    // written by code and leave it.
    shown_ = text;
    showString(*strings);
    strings->watch(this, [this, strings] { showString(*strings); });
}

void Text::showString(StringSource& strings) {
    if (text != shown_) return;
    // An entry that is missing now leaves the previous string in place.
    if (const std::string* s = strings.find(stringKey)) text = shown_ = *s;
}

int Text::smallestFontSize() const {
    if (!bestFit) return fontSize;
    if (minFontSize > 0) return std::min(minFontSize, fontSize);
    // The default size of 14 gives 8.4, rounded to 8.
    return int(std::lround(float(fontSize) * 0.6f));
}

std::string Text::plainText() const { return richText ? richTextPlain(text) : text; }

std::vector<TextRun> Text::richTextRuns() const {
    if (!richText) {
        // Matches the rich path, where empty text also yields no runs.
        if (text.empty()) return {};
        return {{text, color}};
    }
    return platform::richTextRuns(text, color);
}

}  // namespace platform
