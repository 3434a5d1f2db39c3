#pragma once
// A text label. The string keeps its rich-text colour tags; plainText() is what the player
// reads and richTextRuns() what a renderer draws. A label with a string key shows that entry
// of the string table in the player's language, and follows each change of language at once.
// A label that does not fit its rect shrinks its font, down to minFontSize, until no word is
// broken inside and its lines fit the rect's height; only a word too wide even at that floor is
// broken. Every label fits this way unless bestFit is turned off.
// An outline draws the glyphs' shape in a dark colour around them, so a label over the lit world
// still reads.

#include <string>
#include <vector>

#include "platform/core/Value.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

namespace platform {

class StringSource;

enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};
inline EnumNames describeEnum(TextAnchor*) {
    return {{"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2}, {"MiddleLeft", 3}, {"MiddleCenter", 4},
            {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}};
}

class Text : public Graphic {
public:
    Text() { color = {50.f / 255.f, 50.f / 255.f, 50.f / 255.f, 1.f}; }

    std::string text;
    AssetRef font;  // empty: the game's default font
    int fontSize = 14;
    bool bestFit = true;
    int minFontSize = 0;  // 0: 60% of fontSize
    TextAnchor alignment = TextAnchor::UpperLeft;
    // When false, tags are shown as they are written.
    bool richText = true;
    // The string-table entry shown; empty: `text` as written.
    std::string stringKey;
    bool outline = false;
    Color outlineColor{0.f, 0.f, 0.f, 0.85f};
    float outlineWidth = 2.f;  // canvas units around each glyph

    void setText(const std::string& value) { text = value; }
    // The smallest size best fit may shrink the font to; fontSize when it is off.
    int smallestFontSize() const;
    std::string plainText() const;
    std::vector<TextRun> richTextRuns() const;

    void awake() override;

private:
    void showString(StringSource& strings);

    // What the table last put here: a text that code wrote since is the code's, and stays.
    std::string shown_;
};

}  // namespace platform
