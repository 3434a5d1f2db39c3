/*
 * Two repeating calls make the slow decisions: FoundZombie picks the target and DetectDestination
 * picks the movement sub-state and the follow point. Each frame update acts on their latest
 * results: it turns, aims and fires, then passes speed, pose and destination to the animator, the
 * agent and the weapon object. The player field starts as the one to follow, but drawPoint
 * replaces it with one of the follow points, so later distances and destinations are measured to
 * that point. Firing runs as a chain of delayed calls, with flashDelay blocking a new shot until
 * the chain ends.
 */
#include "ai/squad/FollowAI.h"

#include <glm/geometric.hpp>

#include "platform/anim/HumanBone.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Registration.h"
#include "platform/core/World.h"

namespace gloam {

using namespace platform;

EnumNames describeEnum(FollowAIMainState*) { return {{"Stand", 0}, {"Follow", 1}, {"Shooting", 2}}; }
// Shooting is 3 here but 2 among the main states, so the numbers of the two enums cannot be
// exchanged.
EnumNames describeEnum(FollowAISubState*) { return {{"Idle", 0}, {"Run", 1}, {"Walk", 2}, {"Shooting", 3}}; }
EnumNames describeEnum(WeaponType*) { return {{"RiAssaultRifle", 0}, {"Handgun", 1}, {"RPG", 2}, {"Shotgun", 3}}; }

GLOAM_COMPONENT(FollowAI, platform::Component) {
    t.field("followAIMainState", &FollowAI::followAIMainState);
    t.field("followAISubState", &FollowAI::followAISubState);
    t.field("weaponType", &FollowAI::weaponType);
    t.field("animator", &FollowAI::animator);
    t.field("InputVertical", &FollowAI::InputVertical);
    t.field("UpperBody_ID", &FollowAI::UpperBody_ID);
    t.field("IsAiming", &FollowAI::IsAiming);
    t.field("CanAim", &FollowAI::CanAim);
    t.field("FireAni", &FollowAI::FireAni);
    t.field("dumpingInputVertical", &FollowAI::dumpingInputVertical);
    t.field("dumpingInputVerticalForWalk", &FollowAI::dumpingInputVerticalForWalk);
    t.field("dumpingInputVerticalWalk", &FollowAI::dumpingInputVerticalWalk);
    t.field("dumpingInputVerticalForRun", &FollowAI::dumpingInputVerticalForRun);
    t.field("dumpingInputVerticalRun", &FollowAI::dumpingInputVerticalRun);
    t.field("dumpingInputVerticalIdle", &FollowAI::dumpingInputVerticalIdle);
    t.field("dumpingInputVerticalForIdle", &FollowAI::dumpingInputVerticalForIdle);
    t.field("player", &FollowAI::player);
    t.field("maxDistanceToStop", &FollowAI::maxDistanceToStop);
    t.field("maxDistanceToRun", &FollowAI::maxDistanceToRun);
    t.field("playerAnimator", &FollowAI::playerAnimator);
    t.field("followPoints", &FollowAI::followPoints);
    t.field("points", &FollowAI::points);
    t.field("maxDistanceToclose", &FollowAI::maxDistanceToclose);
    t.field("isInRagne", &FollowAI::isInRagne);
    t.field("meshAgent", &FollowAI::meshAgent);
    t.field("navmeshSpeedSensitivity", &FollowAI::navmeshSpeedSensitivity);
    t.field("navmeshSpeedSensitivityForWalk", &FollowAI::navmeshSpeedSensitivityForWalk);
    t.field("navmeshSpeedSensitivityForRun", &FollowAI::navmeshSpeedSensitivityForRun);
    t.field("navmeshSpeedSensitivityForIdle", &FollowAI::navmeshSpeedSensitivityForIdle);
    t.field("rifle", &FollowAI::rifle);
    t.field("rifleTransFollow", &FollowAI::rifleTransFollow);
    t.field("rifleTransShooting", &FollowAI::rifleTransShooting);
    t.field("isRifleShooting", &FollowAI::isRifleShooting);
    t.field("gunPoint", &FollowAI::gunPoint);
    t.field("RifleRaylength", &FollowAI::RifleRaylength);
    t.field("rifleMuzzle", &FollowAI::rifleMuzzle);
    t.field("rifleFlashSpeed", &FollowAI::rifleFlashSpeed);
    t.field("shotgun", &FollowAI::shotgun);
    t.field("shotgunTransFollow", &FollowAI::shotgunTransFollow);
    t.field("shotgunTransShooting", &FollowAI::shotgunTransShooting);
    t.field("isShotgunShooting", &FollowAI::isShotgunShooting);
    t.field("shotgunGunPoint", &FollowAI::shotgunGunPoint);
    t.field("shotgunRaylength", &FollowAI::shotgunRaylength);
    t.field("shotgunMuzzle", &FollowAI::shotgunMuzzle);
    t.field("shotgunFlashSpeed", &FollowAI::shotgunFlashSpeed);
    t.field("handgun", &FollowAI::handgun);
    t.field("handgunTransFollow", &FollowAI::handgunTransFollow);
    t.field("handgunTransShooting", &FollowAI::handgunTransShooting);
    t.field("isHandgunShooting", &FollowAI::isHandgunShooting);
    t.field("handgunGunPoint", &FollowAI::handgunGunPoint);
    t.field("handgunRaylength", &FollowAI::handgunRaylength);
    t.field("handgunMuzzle", &FollowAI::handgunMuzzle);
    t.field("handgunFlashSpeed", &FollowAI::handgunFlashSpeed);
    t.field("RPG", &FollowAI::RPG);
    t.field("RPGTransFollow", &FollowAI::RPGTransFollow);
    t.field("RPGTransShooting", &FollowAI::RPGTransShooting);
    t.field("isRPGShooting", &FollowAI::isRPGShooting);
    t.field("RPGGunPoint", &FollowAI::RPGGunPoint);
    t.field("RPGRaylength", &FollowAI::RPGRaylength);
    t.field("RPGMuzzle", &FollowAI::RPGMuzzle);
    t.field("RPGFlashSpeed", &FollowAI::RPGFlashSpeed);
    t.field("targetZombie", &FollowAI::targetZombie);
    t.field("targetZombieDistance", &FollowAI::targetZombieDistance);
    t.field("targetZombieDumping", &FollowAI::targetZombieDumping);
    t.field("adjustment", &FollowAI::adjustment);
    t.field("isPlayerFar", &FollowAI::isPlayerFar);
    t.field("AimingOffset", &FollowAI::AimingOffset);
    t.field("isZombieInAim", &FollowAI::isZombieInAim);
    t.field("zombieTag", &FollowAI::zombieTag);
    t.field("sparkSpeed", &FollowAI::sparkSpeed);
    t.field("audioSource", &FollowAI::audioSource);
    t.field("rifleFire", &FollowAI::rifleFire);
    t.field("handgunFire", &FollowAI::handgunFire);
    t.field("shotgunFire", &FollowAI::shotgunFire);
    t.field("RPGFire", &FollowAI::RPGFire);
    t.field("ikActive", &FollowAI::ikActive);
    t.field("rightHandObj", &FollowAI::rightHandObj);
    t.field("lookObj", &FollowAI::lookObj);
    t.field("fieldOfView", &FollowAI::fieldOfView);
    t.field("standWait", &FollowAI::standWait);
    t.field("isFinalBossDontFind", &FollowAI::isFinalBossDontFind);
    t.field("enableForFinal", &FollowAI::enableForFinal);
    t.field("bspine", &FollowAI::bspine);
    t.field("flashDelay", &FollowAI::flashDelay);
    t.field("forward", &FollowAI::forward);
    t.field("dir", &FollowAI::dir);
    t.field("changeOnce", &FollowAI::changeOnce);
    t.field("maxDistanceToIgnorTarget", &FollowAI::maxDistanceToIgnorTarget);
    t.field("isIdleToMove", &FollowAI::isIdleToMove);
    t.field("isIdleToMoveOnce", &FollowAI::isIdleToMoveOnce);
    t.field("FollowDelay", &FollowAI::FollowDelay);
    t.field("FollowDelayTime", &FollowAI::FollowDelayTime);

    // The delayed and repeating calls below name their methods by these strings, so a renamed
    // method has to change in both places.
    t.method("waitToggle", &FollowAI::waitToggle);
    t.method("finalBoss", &FollowAI::finalBoss);
    t.method("IgnorePlayerShotZom", &FollowAI::IgnorePlayerShotZom);
    t.method("FoundZombie", &FollowAI::FoundZombie);
    t.method("DetectDestination", &FollowAI::DetectDestination);
    t.method("ChangePoint", &FollowAI::ChangePoint);
    t.method("fromIdleToMoveDelay", &FollowAI::fromIdleToMoveDelay);
    t.method("muzzleShow", &FollowAI::muzzleShow);
    t.method("muzzleHide", &FollowAI::muzzleHide);
    t.method("fireDelay", &FollowAI::fireDelay);
}

void FollowAI::awake() {
    EnableWeapon(weaponType);
    // Under the player, on its feet and facing its way, the points move and turn with it.
    if (followPoints && player) {
        // Done in awake, while player still means the one to follow. Once drawPoint has run,
        // player is one of the points, and the rig would be hung under that instead.
        Transform* rig = followPoints->transform();
        rig->setParent(player.get());
        rig->setLocalPosition(glm::vec3(0.f));
        rig->setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    }
}

// References set in the scene win; a missing animator or agent is looked up on the object itself.
// A missing part is logged but does not stop the component, so the methods below test their
// references before use.
void FollowAI::start() {
    GameObject* self = gameObject();
    if (!animator) animator = self->getComponent<Animator>();
    if (!meshAgent) meshAgent = self->getComponent<NavMeshAgent>();
    if (!animator) logError("FollowAI on '", self->name(), "': no Animator on the object; its poses and hand placement are not shown");
    else bspine = animator->boneTransform(HumanBone::Spine);
    if (!meshAgent) logError("FollowAI on '", self->name(), "': no NavMeshAgent on the object; it will not move");
    if (!player) logError("FollowAI on '", self->name(), "': player is not set; it stays where it is");
    if (!fieldOfView) logError("FollowAI on '", self->name(), "': fieldOfView is not set; it finds no enemies");
    if (!followPoints) {
        logError("FollowAI on '", self->name(), "': followPoints is not set; it stays where it is");
    } else {
        // Handed over before the first DetectDestination can redirect player to a follow point.
        // The list of points is copied once here, so later changes to the rig's own list do not
        // reach this follower.
        followPoints->player = player;
        points = followPoints->points;
    }
    // Both run on their own periods, so between two runs update works with the last target and
    // sub-state found.
    invokeRepeating("FoundZombie", kFirstRepeat, kSearchPeriod);
    invokeRepeating("DetectDestination", kFirstRepeat, kDestinationPeriod);
}

void FollowAI::update() {
    // Waiting returns before Aiming and Navigator, so no shot is started and no new destination is
    // set. The idle values are still eased in and the weapon still follows its carrying pose.
    if (standWait) {
        dumpingInputVertical = dumpingInputVerticalForIdle;
        navmeshSpeedSensitivity = navmeshSpeedSensitivityForIdle;
        SetAnimatorParams(dumpingInputVerticalIdle, UpperBody_ID, true, false);
        AnimationLinker();
        setShooting(false);
        WeaponSetting();
        return;
    }
    // Aiming may change isZombieInAim further down. Keeping the earlier value makes the main
    // state, the weapon pose and CanAim agree within the frame; a new aim shows in them one frame
    // later.
    const bool wasInAim = isZombieInAim;
    if (wasInAim) {
        followAIMainState = FollowAIMainState::Shooting;
        setShooting(true);
        if (amZombie().empty()) {
            isZombieInAim = false;
        } else if (targetInRange() && !isPlayerFar) {
            LookingForTarget();
            // Standing at its point it turns at twice the rate; on the move, once.
            if (isZombieInAim && distanceToPoint() <= maxDistanceToIgnorTarget) LookingForTarget();
        }
    } else {
        followAIMainState = FollowAIMainState::Follow;
        setShooting(false);
        if (!amZombie().empty() && targetInRange() && !isPlayerFar) LookingForTarget();
    }
    // With isFinalBossDontFind set, FoundZombie no longer changes targetZombie; enableForFinal
    // lets aiming go on with whatever target is held.
    if (!isFinalBossDontFind || enableForFinal) Aiming();
    // Has to come after Aiming, which may switch the sub-state to Idle: a follower that stops to
    // shoot then takes the idle speed in the same frame.
    const float target = applyMovementRow();
    SetAnimatorParams(target, UpperBody_ID, true, wasInAim);
    Navigator();
    WeaponSetting();
    // Comes last so that a FireAni set by this frame's shot reaches the animator without waiting a
    // frame.
    AnimationLinker();
}

// Sets the smoothing factor and agent speed that belong to the sub-state and returns the value
// InputVertical should ease toward. SetAnimatorParams must run afterwards to apply them. Shooting
// has no values of its own and shares those of Idle.
float FollowAI::applyMovementRow() {
    switch (followAISubState) {
        case FollowAISubState::Run:
            dumpingInputVertical = dumpingInputVerticalForRun;
            navmeshSpeedSensitivity = navmeshSpeedSensitivityForRun;
            return dumpingInputVerticalRun;
        case FollowAISubState::Walk:
            dumpingInputVertical = dumpingInputVerticalForWalk;
            navmeshSpeedSensitivity = navmeshSpeedSensitivityForWalk;
            return dumpingInputVerticalWalk;
        case FollowAISubState::Idle:
        case FollowAISubState::Shooting: break;
    }
    dumpingInputVertical = dumpingInputVerticalForIdle;
    navmeshSpeedSensitivity = navmeshSpeedSensitivityForIdle;
    return dumpingInputVerticalIdle;
}

// InputVertical moves a share of the way to its target at each call: from 0 toward 1 with a factor
// of 0.1 it reads 0.1, then 0.19. The clamp keeps a factor above 1 from overshooting.
void FollowAI::SetAnimatorParams(float _InputVertical, float, bool _IsAiming, bool _CanAim) {
    // Per frame, not per second: the smoothing is as fast as the frame rate.
    InputVertical = lerpUnclamped(InputVertical, _InputVertical, clamp01(dumpingInputVertical));
    IsAiming = _IsAiming;
    CanAim = _CanAim;
    if (meshAgent) meshAgent->speed = navmeshSpeedSensitivity;
}

void FollowAI::AnimationLinker() {
    Animator* anim = animator.get();
    if (!anim) return;
    anim->setFloat("InputVertical", InputVertical);
    anim->setFloat("UpperBody_ID", UpperBody_ID);
    anim->setBool("IsAiming", IsAiming);
    anim->setBool("CanAim", CanAim);
    // Stays 1 from a rifle shot until muzzleHide sets it back to 0.
    anim->setInteger("Fire", FireAni);
}

// Sent again each frame because the chosen point moves with the player. With no points loaded no
// destination is set, even if player is known.
void FollowAI::Navigator() {
    if (!meshAgent || !player || points.empty()) return;
    meshAgent->setDestination(player->position());
}

// Gathers one weapon's parts in a record so that the callers need no switch of their own. The
// shooting and sound members point into this component, so a write through shooting changes the
// real flag. The rifle is returned after the switch and so also serves for a value outside the
// enum.
FollowAI::Weapon FollowAI::weapon(WeaponType kind) {
    switch (kind) {
        case WeaponType::Handgun:
            return {handgun.get(), handgunTransFollow.get(), handgunTransShooting.get(), &isHandgunShooting,
                    handgunMuzzle.get(), &handgunFire, handgunFlashSpeed};
        case WeaponType::RPG:
            return {RPG.get(), RPGTransFollow.get(), RPGTransShooting.get(), &isRPGShooting, RPGMuzzle.get(),
                    &RPGFire, RPGFlashSpeed};
        case WeaponType::Shotgun:
            return {shotgun.get(), shotgunTransFollow.get(), shotgunTransShooting.get(), &isShotgunShooting,
                    shotgunMuzzle.get(), &shotgunFire, shotgunFlashSpeed};
        case WeaponType::RiAssaultRifle: break;
    }
    return {rifle.get(), rifleTransFollow.get(), rifleTransShooting.get(), &isRifleShooting, rifleMuzzle.get(),
            &rifleFire, rifleFlashSpeed};
}

// Shows the chosen weapon's object and leaves the others as they are. UpperBody_ID is the pose
// number that AnimationLinker passes on.
void FollowAI::EnableWeapon(WeaponType _weaponType) {
    if (Transform* object = weapon(_weaponType).object) object->gameObject()->setActive(true);
    switch (_weaponType) {
        case WeaponType::RiAssaultRifle: UpperBody_ID = 2.f; break;
        case WeaponType::Handgun: UpperBody_ID = 3.f; break;
        case WeaponType::RPG: UpperBody_ID = 4.f; break;
        case WeaponType::Shotgun: break;  // the scene's pose number stands
    }
}

void FollowAI::setShooting(bool shooting) { *weapon(weaponType).shooting = shooting; }

// Copies the world pose of the carrying or the shooting transform onto the weapon, every frame, so
// that it keeps up as that transform moves. The flag written by setShooting picks between them, so
// that call has to come first. If the pose is not set, the weapon stays where it was.
void FollowAI::WeaponSetting() {
    const Weapon w = weapon(weaponType);
    Transform* pose = *w.shooting ? w.shootingPose : w.followPose;
    if (!w.object || !pose) return;
    w.object->setPositionAndRotation(pose->position(), pose->rotation());
}

// Returns the sensor's own list, not a copy, so its contents change whenever the sensor refreshes;
// do not keep iterators into it across frames. Before the first search the list is empty. A list
// that is not empty may still hold nothing but empty entries, so callers must check targetZombie
// as well.
const std::vector<Ref<IAmZombie>>& FollowAI::amZombie() const {
    if (searched_)
        if (const FieldOfView* sensor = fieldOfView.get()) return sensor->visibleTargets;
    return noTargets_;
}

void FollowAI::FoundZombie() {
    if (isFinalBossDontFind || !fieldOfView) return;
    searched_ = true;
    // Becomes null when no listed entry has a marker, which drops the old target.
    targetZombie = GetClosestEnemy(amZombie());
}

// The first usable entry is taken whatever its distance, since nearest means nothing until closest
// is set. Equal distances keep the earlier entry: with 8, 5 and 5 m the second one wins.
IAmZombie* FollowAI::GetClosestEnemy(const std::vector<Ref<IAmZombie>>& enemies) const {
    IAmZombie* closest = nullptr;
    float nearest = 0.f;
    for (const Ref<IAmZombie>& entry : enemies) {
        IAmZombie* marker = entry.get();
        if (!marker) continue;
        const float d = glm::distance(marker->transform()->position(), transform()->position());
        if (!closest || d < nearest) {
            closest = marker;
            nearest = d;
        }
    }
    return closest;
}

// Height counts in this distance, and a target exactly at targetZombieDistance is out of range. No
// target also gives false.
bool FollowAI::targetInRange() const {
    const IAmZombie* t = targetZombie.get();
    return t && glm::distance(t->transform()->position(), transform()->position()) < targetZombieDistance;
}

// Measures to the follow point once drawPoint has chosen one. A missing player gives 0, which
// callers take as having arrived.
float FollowAI::distanceToPoint() const {
    return player ? glm::distance(transform()->position(), player->position()) : 0.f;
}

void FollowAI::LookingForTarget() {
    const IAmZombie* t = targetZombie.get();
    if (!t) return;
    glm::vec3 direction = t->transform()->position() - transform()->position();
    direction.y = 0.f;
    // A target straight above or below gives no direction to face.
    if (glm::length(direction) < 1e-4f) return;
    glm::quat wanted = lookRotation(direction);
    // The adjustment is added to the quaternion's y component and is not an angle, so the result
    // must be normalized to be a rotation again. Facing straight ahead (w 1, y 0), an adjustment
    // of 0.1 turns it by about 11 degrees; at other headings the same number gives a different
    // angle.
    wanted.y += adjustment;
    wanted = glm::normalize(wanted);
    // With a damping of 5 and a 0.02 s frame one call covers a tenth of the remaining turn, and a
    // second call in that frame brings it to 0.19.
    transform()->setRotation(slerp(transform()->rotation(), wanted, world().time().deltaTime() * targetZombieDumping));
}

// Decides from the target's range whether the follower is in aim, which the next update reads, and
// tries a shot each frame the target is in range. Fire itself holds the rate down.
void FollowAI::Aiming() {
    if (!targetZombie) {
        if (!noTargetReported_) logInfo("he is runninggggggggggggggggggggg 3");
        noTargetReported_ = true;
        return;
    }
    // Cleared while there is a target, so each new spell without one is logged once.
    noTargetReported_ = false;
    if (!targetInRange()) {
        isZombieInAim = false;
        return;
    }
    isZombieInAim = true;
    // Near its point it stops to shoot; farther off it fires on the move.
    if (distanceToPoint() <= maxDistanceToIgnorTarget) followAISubState = FollowAISubState::Idle;
    Fire(targetZombie.get());
}

// Called every frame while in aim, but flashDelay lets one shot through per cycle. The cycle runs
// through muzzleShow, muzzleHide and fireDelay, so the time between shots is the two muzzle delays
// plus the weapon's flashSpeed. A disabled marker is not shot at.
void FollowAI::Fire(IAmZombie* marker) {
    if (!marker || !marker->enabled() || flashDelay) return;
    // Recorded before HitZombie, so that a shotThisFrame query made during that call already finds
    // this shot.
    lastShot_ = marker->gameObject();
    lastShotFrame_ = world().time().frameCount();
    marker->HitZombie();
    const Weapon w = weapon(weaponType);
    if (audioSource && !w.sound->empty()) audioSource->playOneShot(*w.sound, 1.f);
    if (w.muzzle) w.muzzle->setActive(true);
    if (weaponType == WeaponType::RiAssaultRifle) FireAni = 1;
    // Closed before the chain is scheduled; fireDelay, its last link, opens it again.
    flashDelay = true;
    invoke("muzzleShow", kMuzzleShowDelay);
}

// Compares identity and frame number, so the answer is true for the last object shot and turns
// false with the next frame.
bool FollowAI::shotThisFrame(const GameObject* enemy) const {
    return enemy && enemy == lastShot_ && lastShotFrame_ == world().time().frameCount();
}

void FollowAI::muzzleShow() {
    if (GameObject* muzzle = weapon(weaponType).muzzle) muzzle->setActive(true);
    invoke("muzzleHide", kMuzzleHideDelay);
}

void FollowAI::muzzleHide() {
    // All four are hidden, not just the current weapon's, so that a weapon change during the flash
    // leaves no muzzle showing.
    for (GameObject* muzzle : {rifleMuzzle.get(), handgunMuzzle.get(), RPGMuzzle.get(), shotgunMuzzle.get()})
        if (muzzle) muzzle->setActive(false);
    FireAni = 0;
    // Used as a waiting time, so a larger flashSpeed means slower fire.
    invoke("fireDelay", weapon(weaponType).flashSpeed);
}

void FollowAI::fireDelay() { flashDelay = false; }

void FollowAI::IgnorePlayerShotZom() {
    if (targetInRange()) followAIMainState = FollowAIMainState::Shooting;
}

// Sorts the distance to the point into arrived, leaving and moving. Say the stop distance is 2 and
// the run distance 6. At 1.5 it goes Idle and sets isIdleToMove. At 4 it first schedules the leave
// delay and keeps standing; once that has passed, 4 gives Walk and 6 gives Run.
void FollowAI::DetectDestination() {
    if (!player) return;
    if (points.empty()) {
        drawPoint();
        return;
    }
    const float d = distanceToPoint();
    if (d <= maxDistanceToStop) {
        isPlayerFar = false;
        followAISubState = FollowAISubState::Idle;
        isIdleToMove = true;
        // The flag allows one pending ChangePoint at a time, however many passes find the follower
        // standing here.
        if (!changeOnce) {
            invoke("ChangePoint", kChangePointDelay);
            changeOnce = true;
        }
    } else if (isIdleToMove) {
        // An aiming follower near enough its point keeps standing and shooting.
        if (isIdleToMoveOnce || (isZombieInAim && d <= maxDistanceToIgnorTarget)) return;
        invoke("fromIdleToMoveDelay", kLeaveDelay);
        // Keeps later passes from scheduling the leave delay again while it is still running.
        isIdleToMoveOnce = true;
    } else {
        if (d >= maxDistanceToRun) {
            // Stays set when the follower drops back to a walk and is cleared on arrival. Until
            // then update does not turn it toward targets, so it faces them again only after
            // catching up.
            isPlayerFar = true;
            followAISubState = FollowAISubState::Run;
        } else {
            followAISubState = FollowAISubState::Walk;
        }
        // A new point is drawn on every moving pass, so the next pass may measure its distance to
        // a different one.
        drawPoint();
    }
}

// Picks a random entry and makes it the new player reference. The same point may come up again,
// and an empty entry leaves the current one in place. With no points at all it warns once and
// changes nothing.
void FollowAI::drawPoint() {
    if (points.empty()) {
        if (!noPointsReported_)
            logWarning("FollowAI on '", gameObject()->name(), "': no follow points to choose from; it stays where it is");
        noPointsReported_ = true;
        return;
    }
    if (Transform* next = points[std::size_t(world().random().range(0, int(points.size())))].get()) player = next;
}

void FollowAI::ChangePoint() {
    drawPoint();
    changeOnce = false;
}

// Clearing both flags lets the next DetectDestination pass choose Walk or Run; the next arrival
// sets isIdleToMove again.
void FollowAI::fromIdleToMoveDelay() {
    isIdleToMove = false;
    isIdleToMoveOnce = false;
}

// Later settings replace earlier ones here. The look starts out at full weight toward player, then
// either everything is released or lookObj takes over as the place to look at.
void FollowAI::onAnimatorIK(int) {
    Animator* anim = animator.get();
    if (!anim) return;
    AnimatorIK& ik = anim->ik();
    ik.setLookAtWeight(1.f, 1.f, 1.f, 1.f, 1.f);
    if (player) ik.setLookAtPosition(player->position());
    // Zero weights give the right hand and the head back to the plain animation; without them the
    // last goals would go on pulling.
    if (!ikActive) {
        ik.setGoalPositionWeight(IKGoal::RightHand, 0.f);
        ik.setGoalRotationWeight(IKGoal::RightHand, 0.f);
        ik.setLookAtWeight(0.f, 1.f, 1.f, 1.f, 1.f);
        return;
    }
    if (lookObj) {
        ik.setLookAtWeight(1.f, 1.f, 1.f, 1.f, 1.f);
        ik.setLookAtPosition(lookObj->position());
    }
    // The hand takes both position and rotation from this transform, read anew on each call so
    // that it follows a moving grip.
    if (Transform* hand = rightHandObj.get()) {
        ik.setGoalPositionWeight(IKGoal::RightHand, 1.f);
        ik.setGoalRotationWeight(IKGoal::RightHand, 1.f);
        ik.setGoalPosition(IKGoal::RightHand, hand->position());
        ik.setGoalRotation(IKGoal::RightHand, hand->rotation());
    }
}

}  // namespace gloam
