// Every label of the real scenes that shows a string-table entry, in each of the seven
// languages, fits its rect on a 1280x720 and a 1920x1080 screen: laid out as the renderer lays
// it, no word is broken inside and the lines stay within the rect's height.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/packages/localization/Language.h"
#include "platform/packages/localization/StringTable.h"
#include "platform/render/gl/FontFaces.h"
#include "platform/render/gl/TextLines.h"
#include "platform/scene/BuildList.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"
#include "tests/frontend/GameTestWorld.h"

namespace game_test {
namespace {

using namespace platform;

// Recurses to the parent first, so the path reads from the root down: a Label under Panel under
// Menu gives "Menu/Panel/Label". An object without a parent ends the recursion with its bare name.
std::string pathOf(const GameObject& g) {
    const Transform* parent = g.transform()->parent();
    return parent ? pathOf(*parent->gameObject()) + "/" + g.name() : g.name();
}

class LabelFitTest : public GameTestWorld {};

// Misfits are collected and reported together after the last scene, so one run lists them all
// instead of stopping at the first.
TEST_F(LabelFitTest, EveryKeyedLabelFitsItsRectInEveryLanguage) {
    FontFaces fonts;
    ASSERT_TRUE(fonts.ready()) << "DejaVu Sans and WQY Micro Hei (tools/setup installs them)";
    TextLines lines(fonts);
    std::vector<std::string> failures;
    int checked = 0;
    const int sceneCount = scenes.buildList().count();
    ASSERT_GT(sceneCount, 0);
    for (int scene = 0; scene < sceneCount; ++scene) {
        open(scene);
        StringTable& table = world.service<StringTable>();
        for (const glm::vec2 screen : {glm::vec2{1280, 720}, glm::vec2{1920, 1080}}) {
            world.service<UiService>().setScreenSize(screen);
            for (GameObject* g : world.objects()) {
                const Text* text = g->getComponent<Text>();
                if (!text || text->stringKey.empty() || !text->canvas()) continue;
                // Rect and font sizes are in canvas units; this scale turns them into pixels. It
                // is read after setScreenSize because it has to match the screen being tested. At
                // a scale of 1.5 a font size of 25 gives 37.5, which lround takes to 38.
                const float scale = text->canvas()->pixelsPerUnit();
                const glm::vec2 area = text->rect().size * scale;
                const int pixelSize = int(std::lround(float(text->fontSize) * scale));
                const int minPixelSize = int(std::lround(float(text->smallestFontSize()) * scale));
                const int face = fonts.faceFor(text->font.path);
                for (int l = 0; l < kLanguageCount; ++l) {
                    const Language language = *languageAt(l);
                    const std::string* s = table.text(text->stringKey, language);
                    // A language without text for this key is skipped: it counts neither as
                    // checked nor as a failure.
                    if (!s || s->empty()) continue;
                    const std::vector<TextRun> runs =
                        text->richText ? richTextRuns(*s, text->color) : std::vector<TextRun>{{*s, text->color}};
                    // The outcome of the fit stays in `lines`, where brokeInsideWord() and
                    // height() read it below, so both must be asked before the next label is
                    // fitted.
                    const int size = lines.fit(runs, face, pixelSize, minPixelSize, area);
                    ++checked;
                    if (!lines.brokeInsideWord() && lines.height() <= area.y) continue;
                    std::ostringstream what;
                    what << scenes.buildList().pathAt(scene) << ": '" << pathOf(*g) << "' in "
                         << languageName(language) << " at " << screen.x << "x" << screen.y << ": \"" << *s << "\" "
                         << (lines.brokeInsideWord() ? "breaks a word" : "overflows the height") << " at "
                         << size << " px in " << area.x << "x" << area.y << " px";
                    failures.push_back(what.str());
                }
            }
        }
    }
    // Guards against a pass that checked next to nothing, since the skips above are silent. A
    // label with text in all seven languages counts 14 times over the two screens, so 36 such
    // labels (504 checks) are enough.
    EXPECT_GT(checked, 500);
    std::string all;
    for (const std::string& f : failures) all += "\n  " + f;
    EXPECT_TRUE(failures.empty()) << failures.size() << " labels do not fit:" << all;
}

}  // namespace
}  // namespace game_test
