/*
 * Tagged objects are gathered once at start, and a look request picks the nearest of them and
 * raises lookNow. While that flag is up, lateUpdate eases the object toward the pick, about the
 * vertical axis only. A delayed call to lookFalse, found by its registered name, lowers the flag
 * and ends the turn.
 */
#include "ai/squad/CustomSensor.h"

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Registration.h"
#include "platform/core/World.h"

namespace gloam {

using namespace platform;

namespace {

constexpr float kReachSquared = 20.f;  // about 4.47 m
constexpr float kLookTime = 0.5f;

}  // namespace

GLOAM_COMPONENT(CustomSensor, platform::Component) {
    t.field("Enemies", &CustomSensor::Enemies);
    t.field("Enemy", &CustomSensor::Enemy);
    t.field("damping", &CustomSensor::damping);
    t.field("enemyList", &CustomSensor::enemyList);
    t.field("lookNow", &CustomSensor::lookNow);

    t.method("LookAtEnemy", &CustomSensor::LookAtEnemy);
    t.method("lookFalse", &CustomSensor::lookFalse);
}

void CustomSensor::start() {
    Enemies.clear();
    for (GameObject* enemy : world().findAllWithTag("Ai")) Enemies.emplace_back(enemy);
    enemyList.insert(enemyList.end(), Enemies.begin(), Enemies.end());
}

// Distances are compared squared, which saves the square root. Since best starts at the reach, an
// enemy 4 m away (16) can win and one 5 m away (25) cannot. Null means that nobody is in reach.
GameObject* CustomSensor::GetClosestEnemy() {
    logDebug("calaling");
    const glm::vec3 own = transform()->position();
    GameObject* closest = nullptr;
    float best = kReachSquared;
    bool anyLeft = false;
    for (const Ref<GameObject>& entry : enemyList) {
        GameObject* enemy = entry.get();
        if (!enemy) continue;
        anyLeft = true;
        const glm::vec3 offset = enemy->transform()->position() - own;
        const float squared = glm::dot(offset, offset);
        if (squared < best) {
            best = squared;
            closest = enemy;
        }
    }
    if (!anyLeft && !reportedNone_) {
        logInfo("CustomSensor on '", gameObject()->name(), "': no enemy tagged \"Ai\" is left to look at; it keeps its facing");
        reportedNone_ = true;
    }
    return closest;
}

void CustomSensor::LookAtEnemy() {
    Enemy = GetClosestEnemy();
    lookNow = true;
    invoke("lookFalse", kLookTime);
}

void CustomSensor::lateUpdate() {
    if (!lookNow || !Enemy) return;
    glm::vec3 direction = Enemy->transform()->position() - transform()->position();
    direction.y = 0.f;
    // An enemy straight above or below gives no horizontal direction: keep the facing.
    if (glm::length(direction) < 1e-4f) return;
    const float dt = world().time().deltaTime();
    // Each frame covers a share of the remaining angle: at damping 6 and a 0.02 s frame, 12
    // percent, so the turn slows as it nears the enemy.
    transform()->setRotation(slerp(transform()->rotation(), lookRotation(direction), dt * damping));
}

}  // namespace gloam
