#pragma once
// The player's spare ammunition, one entry per weapon name ("Assault Rifle", "Handgun",
// "Shotgun", "Rocket Launcher"). Firearms draw from it when they reload; pick-ups add to it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Value.h"

namespace platform {

struct AmmoEntry {
    std::string weaponName;
    int count = 0;
};

inline void describeRecord(RecordBuilder<AmmoEntry>& r) {
    r.field("weaponName", &AmmoEntry::weaponName);
    r.field("count", &AmmoEntry::count);
}

class AmmoStore : public Component {
public:
    std::vector<AmmoEntry> ammoList{{"Assault Rifle", 0}, {"Handgun", 0}, {"Shotgun", 0}, {"Rocket Launcher", 0}};

    // Rounds held for a weapon; 0 for a name the store does not list.
    int count(std::string_view weaponName) const;
    // Adds rounds (negative amounts are refused); a name not yet listed gets its own entry.
    void add(std::string_view weaponName, int amount);
    // Takes up to `wanted` rounds and returns how many it took.
    int take(std::string_view weaponName, int wanted);

private:
    AmmoEntry* find(std::string_view weaponName);
};

}  // namespace platform
