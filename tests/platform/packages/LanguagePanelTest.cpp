// The language chooser's buttons, called by name as their scene events call them.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/packages/localization/LanguagePanel.h"
#include "tests/platform/packages/LocalizationFixture.h"

namespace {

using namespace platform;

// Drives the language panel through invokeByName, the route a scene's button events take, and
// checks the result in the localization service and in the store. The inherited fixture supplies
// the world and an open store, and the panel is created on top of them. Valid choices must reach
// both places, while refused ones must leave the language alone and log a warning.
class LanguagePanelTest : public LocalizationFixture {
protected:
    // The base setup runs first so that localization already has its store before the panel
    // exists.
    void SetUp() override {
        LocalizationFixture::SetUp();
        panel = world.createObject("LanguagePanel")->addComponent<LanguagePanel>();
    }
    LanguagePanel* panel = nullptr;
};

TEST_F(LanguagePanelTest, ButtonsSetTheLanguageByNameOrIndex) {
    struct Row {
        Arg arg;
        const char* method;
        Language expected;
    };
    // Starting from the default English, each row asks for a language other than the current one,
    // so a call that did nothing would fail its row.
    const Row rows[] = {
        {Arg::ofString("French"), "SetLanguage", Language::French},
        {Arg::ofInt(0), "SetLanguageIndex", Language::English},
        {Arg::ofInt(6), "SetLanguageIndex", Language::Portuguese},
        {Arg::ofString("Chinese"), "SetLanguage", Language::Chinese},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.method);
        ASSERT_TRUE(invokeByName(*panel, row.method, row.arg));
        EXPECT_EQ(localization().language(), row.expected);
        EXPECT_EQ(store.getString(Localization::kStoreKey), languageName(row.expected));
    }
}

TEST_F(LanguagePanelTest, BadChoicesAreRefusedNamingThePanel) {
    // Italian differs from the default, so a refusal that fell back to English would be noticed.
    panel->setLanguage("Italian");
    struct Row {
        Arg arg;
        const char* method;
        std::string message;
    };
    const Row rows[] = {
        {Arg::ofString("Elvish"), "SetLanguage", "SetLanguage(\"Elvish\") names no language of the game"},
        {Arg::ofInt(-1), "SetLanguageIndex", "SetLanguageIndex(-1) is outside 0 to 6"},
        {Arg::ofInt(7), "SetLanguageIndex", "SetLanguageIndex(7) is outside 0 to 6"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        // A new capture per row keeps one row's warning from satisfying the next.
        LogCapture log;
        invokeByName(*panel, row.method, row.arg);
        EXPECT_TRUE(log.contains("LanguagePanel on 'LanguagePanel': " + row.message, LogLevel::Warning));
        EXPECT_TRUE(log.contains("the language stays Italian"));
        EXPECT_EQ(localization().language(), Language::Italian);
    }
}

}  // namespace
