// The house under another language: the first objective reads in it, and the announcement of
// each key picked up through the pick button a person taps names the key in it.

#include <gtest/gtest.h>

#include <string>

#include "platform/packages/localization/Localization.h"
#include "platform/ui/Text.h"
#include "tests/frontend/GameTestWorld.h"

namespace {

using namespace platform;

constexpr int kHouse = 2;  // build index of Level2

class HouseLanguageTest : public game_test::GameTestWorld {};

TEST_F(HouseLanguageTest, TheObjectiveAndEachKeyReadInTheCurrentLanguage) {
    struct Row {
        Language language;
        const char* objective;
        const char* key;
        const char* announcement;
    };
    const Row rows[] = {
        {Language::German, "GEH INS HAUS", "Kitchen Key", "du hast <color=Yellow>Küchenschlüssel</color>"},
        {Language::Japanese, "家の中に入れ", "Back Door Key", "あなたが得た <color=Yellow>裏口の鍵</color>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        world.service<Localization>().setLanguage(row.language);
        open(kHouse);
        for (int i = 0; i < 600 && !shown("Inventary Button"); ++i) frames(1);
        ASSERT_TRUE(shown("Inventary Button")) << "the level's HUD never came up";
        EXPECT_EQ(component<Text>("Message Line")->text, row.objective);
        const std::string button = std::string("Pick ") + row.key + " Button";
        // The key's reach zone shows its button as the player walks in.
        object(button)->setActive(true);
        ASSERT_TRUE(ui.tap(button));
        EXPECT_EQ(component<Text>("Pickup Message")->text, row.announcement);
    }
}

}  // namespace
