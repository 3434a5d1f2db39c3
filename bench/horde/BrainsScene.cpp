#include "BrainsScene.h"

#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "ai/squad/ZombieAI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavService.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Templates.h"

namespace horde {

namespace {

constexpr float kFrameTime = 1.f / 60.f;
constexpr const char* kSceneFile = "/scenes/Level3Content.json";
constexpr const char* kZombieTemplate = "templates/Zombie.json";
// Zombies spawn inside the graveyard's walls.
constexpr float kSpawnHalfSide = 18.f;
constexpr float kOnMesh = 0.3f;
// The player's circle about the graveyard's middle, walked slower than a zombie runs so that
// chasers catch up and attack.
constexpr float kLoopRadius = 8.f;
constexpr float kLoopSpeed = 1.2f;
// About half the zombies notice the player over a measured run with this reach.
constexpr float kDetectionDistance = 12.f;
constexpr int kWalkPointsPerZombie = 3;

// The walk points the zombies share: a ring of eight about the middle, between the graves.
const std::vector<glm::vec3>& walkPointPositions() {
    static const std::vector<glm::vec3> points = {
        {-14.f, 0.f, -14.f}, {0.f, 0.f, -17.f}, {14.f, 0.f, -16.f}, {17.f, 0.f, 0.f},
        {14.f, 0.f, 16.f},   {0.f, 0.f, 5.f},   {-14.f, 0.f, 14.f}, {-17.f, 0.f, 0.f}};
    return points;
}

glm::vec3 loopPosition(int frame) {
    const float theta = kLoopSpeed / kLoopRadius * kFrameTime * static_cast<float>(frame);
    return glm::vec3(kLoopRadius * std::cos(theta), 0.f, kLoopRadius * std::sin(theta));
}

class Lcg {
public:
    float unit() {
        state_ = 1664525u * state_ + 1013904223u;
        return static_cast<float>(static_cast<double>(state_) / 4294967296.0);
    }

private:
    std::uint32_t state_ = 12345;
};

}  // namespace

BrainsScene::BrainsScene(const std::string& contentRoot, int zombies) : world_(1) {
    auto& scenes = world_.service<platform::SceneManager>();
    scenes.setContentRoot(contentRoot);
    scenes.setWaitForParsing(true);
    // The player is there before the scene's objects look for it.
    player_ = world_.createObject("Player");
    player_->setTag("Player");
    player_->transform()->setPosition(loopPosition(0));
    // Health for a million blows: they land and are counted, and the player stays alive.
    auto* character = player_->addComponent<platform::PlayerCharacter>();
    character->maxHealth = character->currentHealth = 1e9f;
    if (!scenes.loadSceneFileNow(contentRoot + kSceneFile, "Level3Content", platform::LoadMode::Additive)) return;
    // The first frame builds the scene and bakes its navigation mesh.
    world_.tick(kFrameTime);
    if (!world_.service<platform::NavService>().mesh()) {
        platform::logError("bench_horde: the graveyard (", kSceneFile, ") baked no navigation mesh; this run is skipped");
        return;
    }
    // Only the placed horde counts.
    for (gloam::ZombieAI* placed : world_.findObjectsOfType<gloam::ZombieAI>(true)) world_.destroy(placed->gameObject());
    ready_ = placeZombies(zombies);
    world_.tick(kFrameTime);
}

bool BrainsScene::placeZombies(int zombies) {
    platform::GameObject* zombieTemplate = platform::Templates::load(world_, kZombieTemplate);
    if (!zombieTemplate) return false;
    std::vector<platform::Ref<platform::Transform>> walkPoints;
    for (const glm::vec3& p : walkPointPositions()) {
        platform::GameObject* point = world_.createObject("Walk Point");
        point->transform()->setPosition(p);
        walkPoints.emplace_back(point->transform());
    }
    const auto& nav = world_.service<platform::NavService>();
    Lcg random;
    int attempts = 0;
    while (zombies_ < zombies) {
        if (++attempts > 100 * zombies) {
            platform::logError("bench_horde: only ", zombies_, " of ", zombies,
                               " zombies found room on the graveyard's navigation mesh; this run is skipped");
            return false;
        }
        const glm::vec3 wanted(kSpawnHalfSide * (2.f * random.unit() - 1.f), 0.f,
                               kSpawnHalfSide * (2.f * random.unit() - 1.f));
        const std::optional<glm::vec3> onMesh = nav.samplePosition(wanted, kOnMesh);
        if (!onMesh) continue;
        const float heading = 360.f * random.unit();
        platform::GameObject* zombie = world_.instantiate(
            *zombieTemplate, *onMesh, glm::angleAxis(glm::radians(heading), glm::vec3(0.f, 1.f, 0.f)));
        auto* brain = zombie->getComponent<gloam::ZombieAI>();
        brain->DetectionDistance = kDetectionDistance;
        brains_.emplace_back(brain);
        brain->WalkPoints.clear();
        for (int k = 0; k < kWalkPointsPerZombie; ++k)
            brain->WalkPoints.push_back(walkPoints[(static_cast<std::size_t>(zombies_) * 3 + k * 5) % walkPoints.size()]);
        ++zombies_;
    }
    return true;
}

void BrainsScene::runFrame(int frame) {
    player_->transform()->setPosition(loopPosition(frame));
    world_.tick(kFrameTime);
    for (const platform::Ref<gloam::ZombieAI>& brain : brains_)
        if (brain && brain->seesPlayer()) ++chasing_;
}

BrainsCounters BrainsScene::counters() const {
    const auto* character = player_->getComponent<platform::PlayerCharacter>();
    return {chasing_, static_cast<std::uint64_t>(character->hitsTaken() - hitsAtReset_)};
}

void BrainsScene::resetCounters() {
    chasing_ = 0;
    hitsAtReset_ = player_->getComponent<platform::PlayerCharacter>()->hitsTaken();
}

}  // namespace horde
