#include "ai/antagonists/Butcher.h"

#include <algorithm>
#include <cmath>

#include "ai/antagonists/HealthBarFollow.h"
#include "ai/antagonists/SightCone.h"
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
constexpr float kRunSpeed = 3.f;
constexpr float kStandGoal = 0.f;
constexpr float kWalkGoal = 0.5f;
constexpr float kRunGoal = 1.f;
constexpr float kTurnRate = 1.5f;         // slerp fraction per second of the facing turn
constexpr float kGaitDelay = 0.3f;        // from the distance check to the walk or run state
constexpr float kTickSeconds = 1.f;       // the attack selector and target switching
constexpr float kAttackStanceWeight = 0.5f;  // of the lower-body layer in attack range
constexpr int kPlayerEntry = 2;

glm::vec3 flat(glm::vec3 v) {
    v.y = 0.f;
    return v;
}

}  // namespace

EnumNames describeEnum(Butcher::ButcherState*) {
    return {{"Idle", 0}, {"Walk", 1}, {"Run", 2}, {"Attack", 3}, {"Death", 4}, {"Patrol", 5}};
}

GLOAM_COMPONENT(Butcher, platform::Component) {
    t.field("butcherState", &Butcher::butcherState);
    t.field("animator", &Butcher::animator);
    t.field("InputVertical", &Butcher::InputVertical);
    t.field("Attack_ID", &Butcher::Attack_ID);
    t.field("dumpingInputVertical", &Butcher::dumpingInputVertical);
    t.field("maxDistanceToWalk", &Butcher::maxDistanceToWalk);
    t.field("maxDistanceToRun", &Butcher::maxDistanceToRun);
    t.field("minDistanceToAttack", &Butcher::minDistanceToAttack);
    t.field("isAttacking", &Butcher::isAttacking);
    t.field("navMeshAgent", &Butcher::navMeshAgent);
    t.field("isPlayerDetect", &Butcher::isPlayerDetect);
    t.field("currentWaypoint", &Butcher::currentWaypoint);
    t.field("lap", &Butcher::lap);
    t.field("totalWaypointPassed", &Butcher::totalWaypointPassed);
    t.field("nextWaypointPassRadius", &Butcher::nextWaypointPassRadius);
    t.field("waypointsContainer", &Butcher::waypointsContainer);
    t.field("target", &Butcher::target);
    t.field("isPatrolIdle", &Butcher::isPatrolIdle);
    t.field("patroingStopDistance", &Butcher::patroingStopDistance);
    t.field("fieldOfView", &Butcher::fieldOfView);
    t.field("audioSource", &Butcher::audioSource);
    t.field("attackAudioClip", &Butcher::attackAudioClip);
    t.field("attackAudioClip2", &Butcher::attackAudioClip2);
    t.field("deathAudioClip", &Butcher::deathAudioClip);
    t.field("getHitAudioClip", &Butcher::getHitAudioClip);
    t.field("idleAudioClips", &Butcher::idleAudioClips);
    t.field("health", &Butcher::hitPoints);
    t.field("HealthSlider", &Butcher::HealthSlider);
    t.field("butcherRagdoll", &Butcher::butcherRagdoll);
    t.field("bothTarget", &Butcher::bothTarget);
    t.field("isMoreTargets", &Butcher::isMoreTargets);
    t.field("blowDamage", &Butcher::blowDamage);
    t.field("thirdPersonController", &Butcher::thirdPersonController);
    t.field("OnDeath", &Butcher::OnDeath);
    t.field("checkDalayWalk", &Butcher::checkDalayWalk);
    t.field("checkDalayRun", &Butcher::checkDalayRun);
    t.field("playerTargetingTime", &Butcher::playerTargetingTime);
    t.field("adamTargetingTime", &Butcher::adamTargetingTime);
    t.field("attackDamageDistance", &Butcher::attackDamageDistance);
    t.field("healthBarHeight", &Butcher::healthBarHeight);

    t.method("startTargetingInvoke", &Butcher::startTargetingInvoke);
    t.method("Attack", &Butcher::Attack);
    t.method("getTarget", &Butcher::getTarget);
    t.method("targetInterchangeDelay", &Butcher::targetInterchangeDelay);
    t.method("GetHit", &Butcher::GetHit);
    t.method("EndAttack", &Butcher::EndAttack);
    t.method("playAttackSound", &Butcher::playAttackSound);
    t.method("playAttackSound2", &Butcher::playAttackSound2);
    t.method("playGetHitkSound", &Butcher::playGetHitkSound);
    t.method("playSound1", &Butcher::playSound1);
}

void Butcher::start() {
    GameObject* self = gameObject();
    if (!animator) animator = self->getComponent<Animator>();
    if (!navMeshAgent) navMeshAgent = self->getComponent<NavMeshAgent>();
    if (!navMeshAgent) logError("Butcher on '", self->name(), "': no NavMeshAgent on the object; it will not move");
    if (!animator) logError("Butcher on '", self->name(), "': no Animator on the object; its gait and attacks are not shown");
    if (HealthSlider) {
        HealthSlider->gameObject()->setActive(true);
        HealthSlider->maxValue = float(hitPoints);
    }
    invokeRepeating("Attack", kTickSeconds, kTickSeconds);
    findPlayer();
    if (isMoreTargets) startTargetingInvoke();
    startRoutine(idleSounds());
}

void Butcher::findPlayer() {
    if (bothTarget.size() > std::size_t(kPlayerEntry) && bothTarget[kPlayerEntry]) {
        player_ = bothTarget[kPlayerEntry];
    } else if (GameObject* tagged = world().findWithTag("Player")) {
        player_ = tagged->transform();
    } else {
        logError("Butcher on '", gameObject()->name(), "': bothTarget has no player entry and no object is tagged "
                 "\"Player\"; its blow hurts nobody");
        return;
    }
    thirdPersonController = player_->gameObject()->getComponent<PlayerCharacter>();
    if (!thirdPersonController)
        logError("Butcher on '", gameObject()->name(), "': the player object '", player_->gameObject()->name(),
                 "' has no PlayerCharacter; its blow hurts nobody");
}

void Butcher::startTargetingInvoke() {
    invokeRepeating("getTarget", kTickSeconds, kTickSeconds);
    logDebug("Butcher on '", gameObject()->name(), "': target switching on");
}

void Butcher::update() {
    healthListener();
    switch (butcherState) {
        case ButcherState::Idle:
            distanceCheck();
            turnTowardTarget();
            isAttacking = true;
            setAgentSpeed(0.f);
            dampToward(kStandGoal);
            break;
        case ButcherState::Walk:
            distanceCheck();
            isAttacking = false;
            setAgentSpeed(kWalkSpeed);
            dampToward(kWalkGoal);
            break;
        case ButcherState::Run:
            distanceCheck();
            isAttacking = false;
            setAgentSpeed(kRunSpeed);
            dampToward(kRunGoal);
            break;
        case ButcherState::Attack: break;
        case ButcherState::Patrol:
            isAttacking = false;
            setAgentSpeed(isPatrolIdle ? 0.f : kPatrolSpeed);
            dampToward(isPatrolIdle ? kStandGoal : kWalkGoal);
            if (fieldOfView && !fieldOfView->visibleTargets.empty()) {
                isPlayerDetect = true;
                butcherState = ButcherState::Idle;
            }
            break;
        case ButcherState::Death:
            die();
            return;
    }
    navigationStep();
    animationStep();
    updateSight();
}

void Butcher::lateUpdate() {
    if (hitPoints <= 0 || !HealthSlider) return;
    HealthBarFollow::follow(world(), *HealthSlider, transform()->position() + glm::vec3(0.f, healthBarHeight, 0.f));
}

void Butcher::healthListener() {
    if (HealthSlider) HealthSlider->setValue(float(hitPoints));
    if (hitPoints > 0) return;
    butcherState = ButcherState::Death;
    if (HealthSlider) HealthSlider->gameObject()->setActive(false);
}

void Butcher::die() {
    OnDeath.raise();
    isPlayerDetect = false;
    seesPlayer_ = false;
    setAgentSpeed(0.f);
    dampToward(kStandGoal);
    if (butcherRagdoll.root)
        world().instantiate(*butcherRagdoll.root, transform()->position(), transform()->rotation());
    else
        logWarning("Butcher on '", gameObject()->name(), "': no butcherRagdoll; it leaves no body");
    world().destroy(gameObject());
}

void Butcher::distanceCheck() {
    if (!target) return;
    const float d = glm::distance(target->position(), transform()->position());
    if (d <= minDistanceToAttack) {
        butcherState = ButcherState::Idle;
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

Routine Butcher::walkDelay() {
    co_await WaitForSeconds{kGaitDelay};
    butcherState = ButcherState::Walk;
    checkDalayWalk = false;
}

Routine Butcher::runDelay() {
    co_await WaitForSeconds{kGaitDelay};
    butcherState = ButcherState::Run;
    checkDalayRun = false;
    checkDalayWalk = false;
}

void Butcher::navigationStep() {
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
    if (butcherState == ButcherState::Patrol) {
        isPatrolIdle = true;
        startRoutine(patrolPause());
    } else {
        butcherState = ButcherState::Idle;
    }
    if (currentWaypoint >= count) {
        currentWaypoint = 0;
        ++lap;
    }
}

Routine Butcher::patrolPause() {
    co_await WaitForSeconds{float(world().random().range(2, 5))};
    isPatrolIdle = false;
}

void Butcher::animationStep() {
    if (!animator) return;
    animator->setFloat("InputVertical", InputVertical);
    animator->setFloat("InputVertical2", InputVertical);
    animator->setInteger("Attack_ID", Attack_ID);
}

void Butcher::Attack() {
    const bool inRange =
        target && glm::distance(target->position(), transform()->position()) <= minDistanceToAttack;
    Attack_ID = inRange ? randomAttack() : 0;
}

int Butcher::randomAttack() { return world().random().range(-1, 4); }

void Butcher::getTarget() {
    if (!HitingDelay_) {
        Transform* next = nullptr;
        bool toPlayer = false;
        if (isPlayer(target.get())) {
            next = companion(world().random().range(0, 10) > 5 ? 1 : 0);
        } else {
            next = player_.get();
            toPlayer = true;
        }
        if (next) {
            target = next;
            isPlayerTarget_ = toPlayer;
            logDebug("Butcher on '", gameObject()->name(), "': target ", next->gameObject()->name());
            HitingDelay_ = true;
        }
    }
    if (!delayTargetArrived_ && isAttacking) {
        invoke("targetInterchangeDelay", isPlayerTarget_ ? playerTargetingTime : adamTargetingTime);
        delayTargetArrived_ = true;
    }
}

Transform* Butcher::companion(int preferred) const {
    for (const int entry : {preferred, 1 - preferred})
        if (std::size_t(entry) < bothTarget.size() && bothTarget[std::size_t(entry)])
            return bothTarget[std::size_t(entry)].get();
    return nullptr;
}

bool Butcher::isPlayer(const Transform* t) const { return t && player_ && t == player_.get(); }

void Butcher::targetInterchangeDelay() {
    delayTargetArrived_ = false;
    HitingDelay_ = false;
}

void Butcher::GetHit(float damage) {
    hitPoints = int(std::trunc(float(hitPoints) - damage));
    getHitDelay_ = true;
}

void Butcher::takeHit(const Hit& hit) { GetHit(float(hit.damage())); }

void Butcher::EndAttack() {
    if (!player_ || !thirdPersonController) return;
    if (glm::distance(player_->position(), transform()->position()) < attackDamageDistance)
        thirdPersonController->TakeDamage(blowDamage, false);
}

void Butcher::playAttackSound() { PlaySound(attackAudioClip); }
void Butcher::playAttackSound2() { PlaySound(attackAudioClip2); }
void Butcher::playGetHitkSound() { PlaySound(getHitAudioClip); }
void Butcher::playSound1() {}

void Butcher::PlaySound(const AssetRef& audioClip) {
    if (audioSource) audioSource->playOneShot(audioClip, 1.f);
}

Routine Butcher::idleSounds() {
    for (;;) {
        co_await WaitForSeconds{float(world().random().range(2, 5))};
        if (!idleAudioClips.empty()) {
            PlaySound(idleAudioClips[std::size_t(world().random().range(0, int(idleAudioClips.size())))]);
        } else if (!emptyIdleClipsReported_) {
            emptyIdleClipsReported_ = true;
            logWarning("Butcher on '", gameObject()->name(), "': idleAudioClips is empty; it grunts no idle sounds "
                       "(reported once)");
        }
    }
}

void Butcher::dampToward(float goal) {
    InputVertical = std::clamp(glm::mix(InputVertical, goal, std::clamp(dumpingInputVertical, 0.f, 1.f)), 0.f, 1.f);
}

void Butcher::setAgentSpeed(float speed) {
    if (navMeshAgent) navMeshAgent->speed = speed;
}

void Butcher::turnTowardTarget() {
    if (!target) return;
    const glm::vec3 direction = flat(target->position() - transform()->position());
    if (glm::length(direction) <= 0.f) return;
    transform()->setRotation(
        slerp(transform()->rotation(), lookRotation(direction), world().time().deltaTime() * kTurnRate));
}

void Butcher::setLowerBodyWeight(float weight) {
    if (!animator) return;
    const int layer = animator->state().layerIndex("LowerBody");
    if (layer >= 0) animator->setLayerWeight(layer, weight);
}

void Butcher::updateSight() {
    seesPlayer_ = false;
    if (!fieldOfView || !player_) return;
    const Transform* eye = fieldOfView->transform();
    seesPlayer_ = SightCone::sees(world().service<PhysicsService>(), eye, player_.get(), fieldOfView->viewAngle * 0.5f,
                                  fieldOfView->viewRadius, player_->position() + player_->up());
}

}  // namespace gloam
