#pragma once
// The loaded templates (prefabs) of a World, by cache key. Each template is built once, into a
// hidden scene that scene loads leave alone, under an inactive holder so that it never runs;
// game code makes copies with world.instantiate(*ref.root, position, rotation). A content
// package's templates live in a hidden scene of their own and go when the package is unloaded.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/WorldService.h"

namespace platform {

class World;

class Templates : public WorldService {
public:
    static constexpr ServiceKind kKind = ServiceKind::Templates;
    explicit Templates(World& world);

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
    // Unloads a package's template scene and forgets its templates. Frame start only.
    void unloadPackage(const std::string& package);

    void shutdown(World&) override;

private:
    World& world_;
    std::unordered_map<std::string, Ref<GameObject>> roots_;
    std::unordered_map<std::string, Ref<GameObject>> holders_;
};

}  // namespace platform
