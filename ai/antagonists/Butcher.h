#pragma once
// The butcher hunter's brain. It patrols its waypoints with short pauses until its view sensor
// lists a target, then hunts that target for good: walks or runs by distance, stands and faces it
// within attack range while the animation controller plays the attack an integer selector picks.
// It can switch its target between the player and two companions, shows its hit points on a
// health bar that follows it on screen, and on death raises OnDeath and leaves a ragdoll copy in
// its place. The attack clips call EndAttack (the blow) and the sound operations; hits arrive at
// GetHit, by scene binding or as a Hittable.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "ai/squad/FieldOfView.h"
#include "ai/squad/IAmZombie.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/Transform.h"
#include "platform/core/Value.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/character/DamageInfo.h"
#include "platform/packages/character/EnemyStatus.h"
#include "platform/packages/character/Hittable.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/ui/Slider.h"

namespace gloam {

class Butcher : public platform::Component, public platform::EnemyStatus, public platform::Hittable {
public:
    enum class ButcherState : std::int32_t { Idle = 0, Walk = 1, Run = 2, Attack = 3, Death = 4, Patrol = 5 };

    ButcherState butcherState = ButcherState::Idle;
    platform::Ref<platform::Animator> animator;
    float InputVertical = 0.f;
    int Attack_ID = 0;
    float dumpingInputVertical = 0.f;
    float maxDistanceToWalk = 0.f;
    float maxDistanceToRun = 0.f;
    float minDistanceToAttack = 0.f;
    bool isAttacking = false;
    platform::Ref<platform::NavMeshAgent> navMeshAgent;
    bool isPlayerDetect = false;
    int currentWaypoint = 0;
    int lap = 0;
    int totalWaypointPassed = 0;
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
    platform::PrefabRef butcherRagdoll;
    std::vector<platform::Ref<platform::Transform>> bothTarget;  // companion 0, companion 1, player
    bool isMoreTargets = false;
    platform::DamageInfo blowDamage;
    platform::Ref<platform::PlayerCharacter> thirdPersonController;
    platform::SceneEvent OnDeath;
    bool checkDalayWalk = false;
    bool checkDalayRun = false;
    float playerTargetingTime = 0.f;
    float adamTargetingTime = 0.f;
    float attackDamageDistance = 2.5f;
    // Where the health bar sits above the hunter's feet, metres.
    float healthBarHeight = 2.4f;

    void start() override;
    void update() override;
    void lateUpdate() override;

    void startTargetingInvoke();
    void Attack();
    void getTarget();
    void targetInterchangeDelay();
    void GetHit(float damage);
    void EndAttack();
    void playAttackSound();
    void playAttackSound2();
    void playGetHitkSound();
    void playSound1();
    void PlaySound(const platform::AssetRef& audioClip);

    void takeHit(const platform::Hit& hit) override;
    int relayRank() const override { return HitRelayRank::butcher; }
    float health() const override { return float(hitPoints); }
    bool seesPlayer() const override { return seesPlayer_; }

    // Read-only views of the private state, for the level's tools and tests.
    bool getHitDelay() const { return getHitDelay_; }
    bool isPlayerTarget() const { return isPlayerTarget_; }
    bool delayTargetArrived() const { return delayTargetArrived_; }
    bool HitingDelay() const { return HitingDelay_; }
    // The player: bothTarget entry 2, or the object tagged "Player" when the list is shorter.
    platform::Transform* player() const { return player_.get(); }

private:
    void healthListener();
    void distanceCheck();
    void navigationStep();
    void animationStep();
    void die();
    void dampToward(float goal);
    void setAgentSpeed(float speed);
    void turnTowardTarget();
    void setLowerBodyWeight(float weight);
    int randomAttack();
    bool isPlayer(const platform::Transform* t) const;
    // The companion entry the draw names, or the other one when that entry is missing.
    platform::Transform* companion(int preferred) const;
    void findPlayer();
    void updateSight();

    platform::Routine walkDelay();
    platform::Routine runDelay();
    platform::Routine patrolPause();
    platform::Routine idleSounds();

    bool getHitDelay_ = false;
    bool isPlayerTarget_ = false;
    bool delayTargetArrived_ = false;
    bool HitingDelay_ = false;
    bool seesPlayer_ = false;
    bool emptyIdleClipsReported_ = false;
    platform::Ref<platform::Transform> player_;
};

platform::EnumNames describeEnum(Butcher::ButcherState*);

}  // namespace gloam
