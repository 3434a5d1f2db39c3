#pragma once
// The loaded templates (prefabs) of a World, by cache key. Each template is built once, into a
// hidden scene that scene loads leave alone, under an inactive holder so that it never runs;
// game code makes copies with world.instantiate(*ref.root, position, rotation). A content
// package's templates live in a hidden scene of their own and go when the package is unloaded.
// The template itself keeps its "@Name" references empty; each copy links them against the
// exports of the loaded scenes as it is made (or when a scene exporting the name loads later),
// as a template placed in a scene file does.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/WorldService.h"
#include "platform/scene/SceneExports.h"

namespace platform {

class World;

class Templates : public WorldService {
public:
    static constexpr ServiceKind kKind = ServiceKind::Templates;
    explicit Templates(World& world);
    ~Templates() override;

    // The root of the template at `path` inside the game's content folder, loading it on first
    // use; null (logged) when it does not exist or its data has errors.
    static GameObject* load(World& world, const std::string& path);

    GameObject* find(const std::string& key) const;
    // Keys of the templates built so far (a loader thread skips them).
    std::unordered_set<std::string> loadedKeys() const;

    // For the scene builder: the inactive object that holds a package's templates ("" for the
    // game's own), made with its hidden scene on first use.
    GameObject* holder(const std::string& package, std::uint32_t origin);
    void add(const std::string& key, GameObject* root);
    // For the scene builder: the references by "@Name" of template `key`, owned by its own
    // components, linked anew in every copy.
    void addLinks(const std::string& key, std::vector<ExportLink> links);
    // Unloads a package's template scene and forgets its templates. Frame start only.
    void unloadPackage(const std::string& package);

    void shutdown(World&) override;

private:
    void linkCopy(const std::unordered_map<std::uint64_t, Object*>& copies);

    World& world_;
    std::vector<ExportLink> links_;  // `scene` holds the template's key
    std::unordered_map<std::string, Ref<GameObject>> roots_;
    std::unordered_map<std::string, Ref<GameObject>> holders_;
};

}  // namespace platform
