#pragma once
// The hunter that decides afresh each frame, like the old woman: it patrols its points with a wait
// at each, investigates a heard sound, chases what it sees with five seconds of memory, and at arm's
// length poses for an attack that deals no damage of its own (the clip calls NAVMeshEnable at its
// end). At 0 hit points it raises OnDeath and goes limp: its animator stops, so its ragdoll falls.
// getup stands it up again through the RagdollBlender on its object; the brain rests until the
// get-up has played (the blender's onGotUp reaches GotUpp).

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
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/character/EnemyStatus.h"
#include "platform/packages/character/Hittable.h"

namespace gloam {

class NewEnemyAi : public platform::Component, public platform::EnemyStatus, public platform::Hittable {
public:
    int Health = 0;
    platform::Ref<platform::GameObject> ShootButtonGlow;
    platform::Ref<platform::GameObject> MainCamera;
    platform::Ref<platform::Transform> Player;
    std::vector<platform::Ref<platform::GameObject>> PlayerCanvas;
    float Timeleft = 5.f;
    platform::Ref<platform::Transform> heardSoundPosition;
    float PositionGatherTime = 1.f;
    bool FirstSite = false;
    bool heardSound = false;
    bool IsInTimeSlowArea = false;
    platform::Ref<platform::Transform> VisionCenterPoint;
    float MaxAngle = 0.f;
    float MaxRadius = 0.f;
    std::vector<platform::Ref<platform::Transform>> WalkPoints;
    platform::Ref<platform::AudioSource> PatrolSound;
    platform::Ref<platform::AudioSource> ChaseSound;
    platform::SceneEvent OnDeath;
    platform::SceneEvent OnGetup;

    void start() override;
    void update() override;

    void findPlayerWithDelay();
    bool inFov(platform::Transform* Enemy, platform::Transform* target, float maxAngle, float maxRadius);
    void GoToNextWalkingPoint();
    void Damage(int damage);
    void Die();
    void getup();
    void GotUpp();
    void NAVMeshEnable();
    void EndAttack();
    void lastPos();

    void takeHit(const platform::Hit& hit) override { Damage(hit.damage()); }
    int relayRank() const override { return HitRelayRank::newEnemy; }
    float health() const override { return float(Health); }
    bool seesPlayer() const override { return isInFov_; }

    // Read-only views of the private state, for the level's tools and tests.
    bool isInFov() const { return isInFov_; }
    float chaseTime() const { return chaseTime_; }
    bool gotUp() const { return gotUp_; }
    int nextWalkPoint() const { return WalkDestinationPoints_; }
    const glm::vec3& lastKnownPosition() const { return lastKnownPostition_; }

private:
    void Patrol();
    void Chase();
    void Shoot();
    void Investigation();

    // Sets the bool `flag` true and every other pose flag false.
    void setPose(const char* flag);
    void setAgentSpeed(float speed);
    bool agentEnabled() const;
    void setAgentEnabled(bool enabled);
    void setDestination(const glm::vec3& to);
    void turnToward(const glm::vec3& direction, float t);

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
    bool gotUp_ = true;
    bool listensToBlender_ = false;
};

}  // namespace gloam
