// Bad level files never strand the player: a level scene or a level's content scene that fails
// to load brings up the error on the main menu's loading screen, whose MENU button leads back
// into the menu, and nothing of a half-loaded level runs. Runs the real scenes from a copy of
// content/ with one file broken.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "frontend/LoadFailure.h"
#include "platform/core/Registration.h"
#include "platform/ui/Text.h"
#include "tests/frontend/GameTestWorld.h"

namespace {

// Counts whatever the engine calls on it: placed in a level, it shows whether the level ran.
class RunProbe : public platform::Component {
public:
    static inline int calls = 0;
    void awake() override { ++calls; }
    void start() override { ++calls; }
    void update() override { ++calls; }
};

}  // namespace

GLOAM_COMPONENT(RunProbe, platform::Component) {}

namespace {

namespace fs = std::filesystem;
using game_test::GameTestWorld;

// A scene file the reader refuses: its one component type does not exist.
constexpr const char* kBroken =
    R"({ "format": 1, "objects": [ { "id": 1, "name": "Crate", "components": [ { "type": "Crat" } ] } ] })";

class LoadFailureTest : public GameTestWorld {
protected:
    LoadFailureTest() {
        content = fs::temp_directory_path() / ("gloam-loadfailure-" + std::to_string(::getpid()));
        fs::remove_all(content);
        const char* source = std::getenv("GLOAM_SOURCE_DIR");
        fs::copy(fs::path(source ? source : ".") / "content", content, fs::copy_options::recursive);
        scenes.setContentRoot(content.string());
        gloam::LoadFailure::take();
        RunProbe::calls = 0;
        store().setInt("first", 1);
    }
    ~LoadFailureTest() override { fs::remove_all(content); }

    void write(const std::string& file, const std::string& text) { std::ofstream(content / file) << text; }
    // Appends a root object with a RunProbe to a scene of the copy.
    void addProbe(const std::string& file) {
        std::ifstream in(content / file);
        nlohmann::json scene = nlohmann::json::parse(in);
        scene["objects"].push_back({{"id", 999999}, {"name", "Run Probe"}, {"components", {{{"type", "RunProbe"}}}}});
        write(file, scene.dump());
    }
    // Opens the menu and presses a level button; runs until the error panel comes up.
    bool pressLevelUntilTheErrorShows(const std::string& button) {
        open(0);
        press("Play");
        press(button);
        for (int i = 0; i < 200 && !(scenes.activeSceneBuildIndex() == 0 && shown("Load Error Panel")); ++i) frames(1);
        return shown("Load Error Panel");
    }
    std::string errorText() { return component<platform::Text>("Load Error Text")->text; }
    void pressMenuAndSeeTheMenu() {
        press("Load Error Menu");
        EXPECT_FALSE(shown("Loading Screen"));
        EXPECT_FALSE(shown("Load Error Panel"));
        EXPECT_TRUE(shown("All Game Objects"));
        frames(100);
        EXPECT_EQ(scenes.activeSceneBuildIndex(), 0) << "nothing else is on its way";
    }

    fs::path content;
};

TEST_F(LoadFailureTest, ABrokenLevelSceneShowsTheErrorOnTheLoadingScreenAndMenuLeadsBack) {
    write("scenes/Level3.json", kBroken);
    ASSERT_TRUE(pressLevelUntilTheErrorShows("Level 2"));
    EXPECT_EQ(scenes.activeScene()->name, "MainMenu");
    EXPECT_TRUE(shown("Loading Screen"));
    EXPECT_FALSE(shown("Progress Bar"));
    EXPECT_EQ(errorText(), "LEVEL3 COULD NOT BE LOADED: ITS FILES HAVE ERRORS (THE LOG NAMES THEM)");
    EXPECT_TRUE(log.contains("scenes/Level3.json:1: object 'Crate' (id 1): field 'components[0].type': unknown "
                             "component type 'Crat'",
                             platform::LogLevel::Error));
    pressMenuAndSeeTheMenu();

    // Another try fails the same way, and a good level still opens.
    press("Play");
    press("Level 2");
    frames(100);
    EXPECT_TRUE(shown("Load Error Panel"));
    press("Load Error Menu");
    press("Play");
    press("Level 1");
    EXPECT_FALSE(shown("Load Error Panel"));
    ASSERT_TRUE(reach(2));
}

TEST_F(LoadFailureTest, ALevelWhoseContentFailsIsNotStartedAndTheMenuSaysSo) {
    write("scenes/Level4Content.json", kBroken);
    addProbe("scenes/Level4.json");
    ASSERT_TRUE(pressLevelUntilTheErrorShows("Level 3"));
    EXPECT_EQ(RunProbe::calls, 0) << "an object of the half-loaded level ran";
    EXPECT_EQ(ui.findObject("Player"), nullptr) << "the level is gone";
    EXPECT_EQ(errorText(), "LEVEL4CONTENT COULD NOT BE LOADED: ITS FILES HAVE ERRORS (THE LOG NAMES THEM)");
    EXPECT_TRUE(log.contains("scenes/Level4Content.json:1: object 'Crate' (id 1)", platform::LogLevel::Error));
    EXPECT_TRUE(log.contains("the level is not started and the game goes back to the main menu",
                             platform::LogLevel::Error));
    pressMenuAndSeeTheMenu();
}

// A level's own scene change (here its restart) that fails ends in the menu too.
TEST_F(LoadFailureTest, AFailedLoadFromInsideALevelGoesBackToTheMenu) {
    open(2);
    frames(10);
    write("scenes/Level2.json", kBroken);
    press("Pause Button");
    press("Pause Restart");
    for (int i = 0; i < 200 && scenes.activeSceneBuildIndex() != 0; ++i) frames(1);
    ASSERT_EQ(scenes.activeSceneBuildIndex(), 0);
    frames(1);
    EXPECT_TRUE(shown("Load Error Panel"));
    EXPECT_EQ(errorText(), "LEVEL2 COULD NOT BE LOADED: ITS FILES HAVE ERRORS (THE LOG NAMES THEM)");
    pressMenuAndSeeTheMenu();
}

}  // namespace
