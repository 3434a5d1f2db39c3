#include "ai/antagonists/Fat.h"

#include <algorithm>
#include <cmath>

#include "ai/antagonists/HealthBarFollow.h"
#include "ai/antagonists/SightCone.h"
#include "ai/squad/IAmPlayer.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Registration.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsService.h"

namespace gloam {

using namespace platform;

namespace {

constexpr float kPatrolSpeed = 1.3f;
constexpr float kWalkSpeed = 2.f;
constexpr float kRunSpeed = 4.f;
constexpr float kStandGoal = 0.f;
constexpr float kWalkGoal = 0.5f;
constexpr float kRunGoal = 1.f;
constexpr float kTurnRate = 1.5f;         // slerp fraction per second of the facing turn
constexpr float kGaitDelay = 0.3f;        // from the distance check to the walk or run state
constexpr float kTickSeconds = 1.f;       // the attack selector and target switching
constexpr float kAttackStanceWeight = 0.5f;  // of the lower-body layer in attack range
constexpr int kCompanionEntry = 0;
constexpr int kPlayerEntry = 1;

glm::vec3 flat(glm::vec3 v) {
    v.y = 0.f;
    return v;
}

}  // namespace

EnumNames describeEnum(Fat::FatState*) {
    return {{"Idle", 0}, {"Walk", 1}, {"Run", 2}, {"Attack", 3}, {"Death", 4}, {"Patrol", 5}};
}

GLOAM_COMPONENT(Fat, platform::Component) {
    t.field("fatState", &Fat::fatState);
    t.field("animator", &Fat::animator);
    t.field("InputVertical", &Fat::InputVertical);
    t.field("Attack_ID", &Fat::Attack_ID);
    t.field("dumpingInputVertical", &Fat::dumpingInputVertical);
    t.field("maxDistanceToWalk", &Fat::maxDistanceToWalk);
    t.field("maxDistanceToRun", &Fat::maxDistanceToRun);
    t.field("minDistanceToAttack", &Fat::minDistanceToAttack);
    t.field("isAttacking", &Fat::isAttacking);
    t.field("navMeshAgent", &Fat::navMeshAgent);
    t.field("isPlayerDetect", &Fat::isPlayerDetect);
    t.field("currentWaypoint", &Fat::currentWaypoint);
    t.field("lap", &Fat::lap);
    t.field("totalWaypointPassed", &Fat::totalWaypointPassed);
    t.field("nextWaypointPassRadius", &Fat::nextWaypointPassRadius);
    t.field("waypointsContainer", &Fat::waypointsContainer);
    t.field("target", &Fat::target);
    t.field("isPatrolIdle", &Fat::isPatrolIdle);
    t.field("patroingStopDistance", &Fat::patroingStopDistance);
    t.field("fieldOfView", &Fat::fieldOfView);
    t.field("audioSource", &Fat::audioSource);
    t.field("attackAudioClip", &Fat::attackAudioClip);
    t.field("attackAudioClip2", &Fat::attackAudioClip2);
    t.field("deathAudioClip", &Fat::deathAudioClip);
    t.field("getHitAudioClip", &Fat::getHitAudioClip);
    t.field("idleAudioClips", &Fat::idleAudioClips);
    t.field("health", &Fat::hitPoints);
    t.field("HealthSlider", &Fat::HealthSlider);
    t.field("fatRagdoll", &Fat::fatRagdoll);
    t.field("bothTarget", &Fat::bothTarget);
    t.field("isMoreTargets", &Fat::isMoreTargets);
    t.field("blowDamage", &Fat::blowDamage);
    t.field("thirdPersonController", &Fat::thirdPersonController);
    t.field("OnDeath", &Fat::OnDeath);
    t.field("checkDalayWalk", &Fat::checkDalayWalk);
    t.field("checkDalayRun", &Fat::checkDalayRun);
    t.field("playerTargetingTime", &Fat::playerTargetingTime);
    t.field("adamTargetingTime", &Fat::adamTargetingTime);
    t.field("attackDamageDistance", &Fat::attackDamageDistance);
    t.field("healthBarHeight", &Fat::healthBarHeight);

    t.method("startTargetingInvoke", &Fat::startTargetingInvoke);
    t.method("Attack", &Fat::Attack);
    t.method("getTarget", &Fat::getTarget);
    t.method("targetInterchangeDelay", &Fat::targetInterchangeDelay);
    t.method("GetHit", &Fat::GetHit);
    t.method("EndAttack", &Fat::EndAttack);
    t.method("playAttackSound", &Fat::playAttackSound);
    t.method("playAttackSound2", &Fat::playAttackSound2);
    t.method("playGetHitkSound", &Fat::playGetHitkSound);
    t.method("getup", &Fat::getup);
}

void Fat::start() {
    GameObject* self = gameObject();
    if (!animator) animator = self->getComponent<Animator>();
    if (!navMeshAgent) navMeshAgent = self->getComponent<NavMeshAgent>();
    if (!navMeshAgent) logError("Fat on '", self->name(), "': no NavMeshAgent on the object; it will not move");
    if (!animator) logError("Fat on '", self->name(), "': no Animator on the object; its gait and attacks are not shown");
    if (HealthSlider) {
        HealthSlider->gameObject()->setActive(true);
        HealthSlider->maxValue = float(hitPoints);
    }
    invokeRepeating("Attack", kTickSeconds, kTickSeconds);
    findPlayer();
    if (isMoreTargets) startTargetingInvoke();
    startRoutine(idleSounds());
}

void Fat::findPlayer() {
    if (bothTarget.size() > std::size_t(kPlayerEntry) && bothTarget[kPlayerEntry]) {
        player_ = bothTarget[kPlayerEntry];
    } else if (GameObject* tagged = world().findWithTag("Player")) {
        player_ = tagged->transform();
    } else {
        logError("Fat on '", gameObject()->name(), "': bothTarget has no player entry and no object is tagged "
                 "\"Player\"; its blow hurts nobody");
        return;
    }
    thirdPersonController = player_->gameObject()->getComponent<PlayerCharacter>();
    if (!thirdPersonController)
        logError("Fat on '", gameObject()->name(), "': the player object '", player_->gameObject()->name(),
                 "' has no PlayerCharacter; its blow hurts nobody");
}

void Fat::startTargetingInvoke() {
    invokeRepeating("getTarget", kTickSeconds, kTickSeconds);
    logDebug("Fat on '", gameObject()->name(), "': target switching on");
}

void Fat::update() {
    if (gettingUp_ && !(blender_ && blender_->gettingUp())) finishGetUp();
    healthListener();
    switch (fatState) {
        case FatState::Idle:
            distanceCheck();
            turnTowardTarget();
            isAttacking = true;
            setAgentSpeed(0.f);
            dampToward(kStandGoal);
            break;
        case FatState::Walk:
            distanceCheck();
            isAttacking = false;
            setAgentSpeed(kWalkSpeed);
            dampToward(kWalkGoal);
            break;
        case FatState::Run:
            distanceCheck();
            isAttacking = false;
            setAgentSpeed(kRunSpeed);
            dampToward(kRunGoal);
            break;
        case FatState::Attack: break;
        case FatState::Patrol:
            isAttacking = false;
            setAgentSpeed(isPatrolIdle ? 0.f : kPatrolSpeed);
            dampToward(isPatrolIdle ? kStandGoal : kWalkGoal);
            if (fieldOfView && !fieldOfView->visibleTargets.empty()) {
                isPlayerDetect = true;
                fatState = FatState::Idle;
            }
            break;
        case FatState::Death:
            die();
            return;
    }
    navigationStep();
    animationStep();
    updateSight();
}

void Fat::lateUpdate() {
    if (hitPoints <= 0 || !HealthSlider) return;
    HealthBarFollow::follow(world(), *HealthSlider, transform()->position() + glm::vec3(0.f, healthBarHeight, 0.f));
}

void Fat::healthListener() {
    if (HealthSlider) HealthSlider->setValue(float(hitPoints));
    if (hitPoints > 0) return;
    fatState = FatState::Death;
    if (HealthSlider) HealthSlider->gameObject()->setActive(false);
}

void Fat::die() {
    OnDeath.raise();
    isPlayerDetect = false;
    seesPlayer_ = false;
    setAgentSpeed(0.f);
    dampToward(kStandGoal);
    if (fatRagdoll.root)
        world().instantiate(*fatRagdoll.root, transform()->position(), transform()->rotation());
    else
        logWarning("Fat on '", gameObject()->name(), "': no fatRagdoll; it leaves no body");
    world().destroy(gameObject());
}

void Fat::distanceCheck() {
    if (!target) return;
    const float d = glm::distance(target->position(), transform()->position());
    if (d <= minDistanceToAttack) {
        fatState = FatState::Idle;
        Attack_ID = randomAttack();
        setLowerBodyWeight(kAttackStanceWeight);
        return;
    }
    if (animator && animator->isInState(0, "Locomotion")) setLowerBodyWeight(1.f);
    if (d > maxDistanceToWalk && d < maxDistanceToRun) {
        if (!checkDalayWalk) {
            checkDalayWalk = true;
            startRoutine(walkDelay());
        }
        return;
    }
    if (d > maxDistanceToRun && !checkDalayWalk && !checkDalayRun) {
        checkDalayWalk = true;
        checkDalayRun = true;
        startRoutine(runDelay());
    }
}

Routine Fat::walkDelay() {
    co_await WaitForSeconds{kGaitDelay};
    fatState = FatState::Walk;
    checkDalayWalk = false;
}

Routine Fat::runDelay() {
    co_await WaitForSeconds{kGaitDelay};
    fatState = FatState::Run;
    checkDalayRun = false;
    checkDalayWalk = false;
}

void Fat::navigationStep() {
    const Transform* waypoint = nullptr;
    const int count = int(waypointsContainer.size());
    if (currentWaypoint >= 0 && currentWaypoint < count) waypoint = waypointsContainer[std::size_t(currentWaypoint)].get();

    if (navMeshAgent) {
        if (isPlayerDetect) {
            if (target) navMeshAgent->setDestination(target->position());
        } else if (waypoint) {
            navMeshAgent->setDestination(waypoint->position());
        }
    }
    if (!waypoint) return;

    glm::vec3 point = waypoint->position();
    point.y = transform()->position().y;
    if (glm::length(transform()->inverseTransformPoint(point)) >= float(nextWaypointPassRadius)) return;
    ++currentWaypoint;
    ++totalWaypointPassed;
    if (fatState == FatState::Patrol) {
        isPatrolIdle = true;
        startRoutine(patrolPause());
    } else {
        fatState = FatState::Idle;
    }
    if (currentWaypoint >= count) {
        currentWaypoint = 0;
        ++lap;
    }
}

Routine Fat::patrolPause() {
    co_await WaitForSeconds{float(world().random().range(2, 5))};
    isPatrolIdle = false;
}

void Fat::animationStep() {
    if (!animator) return;
    animator->setFloat("InputVertical", InputVertical);
    animator->setFloat("InputVertical2", InputVertical);
    animator->setInteger("Attack_ID", Attack_ID);
}

void Fat::Attack() {
    const bool inRange =
        target && glm::distance(target->position(), transform()->position()) <= minDistanceToAttack;
    Attack_ID = inRange ? randomAttack() : 0;
}

int Fat::randomAttack() { return world().random().range(-1, 4); }

void Fat::getTarget() {
    if (!HitingDelay_) {
        Transform* next = nullptr;
        bool toPlayer = false;
        if (isPlayer(target.get())) {
            next = companion();
        } else {
            next = player_.get();
            toPlayer = true;
        }
        if (next) {
            target = next;
            isPlayerTarget_ = toPlayer;
            logDebug("Fat on '", gameObject()->name(), "': target ", next->gameObject()->name());
            HitingDelay_ = true;
        }
    }
    if (!delayTargetArrived_ && isAttacking) {
        invoke("targetInterchangeDelay", isPlayerTarget_ ? playerTargetingTime : adamTargetingTime);
        delayTargetArrived_ = true;
    }
}

Transform* Fat::companion() const {
    if (bothTarget.size() > std::size_t(kCompanionEntry) && bothTarget[kCompanionEntry])
        return bothTarget[kCompanionEntry].get();
    return nullptr;
}

// The player carries the IAmPlayer marker; the tagged player stands for it on a level that left
// the marker off.
bool Fat::isPlayer(const Transform* t) const {
    if (!t) return false;
    return t->gameObject()->getComponent<IAmPlayer>() != nullptr || (player_ && t == player_.get());
}

void Fat::targetInterchangeDelay() {
    delayTargetArrived_ = false;
    HitingDelay_ = false;
}

void Fat::GetHit(float damage) {
    if (fatState == FatState::Patrol) fatState = FatState::Idle;
    isPlayerDetect = true;
    hitPoints = int(std::trunc(float(hitPoints) - damage));
    getHitDelay_ = true;
}

void Fat::takeHit(const Hit& hit) { GetHit(float(hit.damage())); }

void Fat::EndAttack() {
    if (!player_ || !thirdPersonController) return;
    if (glm::distance(player_->position(), transform()->position()) < attackDamageDistance)
        thirdPersonController->TakeDamage(blowDamage, false);
}

// The clips' sound events are bound, but the brute keeps quiet on them: its voice is the idle grunts.
void Fat::playAttackSound() {}
void Fat::playAttackSound2() {}
void Fat::playGetHitkSound() {}

void Fat::PlaySound(const AssetRef& audioClip) {
    if (audioSource) audioSource->playOneShot(audioClip, 1.f);
}

void Fat::getup() {
    if (!blender_) blender_ = gameObject()->getComponent<RagdollBlender>();
    if (!blender_) {
        if (!noBlenderReported_) {
            noBlenderReported_ = true;
            logWarning("Fat on '", gameObject()->name(), "': getup found no RagdollBlender on the object; it stays "
                       "as it lies (reported once)");
        }
        return;
    }
    blender_->getUp(0.f);
    gettingUp_ = true;
}

void Fat::finishGetUp() {
    gettingUp_ = false;
    if (animator) animator->setEnabled(true);
}

Routine Fat::idleSounds() {
    for (;;) {
        co_await WaitForSeconds{float(world().random().range(2, 5))};
        if (!idleAudioClips.empty()) {
            PlaySound(idleAudioClips[std::size_t(world().random().range(0, int(idleAudioClips.size())))]);
        } else if (!emptyIdleClipsReported_) {
            emptyIdleClipsReported_ = true;
            logWarning("Fat on '", gameObject()->name(), "': idleAudioClips is empty; it grunts no idle sounds "
                       "(reported once)");
        }
    }
}

void Fat::dampToward(float goal) {
    InputVertical = std::clamp(glm::mix(InputVertical, goal, std::clamp(dumpingInputVertical, 0.f, 1.f)), 0.f, 1.f);
}

void Fat::setAgentSpeed(float speed) {
    if (navMeshAgent) navMeshAgent->speed = speed;
}

void Fat::turnTowardTarget() {
    if (!target) return;
    const glm::vec3 direction = flat(target->position() - transform()->position());
    if (glm::length(direction) <= 0.f) return;
    transform()->setRotation(
        slerp(transform()->rotation(), lookRotation(direction), world().time().deltaTime() * kTurnRate));
}

void Fat::setLowerBodyWeight(float weight) {
    if (!animator) return;
    const int layer = animator->state().layerIndex("LowerBody");
    if (layer >= 0) animator->setLayerWeight(layer, weight);
}

void Fat::updateSight() {
    seesPlayer_ = false;
    if (!fieldOfView || !player_) return;
    const Transform* eye = fieldOfView->transform();
    seesPlayer_ = SightCone::sees(world().service<PhysicsService>(), eye, player_.get(), fieldOfView->viewAngle * 0.5f,
                                  fieldOfView->viewRadius, player_->position() + player_->up());
}

}  // namespace gloam
