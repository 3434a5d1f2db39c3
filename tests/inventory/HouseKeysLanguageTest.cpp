// The house's two keys picked up under another language: the announcement names each key in
// that language, through the pick button a person taps.

#include <gtest/gtest.h>

#include <string>

#include "platform/packages/localization/Localization.h"
#include "platform/ui/Text.h"
#include "tests/frontend/GameTestWorld.h"

namespace {

using namespace platform;

constexpr int kHouse = 2;  // build index of Level2

class HouseKeysLanguageTest : public game_test::GameTestWorld {};

TEST_F(HouseKeysLanguageTest, EachKeyIsAnnouncedWithItsNameInTheCurrentLanguage) {
    struct Row {
        Language language;
        const char* key;
        const char* announcement;
    };
    const Row rows[] = {
        {Language::German, "Kitchen Key", "du hast <color=Yellow>Küchenschlüssel</color>"},
        {Language::Japanese, "Back Door Key", "あなたが得た <color=Yellow>裏口の鍵</color>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        world.service<Localization>().setLanguage(row.language);
        open(kHouse);
        for (int i = 0; i < 600 && !shown("Inventary Button"); ++i) frames(1);
        ASSERT_TRUE(shown("Inventary Button")) << "the level's HUD never came up";
        const std::string button = std::string("Pick ") + row.key + " Button";
        // The key's reach zone shows its button as the player walks in.
        object(button)->setActive(true);
        ASSERT_TRUE(ui.tap(button));
        EXPECT_EQ(component<Text>("Pickup Message")->text, row.announcement);
    }
}

}  // namespace
