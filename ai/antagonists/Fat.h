#pragma once
// The fat brute's brain. It patrols its waypoints with short pauses until its view sensor lists a
// target or a hit lands, then hunts its target for good: walks or runs by distance, stands and
// faces it within attack range while the animation controller plays the attack an integer
// selector picks. It can switch its target back and forth between the player and a companion,
// shows its hit points on a health bar that follows it on screen, and on death raises OnDeath and
// leaves a ragdoll copy in its place. Knocked limp, `getup` stands it up again through the body's
// RagdollBlender. Hits arrive at GetHit, by scene binding or as a Hittable.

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
#include "platform/packages/character/RagdollBlender.h"
#include "platform/ui/Slider.h"

namespace gloam {

class Fat : public platform::Component, public platform::EnemyStatus, public platform::Hittable {
public:
    enum class FatState : std::int32_t { Idle = 0, Walk = 1, Run = 2, Attack = 3, Death = 4, Patrol = 5 };

    FatState fatState = FatState::Idle;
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
    platform::PrefabRef fatRagdoll;
    std::vector<platform::Ref<platform::Transform>> bothTarget;  // companion 0, player 1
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
    float healthBarHeight = 2.3f;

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
    void PlaySound(const platform::AssetRef& audioClip);
    // Stands the limp body up through the RagdollBlender on this object; the animator runs again
    // once the get-up has played.
    void getup();

    void takeHit(const platform::Hit& hit) override;
    int relayRank() const override { return HitRelayRank::fat; }
    float health() const override { return float(hitPoints); }
    bool seesPlayer() const override { return seesPlayer_; }

    // Read-only views of the private state, for the level's tools and tests.
    bool getHitDelay() const { return getHitDelay_; }
    bool isPlayerTarget() const { return isPlayerTarget_; }
    bool delayTargetArrived() const { return delayTargetArrived_; }
    bool HitingDelay() const { return HitingDelay_; }
    bool gettingUp() const { return gettingUp_; }
    // The player: bothTarget entry 1, or the object tagged "Player" when that entry is missing.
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
    platform::Transform* companion() const;
    void findPlayer();
    void updateSight();
    void finishGetUp();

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
    bool noBlenderReported_ = false;
    bool gettingUp_ = false;
    platform::Ref<platform::Transform> player_;
    platform::Ref<platform::RagdollBlender> blender_;
};

platform::EnumNames describeEnum(Fat::FatState*);

}  // namespace gloam
