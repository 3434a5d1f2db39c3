/*
 * Keeps spare rounds per weapon name in a short list that is searched from the front, so if a name
 * is listed twice only its first entry is used.
 */
#include "platform/packages/character/AmmoStore.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Registration.h"

namespace platform {

GLOAM_COMPONENT(AmmoStore, Component) { t.field("ammoList", &AmmoStore::ammoList); }

// The pointer is into ammoList and goes stale once an entry is added.
AmmoEntry* AmmoStore::find(std::string_view weaponName) {
    for (AmmoEntry& e : ammoList)
        if (e.weaponName == weaponName) return &e;
    return nullptr;
}

int AmmoStore::count(std::string_view weaponName) const {
    for (const AmmoEntry& e : ammoList)
        if (e.weaponName == weaponName) return e.count;
    return 0;
}

void AmmoStore::add(std::string_view weaponName, int amount) {
    if (amount < 0) {
        logWarning("ammo store '", gameObject()->name(), "': refused to add ", amount, " rounds of '", weaponName,
                   "'; the count stays as it was");
        return;
    }
    if (AmmoEntry* e = find(weaponName)) e->count += amount;
    else ammoList.push_back({std::string(weaponName), amount});
}

int AmmoStore::take(std::string_view weaponName, int wanted) {
    AmmoEntry* e = find(weaponName);
    if (!e || wanted <= 0) return 0;
    // Limits the request to what is there: wanting 30 with 5 held takes 5 and leaves 0. A negative
    // stored count yields 0 and stays unchanged.
    const int taken = std::min(wanted, std::max(e->count, 0));
    e->count -= taken;
    return taken;
}

}  // namespace platform
