#pragma once
// The armed zombie's brain: it walks its patrol points, hears the player's gunfire within range,
// runs at the player aiming and fires when close. It plays named animation states instead of
// setting flags; the shooting animation calls instBullet, and the projectile does the damage.

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "ai/squad/WalkPointCursor.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/Transform.h"
#include "platform/core/Value.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/character/EnemyStatus.h"
#include "platform/packages/character/PlayerCharacter.h"

namespace gloam {

class ZombieAI1 : public platform::Component, public platform::EnemyStatus {
public:
    bool threat = true;
    int Health = 0;
    platform::Ref<platform::GameObject> player;
    float gunShotHearDistance = 15.f;
    float shootingDistance = 10.f;
    platform::Ref<platform::NavMeshAgent> navmesh;
    bool getshot = false;
    std::vector<platform::Ref<platform::Transform>> WalkPoints;
    platform::Ref<platform::Transform> playerTransform;
    int WalkDestinationPoints = 0;
    bool startwalk = true;
    float Timeleft = 5.f;
    int rotationSpeed = 3;
    bool RunOnShot = false;
    int num = 0;
    platform::Ref<platform::Animator> anim;
    platform::AssetRef wolfHowlSound;
    platform::AssetRef wolfGrowlSound;
    platform::Ref<platform::AudioSource> aud;
    std::vector<platform::Ref<platform::GameObject>> colliders;
    platform::SceneEvent OnDeath;
    int state = 0;
    bool checkOnce = true;
    bool detected = false;
    platform::Ref<platform::Transform> bulletSpawnPoint;
    platform::PrefabRef bullet;

    void start() override;
    void update() override;
    void onTriggerEnter(platform::Collider* other) override;

    void GoToNextWalkingPoint();
    void Damage(int damage);
    void Die();
    void navmeshTrue();
    void runOnShotFalse() { RunOnShot = false; }
    void getshotFalse() { getshot = false; }
    void Deactivate();
    void gunfiredfalse();
    void ragdelay();
    void playHowlSound();
    void playGrowlSound();
    void instBullet();

    float health() const override { return float(Health); }
    bool seesPlayer() const override { return RunOnShot || detected; }

private:
    void shoot(float dt);
    void runAndAim(float dt);
    void waitAtPoint(float dt, const char* idleState, bool fade);
    void show(const char* stateName, bool fade);
    void setAgentSpeed(float speed);
    // Turns toward the player about the vertical; with the player straight above or at its own
    // place it keeps its facing.
    void turnToPlayer(float dt);

    platform::Ref<platform::PlayerCharacter> character_;
    WalkPointCursor walkPoints_;
};

}  // namespace gloam
