/*
 * Drives a hunter as a state machine stepped once per frame: the hunter's own pre-step, the health
 * check that can force Death, the current state's case, then navigation, animation and sight. The
 * distance check enters the standing state at once but reaches walk and run through short delayed
 * routines, guarded by flags so that only one is pending. Two one-second timers run beside the
 * frame loop, one for the attack selector and one, when enabled, for target switching. The steps
 * meet in shared fields: the state, target, isPlayerDetect, isAttacking and Attack_ID.
 */
#pragma once
// What the butcher and the fat brute share: the hunter's fields, its patrol with pauses, the
// distance check with its walk and run delays, the attack stance and selector, the navigation and
// animation steps, the target switch and its holds, the blow, the health bar and death.
// Each hunter derives as `class H : public HunterSteps<H>` and supplies:
//   a State enum, State& state(), platform::PrefabRef& ragdoll(),
//   kName, kRagdollField, kRunSpeed, kPlayerEntry,
//   platform::Transform* companion(), bool isPlayer(const platform::Transform*) const,
//   playAttackSound(), playAttackSound2(), playGetHitkSound();
// and may hide beforeSteps() (run first every frame) and onGetHit() (run before a hit counts).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "ai/antagonists/HealthBarFollow.h"
#include "ai/antagonists/SightCone.h"
#include "ai/squad/FieldOfView.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Value.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/character/DamageInfo.h"
#include "platform/packages/character/EnemyStatus.h"
#include "platform/packages/character/Hittable.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/physics/PhysicsService.h"
#include "platform/ui/Slider.h"

namespace gloam {

// Hunter is still an incomplete type while this base is instantiated. Its State and constants can
// therefore be named only inside member function bodies, which are instantiated later;
// describeHunter takes the state type as a template parameter for the same reason.
template <class Hunter>
class HunterSteps : public platform::Component, public platform::EnemyStatus, public platform::Hittable {
public:
    platform::Ref<platform::Animator> animator;
    // The gait from 0 (stand) through 0.5 (walk) to 1 (run), eased by dampToward and sent to the
    // animator each frame.
    float InputVertical = 0.f;
    int Attack_ID = 0;
    // The fraction of the remaining gap that InputVertical closes per frame; 0 freezes the gait
    // and 1 makes it jump.
    float dumpingInputVertical = 0.f;
    // The walk band lies strictly between this and maxDistanceToRun; beyond maxDistanceToRun the
    // hunter runs.
    float maxDistanceToWalk = 0.f;
    float maxDistanceToRun = 0.f;
    float minDistanceToAttack = 0.f;
    // True in every Idle frame, with or without a target in reach. getTarget starts its hold timer
    // only while this is set.
    bool isAttacking = false;
    platform::Ref<platform::NavMeshAgent> navMeshAgent;
    // Chooses what the agent steers for: the target when true, the waypoint when false. In this
    // class only die clears it.
    bool isPlayerDetect = false;
    int currentWaypoint = 0;
    int lap = 0;
    int totalWaypointPassed = 0;
    // Compared with a distance in the hunter's local space, so its scale counts.
    int nextWaypointPassRadius = 40;
    std::vector<platform::Ref<platform::Transform>> waypointsContainer;
    platform::Ref<platform::Transform> target;
    bool isPatrolIdle = false;
    bool patroingStopDistance = false;
    platform::Ref<FieldOfView> fieldOfView;
    platform::Ref<platform::AudioSource> audioSource;
    platform::AssetRef attackAudioClip;
    platform::AssetRef attackAudioClip2;
    platform::AssetRef deathAudioClip;
    platform::AssetRef getHitAudioClip;
    std::vector<platform::AssetRef> idleAudioClips;
    // The scene's `health`; named apart from EnemyStatus::health(), which reports it.
    int hitPoints = 0;
    platform::Ref<platform::Slider> HealthSlider;
    std::vector<platform::Ref<platform::Transform>> bothTarget;
    bool isMoreTargets = false;
    platform::DamageInfo blowDamage;
    platform::Ref<platform::PlayerCharacter> thirdPersonController;
    platform::SceneEvent OnDeath;
    // True while a walk or run delay is pending; it keeps distanceCheck from starting another
    // routine each frame.
    bool checkDalayWalk = false;
    bool checkDalayRun = false;
    // Seconds the player is kept as target once the hunter stands; adamTargetingTime is the same
    // for a companion.
    float playerTargetingTime = 0.f;
    float adamTargetingTime = 0.f;
    float attackDamageDistance = 2.5f;
    // Where the health bar sits above the hunter's feet, metres.
    float healthBarHeight;

    void start() override;
    void update() override;
    void lateUpdate() override;

    void startTargetingInvoke();
    void Attack();
    void getTarget();
    void targetInterchangeDelay();
    void GetHit(float damage);
    void EndAttack();
    void PlaySound(const platform::AssetRef& audioClip);

    void takeHit(const platform::Hit& hit) override { GetHit(float(hit.damage())); }
    float health() const override { return float(hitPoints); }
    bool seesPlayer() const override { return seesPlayer_; }

    // Read-only views of the private state, for the level's tools and tests.
    bool getHitDelay() const { return getHitDelay_; }
    bool isPlayerTarget() const { return isPlayerTarget_; }
    bool delayTargetArrived() const { return delayTargetArrived_; }
    bool HitingDelay() const { return HitingDelay_; }
    // The player: bothTarget's player entry, or the object tagged "Player" when it is missing.
    platform::Transform* player() const { return player_.get(); }

    // Registers the scene fields in their order, the hunter's state and ragdoll among them under
    // its own names, and the operations the scenes and clips call.
    template <class State>
    static void describeHunter(platform::TypeBuilder<Hunter>& t, const char* stateField, State Hunter::*state,
                               platform::PrefabRef Hunter::*ragdoll);

protected:
    explicit HunterSteps(float barHeight) : healthBarHeight(barHeight) {}


    // Not virtual: update and GetHit call these through self(), so a function of the same name in
    // the hunter hides them. A call without self() would run the empty ones.
    void beforeSteps() {}
    void onGetHit() {}

    platform::Ref<platform::Transform> player_;

private:
    // The cast holds only because each hunter passes itself as the template argument.
    Hunter& self() { return static_cast<Hunter&>(*this); }
    const Hunter& self() const { return static_cast<const Hunter&>(*this); }

    void findPlayer();
    void healthListener();
    void distanceCheck();
    void navigationStep();
    void animationStep();
    void die();
    void dampToward(float goal);
    void setAgentSpeed(float speed);
    void turnTowardTarget();
    void setLowerBodyWeight(float weight);
    // Draws -1, 0, 1, 2 or 3; the upper bound is left out.
    int randomAttack() { return world().random().range(-1, 4); }
    void updateSight();

    platform::Routine walkDelay();
    platform::Routine runDelay();
    platform::Routine patrolPause();
    platform::Routine idleSounds();

    static constexpr float kPatrolSpeed = 1.3f;
    static constexpr float kWalkSpeed = 2.f;
    static constexpr float kStandGoal = 0.f;
    static constexpr float kWalkGoal = 0.5f;
    static constexpr float kRunGoal = 1.f;
    static constexpr float kTurnRate = 1.5f;            // slerp fraction per second of the facing turn
    static constexpr float kGaitDelay = 0.3f;           // from the distance check to the walk or run state
    static constexpr float kTickSeconds = 1.f;          // the attack selector and target switching
    static constexpr float kAttackStanceWeight = 0.5f;  // of the lower-body layer in attack range

    bool getHitDelay_ = false;
    // Picks which of the two hold times getTarget uses.
    bool isPlayerTarget_ = false;
    // A release of the target is already scheduled, so further ticks must not schedule a second
    // one.
    bool delayTargetArrived_ = false;
    // The present target is held; getTarget may not switch until targetInterchangeDelay clears
    // this.
    bool HitingDelay_ = false;
    bool seesPlayer_ = false;
    bool emptyIdleClipsReported_ = false;
};

// Scenes store values under these strings, so renaming a member must leave its string alone;
// hitPoints, for one, is stored as "health". The timers also start Attack, getTarget and
// targetInterchangeDelay by the names registered here.
template <class Hunter>
template <class State>
void HunterSteps<Hunter>::describeHunter(platform::TypeBuilder<Hunter>& t, const char* stateField, State Hunter::*state,
                                   platform::PrefabRef Hunter::*ragdoll) {
    t.field(stateField, state);
    t.field("animator", &Hunter::animator);
    t.field("InputVertical", &Hunter::InputVertical);
    t.field("Attack_ID", &Hunter::Attack_ID);
    t.field("dumpingInputVertical", &Hunter::dumpingInputVertical);
    t.field("maxDistanceToWalk", &Hunter::maxDistanceToWalk);
    t.field("maxDistanceToRun", &Hunter::maxDistanceToRun);
    t.field("minDistanceToAttack", &Hunter::minDistanceToAttack);
    t.field("isAttacking", &Hunter::isAttacking);
    t.field("navMeshAgent", &Hunter::navMeshAgent);
    t.field("isPlayerDetect", &Hunter::isPlayerDetect);
    t.field("currentWaypoint", &Hunter::currentWaypoint);
    t.field("lap", &Hunter::lap);
    t.field("totalWaypointPassed", &Hunter::totalWaypointPassed);
    t.field("nextWaypointPassRadius", &Hunter::nextWaypointPassRadius);
    t.field("waypointsContainer", &Hunter::waypointsContainer);
    t.field("target", &Hunter::target);
    t.field("isPatrolIdle", &Hunter::isPatrolIdle);
    t.field("patroingStopDistance", &Hunter::patroingStopDistance);
    t.field("fieldOfView", &Hunter::fieldOfView);
    t.field("audioSource", &Hunter::audioSource);
    t.field("attackAudioClip", &Hunter::attackAudioClip);
    t.field("attackAudioClip2", &Hunter::attackAudioClip2);
    t.field("deathAudioClip", &Hunter::deathAudioClip);
    t.field("getHitAudioClip", &Hunter::getHitAudioClip);
    t.field("idleAudioClips", &Hunter::idleAudioClips);
    t.field("health", &Hunter::hitPoints);
    t.field("HealthSlider", &Hunter::HealthSlider);
    t.field(Hunter::kRagdollField, ragdoll);
    t.field("bothTarget", &Hunter::bothTarget);
    t.field("isMoreTargets", &Hunter::isMoreTargets);
    t.field("blowDamage", &Hunter::blowDamage);
    t.field("thirdPersonController", &Hunter::thirdPersonController);
    t.field("OnDeath", &Hunter::OnDeath);
    t.field("checkDalayWalk", &Hunter::checkDalayWalk);
    t.field("checkDalayRun", &Hunter::checkDalayRun);
    t.field("playerTargetingTime", &Hunter::playerTargetingTime);
    t.field("adamTargetingTime", &Hunter::adamTargetingTime);
    t.field("attackDamageDistance", &Hunter::attackDamageDistance);
    t.field("healthBarHeight", &Hunter::healthBarHeight);

    t.method("startTargetingInvoke", &Hunter::startTargetingInvoke);
    t.method("Attack", &Hunter::Attack);
    t.method("getTarget", &Hunter::getTarget);
    t.method("targetInterchangeDelay", &Hunter::targetInterchangeDelay);
    t.method("GetHit", &Hunter::GetHit);
    t.method("EndAttack", &Hunter::EndAttack);
    t.method("playAttackSound", &Hunter::playAttackSound);
    t.method("playAttackSound2", &Hunter::playAttackSound2);
    t.method("playGetHitkSound", &Hunter::playGetHitkSound);
}

// References set in the scene win; only empty ones are looked up on the object. A missing agent or
// animator is logged and the brain still runs, as each later use checks for it.
template <class Hunter>
void HunterSteps<Hunter>::start() {
    platform::GameObject* me = gameObject();
    if (!animator) animator = me->getComponent<platform::Animator>();
    if (!navMeshAgent) navMeshAgent = me->getComponent<platform::NavMeshAgent>();
    if (!navMeshAgent) platform::logError(Hunter::kName, " on '", me->name(), "': no NavMeshAgent on the object; it will not move");
    if (!animator)
        platform::logError(Hunter::kName, " on '", me->name(), "': no Animator on the object; its gait and attacks are not shown");
    if (HealthSlider) {
        HealthSlider->gameObject()->setActive(true);
        // The starting hit points become the full length of the bar, so they must be set before
        // start runs.
        HealthSlider->maxValue = float(hitPoints);
    }
    invokeRepeating("Attack", kTickSeconds, kTickSeconds);
    findPlayer();
    if (isMoreTargets) startTargetingInvoke();
    startRoutine(idleSounds());
}

// Prefers the player entry of bothTarget and falls back to the tag. If both fail, player_ stays
// empty, and the blow, the sight check and the switch to the player do nothing.
template <class Hunter>
void HunterSteps<Hunter>::findPlayer() {
    constexpr std::size_t entry = std::size_t(Hunter::kPlayerEntry);
    if (bothTarget.size() > entry && bothTarget[entry]) {
        player_ = bothTarget[entry];
    } else if (platform::GameObject* tagged = world().findWithTag("Player")) {
        player_ = tagged->transform();
    } else {
        platform::logError(Hunter::kName, " on '", gameObject()->name(),
                           "': bothTarget has no player entry and no object is tagged \"Player\"; its blow hurts nobody");
        return;
    }
    thirdPersonController = player_->gameObject()->template getComponent<platform::PlayerCharacter>();
    if (!thirdPersonController)
        platform::logError(Hunter::kName, " on '", gameObject()->name(), "': the player object '",
                           player_->gameObject()->name(), "' has no PlayerCharacter; its blow hurts nobody");
}

template <class Hunter>
void HunterSteps<Hunter>::startTargetingInvoke() {
    invokeRepeating("getTarget", kTickSeconds, kTickSeconds);
    platform::logDebug(Hunter::kName, " on '", gameObject()->name(), "': target switching on");
}

// The order matters: health is checked before the switch, so a fatal hit is carried out in the
// same frame, and navigation and animation come after it, so they use the state and gait just
// chosen.
template <class Hunter>
void HunterSteps<Hunter>::update() {
    using State = typename Hunter::State;
    self().beforeSteps();
    healthListener();
    State& state = self().state();
    switch (state) {
        case State::Idle:
            // May start a delay toward Walk or Run; until it ends the hunter stands here and turns
            // to its target.
            distanceCheck();
            turnTowardTarget();
            isAttacking = true;
            setAgentSpeed(0.f);
            dampToward(kStandGoal);
            break;
        case State::Walk:
            distanceCheck();
            isAttacking = false;
            setAgentSpeed(kWalkSpeed);
            dampToward(kWalkGoal);
            break;
        case State::Run:
            distanceCheck();
            isAttacking = false;
            setAgentSpeed(Hunter::kRunSpeed);
            dampToward(kRunGoal);
            break;
        // Speed and gait stay as they are; attacks are played from Idle, through Attack_ID.
        case State::Attack: break;
        case State::Patrol:
            isAttacking = false;
            // patrolPause clears isPatrolIdle after its wait, and the next frame here sets the
            // hunter walking again.
            setAgentSpeed(isPatrolIdle ? 0.f : kPatrolSpeed);
            dampToward(isPatrolIdle ? kStandGoal : kWalkGoal);
            if (fieldOfView && !fieldOfView->visibleTargets.empty()) {
                // Sighting sets no target; it only ends the patrol. Idle then measures the
                // distance to whatever target holds, and navigation steers for it from this same
                // frame.
                isPlayerDetect = true;
                state = State::Idle;
            }
            break;
        case State::Death:
            die();
            // die has destroyed the object, so the remaining steps are skipped.
            return;
    }
    navigationStep();
    animationStep();
    updateSight();
}

template <class Hunter>
void HunterSteps<Hunter>::lateUpdate() {
    // Without the hit point test, follow would show the bar again after healthListener has hidden
    // it.
    if (hitPoints <= 0 || !HealthSlider) return;
    HealthBarFollow::follow(world(), *HealthSlider, transform()->position() + glm::vec3(0.f, healthBarHeight, 0.f));
}

// Hit points at or below zero override any other state, including one that a delayed routine has
// just set.
template <class Hunter>
void HunterSteps<Hunter>::healthListener() {
    using State = typename Hunter::State;
    if (HealthSlider) HealthSlider->setValue(float(hitPoints));
    if (hitPoints > 0) return;
    self().state() = State::Death;
    if (HealthSlider) HealthSlider->gameObject()->setActive(false);
}

// Raises OnDeath and copies the position and rotation to the ragdoll before the object is
// destroyed, since both need it alive. A missing ragdoll is only logged, and the hunter still
// goes.
template <class Hunter>
void HunterSteps<Hunter>::die() {
    OnDeath.raise();
    isPlayerDetect = false;
    seesPlayer_ = false;
    setAgentSpeed(0.f);
    dampToward(kStandGoal);
    const platform::PrefabRef& body = self().ragdoll();
    if (body.root)
        world().instantiate(*body.root, transform()->position(), transform()->rotation());
    else
        platform::logWarning(Hunter::kName, " on '", gameObject()->name(), "': no ", Hunter::kRagdollField,
                             "; it leaves no body");
    world().destroy(gameObject());
}

// With attack, walk and run distances of 2, 3 and 10, a target at 1.5 makes it stand, at 6 walk
// and at 12 run. At 2.5, or at exactly 3 or 10, no test matches and the present state goes on.
template <class Hunter>
void HunterSteps<Hunter>::distanceCheck() {
    using State = typename Hunter::State;
    if (!target) return;
    const float d = glm::distance(target->position(), transform()->position());
    if (d <= minDistanceToAttack) {
        self().state() = State::Idle;
        // Redrawn on every frame in range; animationStep sends the value on in the same frame.
        Attack_ID = randomAttack();
        setLowerBodyWeight(kAttackStanceWeight);
        return;
    }
    // The full weight returns only once the base layer is back in Locomotion, so an attack still
    // playing keeps its half weight.
    if (animator && animator->isInState(0, "Locomotion")) setLowerBodyWeight(1.f);
    if (d > maxDistanceToWalk && d < maxDistanceToRun) {
        if (!checkDalayWalk) {
            checkDalayWalk = true;
            startRoutine(walkDelay());
        }
        return;
    }
    if (d > maxDistanceToRun && !checkDalayWalk && !checkDalayRun) {
        // Both flags are taken, so no walk delay can start while the run delay is pending and
        // overwrite its result.
        checkDalayWalk = true;
        checkDalayRun = true;
        startRoutine(runDelay());
    }
}

// Sets Walk after 0.3 seconds wherever the target is by then; if it has come into attack range,
// the next distanceCheck returns to Idle. The flag is cleared last, which allows the next delay.
template <class Hunter>
platform::Routine HunterSteps<Hunter>::walkDelay() {
    using State = typename Hunter::State;
    co_await platform::WaitForSeconds{kGaitDelay};
    self().state() = State::Walk;
    checkDalayWalk = false;
}

template <class Hunter>
platform::Routine HunterSteps<Hunter>::runDelay() {
    using State = typename Hunter::State;
    co_await platform::WaitForSeconds{kGaitDelay};
    self().state() = State::Run;
    // Both flags must be released, or distanceCheck could never start another delay.
    checkDalayRun = false;
    checkDalayWalk = false;
}

// Steers first, then tests whether the waypoint is passed, so the next waypoint becomes the
// destination one frame later. Passing is also counted during a hunt, where it drops the state to
// Idle and distanceCheck has to pick the gait again.
template <class Hunter>
void HunterSteps<Hunter>::navigationStep() {
    using State = typename Hunter::State;
    const platform::Transform* waypoint = nullptr;
    const int count = int(waypointsContainer.size());
    // An index out of range or an empty entry leaves waypoint null: a hunt still steers, but no
    // waypoint is counted.
    if (currentWaypoint >= 0 && currentWaypoint < count) waypoint = waypointsContainer[std::size_t(currentWaypoint)].get();

    if (navMeshAgent) {
        if (isPlayerDetect) {
            // Without a target the agent keeps the destination it had.
            if (target) navMeshAgent->setDestination(target->position());
        } else if (waypoint) {
            navMeshAgent->setDestination(waypoint->position());
        }
    }
    if (!waypoint) return;

    glm::vec3 point = waypoint->position();
    // Levels the point with the hunter, so a waypoint placed higher or lower can still be passed.
    point.y = transform()->position().y;
    if (glm::length(transform()->inverseTransformPoint(point)) >= float(nextWaypointPassRadius)) return;
    ++currentWaypoint;
    ++totalWaypointPassed;
    State& state = self().state();
    if (state == State::Patrol) {
        isPatrolIdle = true;
        startRoutine(patrolPause());
    } else {
        state = State::Idle;
    }
    // With three waypoints, passing index 2 makes the index 3, which wraps to 0 and counts a lap.
    if (currentWaypoint >= count) {
        currentWaypoint = 0;
        ++lap;
    }
}

template <class Hunter>
platform::Routine HunterSteps<Hunter>::patrolPause() {
    // Waits 2, 3 or 4 whole seconds, as the range leaves out 5.
    co_await platform::WaitForSeconds{float(world().random().range(2, 5))};
    isPatrolIdle = false;
}

template <class Hunter>
void HunterSteps<Hunter>::animationStep() {
    if (!animator) return;
    animator->setFloat("InputVertical", InputVertical);
    animator->setFloat("InputVertical2", InputVertical);
    animator->setInteger("Attack_ID", Attack_ID);
}

// Called by timer each second. Its main effect is out of range, where distanceCheck leaves
// Attack_ID alone: the selector goes back to 0, so the last attack drawn does not linger.
template <class Hunter>
void HunterSteps<Hunter>::Attack() {
    const bool inRange =
        target && glm::distance(target->position(), transform()->position()) <= minDistanceToAttack;
    Attack_ID = inRange ? randomAttack() : 0;
}

// Runs each second when isMoreTargets is set. A switch holds the new target, but the hold starts
// to run out only on a tick that finds the hunter standing. With playerTargetingTime 5, a switch
// at second 1 and the hunter standing by the tick at 4, the release comes at about 9 and a
// following tick turns to a companion.
template <class Hunter>
void HunterSteps<Hunter>::getTarget() {
    if (!HitingDelay_) {
        platform::Transform* next = nullptr;
        bool toPlayer = false;
        // An empty target is not the player, so the first switch goes to the player.
        if (self().isPlayer(target.get())) {
            next = self().companion();
        } else {
            next = player_.get();
            toPlayer = true;
        }
        // With nobody to switch to, the target stays and no hold is set, so the next tick tries
        // again.
        if (next) {
            target = next;
            isPlayerTarget_ = toPlayer;
            platform::logDebug(Hunter::kName, " on '", gameObject()->name(), "': target ", next->gameObject()->name());
            HitingDelay_ = true;
        }
    }
    if (!delayTargetArrived_ && isAttacking) {
        invoke("targetInterchangeDelay", isPlayerTarget_ ? playerTargetingTime : adamTargetingTime);
        delayTargetArrived_ = true;
    }
}

// Clears both flags together, so the next getTarget tick may switch and later schedule a new
// release.
template <class Hunter>
void HunterSteps<Hunter>::targetInterchangeDelay() {
    delayTargetArrived_ = false;
    HitingDelay_ = false;
}

// Only lowers the hit points; death follows at the next healthListener. The hunter's onGetHit runs
// first and still sees the old value.
template <class Hunter>
void HunterSteps<Hunter>::GetHit(float damage) {
    self().onGetHit();
    // Fractions are cut toward zero: 100 less 12.5 leaves 87, and 1 less 0.4 leaves 0, which
    // kills.
    hitPoints = int(std::trunc(float(hitPoints) - damage));
    getHitDelay_ = true;
}

// Measures the player, whichever target is being hunted. The test is strict: with the default 2.5,
// a player at 2.4 is hurt and one at 2.5 is not.
template <class Hunter>
void HunterSteps<Hunter>::EndAttack() {
    if (!player_ || !thirdPersonController) return;
    if (glm::distance(player_->position(), transform()->position()) < attackDamageDistance)
        thirdPersonController->TakeDamage(blowDamage, false);
}

template <class Hunter>
void HunterSteps<Hunter>::PlaySound(const platform::AssetRef& audioClip) {
    if (audioSource) audioSource->playOneShot(audioClip, 1.f);
}

// Loops without end, waiting 2 to 4 seconds before each grunt. The list is read anew each round,
// so clips added later are played even after the warning.
template <class Hunter>
platform::Routine HunterSteps<Hunter>::idleSounds() {
    for (;;) {
        co_await platform::WaitForSeconds{float(world().random().range(2, 5))};
        if (!idleAudioClips.empty()) {
            PlaySound(idleAudioClips[std::size_t(world().random().range(0, int(idleAudioClips.size())))]);
        } else if (!emptyIdleClipsReported_) {
            emptyIdleClipsReported_ = true;
            platform::logWarning(Hunter::kName, " on '", gameObject()->name(),
                                 "': idleAudioClips is empty; it grunts no idle sounds (reported once)");
        }
    }
}

// Moves a fixed share of the gap per call: with 0.1 and a goal of 0.5, a standing hunter goes to
// 0.05, then 0.095. The clamps keep an odd scene value from overshooting.
template <class Hunter>
void HunterSteps<Hunter>::dampToward(float goal) {
    InputVertical = std::clamp(glm::mix(InputVertical, goal, std::clamp(dumpingInputVertical, 0.f, 1.f)), 0.f, 1.f);
}

template <class Hunter>
void HunterSteps<Hunter>::setAgentSpeed(float speed) {
    if (navMeshAgent) navMeshAgent->speed = speed;
}

template <class Hunter>
void HunterSteps<Hunter>::turnTowardTarget() {
    if (!target) return;
    glm::vec3 direction = target->position() - transform()->position();
    // Turns about the vertical only. A target straight above or below then leaves a zero vector,
    // which gives no direction, hence the return.
    direction.y = 0.f;
    if (glm::length(direction) <= 0.f) return;
    transform()->setRotation(platform::slerp(transform()->rotation(), platform::lookRotation(direction),
                                             world().time().deltaTime() * kTurnRate));
}

template <class Hunter>
void HunterSteps<Hunter>::setLowerBodyWeight(float weight) {
    if (!animator) return;
    const int layer = animator->state().layerIndex("LowerBody");
    // A controller without a "LowerBody" layer yields a negative index and is left alone.
    if (layer >= 0) animator->setLayerWeight(layer, weight);
}

// Only feeds seesPlayer(); the hunt itself starts from the sensor's visibleTargets. The result is
// reset first, so a missing sensor or player reads as not seen.
template <class Hunter>
void HunterSteps<Hunter>::updateSight() {
    seesPlayer_ = false;
    if (!fieldOfView || !player_) return;
    const platform::Transform* eye = fieldOfView->transform();
    // Half of viewAngle is passed, so a sensor set to 90 tests 45, and the ray aims one up vector
    // above the player's origin.
    seesPlayer_ = SightCone::sees(world().template service<platform::PhysicsService>(), eye, player_.get(),
                                  fieldOfView->viewAngle * 0.5f, fieldOfView->viewRadius,
                                  player_->position() + player_->up());
}

}  // namespace gloam
