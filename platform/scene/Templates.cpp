/*
 * Builds templates on first request and keeps them by cache key, so that later requests return the
 * object already built. A load resolves the path to a key, parses the file while telling the
 * reader which templates are present, lets the scene builder build the result, then looks the root
 * up under that key. Separately, the world's copy observer hands over each set of copied objects,
 * and every named reference owned by a copied component is queued in SceneExports for its copy.
 * Roots and holders are Refs that may turn up null, so lookups test them before use.
 */
#include "platform/scene/Templates.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ContentRoots.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneReader.h"

namespace platform {

Templates::Templates(World& world) : world_(world) {
    world_.setCopyObserver([this](const std::unordered_map<std::uint64_t, Object*>& copies) { linkCopy(copies); });
}

// The observer's lambda holds `this`, so it has to be removed before this object goes; the world
// must still be alive here.
Templates::~Templates() { world_.setCopyObserver({}); }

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
    // Looked up before the existence test, so a template already built is returned even when its
    // file is gone from the disk.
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
    // Fetched by key because the builder returns a list; this is null unless a root was registered
    // under exactly this key through add().
    return self.find(p->key);
}

GameObject* Templates::find(const std::string& key) const {
    auto it = roots_.find(key);
    return it == roots_.end() ? nullptr : it->second.get();
}

std::unordered_set<std::string> Templates::loadedKeys() const {
    std::unordered_set<std::string> out;
    // A key whose root has been destroyed is left out, so the reader does not skip that template.
    for (const auto& [key, root] : roots_)
        if (root) out.insert(key);
    return out;
}

GameObject* Templates::holder(const std::string& package, std::uint32_t origin) {
    auto it = holders_.find(package);
    // An entry whose object has been destroyed counts as absent: a new scene and holder are made
    // and replace it below.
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

void Templates::addLinks(const std::string& key, std::vector<ExportLink> links) {
    for (ExportLink& l : links) {
        // Overwrites whatever the link carried, since unloadPackage() finds a package's links by
        // the key prefix in this field.
        l.scene = key;
        links_.push_back(std::move(l));
    }
}

// `copies` is keyed by the handle key of the original object, with its copy as the value. A
// template link matches when its owner is among the originals; links whose owner is gone or was
// not copied are passed over.
void Templates::linkCopy(const std::unordered_map<std::uint64_t, Object*>& copies) {
    if (links_.empty()) return;
    SceneManager& scenes = world_.service<SceneManager>();
    SceneExports& exports = scenes.exports();
    bool any = false;
    for (ExportLink& t : links_) {
        const Component* owner = t.owner.get();
        if (!owner) continue;
        auto it = copies.find(owner->handle().key());
        if (it == copies.end()) continue;
        // Only the duplicate gets the new owner; the entry in links_ keeps pointing at the
        // template's component for the next copy.
        ExportLink l = t;
        l.owner.reset(it->second);
        if (!exports.find(t.name)) {
            // Warned for the template once, not for every copy; the copy still links when a
            // scene exporting the name loads.
            if (!t.warned) {
                std::string loaded;
                for (Scene* s : scenes.loadedScenes()) loaded += (loaded.empty() ? "" : ", ") + s->name;
                logWarning(t.place, ": a copy of template '", t.scene, "' refers to '@", t.name,
                           "', which no loaded scene (", loaded, ") exports; the reference stays empty until one does");
                t.warned = true;
            }
            l.warned = true;
        }
        exports.wait(std::move(l));
        any = true;
    }
    // Resolved once after all links are queued, not once for each link.
    if (any) exports.resolve();
}

void Templates::unloadPackage(const std::string& package) {
    // The empty name stands for the game's own templates, which are not unloaded this way.
    if (package.empty()) return;
    auto it = holders_.find(package);
    if (it != holders_.end()) {
        if (GameObject* h = it->second.get()) world_.unloadScene(h->scene());
        holders_.erase(it);
    }
    // The colon keeps similar names apart: package "ice" matches "ice:a.json" but not
    // "iceland:a.json".
    const std::string prefix = package + ":";
    for (auto r = roots_.begin(); r != roots_.end();) {
        if (r->first.compare(0, prefix.size(), prefix) == 0) r = roots_.erase(r);
        else ++r;
    }
    std::erase_if(links_, [&](const ExportLink& l) { return l.scene.compare(0, prefix.size(), prefix) == 0; });
}

void Templates::shutdown(World&) {
    roots_.clear();
    holders_.clear();
    links_.clear();
}

}  // namespace platform
