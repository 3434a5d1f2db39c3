#pragma once
// Loads and unloads scenes of the build order (content/build.json) and of content packages.
// Every load takes effect at the start of a frame (step 1), in the order asked for: a
// synchronous load parses at once, an asynchronous one parses on a loader thread; objects are
// always made on the main thread. Single mode replaces every loaded scene except the
// persistent one and the hidden template scenes; Additive keeps them. Nothing here waits on
// game time, so loads complete with the time scale at 0.
//
//   auto& scenes = world.service<SceneManager>();
//   auto load = scenes.loadSceneAsync("Level2");
//   load->allowSceneActivation = false;   // ...until the loading screen is done

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/WorldService.h"
#include "platform/scene/AsyncSceneLoad.h"
#include "platform/scene/BuildList.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/SceneExports.h"
#include "platform/scene/SceneReader.h"

namespace platform {

class Scene;
class World;

enum class LoadMode { Single, Additive };

class SceneManager : public WorldService {
public:
    static constexpr ServiceKind kKind = ServiceKind::SceneLoading;
    explicit SceneManager(World& world);
    ~SceneManager() override;

    // Sets the content folder (for the whole engine) and reads its build.json and project.json.
    void setContentRoot(const std::string& root);
    const std::string& contentRoot() const;
    const BuildList& buildList() const { return build_; }
    const ProjectSettings& settings() const { return *settings_; }
    std::shared_ptr<const ProjectSettings> settingsShared() const { return settings_; }

    // False (logged) for a name or index not in the build, or a scene whose data has errors.
    bool loadScene(std::string_view name, LoadMode mode = LoadMode::Single);
    bool loadScene(int buildIndex, LoadMode mode = LoadMode::Single);
    // A load of an unknown scene returns a handle that is already done and failed.
    std::shared_ptr<AsyncSceneLoad> loadSceneAsync(std::string_view name, LoadMode mode = LoadMode::Single);
    std::shared_ptr<AsyncSceneLoad> loadSceneAsync(int buildIndex, LoadMode mode = LoadMode::Single);
    // A scene file outside the build order, e.g. of a content package unpacked at `path`
    // (absolute). Its templates and assets are looked up in the package's folder (the nearest
    // folder above the file holding manifest.json) before the game's; every object made from
    // the package, its templates included, carries `origin`.
    std::shared_ptr<AsyncSceneLoad> loadSceneFile(const std::string& path, LoadMode mode,
                                                  const std::string& packageName = {}, std::uint32_t origin = 0);

    // A scene file outside the build order (`shownAs` names it in messages), parsed at once like
    // loadScene: false (logged) when its data has errors; its objects are made at the next frame
    // start.
    bool loadSceneFileNow(const std::string& path, const std::string& shownAs, LoadMode mode);

    // Unloads at the start of the next frame; false (logged) when no such scene is loaded.
    bool unloadScene(std::string_view name);
    // Gives up a scene, typically while it is being built, from one of its objects' awake (the
    // level found it cannot run): every root goes off (the later ones are never switched on, so
    // nothing of it starts or updates), it no longer counts as loaded, and it is unloaded at the
    // start of the next frame.
    void abandonScene(Scene* scene);
    // At the start of the next frame: unloads the package's scenes and templates and destroys
    // every other object made from it (copies of its templates keep its origin).
    void unloadPackage(const std::string& packageName);

    Scene* activeScene() const;
    int activeSceneBuildIndex() const;
    int sceneCountInBuild() const { return build_.count(); }
    int buildIndexOf(std::string_view name) const { return build_.indexOf(name); }
    std::string sceneNameAt(int index) const { return build_.nameAt(index); }
    // Loaded scenes in load order, without the persistent and the hidden template scenes.
    std::vector<Scene*> loadedScenes() const;
    Scene* loadedScene(std::string_view name) const;
    bool isLoading() const { return !queue_.empty(); }
    // Names the loaded scenes export to each other.
    SceneExports& exports() { return exports_; }
    const SceneExports& exports() const { return exports_; }

    // With true, a frame start waits for loader threads still parsing, so a headless run with a
    // fixed frame time repeats frame for frame.
    void setWaitForParsing(bool wait) { waitForParsing_ = wait; }

    void beginFrame(World&) override;
    void shutdown(World&) override;

private:
    struct Operation;

    std::shared_ptr<AsyncSceneLoad> startAsync(const std::string& path, const std::string& name, int buildIndex,
                                               LoadMode mode, const std::string& packageName, std::uint32_t origin,
                                               ContentRoots roots);
    std::shared_ptr<AsyncSceneLoad> failedLoad(const std::string& name) const;
    bool loadNow(const std::string& file, const std::string& shownAs, const std::string& name, int buildIndex,
                 LoadMode mode);
    bool ready(Operation& op, bool blocked);
    void apply(Operation& op);
    void applyLoad(Operation& op);
    void applyUnloadPackage(const std::string& packageName);
    void keepActiveSceneValid();
    Scene* sceneWithId(std::uint32_t id) const;

    World& world_;
    BuildList build_;
    std::shared_ptr<const ProjectSettings> settings_;
    std::deque<std::unique_ptr<Operation>> queue_;
    std::unordered_map<std::string, std::uint32_t> packages_;
    SceneExports exports_;
    bool waitForParsing_ = false;
};

}  // namespace platform
