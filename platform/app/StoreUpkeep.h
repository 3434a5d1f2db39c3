#pragma once
// Keeps the store's unsaved changes moving and tells the player when progress cannot be saved.
// At the start of every frame it lets the store retry what the disk refused; the first time the
// store reports that progress cannot be saved, it shows kMessage over everything for
// kShowSeconds of real time, on an overlay that survives scene loads.

#include "platform/core/Ref.h"
#include "platform/core/WorldService.h"

namespace platform {

class GameObject;
class StoredPreferences;
class World;

class StoreUpkeep : public WorldService {
public:
    static constexpr ServiceKind kKind = ServiceKind::StoreUpkeep;
    static constexpr const char* kMessage = "PROGRESS CANNOT BE SAVED";
    // Its entry in the string table, in the player's language where a table is loaded.
    static constexpr const char* kMessageKey = "common.progress_not_saved";
    static constexpr double kShowSeconds = 5.0;

    explicit StoreUpkeep(World& world);
    StoreUpkeep(World& world, StoredPreferences& store);

    void beginFrame(World& world) override;

    // The overlay while it shows, else null.
    GameObject* notice() const { return notice_.get(); }

private:
    void show(World& world);

    StoredPreferences& store_;
    Ref<GameObject> notice_;
    double hideAt_ = 0;
};

}  // namespace platform
