// Rich-text markup: what the player reads and the colour runs a renderer draws.

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace {

using namespace platform;

// Differs from every tag colour used below, so a run that falls back to the caller's colour can't
// pass for a tagged one.
const Color kBase{0.2f, 0.2f, 0.2f, 1.f};
const Color kYellow{1, 1, 0, 1};
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

// Each row checks both functions on one markup string, so the plain text and the runs can't drift
// apart.
TEST(RichTextTest, TagsAreStrippedAndColoursBecomeRuns) {
    struct Case {
        const char* markup;
        const char* plain;
        std::vector<TextRun> runs;
    };
    // A closing tag returns to the enclosing colour, so c in the nested row is red again.
    // Neighbouring stretches of equal colour merge: red and #F00 give the single run "ab". Eight
    // hex digits carry alpha, hence 0x80 becoming 128/255. An unknown colour leaves its opening
    // tag visible, yet the closing tag after it still vanishes. Markup without visible text yields
    // no runs at all.
    const Case cases[] = {
        {"<color=yellow>KEY</color> picked", "KEY picked", {{"KEY", kYellow}, {" picked", kBase}}},
        {"<color=#ff0000>A</color>B<color=#00ff0080>C", "ABC",
         {{"A", kRed}, {"B", kBase}, {"C", {0, 1, 0, 128.f / 255.f}}}},
        {"<color=red>a<color=blue>b</color>c</color>d", "abcd", {{"a", kRed}, {"b", kBlue}, {"c", kRed}, {"d", kBase}}},
        {"<color=red>a</color><color=#F00>b</color>", "ab", {{"ab", kRed}}},
        {"<color=\"yellow\">DOOR</color> IS LOCKED", "DOOR IS LOCKED", {{"DOOR", kYellow}, {" IS LOCKED", kBase}}},
        {"<b>Bold</b> and <i>it</i> <size=20>big</size>", "Bold and it big", {{"Bold and it big", kBase}}},
        {"</color>stray close", "stray close", {{"stray close", kBase}}},
        {"<color=yellow>钥匙</color>已拾取", "钥匙已拾取", {{"钥匙", kYellow}, {"已拾取", kBase}}},
        // Not markup: stays visible as written.
        {"a < b > c", "a < b > c", {{"a < b > c", kBase}}},
        {"<3 you", "<3 you", {{"<3 you", kBase}}},
        {"<color=nope>x</color>", "<color=nope>x", {{"<color=nope>x", kBase}}},
        {"<color=#12345>x", "<color=#12345>x", {{"<color=#12345>x", kBase}}},
        {"<<color=red>x</color>", "<x", {{"<", kBase}, {"x", kRed}}},
        {"", "", {}},
        {"<color=red></color>", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(richTextPlain(c.markup), c.plain);
        EXPECT_EQ(richTextRuns(c.markup, kBase), c.runs);
    }
}

TEST(RichTextTest, TextComponentUsesItsColourAndCanShowTagsVerbatim) {
    World world;
    auto* t = world.createObject("PickupText")->addComponent<Text>();
    t->text = "<color=yellow>KEY</color> picked";
    t->color = kBase;
    EXPECT_EQ(t->plainText(), "KEY picked");
    EXPECT_EQ(t->richTextRuns(), (std::vector<TextRun>{{"KEY", kYellow}, {" picked", kBase}}));
    // With richText off, the tags count as ordinary characters and the whole string becomes one
    // run in the component's own colour.
    t->richText = false;
    EXPECT_EQ(t->plainText(), t->text);
    EXPECT_EQ(t->richTextRuns(), (std::vector<TextRun>{{t->text, kBase}}));
}

}  // namespace
