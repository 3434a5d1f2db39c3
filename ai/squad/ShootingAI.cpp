/*
 * Decides once per frame what the gunner does and passes it to the nav agent and the animator.
 * update goes through its cases in a fixed order: dead player, alert, patrol, then chase or shot
 * by distance, and an earlier case can end the frame. Hits and delayed calls mostly work by
 * changing state that the next update reads, such as detected, RunOnShot and whether the agent is
 * enabled. The muzzle is aimed separately in lateUpdate, and instBullet hands that same muzzle to
 * the shot.
 */
#include "ai/squad/ShootingAI.h"

#include "ai/squad/GunnerSteps.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/World.h"
#include "platform/packages/character/Shooter.h"

namespace gloam {

using namespace platform;

namespace {

constexpr float kNearPoint = 3.f;  // remaining path below this counts as at the point
constexpr float kPatrolSpeed = 1.5f;
constexpr float kPatrolWait = 5.f;
constexpr float kRunSpeed = 3.f;
constexpr float kLoseRange = 20.f;
constexpr float kAlertRange = 100.f;
constexpr float kAlertTime = 5.f;

}  // namespace

// invoke is given method names as strings, so gunfiredfalse and runOnShotFalse need the same
// spelling here and at their calls.
GLOAM_COMPONENT(ShootingAI, platform::Component) {
    t.field("threat", &ShootingAI::threat);
    t.field("Health", &ShootingAI::Health);
    t.field("player", &ShootingAI::player);
    t.field("gunShotHearDistance", &ShootingAI::gunShotHearDistance);
    t.field("shootingDistance", &ShootingAI::shootingDistance);
    t.field("navmesh", &ShootingAI::navmesh);
    t.field("getshot", &ShootingAI::getshot);
    t.field("WalkPoints", &ShootingAI::WalkPoints);
    t.field("playerTransform", &ShootingAI::playerTransform);
    t.field("WalkDestinationPoints", &ShootingAI::WalkDestinationPoints);
    t.field("startwalk", &ShootingAI::startwalk);
    t.field("Timeleft", &ShootingAI::Timeleft);
    t.field("rotationSpeed", &ShootingAI::rotationSpeed);
    t.field("RunOnShot", &ShootingAI::RunOnShot);
    t.field("num", &ShootingAI::num);
    t.field("anim", &ShootingAI::anim);
    t.field("wolfHowlSound", &ShootingAI::wolfHowlSound);
    t.field("wolfGrowlSound", &ShootingAI::wolfGrowlSound);
    t.field("aud", &ShootingAI::aud);
    t.field("colliders", &ShootingAI::colliders);
    t.field("OnDeath", &ShootingAI::OnDeath);
    t.field("state", &ShootingAI::state);
    t.field("checkOnce", &ShootingAI::checkOnce);
    t.field("detected", &ShootingAI::detected);
    t.field("bulletSpawnPoint", &ShootingAI::bulletSpawnPoint);
    t.field("bullet", &ShootingAI::bullet);

    t.method("Damage", &ShootingAI::Damage);
    t.method("Die", &ShootingAI::Die);
    t.method("GoToNextWalkingPoint", &ShootingAI::GoToNextWalkingPoint);
    t.method("navmeshTrue", &ShootingAI::navmeshTrue);
    t.method("ragdelay", &ShootingAI::ragdelay);
    t.method("getshotFalse", &ShootingAI::getshotFalse);
    t.method("Deactivate", &ShootingAI::Deactivate);
    t.method("runOnShotFalse", &ShootingAI::runOnShotFalse);
    t.method("gunfiredfalse", &ShootingAI::gunfiredfalse);
    t.method("playHowlSound", &ShootingAI::playHowlSound);
    t.method("playGrowlSound", &ShootingAI::playGrowlSound);
    t.method("instBullet", &ShootingAI::instBullet);
}

void ShootingAI::start() { character_ = GunnerSteps::bind(*this, "ShootingAI"); }

void ShootingAI::update() {
    // The code below uses these references without checking them again, so this test has to stay
    // first.
    if (!threat || !player || !character_ || !navmesh) return;
    const float dt = world().time().deltaTime();
    // Comes before the alert and the enabled test: once the player is dead the gunner only walks
    // and waits at its points, whatever detected or RunOnShot say.
    if (character_->currentHealth <= 0.f) {
        if (navmesh->remainingDistance() >= kNearPoint) show("RelaxedWalk");
        else waitAtPoint(dt);
        return;
    }
    if (checkOnce) {
        state = world().random().range(0, 4);
        checkOnce = false;
    }
    if (!navmesh->enabled()) return;
    const float d = glm::distance(player->transform()->position(), transform()->position());
    // shotFired is cleared 5 s later by gunfiredfalse, but RunOnShot outlives it until
    // runOnShotFalse, which Damage schedules.
    if (d <= gunShotHearDistance && Shooter::shotFired) {
        RunOnShot = true;
        invoke("gunfiredfalse", kAlertTime);
    }
    // The alert ignores detected and the 20 m limit. With shootingDistance at 10, a player at 60 m
    // is chased and one at 8 m is shot at; at 100 m or more no new order is given.
    if (RunOnShot) {
        logDebug("inside run shot");
        if (getshot) return;
        if (d > shootingDistance && d < kAlertRange) chase();
        else if (d < shootingDistance) shoot(dt);
        return;
    }
    // startwalk is the verdict of the previous frame's distance tests. On the frame a chase begins
    // the patrol step therefore still runs, and chase or shoot then overrides its speed and
    // animation.
    if (startwalk) {
        logDebug("shloud walk");
        if (navmesh->remainingDistance() < kNearPoint) {
            if (waitAtPoint(dt)) logDebug("WAlk", gameObject()->name());
        } else {
            show("RelaxedWalk");
        }
    }
    if (getshot) return;
    startwalk = false;
    if (detected && d > shootingDistance) chase();
    else if (detected && d < shootingDistance) shoot(dt);
    else startwalk = true;
    // Comes after the chase test, so a detected player at 21 m is chased for this one frame and
    // then forgotten. The agent keeps that last destination and finishes the path before the wait
    // at a point begins.
    if (d > kLoseRange) {
        logDebug("far");
        startwalk = true;
        detected = false;
    }
}

void ShootingAI::lateUpdate() {
    if (!bulletSpawnPoint || !playerTransform) return;
    // child(0) needs a child to exist. The test is repeated every frame, so aiming starts as soon
    // as one is attached, even after the warning.
    if (playerTransform->childCount() == 0) {
        if (!noAimPointReported_) {
            noAimPointReported_ = true;
            logWarning("ShootingAI on '", gameObject()->name(), "': the player '", playerTransform->gameObject()->name(),
                       "' has no child to aim at; the muzzle keeps its direction (reported once)");
        }
        return;
    }
    bulletSpawnPoint->lookAt(playerTransform->child(0)->position());
}

// Counts Timeleft down while standing and refills it only when it runs out, so a wait broken off
// by a chase later resumes with what was left: 2 s used of 5 leaves 3. The patrol speed must be
// restored here because the wait itself has set it to 0.
bool ShootingAI::waitAtPoint(float dt) {
    show("Idle");
    setAgentSpeed(0.f);
    Timeleft -= dt;
    if (Timeleft > 0.f) return false;
    Timeleft = kPatrolWait;
    checkOnce = true;
    setAgentSpeed(kPatrolSpeed);
    GoToNextWalkingPoint();
    return true;
}

void ShootingAI::chase() {
    navmesh->setDestination(player->transform()->position());
    setAgentSpeed(kRunSpeed);
    show("RunAim");
}

void ShootingAI::shoot(float dt) {
    // Speed 0 holds the agent without dropping its path; chase, or the end of a wait, gives it a
    // speed again.
    setAgentSpeed(0.f);
    turnToPlayer(dt);
    show("Pistol_Shoot");
}

void ShootingAI::onTriggerEnter(Collider* other) { GunnerSteps::notice(other, threat, detected); }

void ShootingAI::GoToNextWalkingPoint() {
    walkPoints_.goToNext(*this, "ShootingAI", WalkPoints, WalkDestinationPoints, navmesh.get());
}

// A hit wakes the gunner even if it never noticed the player, and stops it by disabling the agent.
// Health may go below zero: 30 with a hit of 40 gives -10 and leads to Die, while a hit of 10
// leaves 20 and only shows the reaction.
void ShootingAI::Damage(int damage) {
    if (Health > 0) {
        detected = true;
        threat = true;
        if (navmesh) navmesh->setEnabled(false);
        Health -= damage;
        show("reaction_hard");
        invoke("runOnShotFalse", kAlertTime);
        if (Health > 0) return;
    }
    Die();
}

void ShootingAI::Die() {
    if (navmesh) navmesh->setEnabled(false);
    if (anim) anim->setEnabled(false);
    // Raised before the colliders are switched off, so listeners still find them active.
    OnDeath.raise();
    for (const Ref<GameObject>& c : colliders)
        if (c) c->setActive(false);
}

// Ends the standstill that Damage causes: while the player lives, update goes no further than its
// enabled test until the agent is on again.
void ShootingAI::navmeshTrue() {
    if (navmesh) navmesh->setEnabled(true);
}

void ShootingAI::ragdelay() {
    if (anim) anim->setEnabled(false);
}

void ShootingAI::Deactivate() { gameObject()->setActive(false); }

// The flag is static, so clearing it ends the gunshot for every gunner at once, not just for this
// one.
void ShootingAI::gunfiredfalse() { Shooter::shotFired = false; }

void ShootingAI::playHowlSound() { GunnerSteps::playHowl(aud.get(), wolfHowlSound); }

void ShootingAI::playGrowlSound() { GunnerSteps::playGrowl(aud.get(), wolfGrowlSound); }

// Both missing references share one report flag, so only the first problem met is logged.
void ShootingAI::instBullet() {
    // Every shot of the clip would say it again: once is enough.
    if (!bullet.root) {
        if (!noBulletReported_)
            logWarning("ShootingAI on '", gameObject()->name(), "': no bullet template; its shots are not fired "
                       "(reported once)");
        noBulletReported_ = true;
        return;
    }
    if (!bulletSpawnPoint) {
        if (!noBulletReported_)
            logWarning("ShootingAI on '", gameObject()->name(), "': no bulletSpawnPoint; its shots are not fired "
                       "(reported once)");
        noBulletReported_ = true;
        return;
    }
    GunnerSteps::fire(world(), *gameObject(), *bullet.root, *bulletSpawnPoint);
}

void ShootingAI::show(const char* stateName) {
    if (anim) anim->play(stateName);
}

void ShootingAI::setAgentSpeed(float speed) {
    if (navmesh) navmesh->speed = speed;
}

// rotationSpeed scales the frame time: 3 with a frame of 0.02 s passes on 0.06.
void ShootingAI::turnToPlayer(float dt) {
    GunnerSteps::turnToward(*transform(), player->transform()->position(), dt * float(rotationSpeed));
}

}  // namespace gloam
