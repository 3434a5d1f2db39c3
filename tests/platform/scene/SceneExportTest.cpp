// Names across scenes: a reference "@Name" reaches the object a loaded scene exports by that
// name (its own scene's first), whichever of the two scenes is loaded first, before the new scene
// wakes up; a name nothing exports once the loads are done is logged naming both scenes and stays
// empty.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "tests/platform/scene/SceneTestSupport.h"

namespace {

using namespace platform;
using namespace scene_test;

class SceneExportTest : public SceneFixture {
protected:
    void load(const std::string& file, LoadMode mode) {
        ASSERT_TRUE(scenes.loadSceneFileNow(fixtures() + "/" + file, file, mode));
    }
};

TEST_F(SceneExportTest, ReferencesResolveWhenTheOtherSceneArrivesInEitherOrder) {
    LogCapture log;
    load("scenes/House.json", LoadMode::Single);
    // The content is asked for while the first scene is still waiting in the queue, as a level does.
    load("scenes/HouseContent.json", LoadMode::Additive);
    world.tick(0.02f);
    GameObject* door = findAny(world, "Front Door");
    auto* controller = findAny(world, "Controller")->getComponent<Probe>();
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(controller->target.get(), door) << "a reference waiting for a scene loaded after it";
    ASSERT_EQ(controller->points.size(), 2u);
    EXPECT_EQ(controller->points[1].get(), door) << "a list entry";
    EXPECT_EQ(controller->blow.victim.get(), door) << "a record's reference";
    auto* doorProbe = door->getComponents<Probe>().front();
    EXPECT_EQ(doorProbe->buddy.get(), controller) << "a component reference to an already loaded scene";
    EXPECT_EQ(doorProbe->sawAtAwake, "door target=null buddy=controller") << "linked before the new scene wakes";
    journal().clear();
    doorProbe->onDeath.raise();
    EXPECT_EQ(journal(), (std::vector<std::string>{"controller:Count 4", "door:Take Probe on Controller"}))
        << "event targets and object arguments by name";
    for (const LogLine& l : log.lines()) EXPECT_LT(l.level, LogLevel::Warning) << l.text;
}

TEST_F(SceneExportTest, ANameNoLoadedSceneExportsIsLoggedNamingBothScenes) {
    LogCapture log;
    load("scenes/House.json", LoadMode::Single);
    load("bad/Stray.json", LoadMode::Additive);
    world.tick(0.02f);
    EXPECT_EQ(findAny(world, "Stray")->getComponent<Probe>()->target.get(), nullptr);
    EXPECT_TRUE(log.contains("bad/Stray.json:4: object 'Stray' (id stray): field 'Probe.target': scene 'Stray' refers to "
                             "'@Nobody', which no loaded scene (House, Stray) exports; the reference stays empty",
                             LogLevel::Warning));
    EXPECT_TRUE(log.contains("scene 'House' refers to '@FrontDoor', which no loaded scene (House, Stray) exports"));

    // Said once; a scene that exports the name later still completes the reference.
    log.clear();
    load("scenes/HouseContent.json", LoadMode::Additive);
    world.tick(0.02f);
    world.tick(0.02f);
    EXPECT_EQ(findAny(world, "Controller")->getComponent<Probe>()->target.get(), findAny(world, "Front Door"));
    EXPECT_EQ(findAny(world, "Front Door")->getComponents<Probe>().front()->buddy->gameObject()->name(), "Controller");
    EXPECT_FALSE(log.contains("@Nobody"));
}

TEST_F(SceneExportTest, ATemplatePlacedInAFileReachesTheExportOfTheScenePlacingIt) {
    // Both levels export "Keeper" and place a bell whose template calls "@Keeper".
    LogCapture log;
    load("scenes/LevelA.json", LoadMode::Single);
    load("scenes/LevelB.json", LoadMode::Additive);
    world.tick(0.02f);
    for (const char* level : {"A", "B"}) {
        SCOPED_TRACE(level);
        GameObject* keeper = findAny(world, std::string("Keeper ") + level);
        auto* bell = findAny(world, std::string("Bell ") + level)->getComponent<Probe>();
        ASSERT_NE(keeper, nullptr);
        EXPECT_EQ(bell->target.get(), keeper);
        ASSERT_EQ(bell->onDeath.calls.size(), 1u);
        EXPECT_EQ(bell->onDeath.calls[0].target.get(), keeper);
    }
    // Reloaded while B still exports the name, A reaches its new keeper.
    scenes.unloadScene("LevelA");
    world.tick(0.02f);
    load("scenes/LevelA.json", LoadMode::Additive);
    world.tick(0.02f);
    EXPECT_EQ(findAny(world, "Bell A")->getComponent<Probe>()->target.get(), findAny(world, "Keeper A"));
    for (const LogLine& l : log.lines()) EXPECT_LT(l.level, LogLevel::Warning) << l.text;
}

// A level restart may load one scene again while the other stays: the one that stayed points at
// the new scene's objects, not at the unloaded ones.
TEST_F(SceneExportTest, AReloadedSceneIsLinkedAgainByTheSceneThatStayed) {
    LogCapture log;
    load("scenes/House.json", LoadMode::Single);
    load("scenes/HouseContent.json", LoadMode::Additive);
    world.tick(0.02f);
    auto* doorProbe = findAny(world, "Front Door")->getComponents<Probe>().front();
    ASSERT_TRUE(scenes.unloadScene("House"));
    world.tick(0.02f);
    EXPECT_EQ(doorProbe->buddy.get(), nullptr);
    load("scenes/House.json", LoadMode::Additive);
    world.tick(0.02f);
    auto* controller = findAny(world, "Controller")->getComponent<Probe>();
    EXPECT_EQ(doorProbe->buddy.get(), controller);
    journal().clear();
    doorProbe->onDeath.raise();
    EXPECT_EQ(journal(), (std::vector<std::string>{"controller:Count 4", "door:Take Probe on Controller"}));
    EXPECT_EQ(controller->target->name(), "Front Door") << "the new scene reaches the one that stayed";
    for (const LogLine& l : log.lines()) EXPECT_LT(l.level, LogLevel::Warning) << l.text;
}

}  // namespace
