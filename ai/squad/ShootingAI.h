#pragma once
// The armed patrol's brain, with a handgun. It stands inert until it is hit or an armed player
// walks into its trigger; then it walks its patrol points, notices the player close by, runs at
// the player beyond shooting range and stands and shoots within it, and gives up beyond 20 m.
// The player's gunfire within hearing puts it on an alert in which it hunts from up to 100 m,
// ending 5 s after its next hit. It plays named animation states; the shooting clip calls
// instBullet and the projectile does the damage. The muzzle aims at the player's first child
// after every frame.

#include <vector>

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
#include "platform/packages/character/EnemyStatus.h"
#include "platform/packages/character/Hittable.h"
#include "platform/packages/character/PlayerCharacter.h"

namespace gloam {

class ShootingAI : public platform::Component, public platform::EnemyStatus, public platform::Hittable {
public:
    bool threat = false;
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
    void lateUpdate() override;
    void onTriggerEnter(platform::Collider* other) override;

    void Damage(int damage);
    void Die();
    void GoToNextWalkingPoint();
    void navmeshTrue();
    void ragdelay();
    void getshotFalse() { getshot = false; }
    void Deactivate();
    void runOnShotFalse() { RunOnShot = false; }
    void gunfiredfalse();
    void playHowlSound();
    void playGrowlSound();
    void instBullet();

    void takeHit(const platform::Hit& hit) override { Damage(hit.damage()); }
    int relayRank() const override { return HitRelayRank::shootingAI; }
    float health() const override { return float(Health); }
    bool seesPlayer() const override { return threat && (RunOnShot || detected); }

private:
    // Stands at its point; true when the wait is over and it set off for the next.
    bool waitAtPoint(float dt);
    void chase();
    void shoot(float dt);
    void show(const char* stateName);
    void setAgentSpeed(float speed);
    // Turns toward the player; with the player at its own place it keeps its facing.
    void turnToPlayer(float dt);

    platform::Ref<platform::PlayerCharacter> character_;
    WalkPointCursor walkPoints_;
    bool noAimPointReported_ = false;
    bool noBulletReported_ = false;
};

}  // namespace gloam
