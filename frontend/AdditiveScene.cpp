/*
 * Turns a scene name into an additive load by trying the build order first and then a file in the
 * content folder, and reports each outcome as a Result instead of throwing.
 */
#include "frontend/AdditiveScene.h"

#include <optional>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ContentRoots.h"
#include "platform/scene/SceneManager.h"

namespace gloam {

using namespace platform;

AdditiveScene::Result AdditiveScene::load(World& world, const std::string& name, const std::string& owner) {
    SceneManager& scenes = world.service<SceneManager>();
    if (name.empty()) {
        logWarning("'", owner, "': no scene name is set to load beside this one; nothing is loaded");
        return Result::NoName;
    }
    // A negative index means the name is outside the build order. A listed name is never looked up
    // as a file, even if its load fails.
    if (scenes.buildIndexOf(name) >= 0)
        return scenes.loadScene(name, LoadMode::Additive) ? Result::Loading : Result::Failed;
    const std::string shown = "scenes/" + name + ".json";
    std::string problem;
    // A name with a slash or backslash, such as "../menu", skips the lookup and leaves problem
    // empty, so the error below then gives no further reason.
    const std::optional<ResolvedPath> file =
        name.find_first_of("/\\") == std::string::npos ? ContentRoots(scenes.contentRoot()).resolve(shown, problem)
                                                        : std::nullopt;
    if (!file || !file->exists) {
        logError("'", owner, "': there is no scene '", name, "' (neither in build.json nor as ", shown,
                 problem.empty() ? "" : ": " + problem, "); nothing is loaded beside it");
        return Result::Failed;
    }
    return scenes.loadSceneFileNow(file->file, shown, LoadMode::Additive) ? Result::Loading : Result::Failed;
}

}  // namespace gloam
