#pragma once
// The horde simulation: the level's colliders, the player's capsule and N zombies that chase it,
// each of which moves and looks for the player (one sphere overlap, one ray) every frame.
//
// Paths mode: each zombie re-plans a straightened path every 0.5 s and walks it with its own
// character mover. Crowd mode: each zombie is a crowd agent re-sent to the player every 0.5 s;
// as in the game, the agent moves the zombie and its collider follows it (placed, not swept:
// the crowd already keeps agents off walls and apart).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "HordeOptions.h"
#include "PhaseClock.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavPath.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsWorld.h"

namespace horde {

// Work done, so that a reader can check two runs did the same.
struct HordeCounters {
    std::uint64_t paths = 0;  // path queries (paths) or destinations set (crowd)
    std::uint64_t rays = 0;
    std::uint64_t overlaps = 0;
    std::uint64_t moves = 0;
    std::uint64_t sightings = 0;  // rays whose first hit was the player
};

class HordeScene {
public:
    // Builds the scene and plans each zombie's first path; ready() is false (and the problem
    // logged) when a zombie could not be placed.
    HordeScene(platform::NavMesh& mesh, Mode mode, int zombies);
    HordeScene(const HordeScene&) = delete;
    HordeScene& operator=(const HordeScene&) = delete;

    bool ready() const { return ready_; }
    // Simulates frame `frame` (counted from 0, warm-up included).
    void runFrame(int frame, PhaseClock& clock);
    const HordeCounters& counters() const { return counters_; }
    void resetCounters() { counters_ = {}; }

private:
    struct Zombie {
        std::unique_ptr<platform::CharacterMover> mover;
        platform::NavPath path;
        std::size_t next = 0;  // the path corner walked to
        platform::NavAgentId agent;
    };

    static constexpr std::size_t kMaxSeen = 32;

    static glm::vec3 walkVelocity(Zombie& zombie, const glm::vec3& from, const glm::vec3& player);
    void buildColliders();
    void planPath(Zombie& zombie, const glm::vec3& from, const glm::vec3& player);
    void look(const Zombie& zombie, const glm::vec3& feet, const glm::vec3& player, PhaseClock& clock);
    void runPathsFrame(int frame, const glm::vec3& player, PhaseClock& clock);
    void runCrowdFrame(int frame, const glm::vec3& player, PhaseClock& clock);

    platform::NavMesh& mesh_;
    Mode mode_;
    // Declared before the zombies, whose movers must go first.
    platform::PhysicsWorld physics_;
    std::unique_ptr<platform::NavCrowd> crowd_;
    platform::BodyId player_;
    std::uint32_t playerMask_ = 0;
    std::uint32_t sightMask_ = 0;
    std::vector<Zombie> zombies_;
    std::array<platform::BodyId, kMaxSeen> seen_{};
    HordeCounters counters_;
    bool ready_ = false;
};

}  // namespace horde
