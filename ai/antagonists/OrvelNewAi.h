#pragma once
// The armed squad hunter's brain. It keeps an explicit state: it patrols its points with a wait at
// each, joins a chase when it sees the player, when a squad mate that sees the player alerts it
// (TellOthers), when it is hit through its trigger volume, or at once if always alert in shooting
// mode; it gives up only on a player out of sight and nearer than maxDistanceToIgnore. In melee
// mode it punches at arm's length (the clip calls EndAttack at the blow); in shooting mode it
// stops within 7 m of a player it sees and the shooting clip calls instBullet for each shot.
// Either attack clip calls NAVMeshEnable at its end. At 0 hit points it plays its death pose,
// raises Death and is removed 5 s later.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "ai/squad/IAmZombie.h"
#include "ai/squad/WalkPointCursor.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/Transform.h"
#include "platform/core/Value.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/character/DamageInfo.h"
#include "platform/packages/character/EnemyStatus.h"
#include "platform/packages/character/Hittable.h"
#include "platform/packages/character/PlayerCharacter.h"

namespace gloam {

class OrvelNewAi : public platform::Component, public platform::EnemyStatus, public platform::Hittable {
public:
    enum class AiState : std::int32_t { AI = 0, Dummy = 1, Shooting = 2 };
    enum class EnemyState : std::int32_t { Patrol = 0, Chasing = 1, Attacing = 2, Idle = 3, Death = 4 };

    AiState aiState = AiState::AI;
    bool VisionOn = true;
    int CurrentHealth = 0;
    bool isTutorial = false;
    platform::Ref<platform::GameObject> ShootButtonGlow;
    platform::Ref<platform::GameObject> MainCamera;
    platform::Ref<platform::Transform> Player;
    platform::Ref<platform::GameObject> player;
    std::vector<platform::Ref<platform::GameObject>> PlayerCanvas;
    float Timeleft = 5.f;
    bool isInFov = false;  // sees the player now; read by TellOthers
    platform::Ref<platform::Transform> heardSoundPosition;
    float PositionGatherTime = 1.f;
    bool FirstSite = false;
    bool heardSound = false;
    bool IsInTimeSlowArea = false;
    platform::DamageInfo blowDamage;
    platform::Ref<platform::Transform> VisionCenterPoint;
    float MaxAngle = 0.f;
    float MaxRadius = 0.f;
    std::vector<platform::Ref<platform::Transform>> WalkPoints;
    platform::Ref<platform::GameObject> OnDeath;  // the death cutscene's object
    platform::Ref<platform::AudioSource> PatrolSound;
    platform::Ref<platform::AudioSource> ChaseSound;
    platform::Ref<platform::AudioSource> laugh;
    int reduceHealth = 0;
    platform::SceneEvent Death;
    platform::SceneEvent OnDetection;
    EnemyState enemyState = EnemyState::Patrol;
    bool AlwaysAlert = false;
    float maxDistanceToIgnore = 10.f;
    bool alertByOthers = false;  // told by a squad mate that sees the player, by a hit or the scene
    platform::Ref<platform::Transform> bulletSpawnPoint;
    platform::PrefabRef bullet;

    void start() override;
    void update() override;
    void onTriggerEnter(platform::Collider* other) override;

    void findPlayerWithDelay();
    bool inFov(platform::Transform* Enemy, platform::Transform* target, float maxAngle, float maxRadius);
    void GoToNextWalkingPoint();
    void Damage(int damage);
    void HitFalse();
    void EnablehitAgain();
    void Alert();
    void alertOther();
    void EndAttack();
    void instBullet();
    void NAVMeshEnable();
    void revive();
    void Investigation();
    void Chase2();
    void lastPos();

    void takeHit(const platform::Hit& hit) override { Damage(hit.damage()); }
    int relayRank() const override { return HitRelayRank::orvelNew; }
    float health() const override { return float(CurrentHealth); }
    bool seesPlayer() const override { return isInFov; }

    // Read-only views of the private state, for the level's tools and tests.
    float chaseTime() const { return chaseTime_; }
    float distance() const { return distance_; }
    int attackType() const { return attackType_; }
    bool isHit() const { return hit_; }
    bool hitCooldown() const { return once_; }
    int nextWalkPoint() const { return WalkDestinationPoints_; }
    const glm::vec3& lastKnownPosition() const { return lastKnownPostition_; }

private:
    void Patrol();
    void Chase();
    void chaseRule(float dt);
    // The chase bookkeeping: heads for the player at a run.
    void pursue();
    void Punch();
    void Shoot();
    void Die();

    // Sets the bool `flag` true and every other pose flag false.
    void setPose(const char* flag);
    void setAgentSpeed(float speed);
    void setAgentEnabled(bool enabled);
    void setDestination(const glm::vec3& to);
    void turnToward(const glm::vec3& direction, float t);
    void attackTurn();
    float playerDistance() const;

    platform::Ref<platform::PlayerCharacter> playerCharacter_;
    platform::Ref<platform::NavMeshAgent> navmesh_;
    platform::Ref<platform::Animator> anim_;
    int WalkDestinationPoints_ = 0;
    WalkPointCursor walkPoints_;
    bool startwalk_ = true;
    int rotationSpeed_ = 5;
    glm::vec3 lastKnownPostition_{0.f};
    bool haveLastKnownPos_ = false;
    float chaseTime_ = 0.f;
    bool hit_ = false;
    float distance_ = 0.f;
    int attackType_ = 10;
    bool once_ = false;
    bool deathScheduled_ = false;
    bool warnedNoPlayer_ = false;
    bool warnedNoBullet_ = false;
};

platform::EnumNames describeEnum(OrvelNewAi::AiState*);
platform::EnumNames describeEnum(OrvelNewAi::EnemyState*);

}  // namespace gloam
