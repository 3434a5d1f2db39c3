#pragma once
// The brains run: the graveyard content scene with N zombies made from the game's zombie
// template (agent, animator, skinned model, ragdoll, hit relays) wandering shared walk points,
// and a stand-in player walking a fixed circle, so that some zombies notice it, chase and attack.
// Each frame is the game's own world frame without a window: scene update, navigation,
// animation, physics.

#include <cstdint>
#include <string>
#include <vector>

#include "ai/squad/ZombieAI.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace horde {

struct BrainsCounters {
    std::uint64_t chasing = 0;    // zombie-frames spent chasing or attacking the player
    std::uint64_t blows = 0;      // blows that reached the player
};

class BrainsScene {
public:
    // Loads the scene from the content folder `contentRoot` and places the zombies; ready() is
    // false (and the problem logged) when the scene, its navigation mesh or a zombie failed.
    BrainsScene(const std::string& contentRoot, int zombies);
    BrainsScene(const BrainsScene&) = delete;
    BrainsScene& operator=(const BrainsScene&) = delete;

    bool ready() const { return ready_; }
    // Simulates frame `frame` (counted from 0, warm-up included).
    void runFrame(int frame);
    BrainsCounters counters() const;
    void resetCounters();

private:
    bool placeZombies(int zombies);

    platform::World world_;
    platform::GameObject* player_ = nullptr;
    std::vector<platform::Ref<gloam::ZombieAI>> brains_;
    int zombies_ = 0;
    std::uint64_t chasing_ = 0;
    int hitsAtReset_ = 0;
    bool ready_ = false;
};

}  // namespace horde
