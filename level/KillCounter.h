#pragma once
// The level's tally of enemies put down. Each enemy's death event calls CountKill with the enemy
// itself. A death event can come again for a body already down (a hit on it, a revive that dies
// once more in the same frame), so every enemy counts once. `label`, when set, shows the tally.

#include <cstdint>
#include <unordered_set>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace gloam {

class KillCounter : public platform::Component {
public:
    int kills = 0;
    platform::Ref<platform::Text> label;

    void CountKill(platform::GameObject* enemy);

    void start() override;

private:
    void show();

    std::unordered_set<std::uint64_t> counted_;
};

}  // namespace gloam
