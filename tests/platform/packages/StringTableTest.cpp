// The string table of the game's own texts: what it reports about a hand-edited file, labels
// that name an entry and follow the language at once, scene-event calls that pass an entry,
// and what `gloam validate` says.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/SceneEvent.h"
#include "platform/packages/localization/StringTable.h"
#include "platform/scene/Validator.h"
#include "platform/ui/Text.h"
#include "tests/platform/packages/LocalizationFixture.h"

namespace {

using namespace platform;

// Every language but Italian, which falls back to English.
constexpr const char* kTable = R"({
  "menu.play": {
    "English": "PLAY", "Chinese": "开始", "Japanese": "プレイ", "French": "JOUER",
    "German": "SPIELEN", "Portuguese": "JOGAR"
  }
})";

// Puts each line on its own row, so one search covers all the problems and a failure prints them
// in full.
std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

// Each test gets its own content folder with kTable as the string table, and the content root
// points there while it runs.
class StringTableTest : public LocalizationFixture {
protected:
    void SetUp() override {
        LocalizationFixture::SetUp();
        // The content root is shared by the whole process, so the old one is kept here and put
        // back in TearDown. Otherwise later tests would look for their content in this test's
        // folder.
        previousRoot = contentRoot();
        setContentRoot(folder.path().string());
        TempFolder::write(folder.file(StringTable::kFile), kTable);
    }
    void TearDown() override { setContentRoot(previousRoot); }

    // As a scene makes it: the fields are set before the object wakes.
    Text* label(const std::string& key, const std::string& text = "as written") {
        GameObject* g = world.createObject("Play Label");
        g->setActive(false);
        auto* t = g->addComponent<Text>();
        t->stringKey = key;
        t->text = text;
        g->setActive(true);
        return t;
    }

    std::string previousRoot;
};

TEST_F(StringTableTest, ReadingSaysWhatIsWrongWhereAndWhatTheGameDoes) {
    struct Row {
        const char* file;
        const char* problem;
    };
    // Each row pairs the text of a file with a part of the message it must cause. The number after
    // the file name is the line of the entry, 2 where a line break comes before it. The last row
    // is cut off mid-entry, and only the file and line are checked there, not the wording of the
    // parse error.
    const Row rows[] = {
        {R"({"a": {"English": "A", "Chinese": "甲", "Japanese": "あ", "French": "A", "Italian": "A",
              "Portuguese": "A"}})",
         "t.json:1: entry 'a': no German text; German players see the English one"},
        {R"({"a": {"English": "A", "Klingon": "A"}})", "entry 'a': 'Klingon' is none of the seven languages"},
        {R"({"a": {"English": "A", "German": 3}})", "entry 'a': the German text must be a string"},
        {"{\n\"a\": {\"German\": \"A\"}}", "t.json:2: entry 'a': no English text; labels with this key show their own text"},
        {R"({"a": "A"})", "entry 'a': must be an object of language names and texts"},
        {R"(["a"])", "t.json: the table must be an object of string keys"},
        {"{\n\"a\": ", "t.json:2: "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        TempFolder::write(folder.file("t.json"), row.file);
        // The second argument is the name that messages use for the file, so they read 't.json:1'
        // and not the full path in the temporary folder.
        const StringTable::Parsed parsed = StringTable::read(folder.file("t.json"), "t.json");
        EXPECT_NE(joined(parsed.problems).find(row.problem), std::string::npos) << joined(parsed.problems);
    }
    // A file that cannot be read gives exactly one problem and no exception, and labels then fall
    // back on their own text.
    const StringTable::Parsed missing = StringTable::read(folder.file("none.json"), "none.json");
    EXPECT_EQ(missing.problems, std::vector<std::string>{"none.json: cannot be read; every label shows its own text"});
    EXPECT_TRUE(StringTable::read(folder.file(StringTable::kFile), "s").entries.count("menu.play"));
}

TEST_F(StringTableTest, KeyedLabelsShowTheCurrentLanguageAndFollowEachChangeAtOnce) {
    // The language is chosen before the labels wake, so the first check covers the text picked at
    // waking and the loop below covers later changes.
    localization().setLanguage(Language::German);
    Text* play = label("menu.play");
    Text* plain = label("");
    world.tick(0.02f);
    EXPECT_EQ(play->text, "SPIELEN");
    EXPECT_EQ(plain->text, "as written");

    struct Row {
        Language language;
        const char* expected;
    };
    // Italian has no text in the table, so its row expects the English one.
    for (const Row& row : {Row{Language::Chinese, "开始"}, Row{Language::Japanese, "プレイ"},
                           Row{Language::Italian, "PLAY"}, Row{Language::French, "JOUER"}}) {
        localization().setLanguage(row.language);
        EXPECT_EQ(play->text, row.expected) << languageName(row.language) << ", without waiting for a frame";
    }

    // A text that code wrote since belongs to the code.
    play->setText("YOU GOT IT");
    // English would turn a label that still followed its key into 'PLAY'. The text set by code
    // must survive the change.
    localization().setLanguage(Language::English);
    EXPECT_EQ(play->text, "YOU GOT IT");

    // A destroyed label must no longer be among those that follow the language, or the change
    // below would write to an object that is gone.
    world.destroy(play->gameObject());
    world.tick(0.02f);
    localization().setLanguage(Language::German);
    EXPECT_EQ(plain->text, "as written");
}

TEST_F(StringTableTest, AnUnknownKeyIsReportedAndTheLabelKeepsItsText) {
    LogCapture log;
    // The key has two letters swapped compared with 'menu.play', so no entry matches it.
    Text* t = label("menu.plya", "PLAY");
    world.tick(0.02f);
    EXPECT_EQ(t->text, "PLAY");
    EXPECT_TRUE(log.contains("Text on 'Play Label': string key 'menu.plya' is not in the string table", LogLevel::Warning));
}

TEST_F(StringTableTest, AnEventCallPassesItsEntryInTheLanguageOfTheMomentItRuns) {
    Text* shown = label("");
    SceneEvent event;
    // The first key is in the table and the second is not; the second call must pass its own fixed
    // text.
    for (const char* key : {"menu.play", "menu.gone"}) {
        SceneEventCall c;
        c.target.reset(shown->gameObject());
        c.component = "Text";
        c.method = "setText";
        c.mode = EventArgMode::Fixed;
        c.fixed = Arg::ofString("PLAY as written");
        c.stringKey = key;
        event.calls = {c};
        // The calls were just replaced, so the event is bound again before it is raised.
        ASSERT_TRUE(event.bind("test"));
        // The event is bound once and raised in two languages, so the entry has to be looked up at
        // each raise. Text fixed while binding would stay the same for both.
        for (const auto& [language, expected] : {std::pair{Language::German, "SPIELEN"}, {Language::Japanese, "プレイ"}}) {
            localization().setLanguage(language);
            event.raise();
            // The key is a char pointer, so it is wrapped in a string to compare the letters and
            // not the addresses.
            EXPECT_EQ(shown->text, std::string(key) == "menu.play" ? expected : "PLAY as written") << key;
        }
    }
}

TEST_F(StringTableTest, ValidateReportsUnknownKeysAndEntriesMissingALanguage) {
    std::filesystem::create_directories(folder.path() / "scenes");
    // The build file names the scene, which is how the validator comes to read it.
    TempFolder::write(folder.file("build.json"), R"({ "scenes": ["scenes/Menu.json"] })");
    TempFolder::write(folder.file("scenes/Menu.json"), R"({ "format": 1,
  "objects": [
    { "id": 1, "name": "Play Label", "components": [ { "type": "Text", "fields": { "stringKey": "menu.play" } } ] },
    { "id": 2, "name": "Exit Label", "components": [ { "type": "Text", "fields": { "stringKey": "menu.exit" } } ] },
    { "id": 3, "name": "Exit", "components": [ { "type": "Button", "fields": { "onClick": [
      { "target": 2, "component": "Text", "method": "setText", "argument": { "string": "PLAY", "stringKey": "menu.play" } },
      { "target": 2, "component": "Text", "method": "setText", "argument": { "string": "BYE", "stringKey": "menu.bye" } } ] } } ] }
  ] })");
    const ValidationReport r = validateContent(folder.path().string(), {});
    // The whole report is compared, so its order counts and the two uses of 'menu.play' must add
    // no line. The extra parentheses keep the macro from splitting its argument at the commas
    // between the braces.
    EXPECT_EQ(r.lines, (std::vector<std::string>{
                           "scenes/Menu.json:4: object 'Exit Label' (id 2): field 'Text.stringKey': 'menu.exit' is not "
                           "in strings.json; the label shows its own text",
                           "scenes/Menu.json:7: object 'Exit' (id 3): field 'Button.onClick': 'menu.bye' is not in "
                           "strings.json; the call passes its own text",
                           "strings.json:2: entry 'menu.play': no Italian text; Italian players see the English one"}))
        << joined(r.lines);
}

}  // namespace
