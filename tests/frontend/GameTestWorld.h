#pragma once
// A headless world that runs the game's real scenes from content/ with a fixed frame time of
// 0.02 s and an empty store of its own, with lookups of scene objects by name.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/StoredPreferences.h"
#include "platform/ui/UiQuery.h"

namespace game_test {

constexpr float kFrame = 0.02f;

class GameTestWorld : public ::testing::Test {
protected:
    GameTestWorld() : scenes(world.service<platform::SceneManager>()), ui(world) {
        // close() leaves the shared store empty and in memory: nothing of a player's file is touched.
        store().close();
        const char* source = std::getenv("GLOAM_SOURCE_DIR");
        scenes.setContentRoot(std::string(source ? source : ".") + "/content");
        scenes.setWaitForParsing(true);
    }
    ~GameTestWorld() override { store().close(); }

    static platform::StoredPreferences& store() { return platform::StoredPreferences::shared(); }
    platform::Application& app() { return world.service<platform::Application>(); }
    int qualityLevel() { return world.service<platform::QualitySettings>().qualityLevel(); }

    // Loads a scene of the build order and runs two frames: the scene, then its content scene,
    // are built and started.
    void open(int buildIndex) {
        ASSERT_TRUE(scenes.loadScene(buildIndex));
        frames(2);
        ASSERT_EQ(scenes.activeSceneBuildIndex(), buildIndex);
    }

    void frames(int n) { world.runFrames(n, kFrame); }

    // The object of that name in a loaded scene, active or not (active ones first).
    platform::GameObject* object(const std::string& name) {
        platform::GameObject* g = ui.findObject(name);
        if (!g) ADD_FAILURE() << "no object '" << name << "' in the loaded scenes";
        return g;
    }
    template <class T>
    T* component(const std::string& objectName) {
        platform::GameObject* g = object(objectName);
        T* c = g ? g->getComponent<T>() : nullptr;
        if (g && !c) ADD_FAILURE() << "object '" << objectName << "' has no such component";
        return c;
    }
    bool shown(const std::string& name) {
        platform::GameObject* g = object(name);
        return g && g->activeInHierarchy();
    }
    void press(const std::string& button) { ASSERT_TRUE(ui.press(button)) << button; }

    // Runs frames until the scene at `buildIndex` is active (at most `limit` frames).
    bool reach(int buildIndex, int limit = 200) {
        for (int i = 0; i < limit && scenes.activeSceneBuildIndex() != buildIndex; ++i) frames(1);
        return scenes.activeSceneBuildIndex() == buildIndex;
    }
    // Runs frames until the object is gone with its scene (at most `limit` frames).
    bool replaced(platform::GameObject* g, int limit = 200) {
        const platform::Ref<platform::GameObject> ref(g);
        for (int i = 0; i < limit && ref; ++i) frames(1);
        return !ref;
    }

    platform::World world;
    platform::SceneManager& scenes;
    platform::UiQuery ui;
    platform::LogCapture log;
};

}  // namespace game_test
