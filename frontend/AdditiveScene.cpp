#include "frontend/AdditiveScene.h"

#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace gloam {

using namespace platform;

bool AdditiveScene::load(World& world, const std::string& name, const std::string& owner) {
    SceneManager& scenes = world.service<SceneManager>();
    if (name.empty()) {
        logWarning("'", owner, "': no scene name is set to load beside this one; nothing is loaded");
        return false;
    }
    if (scenes.buildIndexOf(name) >= 0) return scenes.loadScene(name, LoadMode::Additive);
    const std::string file = scenes.contentRoot() + "/scenes/" + name + ".json";
    std::error_code ec;
    if (name.find_first_of("/\\") != std::string::npos || !std::filesystem::is_regular_file(file, ec)) {
        logError("'", owner, "': there is no scene '", name, "' (neither in build.json nor as scenes/", name,
                 ".json); the level goes on without it");
        return false;
    }
    return !scenes.loadSceneFile(file, LoadMode::Additive)->failed();
}

}  // namespace gloam
