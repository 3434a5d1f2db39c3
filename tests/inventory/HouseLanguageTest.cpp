// The house under another language: the first objective reads in it, the announcement of each
// key picked up through the pick button a person taps names the key in it, and a language picked
// in the pause menu's settings changes the level's labels and flag at once.

#include <gtest/gtest.h>

#include <string>

#include "platform/packages/localization/Localization.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/frontend/GameTestWorld.h"

namespace {

using namespace platform;

constexpr int kHouse = 2;  // build index of Level2

class HouseLanguageTest : public game_test::GameTestWorld {
protected:
    void openHouse() {
        open(kHouse);
        for (int i = 0; i < 600 && !shown("Inventary Button"); ++i) frames(1);
        ASSERT_TRUE(shown("Inventary Button")) << "the level's HUD never came up";
    }
};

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
        openHouse();
        EXPECT_EQ(component<Text>("Message Line")->text, row.objective);
        const std::string button = std::string("Pick ") + row.key + " Button";
        // The key's reach zone shows its button as the player walks in.
        object(button)->setActive(true);
        ASSERT_TRUE(ui.tap(button));
        EXPECT_EQ(component<Text>("Pickup Message")->text, row.announcement);
    }
}

TEST_F(HouseLanguageTest, ThePauseMenusLanguagePanelChangesTheLabelsAndTheFlagAtOnce) {
    openHouse();
    EXPECT_EQ(component<Text>("Level Title")->text, "THE HOUSE");
    ASSERT_TRUE(ui.tap("Pause Button"));
    ASSERT_TRUE(ui.tap("Pause Settings"));
    ASSERT_TRUE(ui.tap("Settings Language"));
    ASSERT_TRUE(ui.tap("French"));
    EXPECT_EQ(component<Image>("Flag")->sprite.path, "ui/flags/Fr.png");
    EXPECT_EQ(component<Text>("Settings Close Label")->text, "FERMER");
    EXPECT_EQ(component<Text>("Level Title")->text, "LA MAISON") << "a label of the hidden HUD too";
    EXPECT_EQ(component<Text>("Pause Resume Label")->text, "REPRENDRE");
}

}  // namespace
