#pragma once
// The old-woman hunter's brain. It patrols a circuit of points with a wait at each, watches for
// the player with a view cone confirmed by a sight ray, investigates a heard sound, chases at
// running speed with a few seconds of memory after losing sight, and attacks at arm's length.
// The behaviour is chosen afresh every frame from its flags; the attack animation calls
// EndAttack (the blow) and NAVMeshEnable (the end), and the level routes her hits to Damage.

#include <vector>

#include <glm/glm.hpp>

#include "ai/squad/WalkPointCursor.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Value.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/character/DamageInfo.h"
#include "platform/packages/character/EnemyStatus.h"
#include "platform/packages/character/PlayerCharacter.h"

namespace gloam {

class GrannyAi : public platform::Component, public platform::EnemyStatus {
public:
    enum class AiState { AI = 0, Dummy = 1 };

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

    void start() override;
    void update() override;

    void findPlayerWithDelay();
    bool inFov(platform::Transform* Enemy, platform::Transform* target, float maxAngle, float maxRadius);
    void GoToNextWalkingPoint();
    void Chase2();
    void Damage(int damage);
    void HitFalse();
    void revive();
    void lastPos();
    void EndAttack();
    void NAVMeshEnable();

    float health() const override { return float(CurrentHealth); }
    bool seesPlayer() const override { return isInFov_; }
    // Read-only views of the private state, for the level's tools and tests.
    bool isHit() const { return hit_; }
    float chaseTime() const { return chaseTime_; }
    int nextWalkPoint() const { return WalkDestinationPoints_; }
    const glm::vec3& lastKnownPosition() const { return lastKnownPostition_; }

private:
    void Patrol();
    void Investigation();
    void Chase();
    void Shoot();
    void Die();

    // Sets the bool `flag` true and every other pose flag false.
    void setPose(const char* flag);
    void setAgentSpeed(float speed);
    bool agentEnabled() const;
    void setAgentEnabled(bool enabled);
    // Turns toward `direction` by the slerp fraction `t`.
    void turnToward(const glm::vec3& direction, float t);

    platform::Ref<platform::PlayerCharacter> playerCharacter_;
    platform::Ref<platform::NavMeshAgent> navmesh_;
    platform::Ref<platform::Animator> anim_;
    int WalkDestinationPoints_ = 0;
    WalkPointCursor walkPoints_;
    bool startwalk_ = true;
    int rotationSpeed_ = 5;
    bool isInFov_ = false;
    glm::vec3 lastKnownPostition_{0.f};
    bool haveLastKnownPos_ = false;
    float chaseTime_ = 0.f;
    bool hit_ = false;
};

platform::EnumNames describeEnum(GrannyAi::AiState*);

}  // namespace gloam
