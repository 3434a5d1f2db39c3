/*
 * Runs the horde in a physics world of its own, one frame per call. The constructor builds the
 * colliders, then the crowd if the mode needs one, then the zombies, and an early return on the
 * way leaves the scene not ready. runFrame moves the player, hands over to the loop of the chosen
 * mode and steps the physics last. Both loops finish a zombie's turn with look(), and they share
 * the counters and the caller's clock.
 */
#include "HordeScene.h"

#include <optional>
#include <span>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "HordeLevel.h"
#include "platform/core/Log.h"

namespace horde {

namespace {

constexpr int kWorldLayer = 1;
constexpr int kPlayerLayer = 2;
constexpr int kZombieLayer = 3;

constexpr float kSpeed = 3.5f;
constexpr float kStoppingDistance = 1.f;
// Re-planning is keyed on frame plus zombie index, which spreads the work: with 300 zombies, ten
// plan in each frame.
constexpr int kReplanFrames = 30;
// Path corners nearer than this (in xz) count as reached.
constexpr float kCornerReach = 0.3f;
constexpr float kSightRadius = 15.f;
constexpr float kChestHeight = 0.9f;
constexpr float kEyeHeight = 1.6f;

const glm::vec3 kCapsuleCentre(0.f, 0.5f * kCapsuleHeight, 0.f);
const glm::quat kUpright(1.f, 0.f, 0.f, 0.f);

float flatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec3(b.x - a.x, 0.f, b.z - a.z)); }

}  // namespace

HordeScene::HordeScene(platform::NavMesh& mesh, Mode mode, int zombies) : mesh_(mesh), mode_(mode) {
    buildColliders();
    const glm::vec3 player = playerPosition(0);
    if (mode_ == Mode::Crowd) {
        crowd_ = platform::NavCrowd::create(mesh_);
        // Leaves ready_ false with no zombies made, so the caller must check ready() before
        // running a frame.
        if (!crowd_) return;
    }
    const std::vector<glm::vec3> spawns = spawnPoints(zombies);
    zombies_.resize(spawns.size());
    for (std::size_t i = 0; i < spawns.size(); ++i) {
        platform::CharacterMoverDesc desc;
        desc.radius = kCapsuleRadius;
        desc.height = kCapsuleHeight;
        desc.centre = kCapsuleCentre;
        desc.layer = kZombieLayer;
        // Ids start at 1, so no zombie carries 0.
        desc.userId = i + 1;
        Zombie& zombie = zombies_[i];
        zombie.mover = std::make_unique<platform::CharacterMover>(physics_, desc, spawns[i]);
        if (mode_ == Mode::Paths) {
            // This first plan adds to counters_.paths too, until resetCounters() clears it.
            planPath(zombie, spawns[i], player);
            continue;
        }
        platform::NavAgentParams params;
        params.radius = kCapsuleRadius;
        params.height = kCapsuleHeight;
        params.speed = kSpeed;
        params.stoppingDistance = kStoppingDistance;
        zombie.agent = crowd_->addAgent(spawns[i], params);
        // The destination is only tried once the agent is valid. One failure gives up the whole
        // scene, since a run with fewer zombies than asked for would not be comparable.
        if (!zombie.agent || !crowd_->setDestination(zombie.agent, player)) {
            platform::logError("bench_horde: zombie ", i, " at (", spawns[i].x, ", ", spawns[i].z,
                               ") cannot join the crowd; this run is skipped");
            return;
        }
    }
    ready_ = true;
}

// Every pair of layers collides unless told otherwise, as the zombies need with the world, each
// other and the player.
void HordeScene::buildColliders() {
    physics_.setLayerName(kWorldLayer, "world");
    physics_.setLayerName(kPlayerLayer, "player");
    physics_.setLayerName(kZombieLayer, "zombie");
    // The masks are looked up by name, so the layers must be named first.
    playerMask_ = physics_.layerMask("player");
    // Zombies are left out, so one zombie never hides the player from another, while a wall does.
    sightMask_ = physics_.layerMask("world", "player");

    auto addStatic = [this](const Box& box) {
        platform::BodyDesc desc;
        desc.shape = platform::ShapeDesc::box(box.halfExtents);
        desc.position = box.centre;
        desc.layer = kWorldLayer;
        physics_.createBody(desc);
    };
    addStatic(floorBox());
    for (const Box& wall : wallBoxes()) addStatic(wall);

    platform::BodyDesc player;
    player.shape = platform::ShapeDesc::capsule(kCapsuleRadius, kCapsuleHeight, kCapsuleCentre);
    player.kind = platform::BodyKind::Kinematic;
    player.layer = kPlayerLayer;
    player.position = playerPosition(0);
    // The id is kept because runFrame moves this body and look() compares ray hits with it.
    player_ = physics_.createBody(player);
}

// Overwrites the zombie's path in place. If the path comes back with fewer than two corners, next
// already lies past its end and walkVelocity heads straight for the player.
void HordeScene::planPath(Zombie& zombie, const glm::vec3& from, const glm::vec3& player) {
    mesh_.findPath(from, player, zombie.path);
    // The first corner is where the zombie stands.
    zombie.next = 1;
    ++counters_.paths;
}

// Skips the corners already reached, then aims at the next one, or at the player once none is
// left. Height is ignored, so the speed is the same in any direction: a heading of (3, 0, 4) has
// length 5, is scaled by 3.5 / 5 and gives (2.1, 0, 2.8).
glm::vec3 HordeScene::walkVelocity(Zombie& zombie, const glm::vec3& from, const glm::vec3& player) {
    const std::vector<glm::vec3>& corners = zombie.path.corners;
    while (zombie.next < corners.size() && flatDistance(from, corners[zombie.next]) < kCornerReach) ++zombie.next;
    const glm::vec3 target = zombie.next < corners.size() ? corners[zombie.next] : player;
    const glm::vec3 heading(target.x - from.x, 0.f, target.z - from.z);
    const float length = glm::length(heading);
    // Standing on the target gives a length near zero, and dividing by it would yield an unusable
    // velocity.
    return length > 1e-6f ? heading * (kSpeed / length) : glm::vec3(0.f);
}

// Does one overlap and one ray whatever the overlap finds, so the query counts depend only on
// zombies and frames. The ray alone decides a sighting.
void HordeScene::look(const Zombie& zombie, const glm::vec3& feet, const glm::vec3& player, PhaseClock& clock) {
    physics_.overlapSphere(feet + glm::vec3(0.f, kChestHeight, 0.f), kSightRadius, playerMask_, std::span(seen_));
    ++counters_.overlaps;
    clock.lap(Phase::Overlaps);

    const glm::vec3 eye = feet + glm::vec3(0.f, kEyeHeight, 0.f);
    // Runs from the eye down to the player's chest. It is not normalised, and its length goes to
    // the raycast as the distance, so the ray ends at the player.
    const glm::vec3 toPlayer = player + glm::vec3(0.f, kChestHeight, 0.f) - eye;
    const std::optional<platform::RayHit> hit =
        physics_.raycast(eye, toPlayer, glm::length(toPlayer), sightMask_, zombie.mover->body());
    ++counters_.rays;
    if (hit && hit->body == player_) ++counters_.sightings;
    clock.lap(Phase::Rays);
}

void HordeScene::runPathsFrame(int frame, const glm::vec3& player, PhaseClock& clock) {
    for (std::size_t i = 0; i < zombies_.size(); ++i) {
        Zombie& zombie = zombies_[i];
        const glm::vec3 feet = zombie.mover->position();
        const float distance = flatDistance(feet, player);
        // Zombie 0 plans at frames 0, 30 and 60, zombie 1 at 29 and 59.
        if ((frame + static_cast<int>(i)) % kReplanFrames == 0) planPath(zombie, feet, player);
        // Within the stopping distance the velocity is zero, but the mover is still called below,
        // so the move count stays at one per zombie and frame.
        const glm::vec3 velocity = distance > kStoppingDistance ? walkVelocity(zombie, feet, player) : glm::vec3(0.f);
        clock.lap(Phase::Paths);

        zombie.mover->move(velocity * kFrameTime);
        ++counters_.moves;
        clock.lap(Phase::Moves);

        // feet was read before the move, so the zombie looks from where it began the frame, as in
        // runCrowdFrame.
        look(zombie, feet, player, clock);
    }
}

// Sets the destinations that are due, updates the crowd once for all agents, and only then copies
// their new positions to the movers. Copying before the update would leave the colliders a frame
// behind.
void HordeScene::runCrowdFrame(int frame, const glm::vec3& player, PhaseClock& clock) {
    for (std::size_t i = 0; i < zombies_.size(); ++i) {
        if ((frame + static_cast<int>(i)) % kReplanFrames != 0) continue;
        crowd_->setDestination(zombies_[i].agent, player);
        ++counters_.paths;
    }
    clock.lap(Phase::Paths);
    crowd_->update(kFrameTime);
    clock.lap(Phase::Crowd);
    for (Zombie& zombie : zombies_) {
        const glm::vec3 feet = zombie.mover->position();
        zombie.mover->setPosition(crowd_->position(zombie.agent));
        ++counters_.moves;
        clock.lap(Phase::Moves);
        look(zombie, feet, player, clock);
    }
}

void HordeScene::runFrame(int frame, PhaseClock& clock) {
    // Starts the first lap here, so that time spent between frames is not booked to the player
    // phase.
    clock.mark();
    const glm::vec3 player = playerPosition(frame);
    physics_.setTransform(player_, player, kUpright);
    clock.lap(Phase::Player);
    if (mode_ == Mode::Paths) {
        runPathsFrame(frame, player, clock);
    } else {
        runCrowdFrame(frame, player, clock);
    }
    physics_.step(kFrameTime);
    clock.lap(Phase::Step);
}

}  // namespace horde
