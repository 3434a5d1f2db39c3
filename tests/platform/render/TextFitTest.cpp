// Texts measured with the renderer's fonts shrink to fit their rect: down to a floor, until no
// word is broken inside and the lines fit the height; only a word too wide at the floor breaks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/gl/FontFaces.h"
#include "platform/render/gl/TextLines.h"

namespace render_test {
namespace {

using namespace platform;

struct FitCase {
    const char* what;
    const char* text;
    int size;
    int floor;
    glm::vec2 area;
    bool shrinks;
    bool fits;  // at the size chosen, no word broken inside and within the height
};

TEST(TextFitTest, TextsShrinkUntilNoWordBreaksAndTheLinesFitTheHeight) {
    FontFaces fonts;
    ASSERT_TRUE(fonts.ready()) << "DejaVu Sans and WQY Micro Hei (tools/setup installs them)";
    TextLines lines(fonts);
    const FitCase cases[] = {
        {"a word that fits keeps its size", "DOOR", 30, 18, {400, 90}, false, true},
        {"words wrap at spaces without shrinking", "YOU MUST SELECT AN ITEM", 30, 18, {260, 200}, false, true},
        {"a long word shrinks onto one line", "UMGEBUNGSVERDECKUNG", 30, 18, {300, 90}, true, true},
        {"lines too tall for the rect shrink", "YOU MUST SELECT AN ITEM", 30, 18, {260, 60}, true, true},
        {"a single line taller than the rect shrinks", "YOU DIED", 72, 43, {600, 80}, true, true},
        {"Chinese wraps between characters without shrinking", "你必须选择一个物品才能使用", 30, 18, {200, 300},
         false, true},
        {"a word too wide at the floor breaks there", "UMGEBUNGSVERDECKUNG", 30, 18, {120, 90}, true, false},
        {"a floor at the size keeps the size and breaks", "UMGEBUNGSVERDECKUNG", 30, 30, {300, 90}, false, false},
        {"a rect without room keeps the size", "DOOR", 30, 18, {0, 0}, false, false},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        const int size = lines.fit({{c.text, Color::white()}}, FontFaces::kLatin, c.size, c.floor, c.area);
        EXPECT_EQ(size < c.size, c.shrinks) << "laid at " << size << " px";
        EXPECT_GE(size, c.area.x > 0 ? c.floor : c.size);
        const bool fits = !lines.brokeInsideWord() && lines.height() <= c.area.y;
        EXPECT_EQ(fits, c.fits) << "laid at " << size << " px, " << lines.lines().size() << " lines";
        if (c.fits) {
            for (const TextLine& line : lines.lines()) EXPECT_LE(line.width, c.area.x);
            // The largest size that fits: one pixel more does not.
            if (size < c.size) {
                lines.lay({{c.text, Color::white()}}, FontFaces::kLatin, size + 1, c.area.x);
                EXPECT_TRUE(lines.brokeInsideWord() || lines.height() > c.area.y);
            }
        }
        if (!c.fits && c.area.x > 0) {
            EXPECT_EQ(size, c.floor) << "no size fits: the floor";
        }
    }
}

}  // namespace
}  // namespace render_test
