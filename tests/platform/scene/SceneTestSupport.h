#pragma once
// Shared set-up of the scene tests: a World whose content folder is tests/fixtures/, loads
// that wait for their parse at each frame start (so frames are reproducible), and lookups that
// see inactive objects too.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "tests/platform/scene/SceneTestTypes.h"

namespace scene_test {

inline std::string sourceDir() {
    const char* s = std::getenv("GLOAM_SOURCE_DIR");
    return s ? s : ".";
}

inline std::string fixtures() { return sourceDir() + "/tests/fixtures"; }

// The first object of that name in a loaded (not hidden) scene, active or not.
inline platform::GameObject* findAny(const platform::World& world, const std::string& name) {
    for (platform::GameObject* g : world.objects())
        if (g->name() == name && !g->scene()->hidden) return g;
    return nullptr;
}

class SceneFixture : public ::testing::Test {
protected:
    SceneFixture() : scenes(world.service<platform::SceneManager>()) {
        scenes.setContentRoot(fixtures());
        scenes.setWaitForParsing(true);
        journal().clear();
    }

    platform::World world;
    platform::SceneManager& scenes;
};

}  // namespace scene_test
