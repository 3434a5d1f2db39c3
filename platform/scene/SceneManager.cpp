/*
 * Queues scene loads and unloads as Operations and carries them out in beginFrame, so scenes are
 * built and removed at a frame start and not in the middle of game code. A synchronous load parses
 * before it is queued; an asynchronous one is queued with the future of a std::async parse, which
 * ready collects. apply then builds or unloads through the World and sees to it that a usable
 * scene is active. setContentRoot fills the build order and the settings that loads rely on.
 * Parses still running are waited for in shutdown and in the destructor.
 */
#include "platform/scene/SceneManager.h"

#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsService.h"
#include "platform/scene/ProjectLayers.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/Templates.h"
#include "platform/scene/TextFile.h"

namespace platform {
namespace fs = std::filesystem;

// One queued request. A load holds either a running parse in parsing or a finished result in
// parsed, and ready moves the first into the second; a synchronous load has no handle and is
// queued with parsed already set. An unload goes by name or sceneId, a package unload by package.
struct SceneManager::Operation {
    enum class Kind { Load, Unload, UnloadPackage };
    Kind kind = Kind::Load;
    std::shared_ptr<AsyncSceneLoad> handle;  // asynchronous loads only
    std::future<ParsedScene> parsing;
    std::optional<ParsedScene> parsed;
    LoadMode mode = LoadMode::Single;
    std::string name;
    std::string path;
    std::string package;
    int buildIndex = -1;
    std::uint32_t origin = 0;
    std::uint32_t sceneId = 0;  // an abandoned scene's unload: that scene, loaded or not
};

namespace {

// A package's folder is the nearest one above the scene file that holds its manifest.
std::string packageFolderOf(const std::string& scenePath) {
    // The path is made absolute first, so that walking up from a relative one can reach folders
    // above the working directory. With /packs/a/manifest.json, the scene /packs/a/scenes/one.json
    // gives /packs/a; without a manifest on the way up, the scene's own folder is the answer.
    std::error_code ec;
    const fs::path start = fs::absolute(fs::path(scenePath), ec).parent_path();
    for (fs::path dir = start; !dir.empty(); dir = dir.parent_path()) {
        if (fs::is_regular_file(dir / "manifest.json", ec)) return dir.string();
        // The root folder is its own parent, so without this the walk would not end.
        if (dir == dir.parent_path()) break;
    }
    return start.string();
}

}  // namespace

SceneManager::SceneManager(World& world) : world_(world), settings_(std::make_shared<const ProjectSettings>()) {
    setContentRoot(platform::contentRoot());
}

SceneManager::~SceneManager() {
    for (auto& op : queue_)
        if (op->parsing.valid()) op->parsing.wait();
}

void SceneManager::setContentRoot(const std::string& root) {
    platform::setContentRoot(root);
    std::vector<SceneIssue> issues;
    // Emptied before the file is looked for, so a missing or unreadable build.json leaves an empty
    // order and not the one of the previous root.
    build_ = BuildList();
    const std::string buildFile = root + "/build.json";
    std::string text;
    std::error_code ec;
    if (!fs::exists(buildFile, ec)) {
        logDebug("scene manager: no build.json in ", root, "; the build order is empty");
    } else if (!readTextFile(buildFile, text)) {
        logError("scene manager: cannot read ", buildFile, "; the build order is empty");
    } else {
        build_.parse(text, "build.json", issues, root);
    }
    // A new object replaces the old one and nothing is changed in place, so a holder of the
    // earlier shared pointer keeps settings that do not change under it.
    settings_ = std::make_shared<const ProjectSettings>(ProjectSettings::load(root + "/project.json", "project.json", issues));
    useProjectLayers(*settings_, world_.service<PhysicsService>().bodies());
    logIssues(issues);
}

const std::string& SceneManager::contentRoot() const { return platform::contentRoot(); }

// ---------------------------------------------------------------- loading

bool SceneManager::loadScene(std::string_view name, LoadMode mode) {
    const int index = build_.indexOf(name);
    if (index < 0) {
        logError("scene manager: no scene '", name, "' in the build order (", build_.count(),
                 " scenes in build.json); nothing is loaded");
        return false;
    }
    return loadScene(index, mode);
}

bool SceneManager::loadScene(int buildIndex, LoadMode mode) {
    if (buildIndex < 0 || buildIndex >= build_.count()) {
        logError("scene manager: build index ", buildIndex, " is outside the build order (", build_.count(),
                 " scenes in build.json); nothing is loaded");
        return false;
    }
    const std::string& rel = build_.pathAt(buildIndex);
    return loadNow(contentRoot() + "/" + rel, rel, build_.nameAt(buildIndex), buildIndex, mode);
}

bool SceneManager::loadSceneFileNow(const std::string& path, const std::string& shownAs, LoadMode mode) {
    return loadNow(path, shownAs, BuildList::sceneNameOf(path), -1, mode);
}

// Parses on the calling thread, so the caller learns of bad data from the return value and nothing
// is queued for it. That is why applyLoad can use the handle without a test when it meets errors.
bool SceneManager::loadNow(const std::string& file, const std::string& shownAs, const std::string& name,
                           int buildIndex, LoadMode mode) {
    const SceneReader reader(settings_, ContentRoots(contentRoot()), world_.service<Templates>().loadedKeys());
    auto op = std::make_unique<Operation>();
    op->parsed = reader.readFile(file, shownAs);
    logIssues(op->parsed->issues);
    if (!op->parsed->ok()) {
        logError("scene manager: scene '", name, "' (", shownAs, ") is not loaded: its data has errors (listed above)");
        return false;
    }
    op->mode = mode;
    op->name = name;
    op->path = shownAs;
    op->buildIndex = buildIndex;
    queue_.push_back(std::move(op));
    return true;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::failedLoad(const std::string& name) const {
    auto handle = std::make_shared<AsyncSceneLoad>(name);
    handle->finish(false);
    return handle;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadSceneAsync(std::string_view name, LoadMode mode) {
    const int index = build_.indexOf(name);
    if (index < 0) {
        logError("scene manager: no scene '", name, "' in the build order (", build_.count(),
                 " scenes in build.json); nothing is loaded");
        return failedLoad(std::string(name));
    }
    return loadSceneAsync(index, mode);
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadSceneAsync(int buildIndex, LoadMode mode) {
    if (buildIndex < 0 || buildIndex >= build_.count()) {
        logError("scene manager: build index ", buildIndex, " is outside the build order (", build_.count(),
                 " scenes in build.json); nothing is loaded");
        return failedLoad("#" + std::to_string(buildIndex));
    }
    return startAsync(build_.pathAt(buildIndex), build_.nameAt(buildIndex), buildIndex, mode, {}, 0,
                      ContentRoots(contentRoot()));
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadSceneFile(const std::string& path, LoadMode mode,
                                                            const std::string& packageName, std::uint32_t origin) {
    ContentRoots roots(contentRoot());
    // With a package, paths are looked up in its folder too, and its origin is noted under the
    // package name so that applyUnloadPackage can find the package's remaining objects later.
    if (!packageName.empty()) {
        roots = ContentRoots(contentRoot(), packageFolderOf(path), packageName);
        packages_[packageName] = origin;
    }
    return startAsync(path, BuildList::sceneNameOf(path), -1, mode, packageName, origin, std::move(roots));
}

std::shared_ptr<AsyncSceneLoad> SceneManager::startAsync(const std::string& path, const std::string& name,
                                                         int buildIndex, LoadMode mode, const std::string& packageName,
                                                         std::uint32_t origin, ContentRoots roots) {
    auto handle = std::make_shared<AsyncSceneLoad>(name);
    auto op = std::make_unique<Operation>();
    op->handle = handle;
    op->mode = mode;
    op->name = name;
    op->path = path;
    op->package = packageName;
    op->buildIndex = buildIndex;
    op->origin = origin;
    // Scenes of the game are read from the content folder; other files from where they are.
    const std::string file = buildIndex >= 0 ? contentRoot() + "/" + path : path;
    SceneReader reader(settings_, std::move(roots), world_.service<Templates>().loadedKeys());
    // The lambda captures no this, so the loader thread uses none of the manager's members; its
    // share of the handle keeps progress reports valid even if the caller drops the load.
    auto parse = [reader = std::move(reader), file, shown = path, handle] {
        ParsedScene p = reader.readFile(file, shown, [&handle](float f) { handle->reportProgress(f); });
        handle->markParsed();
        return p;
    };
    try {
        // launch::async is needed: a deferred task does not report ready from wait_for, so ready
        // would keep such a load waiting for good.
        op->parsing = std::async(std::launch::async, std::move(parse));
    } catch (const std::system_error& e) {
        logWarning("scene manager: no loader thread for '", name, "' (", e.what(), "); parsing it on the main thread");
        op->parsed = reader.readFile(file, path);
        handle->markParsed();
    }
    queue_.push_back(std::move(op));
    return handle;
}

// ---------------------------------------------------------------- unloading

bool SceneManager::unloadScene(std::string_view name) {
    if (!loadedScene(name)) {
        logError("scene manager: no loaded scene '", name, "' to unload");
        return false;
    }
    // Only the name is queued, and apply looks it up again; if the scene is gone by then, nothing
    // is unloaded.
    auto op = std::make_unique<Operation>();
    op->kind = Operation::Kind::Unload;
    op->name = std::string(name);
    queue_.push_back(std::move(op));
    return true;
}

// Clears isLoaded first, so loadedScene stops finding the scene at once, then switches off its
// roots. Because of that the queued unload goes by sceneId, which also keeps it from hitting
// another scene of the same name. Null, hidden and persistent scenes are left alone.
void SceneManager::abandonScene(Scene* scene) {
    if (!scene || scene->hidden || scene == world_.persistentScene()) return;
    scene->isLoaded = false;
    // Gathered before the first is switched off, in case doing so adds or destroys objects; the
    // Ref is tested again for a root that went away meanwhile.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* g : world_.objects())
        if (g->scene() == scene && !g->parentObject()) roots.emplace_back(g);
    for (const Ref<GameObject>& g : roots)
        if (g) g->setActive(false);
    auto op = std::make_unique<Operation>();
    op->kind = Operation::Kind::Unload;
    op->name = scene->name;
    op->sceneId = scene->id;
    queue_.push_back(std::move(op));
}

void SceneManager::unloadPackage(const std::string& packageName) {
    auto op = std::make_unique<Operation>();
    op->kind = Operation::Kind::UnloadPackage;
    op->package = packageName;
    queue_.push_back(std::move(op));
}

// ---------------------------------------------------------------- queries

Scene* SceneManager::activeScene() const { return world_.activeScene(); }

int SceneManager::activeSceneBuildIndex() const {
    Scene* s = world_.activeScene();
    return s ? s->buildIndex : -1;
}

// Returns a list of its own, so callers can unload scenes while they go through it.
std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : world_.scenes())
        if (s.get() != world_.persistentScene() && !s->hidden && s->isLoaded) out.push_back(s.get());
    return out;
}

Scene* SceneManager::loadedScene(std::string_view name) const {
    for (Scene* s : loadedScenes())
        if (s->name == name) return s;
    return nullptr;
}

// ---------------------------------------------------------------- the frame start

bool SceneManager::ready(Operation& op, bool blocked) {
    // Unloads and synchronous loads go ahead whatever is waiting; the blocked flag holds back
    // asynchronous loads, which so keep their order among themselves.
    if (op.kind != Operation::Kind::Load || !op.handle) return true;
    if (op.parsing.valid()) {
        if (waitForParsing_) op.parsing.wait();
        // A parse still running answers false without stalling the frame. get empties the future,
        // so later frames skip this block and use parsed.
        if (op.parsing.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        op.parsed = op.parsing.get();
    }
    // A load that failed reports it at once; a good one waits its turn and its permission.
    if (!op.parsed->ok()) return true;
    return !blocked && op.handle->allowSceneActivation;
}

void SceneManager::beginFrame(World&) {
    if (queue_.empty()) return;
    // What the loads' hooks ask for now waits for the next frame.
    std::deque<std::unique_ptr<Operation>> now;
    now.swap(queue_);
    std::deque<std::unique_ptr<Operation>> waiting;
    bool blocked = false;
    // If the queue holds an asynchronous A still parsing, an asynchronous B already parsed and an
    // unload, A waits and blocks B, while the unload is applied.
    for (auto& op : now) {
        if (ready(*op, blocked)) {
            apply(*op);
        } else {
            blocked = true;
            waiting.push_back(std::move(op));
        }
    }
    // Put back at the front in reverse, so A and B come out as A, B again, ahead of requests made
    // during apply.
    for (auto it = waiting.rbegin(); it != waiting.rend(); ++it) queue_.push_front(std::move(*it));
    // A reference by name may wait for a scene still in the queue; with none left, it is missing.
    if (queue_.empty() && exports_.waiting()) {
        std::string loaded;
        for (Scene* s : loadedScenes()) loaded += (loaded.empty() ? "" : ", ") + s->name;
        exports_.warnUnresolved(loaded);
    }
}

void SceneManager::apply(Operation& op) {
    switch (op.kind) {
        case Operation::Kind::Load: applyLoad(op); break;
        case Operation::Kind::Unload:
            if (Scene* s = op.sceneId ? sceneWithId(op.sceneId) : loadedScene(op.name)) world_.unloadScene(s);
            keepActiveSceneValid();
            break;
        case Operation::Kind::UnloadPackage: applyUnloadPackage(op.package); break;
    }
}

void SceneManager::applyLoad(Operation& op) {
    ParsedScene& p = *op.parsed;
    if (op.handle) logIssues(p.issues);  // a synchronous load logged them when it parsed
    if (!p.ok()) {
        logError("scene manager: scene '", op.name, "' (", op.path, ") is not loaded: its data has errors (listed above)");
        op.handle->finish(false);
        return;
    }
    if (op.mode == LoadMode::Single)
        for (Scene* s : loadedScenes()) world_.unloadScene(s);
    Scene* scene = world_.createScene(op.name, op.buildIndex, op.path);
    scene->package = op.package;
    // Made active before the build, so code that runs while the objects are made already sees the
    // new scene as the active one.
    if (op.mode == LoadMode::Single) world_.setActiveScene(scene);
    const BuiltScene built = SceneBuilder(world_).build(p, scene, op.origin, true);
    keepActiveSceneValid();
    logDebug("scene manager: loaded '", op.name, "' (", built.objects.size(), " objects)");
    if (op.handle) op.handle->finish(true);
}

void SceneManager::applyUnloadPackage(const std::string& packageName) {
    // Scenes and templates go first, then objects with the package's origin that live elsewhere.
    // With origin 0 that last step is skipped, as 0 is also what loads without a package pass on.
    for (Scene* s : loadedScenes())
        if (s->package == packageName) world_.unloadScene(s);
    world_.service<Templates>().unloadPackage(packageName);
    auto it = packages_.find(packageName);
    if (it != packages_.end() && it->second != 0) {
        const std::uint32_t origin = it->second;
        // Only the topmost object of each subtree made from the package: its children go with it.
        std::vector<Ref<GameObject>> doomed;
        for (GameObject* g : world_.objects()) {
            if (g->origin() != origin) continue;
            const GameObject* parent = g->parentObject();
            if (parent && parent->origin() == origin) continue;
            doomed.emplace_back(g);
        }
        for (const Ref<GameObject>& g : doomed) world_.destroy(g.get());
    }
    if (it != packages_.end()) packages_.erase(it);
    keepActiveSceneValid();
}

Scene* SceneManager::sceneWithId(std::uint32_t id) const {
    for (const auto& s : world_.scenes())
        if (s->id == id) return s.get();
    return nullptr;
}

// Keeps the current active scene if it is neither hidden nor persistent, else takes the last
// loaded one, else makes a new 'Untitled'. It runs after scenes are unloaded, since the removed
// one may have been the active one.
void SceneManager::keepActiveSceneValid() {
    Scene* a = world_.activeScene();
    if (a && !a->hidden && a != world_.persistentScene()) return;
    const std::vector<Scene*> loaded = loadedScenes();
    world_.setActiveScene(loaded.empty() ? world_.createScene("Untitled") : loaded.back());
}

void SceneManager::shutdown(World&) {
    exports_.clear();
    for (auto& op : queue_)
        if (op->parsing.valid()) op->parsing.wait();
    queue_.clear();
}

}  // namespace platform
