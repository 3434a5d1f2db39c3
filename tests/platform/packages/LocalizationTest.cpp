// The player's language: kept in the store, refused when unknown, announced when it changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/packages/localization/Language.h"
#include "tests/platform/packages/LocalizationFixture.h"

namespace {

using namespace platform;

// Covers the language table and the localization service that keeps the current choice in a
// preferences store. Table tests go from index to language to name and back. Service tests set a
// language, then look at the store, the log and the registered listeners to see what the change or
// refusal left behind. Listeners may have an owner object, whose destruction ends the
// subscription, or none, in which case they stay until removed by id. The world must tick after an
// owner is destroyed before the tests count on its listeners being gone.
TEST(LanguageTest, TheSevenLanguagesInTheGamesOrder) {
    const std::vector<std::string> expected = {"English", "Chinese", "Japanese", "French",
                                               "German",  "Italian", "Portuguese"};
    std::vector<std::string> names;
    for (int i = 0; i < kLanguageCount; ++i) {
        const std::optional<Language> language = languageAt(i);
        ASSERT_TRUE(language);
        names.push_back(languageName(*language));
        EXPECT_EQ(languageNamed(names.back()), language);
    }
    EXPECT_EQ(names, expected);
    EXPECT_FALSE(languageAt(-1));
    EXPECT_FALSE(languageAt(kLanguageCount));
}

using LocalizationTest = LocalizationFixture;

TEST_F(LocalizationTest, TheLanguageSurvivesAStoreReopen) {
    EXPECT_EQ(localization().languageName(), "English") << "a fresh install speaks English";
    // The default is worked out on reading and not stored, so a missing key keeps meaning that no
    // choice was made.
    EXPECT_FALSE(store.hasKey(Localization::kStoreKey)) << "reading writes nothing";

    ASSERT_TRUE(localization().setLanguage("Japanese"));
    EXPECT_EQ(store.getString(Localization::kStoreKey), "Japanese") << "written at once";

    // The first store is closed before the same file is opened again, so the value has to come
    // from disk. The second world has a localization service of its own and cannot inherit the
    // language from memory.
    store.close();
    StoredPreferences reopened;
    ASSERT_TRUE(reopened.open(folder.file("prefs.db")));
    World nextRun;
    Localization& again = nextRun.service<Localization>();
    again.useStore(reopened);
    EXPECT_EQ(again.language(), Language::Japanese);
    EXPECT_EQ(again.languageName(), "Japanese");
}

TEST_F(LocalizationTest, UnknownNamesAreRefusedWithAMessage) {
    ASSERT_TRUE(localization().setLanguage("German"));
    int changes = 0;
    localization().addListener(nullptr, [&](Language) { ++changes; });
    // Names must match exactly: "french" fails on its case and "English " on its trailing space.
    for (const char* name : {"Klingon", "french", "English ", ""}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_FALSE(localization().setLanguage(std::string_view(name)));
        EXPECT_TRUE(log.contains("Localization: unknown language \"" + std::string(name) + "\"", LogLevel::Warning));
        EXPECT_TRUE(log.contains("(known: English, Chinese, Japanese, French, German, Italian, Portuguese)"));
        EXPECT_TRUE(log.contains("the language stays German"));
        EXPECT_EQ(localization().language(), Language::German);
        EXPECT_EQ(store.getString(Localization::kStoreKey), "German");
    }
    EXPECT_EQ(changes, 0);
}

// The store is changed here behind the service's back, so a cached language would give stale
// answers. An unknown stored name comes back unchanged from languageName(), while language()
// yields nullopt because no enum value fits it.
TEST_F(LocalizationTest, TheStoreIsReadOnEveryQuery) {
    ASSERT_TRUE(localization().setLanguage("Italian"));
    // What another build or a hand-edited store left behind is reported as it is.
    store.setString(Localization::kStoreKey, "Klingon");
    EXPECT_EQ(localization().languageName(), "Klingon");
    EXPECT_EQ(localization().language(), std::nullopt);
    // The menu's reset deletes every key, this one too.
    store.deleteAll();
    // With the key gone the service is back at its default, not at the last language set.
    EXPECT_EQ(localization().language(), Language::English);
}

TEST_F(LocalizationTest, ListenersHearEachChangeUntilTheyOrTheirOwnersGo) {
    GameObject* flag = world.createObject("flag");
    std::vector<std::string> heard;
    localization().addListener(flag, [&](Language l) { heard.push_back(std::string("flag ") + languageName(l)); });
    const Localization::ListenerId loose = localization().addListener(
        nullptr, [&](Language l) { heard.push_back(std::string("code ") + languageName(l)); });

    localization().setLanguage(Language::French);
    // Setting the current language again is accepted but announces nothing, so heard still holds
    // one entry per listener.
    localization().setLanguage(Language::French);
    EXPECT_EQ(heard, (std::vector<std::string>{"flag French", "code French"})) << "no news without a change";

    heard.clear();
    world.destroy(flag);
    world.tick(0.02f);
    localization().setLanguage(Language::Chinese);
    EXPECT_EQ(heard, (std::vector<std::string>{"code Chinese"}));

    heard.clear();
    localization().removeListener(loose);
    localization().setLanguage(Language::English);
    EXPECT_TRUE(heard.empty());
}

// Registers 50 x 40 = 2000 listeners whose owners die scene by scene. The bound of 200 is five
// scenes' worth, so dead entries may linger for a while but must be dropped without waiting for a
// language change to sweep them out.
TEST_F(LocalizationTest, ListenersOfOwnersGoneDoNotPileUpWithoutAChange) {
    // Scenes loaded one after another, each with its labels, and never a change of language.
    for (int scene = 0; scene < 50; ++scene) {
        std::vector<GameObject*> labels;
        for (int i = 0; i < 40; ++i) {
            labels.push_back(world.createObject("label"));
            localization().addListener(labels.back(), [](Language) {});
        }
        for (GameObject* g : labels) world.destroy(g);
        world.tick(0.02f);
    }
    EXPECT_LT(localization().listenerCount(), 200u);
}

TEST_F(LocalizationTest, AListenerMayChangeTheLanguageAgain) {
    std::vector<Language> heard;
    // The listener calls back into setLanguage() while it is being notified, so the service must
    // tolerate re-entry. It records the language before the nested call, which gives Portuguese,
    // then English. The nested round ends there because English does not meet the condition.
    localization().addListener(nullptr, [&](Language l) {
        heard.push_back(l);
        if (l == Language::Portuguese) localization().setLanguage(Language::English);
    });
    localization().setLanguage(Language::Portuguese);
    EXPECT_EQ(heard, (std::vector<Language>{Language::Portuguese, Language::English}));
    EXPECT_EQ(localization().language(), Language::English);
}

}  // namespace
