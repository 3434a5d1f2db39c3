#include "platform/scene/Templates.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ContentRoots.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneReader.h"

namespace platform {

Templates::Templates(World& world) : world_(world) {}

GameObject* Templates::load(World& world, const std::string& path) {
    SceneManager& scenes = world.service<SceneManager>();
    Templates& self = world.service<Templates>();
    const ContentRoots roots(scenes.contentRoot());
    std::string problem;
    const std::optional<ResolvedPath> p = roots.resolve(path, problem);
    if (!p) {
        logError("template '", path, "': ", problem, "; nothing is loaded");
        return nullptr;
    }
    if (GameObject* root = self.find(p->key)) return root;
    if (!p->exists) {
        logError("template '", path, "' does not exist in ", roots.game(), "; nothing is loaded");
        return nullptr;
    }
    const ParsedScene parsed = SceneReader(scenes.settingsShared(), roots, self.loadedKeys()).readTemplate({p->key, p->file, {}});
    logIssues(parsed.issues);
    if (!parsed.ok()) {
        logError("template '", path, "' is not loaded: its data has errors (listed above)");
        return nullptr;
    }
    SceneBuilder(world).buildTemplates(parsed.templates, 0);
    return self.find(p->key);
}

GameObject* Templates::find(const std::string& key) const {
    auto it = roots_.find(key);
    return it == roots_.end() ? nullptr : it->second.get();
}

std::unordered_set<std::string> Templates::loadedKeys() const {
    std::unordered_set<std::string> out;
    for (const auto& [key, root] : roots_)
        if (root) out.insert(key);
    return out;
}

GameObject* Templates::holder(const std::string& package, std::uint32_t origin) {
    auto it = holders_.find(package);
    if (it != holders_.end() && it->second) return it->second.get();
    Scene* scene = world_.createScene(package.empty() ? "Templates" : "Templates (" + package + ")");
    scene->hidden = true;
    scene->package = package;
    GameObject* h = world_.createObject(package.empty() ? "(templates)" : "(templates of " + package + ")");
    h->setActive(false);
    world_.moveToScene(h, scene);
    h->setOrigin(origin);
    holders_[package] = h;
    return h;
}

void Templates::add(const std::string& key, GameObject* root) { roots_[key] = root; }

void Templates::unloadPackage(const std::string& package) {
    if (package.empty()) return;
    auto it = holders_.find(package);
    if (it != holders_.end()) {
        if (GameObject* h = it->second.get()) world_.unloadScene(h->scene());
        holders_.erase(it);
    }
    const std::string prefix = package + ":";
    for (auto r = roots_.begin(); r != roots_.end();) {
        if (r->first.compare(0, prefix.size(), prefix) == 0) r = roots_.erase(r);
        else ++r;
    }
}

void Templates::shutdown(World&) {
    roots_.clear();
    holders_.clear();
}

}  // namespace platform
