#pragma once
// The zombie's brain. It wanders its points with a wait at each, notices the player by distance
// alone, chases with its agent and attacks at arm's length; a hit alerts it for 5 seconds from any
// distance. It can also be placed eating (stands when the player comes near), lying dead (gets
// up), as a companion, or as an inert dummy. On death it is replaced by its corpse template, a
// dummy stays as a limp body. The attack animation calls EndAttack (the blow); the scene calls
// the revive, sound and distance operations.

#include <vector>

#include <glm/glm.hpp>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "ai/squad/IAmZombie.h"
#include "ai/squad/WalkPointCursor.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/Transform.h"
#include "platform/core/Value.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/character/DamageInfo.h"
#include "platform/packages/character/DamageReceiver.h"
#include "platform/packages/character/EnemyStatus.h"
#include "platform/packages/character/Hittable.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/packages/character/Ragdoll.h"

namespace gloam {

class ZombieAI : public platform::Component, public platform::EnemyStatus, public platform::Hittable {
public:
    enum class AiState { AI = 0, Dummy = 1, zombieEating = 2, ZombieDead = 3, companionAi = 4 };

    platform::PrefabRef ZombiePrefab;
    bool isDead = false;
    platform::Ref<platform::GameObject> zombieToDeactivate;
    float EatDetectionDistance = 5.f;
    float DeadDetectionDistance = 3.f;
    AiState aiState = AiState::AI;
    platform::Ref<platform::GameObject> killedZombie;
    static inline float TempCounter = 0.f;
    platform::Ref<platform::Transform> HipPostion;
    platform::Ref<platform::AudioSource> Chase;
    bool IfChase = false;
    float NavSpeed = 0.f;
    float WalkSpeed = 0.4f;
    float AttackTime = 0.f;
    int CurrentHealth = 0;
    float AttackDamage = 0.f;
    platform::Ref<platform::GameObject> text;
    platform::Ref<platform::GameObject> player;
    platform::Ref<platform::NavMeshAgent> navmesh;
    float DetectionDistance = 10.f;
    float AttackDistance = 0.7f;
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
    platform::DamageInfo blowDamage;
    platform::AssetRef wolfHowlSound;
    std::vector<platform::AssetRef> wolfGrowlSound;
    std::vector<platform::AssetRef> IdleSound;
    platform::Ref<platform::AudioSource> aud;
    int state = 0;
    bool checkOnce = true;
    bool temp = true;
    bool gotUp = true;
    int deathCounter = 0;
    bool once = false;
    float waitTime = 2.f;
    platform::Ref<platform::PlayerCharacter> thirdPersonController;
    glm::vec3 savePos{0.f};
    platform::Ref<platform::Ragdoll> ragdoll;
    std::vector<platform::Ref<platform::Transform>> RevivePosition;
    platform::SceneEvent OnDeath;
    platform::SceneEvent OnGetup;
    std::vector<platform::Ref<platform::DamageReceiver>> CollisionMessages;
    bool getupOnce = false;
    float timer = 0.f;
    bool reviveOnPosOnce = true;
    bool sound1 = true;
    bool sound2 = true;
    bool sound3 = true;

    void awake() override;
    void onEnable() override;
    void update() override;

    void findPlayerWithDelay();
    void EatDistance(float distance) { EatDetectionDistance = distance; }
    void DeadDistance(float distance) { DeadDetectionDistance = distance; }
    void DetectionDistanceFunc(float distance) { DetectionDistance = distance; }
    void StateChange();
    void GoToNextWalkingPoint();
    void Damage(int damage);
    void Die();
    void EndAttack();
    void navmeshTrue();
    void GotUpp() { gotUp = true; }
    void runOnShotFalse() { RunOnShot = false; }
    void getshotFalse() { getshot = false; }
    void isDeadtrue() { isDead = true; }
    void ReviveOnceTrueAgain() { reviveOnPosOnce = true; }
    void DeathInvokeDelay() { OnDeath.raise(); }
    void Deactivate();
    void ChangeHipPos();
    void getup();
    void getupPositonChange();
    void tempALive();
    void playHowlSound();
    void playGrowlSound();
    void playIdleSound();
    void gunfiredfalse() {}

    // Any hit relayed to the brain (a follower's shot, an unwired body collider) is a Damage.
    void takeHit(const platform::Hit& hit) override { Damage(hit.damage()); }
    int relayRank() const override { return HitRelayRank::zombieAI; }

    float health() const override { return float(CurrentHealth); }
    bool seesPlayer() const override { return chasing_; }

private:
    void roam(float d, float dt);
    void eat(float d);
    void lieDead(float d);
    void follow(float d);
    void chaseStep(float dt);
    void attackStep(float dt);
    void playChaseSounds();
    void startGetUp();

    // Sets `flag` true and the other locomotion flags and "isGetHit" false.
    void setLocomotion(const char* flag);
    void clearLocomotion();
    void setBool(const char* flag, bool value);
    void setAgentSpeed(float speed);
    bool agentEnabled() const;
    void setAgentEnabled(bool enabled);
    void setAnimatorEnabled(bool enabled);
    void stopVoice();
    void setBonesKinematic();
    // Turns toward the player about the vertical; with the player straight above or at its own
    // place it keeps its facing.
    void turnToPlayer(float dt);
    // Plays a random clip of `clips` once; an empty list plays nothing and says so once.
    void playRandom(const std::vector<platform::AssetRef>& clips, const char* field, bool& warned);

    bool chasing_ = false;
    bool stateChangeScheduled_ = false;
    bool warnedNoCharacter_ = false;
    WalkPointCursor walkPoints_;
    bool warnedNoGrowls_ = false;
    bool warnedNoIdles_ = false;
    bool warnedNoRevivePosition_ = false;
};

platform::EnumNames describeEnum(ZombieAI::AiState*);

}  // namespace gloam
