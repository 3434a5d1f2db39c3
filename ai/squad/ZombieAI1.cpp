/*
 * Each frame, update picks a behaviour from the player's health, the agent's enabled state, the
 * alert flag RunOnShot and the distance to the player. Patrol, pursuit and shooting write the same
 * agent speed, so the last write in a frame wins. Gunfire arrives through the static
 * Shooter::shotFired, and delayed calls clear that signal and, after a hit, the alert. Damage
 * leads to Die, which disables the agent and so keeps update from sensing or pursuing. The start
 * step has to fill character_ before update does anything.
 */
#include "ai/squad/ZombieAI1.h"

#include "ai/squad/GunnerSteps.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/World.h"
#include "platform/packages/character/Shooter.h"

namespace gloam {

using namespace platform;

namespace {

constexpr float kFade = 0.5f;
constexpr float kNearPoint = 3.f;      // remaining path below this counts as at the point
constexpr float kPatrolSpeed = 1.5f;
constexpr float kPatrolWait = 5.f;
constexpr float kCloseRange = 2.f;     // inside this it shoots, beyond it runs at the player
constexpr float kNoticeRange = 5.f;
constexpr float kAlertRange = 100.f;
constexpr float kAimRunSpeed = 0.1f;
constexpr float kAlertTime = 5.f;

}  // namespace

// update and Damage schedule gunfiredfalse and runOnShotFalse by these same strings, so a rename
// has to keep the spellings in step.
GLOAM_COMPONENT(ZombieAI1, platform::Component) {
    t.field("threat", &ZombieAI1::threat);
    t.field("Health", &ZombieAI1::Health);
    t.field("player", &ZombieAI1::player);
    t.field("gunShotHearDistance", &ZombieAI1::gunShotHearDistance);
    t.field("shootingDistance", &ZombieAI1::shootingDistance);
    t.field("navmesh", &ZombieAI1::navmesh);
    t.field("getshot", &ZombieAI1::getshot);
    t.field("WalkPoints", &ZombieAI1::WalkPoints);
    t.field("playerTransform", &ZombieAI1::playerTransform);
    t.field("WalkDestinationPoints", &ZombieAI1::WalkDestinationPoints);
    t.field("startwalk", &ZombieAI1::startwalk);
    t.field("Timeleft", &ZombieAI1::Timeleft);
    t.field("rotationSpeed", &ZombieAI1::rotationSpeed);
    t.field("RunOnShot", &ZombieAI1::RunOnShot);
    t.field("num", &ZombieAI1::num);
    t.field("anim", &ZombieAI1::anim);
    t.field("wolfHowlSound", &ZombieAI1::wolfHowlSound);
    t.field("wolfGrowlSound", &ZombieAI1::wolfGrowlSound);
    t.field("aud", &ZombieAI1::aud);
    t.field("colliders", &ZombieAI1::colliders);
    t.field("OnDeath", &ZombieAI1::OnDeath);
    t.field("state", &ZombieAI1::state);
    t.field("checkOnce", &ZombieAI1::checkOnce);
    t.field("detected", &ZombieAI1::detected);
    t.field("bulletSpawnPoint", &ZombieAI1::bulletSpawnPoint);
    t.field("bullet", &ZombieAI1::bullet);

    t.method("GoToNextWalkingPoint", &ZombieAI1::GoToNextWalkingPoint);
    t.method("Damage", &ZombieAI1::Damage);
    t.method("Die", &ZombieAI1::Die);
    t.method("navmeshTrue", &ZombieAI1::navmeshTrue);
    t.method("runOnShotFalse", &ZombieAI1::runOnShotFalse);
    t.method("getshotFalse", &ZombieAI1::getshotFalse);
    t.method("Deactivate", &ZombieAI1::Deactivate);
    t.method("gunfiredfalse", &ZombieAI1::gunfiredfalse);
    t.method("ragdelay", &ZombieAI1::ragdelay);
    t.method("playHowlSound", &ZombieAI1::playHowlSound);
    t.method("playGrowlSound", &ZombieAI1::playGrowlSound);
    t.method("instBullet", &ZombieAI1::instBullet);
}

void ZombieAI1::start() { character_ = GunnerSteps::bind(*this, "ZombieAI1"); }

void ZombieAI1::update() {
    if (!threat || !player || !character_ || !navmesh) return;
    const float dt = world().time().deltaTime();
    // With the player dead it only patrols, using cross-fades, and returns before any hearing or
    // distance test.
    if (character_->currentHealth <= 0.f) {
        if (navmesh->remainingDistance() >= kNearPoint) show("RelaxedWalk", true);
        else waitAtPoint(dt, "Idle", true);
        return;
    }
    if (checkOnce) {
        state = world().random().range(0, 4);
        checkOnce = false;
    }
    // Die turns the agent off, so this gate ends sensing and pursuit until navmeshTrue turns it
    // back on.
    if (!navmesh->enabled()) return;
    const float d = glm::distance(player->transform()->position(), transform()->position());
    // Hearing needs both the range and the shared flag: with the default 15, a shot at distance 12
    // alerts it and one at 16 does not.
    if (d <= gunShotHearDistance && Shooter::shotFired) {
        RunOnShot = true;
        invoke("gunfiredfalse", kAlertTime);
    }
    // The alert replaces patrol and stretches the pursuit range from 5 to 100: a player at
    // distance 40 is chased here but ignored below. While getshot is set it takes no new action.
    if (RunOnShot) {
        logDebug("inside run shot");
        if (getshot) return;
        if (d > kCloseRange && d < kAlertRange) runAndAim(dt);
        else if (d < kCloseRange) shoot(dt);
        return;
    }
    // Patrol runs before the distance test, so on the frame the player comes within 5 both run and
    // the pursuit's speed and animation override the patrol's. At distance 4, startwalk stays
    // false and the next frame skips patrol; at 6 it is set again and patrol goes on.
    if (startwalk) {
        logDebug("shloud walk");
        if (navmesh->remainingDistance() < kNearPoint) waitAtPoint(dt, "Idle", false);
        else show("RelaxedWalk", false);
    }
    if (getshot) return;
    startwalk = false;
    if (d > kCloseRange && d < kNoticeRange) runAndAim(dt);
    else if (d < kCloseRange) shoot(dt);
    else startwalk = true;
}

// Runs every frame spent near the point. Timeleft keeps its remainder if a chase interrupts the
// wait, so a pause left with 2 seconds to go resumes from 2.
void ZombieAI1::waitAtPoint(float dt, const char* idleState, bool fade) {
    show(idleState, fade);
    setAgentSpeed(0.f);
    Timeleft -= dt;
    if (Timeleft > 0.f) return;
    if (!fade) logDebug("WAlk", gameObject()->name());
    Timeleft = kPatrolWait;
    checkOnce = true;
    // The wait zeroed the speed, so without this the agent would have a new destination but stay
    // where it is.
    setAgentSpeed(kPatrolSpeed);
    GoToNextWalkingPoint();
}

void ZombieAI1::shoot(float dt) {
    setAgentSpeed(0.f);
    turnToPlayer(dt);
    show("Pistol_Shoot", false);
}

void ZombieAI1::runAndAim(float dt) {
    // Refreshed on every call because the player moves; one destination would lead to where the
    // player used to be.
    navmesh->setDestination(player->transform()->position());
    turnToPlayer(dt);
    setAgentSpeed(kAimRunSpeed);
    show("RunAim", false);
}

void ZombieAI1::onTriggerEnter(Collider* other) { GunnerSteps::notice(other, threat, detected); }

void ZombieAI1::GoToNextWalkingPoint() { walkPoints_.goToNext(*this, "ZombieAI1", WalkPoints, WalkDestinationPoints, navmesh.get()); }

// With Health 30, a hit of 20 leaves 10 and returns; a second leaves -10 and falls through to Die.
// Health already at 0 or below skips the subtraction and goes straight to Die. A hit also sets
// threat, without which update does nothing.
void ZombieAI1::Damage(int damage) {
    if (Health > 0) {
        detected = true;
        threat = true;
        Health -= damage;
        invoke("runOnShotFalse", kAlertTime);
        if (Health > 0) return;
    }
    Die();
}

// OnDeath is raised last, so its listeners find the listed colliders, the agent and the animator
// already off.
void ZombieAI1::Die() {
    for (const Ref<GameObject>& c : colliders)
        if (c) c->setActive(false);
    if (navmesh) navmesh->setEnabled(false);
    if (anim) anim->setEnabled(false);
    OnDeath.raise();
}

void ZombieAI1::navmeshTrue() {
    if (navmesh) navmesh->setEnabled(true);
}

void ZombieAI1::Deactivate() { gameObject()->setActive(false); }

// The flag is static, so clearing it silences the shot for every reader, not just this zombie.
void ZombieAI1::gunfiredfalse() { Shooter::shotFired = false; }

void ZombieAI1::ragdelay() {
    if (anim) anim->setEnabled(false);
}

void ZombieAI1::playHowlSound() { GunnerSteps::playHowl(aud.get(), wolfHowlSound); }

void ZombieAI1::playGrowlSound() { GunnerSteps::playGrowl(aud.get(), wolfGrowlSound); }

void ZombieAI1::instBullet() {
    // Both references are dereferenced in the call below, so an empty one has to stop the shot
    // here.
    if (!bullet.root) {
        logWarning("ZombieAI1 on '", gameObject()->name(), "': no bullet template; the shot is not fired");
        return;
    }
    if (!bulletSpawnPoint) {
        logWarning("ZombieAI1 on '", gameObject()->name(), "': no bulletSpawnPoint; the shot is not fired");
        return;
    }
    GunnerSteps::fire(world(), *gameObject(), *bullet.root, *bulletSpawnPoint);
}

void ZombieAI1::show(const char* stateName, bool fade) {
    if (!anim) return;
    if (fade) anim->crossFade(stateName, kFade);
    else anim->play(stateName);
}

void ZombieAI1::setAgentSpeed(float speed) {
    if (navmesh) navmesh->speed = speed;
}

// Reads player unchecked and relies on update having tested it. The step grows with frame time:
// 0.02 s at rotationSpeed 3 gives 0.06.
void ZombieAI1::turnToPlayer(float dt) {
    GunnerSteps::turnToward(*transform(), player->transform()->position(), dt * float(rotationSpeed));
}

}  // namespace gloam
