#pragma once
// The armed follower: it stands at one of the follow points that travel with the player, walks or
// runs to a freshly drawn point when the player moves off, takes the nearest marker its view sensor
// lists as its target, turns to it, stops and fires its one weapon. A shot is a hit on the marker,
// with no projectile; a shot cycle (flash, hide, rest) bounds the fire rate of each weapon. The
// right hand and the gaze are placed in the animator's IK pass.

#include <cstdint>
#include <string>
#include <vector>

#include "ai/squad/FieldOfView.h"
#include "ai/squad/FollowPoints.h"
#include "ai/squad/IAmZombie.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Value.h"
#include "platform/nav/NavMeshAgent.h"

namespace gloam {

enum class FollowAIMainState : std::int32_t { Stand = 0, Follow = 1, Shooting = 2 };
enum class FollowAISubState : std::int32_t { Idle = 0, Run = 1, Walk = 2, Shooting = 3 };
enum class WeaponType : std::int32_t { RiAssaultRifle = 0, Handgun = 1, RPG = 2, Shotgun = 3 };

class FollowAI : public platform::Component {
public:
    static constexpr float kSearchPeriod = 1.f;
    static constexpr float kDestinationPeriod = 0.5f;
    static constexpr float kFirstRepeat = 1.f;
    static constexpr float kChangePointDelay = 5.f;
    static constexpr float kLeaveDelay = 1.f;
    static constexpr float kMuzzleShowDelay = 0.1f;
    static constexpr float kMuzzleHideDelay = 0.001f;

    FollowAIMainState followAIMainState = FollowAIMainState::Stand;
    FollowAISubState followAISubState = FollowAISubState::Idle;
    WeaponType weaponType = WeaponType::RiAssaultRifle;
    platform::Ref<platform::Animator> animator;
    float InputVertical = 0.f;
    float UpperBody_ID = 0.f;
    bool IsAiming = false;
    bool CanAim = false;
    int FireAni = 0;
    float dumpingInputVertical = 0.f;
    float dumpingInputVerticalForWalk = 0.f;
    float dumpingInputVerticalWalk = 0.f;
    float dumpingInputVerticalForRun = 0.f;
    float dumpingInputVerticalRun = 0.f;
    float dumpingInputVerticalIdle = 0.f;
    float dumpingInputVerticalForIdle = 0.f;
    // The player at first; from the first destination step on, the follow point it heads for.
    platform::Ref<platform::Transform> player;
    float maxDistanceToStop = 0.f;
    float maxDistanceToRun = 0.f;
    platform::Ref<platform::Animator> playerAnimator;
    platform::Ref<FollowPoints> followPoints;
    std::vector<platform::Ref<platform::Transform>> points;
    float maxDistanceToclose = 0.f;
    bool isInRagne = false;
    platform::Ref<platform::NavMeshAgent> meshAgent;
    float navmeshSpeedSensitivity = 0.f;
    float navmeshSpeedSensitivityForWalk = 0.f;
    float navmeshSpeedSensitivityForRun = 0.f;
    float navmeshSpeedSensitivityForIdle = 0.f;

    platform::Ref<platform::Transform> rifle, rifleTransFollow, rifleTransShooting;
    bool isRifleShooting = false;
    platform::Ref<platform::Transform> gunPoint;
    float RifleRaylength = 0.f;
    platform::Ref<platform::GameObject> rifleMuzzle;
    float rifleFlashSpeed = 0.f;

    platform::Ref<platform::Transform> shotgun, shotgunTransFollow, shotgunTransShooting;
    bool isShotgunShooting = false;
    platform::Ref<platform::Transform> shotgunGunPoint;
    float shotgunRaylength = 0.f;
    platform::Ref<platform::GameObject> shotgunMuzzle;
    float shotgunFlashSpeed = 0.f;

    platform::Ref<platform::Transform> handgun, handgunTransFollow, handgunTransShooting;
    bool isHandgunShooting = false;
    platform::Ref<platform::Transform> handgunGunPoint;
    float handgunRaylength = 0.f;
    platform::Ref<platform::GameObject> handgunMuzzle;
    float handgunFlashSpeed = 0.f;

    platform::Ref<platform::Transform> RPG, RPGTransFollow, RPGTransShooting;
    bool isRPGShooting = false;
    platform::Ref<platform::Transform> RPGGunPoint;
    float RPGRaylength = 0.f;
    platform::Ref<platform::GameObject> RPGMuzzle;
    float RPGFlashSpeed = 0.f;

    platform::Ref<IAmZombie> targetZombie;
    float targetZombieDistance = 0.f;
    float targetZombieDumping = 0.f;
    float adjustment = 0.f;
    bool isPlayerFar = false;
    float AimingOffset = 0.f;
    bool isZombieInAim = false;
    std::string zombieTag;
    float sparkSpeed = 0.f;
    platform::Ref<platform::AudioSource> audioSource;
    platform::AssetRef rifleFire, handgunFire, shotgunFire, RPGFire;
    bool ikActive = false;
    platform::Ref<platform::Transform> rightHandObj;
    platform::Ref<platform::Transform> lookObj;
    platform::Ref<FieldOfView> fieldOfView;
    bool standWait = false;
    bool isFinalBossDontFind = false;
    bool enableForFinal = false;
    platform::Ref<platform::Transform> bspine;
    bool flashDelay = false;
    glm::vec3 forward{0.f}, dir{0.f};
    bool changeOnce = false;
    float maxDistanceToIgnorTarget = 5.f;
    bool isIdleToMove = false;
    bool isIdleToMoveOnce = false;
    bool FollowDelay = false;
    float FollowDelayTime = 0.f;

    void waitToggle() { standWait = !standWait; }
    void finalBoss() { enableForFinal = true; }
    void IgnorePlayerShotZom();
    void FoundZombie();
    void DetectDestination();
    void ChangePoint();
    void fromIdleToMoveDelay();
    void muzzleShow();
    void muzzleHide();
    void fireDelay();

    void EnableWeapon(WeaponType _weaponType);
    void WeaponSetting();
    void Navigator();
    void SetAnimatorParams(float _InputVertical, float _UpperBody_ID, bool _IsAiming, bool _CanAim);
    void AnimationLinker();
    void LookingForTarget();
    void Aiming();
    void Fire(IAmZombie* marker);
    // The sensor's own list once the first search has run, so its count is always the latest;
    // empty before that, and once the sensor is gone.
    const std::vector<platform::Ref<IAmZombie>>& amZombie() const;
    IAmZombie* GetClosestEnemy(const std::vector<platform::Ref<IAmZombie>>& enemies) const;

    void awake() override;
    void start() override;
    void update() override;
    void onAnimatorIK(int layer) override;

    // Whether this follower's shot landed on `enemy` in the current frame: a fall in that frame is its kill.
    bool shotThisFrame(const platform::GameObject* enemy) const;

private:
    // One weapon kind's objects and settings, as the fields above hold them.
    struct Weapon {
        platform::Transform* object;
        platform::Transform* followPose;
        platform::Transform* shootingPose;
        bool* shooting;
        platform::GameObject* muzzle;
        const platform::AssetRef* sound;
        float flashSpeed;
    };
    Weapon weapon(WeaponType kind);
    void setShooting(bool shooting);
    // The current sub-state's smoothing factor, InputVertical target and agent speed.
    float applyMovementRow();
    void drawPoint();
    float distanceToPoint() const;
    bool targetInRange() const;

    std::vector<platform::Ref<IAmZombie>> noTargets_;
    const platform::GameObject* lastShot_ = nullptr;
    std::int64_t lastShotFrame_ = -1;
    bool searched_ = false;
    bool noPointsReported_ = false;
    bool noTargetReported_ = false;
};

}  // namespace gloam
