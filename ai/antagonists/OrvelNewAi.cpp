/*
 * Runs one hunter as a state machine that update steps once per frame: sight is refreshed first,
 * then the distance to the player, then the handler for enemyState. Patrol gives way to Chasing,
 * chaseRule chooses between chasing, attacking and going back to patrol, and an attack falls back
 * to Chasing by distance. Punch and Shoot turn the hunter and hold the pose with the agent
 * switched off; the effects come from separate calls, EndAttack for the blow, instBullet for a
 * shot and NAVMeshEnable to free the agent. Damage can end in the Death state, which update leaves
 * alone.
 */
#include "ai/antagonists/OrvelNewAi.h"

#include <array>
#include <string_view>

#include "ai/antagonists/SightCone.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Registration.h"
#include "platform/core/World.h"
#include "platform/packages/character/EnemyProjectile.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsService.h"

namespace gloam {

using namespace platform;

namespace {

constexpr float kWalkSpeed = 1.5f;
constexpr float kRunSpeed = 4.5f;
constexpr float kArrivedDistance = 1.f;  // remaining path below this counts as arrived
constexpr float kPunchDistance = 1.f;
constexpr float kPunchGiveUp = 1.5f;     // an attacking melee hunter chases again beyond this
constexpr float kShootDistance = 7.f;
// Lies between kPunchDistance and kPunchGiveUp: a player who backs off from 0.9 to 1.2 during the
// swing is still hurt, while one at 1.4 is missed although the hunter goes on punching.
constexpr float kBlowReach = 1.3f;
// Seconds a chase lasts without sight of a player who is nearer than maxDistanceToIgnore.
constexpr float kChaseMemory = 3.f;
constexpr float kPatrolWait = 5.f;
constexpr float kSoundReached = 2.f;
constexpr float kHitMemory = 2.f;
constexpr float kHitCooldown = 0.3f;
constexpr float kRemoveAfterDeath = 5.f;
constexpr int kReviveHealth = 200;
constexpr int kPunchAttackType = 5;

// The pose bools that setPose drives; a flag missing from this list would be neither raised nor
// cleared by it.
constexpr std::array<const char*, 8> kPoseFlags = {"isIdle", "isWalk",  "isRun",   "isAttack",
                                                   "isGetHit", "isShout", "isDeath", "isShooting"};

// Drops the height so that a turn toward a higher or lower target does not tilt the hunter.
glm::vec3 flat(glm::vec3 v) {
    v.y = 0.f;
    return v;
}

}  // namespace

EnumNames describeEnum(OrvelNewAi::AiState*) { return {{"AI", 0}, {"Dummy", 1}, {"Shooting", 2}}; }
EnumNames describeEnum(OrvelNewAi::EnemyState*) {
    return {{"Patrol", 0}, {"Chasing", 1}, {"Attacing", 2}, {"Idle", 3}, {"Death", 4}};
}

GLOAM_COMPONENT(OrvelNewAi, platform::Component) {
    t.field("aiState", &OrvelNewAi::aiState);
    t.field("VisionOn", &OrvelNewAi::VisionOn);
    t.field("CurrentHealth", &OrvelNewAi::CurrentHealth);
    t.field("isTutorial", &OrvelNewAi::isTutorial);
    t.field("ShootButtonGlow", &OrvelNewAi::ShootButtonGlow);
    t.field("MainCamera", &OrvelNewAi::MainCamera);
    t.field("Player", &OrvelNewAi::Player);
    t.field("player", &OrvelNewAi::player);
    t.field("PlayerCanvas", &OrvelNewAi::PlayerCanvas);
    t.field("Timeleft", &OrvelNewAi::Timeleft);
    t.field("isInFov", &OrvelNewAi::isInFov);
    t.field("heardSoundPosition", &OrvelNewAi::heardSoundPosition);
    t.field("PositionGatherTime", &OrvelNewAi::PositionGatherTime);
    t.field("FirstSite", &OrvelNewAi::FirstSite);
    t.field("heardSound", &OrvelNewAi::heardSound);
    t.field("IsInTimeSlowArea", &OrvelNewAi::IsInTimeSlowArea);
    t.field("blowDamage", &OrvelNewAi::blowDamage);
    t.field("VisionCenterPoint", &OrvelNewAi::VisionCenterPoint);
    t.field("MaxAngle", &OrvelNewAi::MaxAngle);
    t.field("MaxRadius", &OrvelNewAi::MaxRadius);
    t.field("WalkPoints", &OrvelNewAi::WalkPoints);
    t.field("OnDeath", &OrvelNewAi::OnDeath);
    t.field("PatrolSound", &OrvelNewAi::PatrolSound);
    t.field("ChaseSound", &OrvelNewAi::ChaseSound);
    t.field("laugh", &OrvelNewAi::laugh);
    t.field("reduceHealth", &OrvelNewAi::reduceHealth);
    t.field("Death", &OrvelNewAi::Death);
    t.field("OnDetection", &OrvelNewAi::OnDetection);
    t.field("enemyState", &OrvelNewAi::enemyState);
    t.field("AlwaysAlert", &OrvelNewAi::AlwaysAlert);
    t.field("maxDistanceToIgnore", &OrvelNewAi::maxDistanceToIgnore);
    t.field("alertByOthers", &OrvelNewAi::alertByOthers);
    t.field("bulletSpawnPoint", &OrvelNewAi::bulletSpawnPoint);
    t.field("bullet", &OrvelNewAi::bullet);

    // findPlayerWithDelay, HitFalse and EnablehitAgain are also named as strings in the invoke
    // calls below, so a rename has to change both places.
    t.method("findPlayerWithDelay", &OrvelNewAi::findPlayerWithDelay);
    t.method("GoToNextWalkingPoint", &OrvelNewAi::GoToNextWalkingPoint);
    t.method("Damage", &OrvelNewAi::Damage);
    t.method("HitFalse", &OrvelNewAi::HitFalse);
    t.method("EnablehitAgain", &OrvelNewAi::EnablehitAgain);
    t.method("Alert", &OrvelNewAi::Alert);
    t.method("alertOther", &OrvelNewAi::alertOther);
    t.method("EndAttack", &OrvelNewAi::EndAttack);
    t.method("instBullet", &OrvelNewAi::instBullet);
    t.method("NAVMeshEnable", &OrvelNewAi::NAVMeshEnable);
    t.method("revive", &OrvelNewAi::revive);
    t.method("Investigation", &OrvelNewAi::Investigation);
    t.method("Chase2", &OrvelNewAi::Chase2);
    t.method("lastPos", &OrvelNewAi::lastPos);
}

void OrvelNewAi::start() {
    navmesh_ = gameObject()->getComponent<NavMeshAgent>();
    if (!navmesh_)
        logError("OrvelNewAi on '", gameObject()->name(), "': no NavMeshAgent on the object; it will not move");
    // Until this search has run, update stops at its Player check unless the scene has already
    // filled that field.
    invoke("findPlayerWithDelay", 0.2f);
    anim_ = gameObject()->getComponent<Animator>();
    if (!anim_)
        logError("OrvelNewAi on '", gameObject()->name(), "': no Animator on the object; its poses and attacks are not shown");
}

// Fills the object, transform and character references from one tagged object, so they agree. When
// nothing is found they keep their former values.
void OrvelNewAi::findPlayerWithDelay() {
    GameObject* found = world().findWithTag("Player");
    if (!found) {
        logError("OrvelNewAi on '", gameObject()->name(), "': no object tagged \"Player\"; it stands still");
        return;
    }
    player = found;
    Player = found->transform();
    playerCharacter_ = found->getComponent<PlayerCharacter>();
}

float OrvelNewAi::playerDistance() const {
    return Player ? glm::distance(Player->position(), transform()->position()) : 0.f;
}

void OrvelNewAi::update() {
    // Runs ahead of the Player and Dummy exits, so a dummy hunter still turns, laughs and reports
    // its sight. With VisionOn off, isInFov keeps its last value.
    if (VisionOn) isInFov = inFov(VisionCenterPoint.get(), Player.get(), MaxAngle, MaxRadius);
    if (!Player) return;
    distance_ = playerDistance();
    const float dt = world().time().deltaTime();
    if (aiState == AiState::Dummy) return;
    const bool shooting = aiState == AiState::Shooting;
    switch (enemyState) {
        case EnemyState::Patrol:
            Patrol();
            // An always alert shooter passes this test on every patrol frame, so giving up a chase
            // sends it back to patrol for one frame at most.
            if (isInFov || alertByOthers || (shooting && AlwaysAlert)) {
                enemyState = EnemyState::Chasing;
                // An alert can start a chase without sight. Starting from a full timer keeps
                // chaseRule from giving up on its first frame.
                chaseTime_ = kChaseMemory;
            }
            break;
        case EnemyState::Chasing:
            chaseRule(dt);
            break;
        case EnemyState::Attacing:
            if (shooting) {
                Shoot();
                // Sight is needed to start shooting but not to go on: a player who hides at 5 m is
                // still shot at, one at 8 m is chased.
                if (distance_ > kShootDistance) enemyState = EnemyState::Chasing;
            } else {
                Punch();
                // The gap between 1 and 1.5 keeps the state from flickering when the player hovers
                // around 1 m.
                if (distance_ > kPunchGiveUp) enemyState = EnemyState::Chasing;
            }
            break;
        case EnemyState::Idle:
        case EnemyState::Death:
            break;
    }
}

// More than a query: a successful test also turns the hunter a little toward the target, and the
// first sighting plays the laugh, raises OnDetection and refills the chase timer. FirstSite holds
// those back until Patrol clears it, so they come once per encounter and not on each frame of
// sight.
bool OrvelNewAi::inFov(Transform* Enemy, Transform* target, float maxAngle, float maxRadius) {
    if (!target) return false;
    if (!SightCone::sees(world().service<PhysicsService>(), Enemy, target, maxAngle, maxRadius,
                         target->position() + target->up()))
        return false;
    turnToward(flat(target->position() - transform()->position()), world().time().deltaTime());
    if (!FirstSite) {
        if (laugh) laugh->Play();
        OnDetection.raise();
        chaseTime_ = kChaseMemory;
        FirstSite = true;
        if (isTutorial && ShootButtonGlow) ShootButtonGlow->setActive(true);
    }
    return true;
}

// Walks while 1 m or more of the path remains, otherwise stands and counts Timeleft down. A hunter
// without an agent takes the standing branch too. A wait cut short by a chase resumes with the
// time that was left.
void OrvelNewAi::Patrol() {
    if (navmesh_ && navmesh_->remainingDistance() >= kArrivedDistance) {
        setAgentSpeed(kWalkSpeed);
        setPose("isWalk");
        return;
    }
    // A player seen while it stands here is a sighting after the stop, not before it.
    if (!isInFov) FirstSite = false;
    setPose("isIdle");
    setAgentSpeed(0.f);
    Timeleft -= world().time().deltaTime();
    if (Timeleft <= 0.f) {
        Timeleft = kPatrolWait;
        GoToNextWalkingPoint();
    }
}

void OrvelNewAi::GoToNextWalkingPoint() {
    // A hunter placed without a patrol just stands: nothing to report.
    if (WalkPoints.empty()) return;
    walkPoints_.goToNext(*this, "OrvelNewAi", WalkPoints, WalkDestinationPoints_, navmesh_.get());
}

// Lets Chase pick the state first, then may overrule it with Patrol. The timer drains only while
// the player is unseen and near; sight or a distance of at least maxDistanceToIgnore refills it.
// With a limit of 10, a player hidden at 6 m is dropped after 3 s, one hidden at 12 m is pursued
// without end.
void OrvelNewAi::chaseRule(float dt) {
    Chase();
    if (!isInFov && distance_ < maxDistanceToIgnore) {
        chaseTime_ -= dt;
        if (chaseTime_ <= 0.f) {
            // Without this reset the next Patrol frame would see the alert and start the chase
            // again.
            alertByOthers = false;
            enemyState = EnemyState::Patrol;
        }
    } else {
        chaseTime_ = kChaseMemory;
    }
}

// Chooses attack or chase by mode: distance alone for melee, distance and sight for shooting. The
// run pose from pursue is still set on the frame that picks the attack; Punch or Shoot replaces it
// on the next update.
void OrvelNewAi::Chase() {
    if (aiState == AiState::AI) {
        const bool close = distance_ < kPunchDistance;
        enemyState = close ? EnemyState::Attacing : EnemyState::Chasing;
        setAgentSpeed(close ? 0.f : kRunSpeed);
    } else if (aiState == AiState::Shooting) {
        const bool inRange = distance_ < kShootDistance && isInFov;
        enemyState = inRange ? EnemyState::Attacing : EnemyState::Chasing;
        setAgentSpeed(inRange ? 0.f : kRunSpeed);
    }
    pursue();
}

// Called on each chasing frame, so the destination follows the player. When the chase ends, the
// last destination stays set and Patrol first walks there.
void OrvelNewAi::pursue() {
    heardSound = false;
    haveLastKnownPos_ = true;
    PositionGatherTime = 2.f;
    if (Player) setDestination(Player->position());
    setPose("isRun");
}

// Pursues without the state choice that Chase makes, so enemyState stays as it is.
void OrvelNewAi::Chase2() {
    setAgentSpeed(kRunSpeed);
    pursue();
}

void OrvelNewAi::attackTurn() {
    if (Player)
        turnToward(Player->position() - transform()->position(),
                   world().time().deltaTime() * float(rotationSpeed_));
}

// Repeats on every attacking frame and deals no damage itself. The agent stays off after the state
// returns to Chasing, until NAVMeshEnable or revive turns it on.
void OrvelNewAi::Punch() {
    logDebug("ATTACK");
    setAgentSpeed(0.f);
    setAgentEnabled(false);
    attackTurn();
    attackType_ = kPunchAttackType;
    if (anim_) anim_->setInteger("AttackType", kPunchAttackType);
    setPose("isAttack");
}

void OrvelNewAi::Shoot() {
    setAgentSpeed(0.f);
    setAgentEnabled(false);
    attackTurn();
    setPose("isShooting");
}

// Measures the distance afresh, because the player may have moved since the punch began. The null
// check must come first: playerDistance gives 0 without a Player, which would count as within
// reach.
void OrvelNewAi::EndAttack() {
    PlayerCharacter* victim = player ? player->getComponent<PlayerCharacter>() : nullptr;
    if (!Player || !victim) {
        if (!warnedNoPlayer_) {
            warnedNoPlayer_ = true;
            logWarning("OrvelNewAi on '", gameObject()->name(), "': EndAttack with no player ",
                       Player ? "PlayerCharacter" : "found", "; the blow hurts nobody (reported once)");
        }
        return;
    }
    if (playerDistance() < kBlowReach) victim->TakeDamage(blowDamage, false);
}

// Fires one shot per call from the spawn point's position and rotation. Shots carry the same
// blowDamage as punches, and the hunter's own object is passed along with it.
void OrvelNewAi::instBullet() {
    if (!bullet.root || !bulletSpawnPoint) {
        if (!warnedNoBullet_) {
            warnedNoBullet_ = true;
            logWarning("OrvelNewAi on '", gameObject()->name(), "': instBullet with no ",
                       bullet.root ? "bulletSpawnPoint" : "bullet template", "; no shot is fired (reported once)");
        }
        return;
    }
    GameObject* shot = world().instantiate(*bullet.root, bulletSpawnPoint->position(), bulletSpawnPoint->rotation());
    if (!shot) return;
    if (EnemyProjectile* projectile = shot->getComponent<EnemyProjectile>())
        projectile->launch(blowDamage, gameObject());
}

// Ends the attack hold. If the state is still Attacing, the next update switches the agent off and
// sets the attack type again.
void OrvelNewAi::NAVMeshEnable() {
    setAgentEnabled(true);
    if (anim_) anim_->setInteger("AttackType", 0);
}

void OrvelNewAi::onTriggerEnter(Collider* other) {
    if (!other || other->gameObject()->tag() != "EnemyHit") return;
    logDebug("OrvelNewAi on '", gameObject()->name(), "': struck by '", other->gameObject()->name(), "'");
    // Strikes within 0.3 s of a counted one are ignored: of strikes at 0, 0.2 and 0.4 s, the first
    // and third count. Hits arriving through takeHit go straight to Damage and skip this cooldown.
    if (enemyState == EnemyState::Death || once_) return;
    Damage(reduceHealth);
    if (anim_) anim_->SetTrigger("getHit");
    alertByOthers = true;
    once_ = true;
    invoke("EnablehitAgain", kHitCooldown);
}

// Health is not clamped: 10 points less 25 leaves -15, and the second test then kills in the same
// call.
void OrvelNewAi::Damage(int damage) {
    if (CurrentHealth > 0) {
        hit_ = true;
        CurrentHealth -= damage;
        startwalk_ = false;
        invoke("HitFalse", kHitMemory);
    }
    if (CurrentHealth <= 0) {
        enemyState = EnemyState::Death;
        Die();
        logDebug("OrvelNewAi on '", gameObject()->name(), "': dead");
    }
}

void OrvelNewAi::HitFalse() { hit_ = false; }
void OrvelNewAi::EnablehitAgain() { once_ = false; }
void OrvelNewAi::Alert() { alertByOthers = true; }
void OrvelNewAi::alertOther() { alertByOthers = true; }

void OrvelNewAi::Die() {
    setAgentSpeed(0.f);
    setAgentEnabled(false);
    setPose("isDeath");
    // Stops update from refreshing isInFov, so the false set below lasts.
    VisionOn = false;
    // A dead hunter alerts no squad mate through TellOthers.
    isInFov = false;
    Death.raise();
    // Further damage at zero health reaches Die again; this flag keeps the removal from being
    // scheduled twice.
    if (!deathScheduled_) {
        deathScheduled_ = true;
        world().destroy(gameObject(), kRemoveAfterDeath);
    }
}

void OrvelNewAi::revive() {
    setAgentEnabled(true);
    CurrentHealth = kReviveHealth;
}

// Takes one step toward a heard sound: sets the walk there, or clears heardSound once within 2 m
// or when no position is set. Arriving does not stop the agent.
void OrvelNewAi::Investigation() {
    if (!heardSoundPosition ||
        glm::distance(heardSoundPosition->position(), transform()->position()) < kSoundReached) {
        heardSound = false;
        return;
    }
    setDestination(heardSoundPosition->position());
    setAgentSpeed(kWalkSpeed);
    if (!anim_) return;
    // The walk leaves the shooting pose as it is.
    for (const char* f : kPoseFlags)
        if (std::string_view(f) != "isShooting") anim_->setBool(f, std::string_view(f) == "isWalk");
}

void OrvelNewAi::lastPos() {
    if (Player) lastKnownPostition_ = Player->position();
}

void OrvelNewAi::setPose(const char* flag) {
    if (!anim_) return;
    // Comparing as string_view matches the text; comparing the raw pointers would depend on where
    // each literal is stored.
    for (const char* f : kPoseFlags) anim_->setBool(f, std::string_view(f) == flag);
}

void OrvelNewAi::setAgentSpeed(float speed) {
    if (navmesh_) navmesh_->speed = speed;
}

void OrvelNewAi::setAgentEnabled(bool enabled) {
    if (navmesh_) navmesh_->setEnabled(enabled);
}

void OrvelNewAi::setDestination(const glm::vec3& to) {
    if (navmesh_) navmesh_->setDestination(to);
}

// `t` is the share of the remaining turn to cover, not a time. In a 0.02 s frame a sighting turns
// by 2 percent and attackTurn, with its factor of 5, by 10 percent. A zero direction gives no
// facing, so it is skipped.
void OrvelNewAi::turnToward(const glm::vec3& direction, float t) {
    if (glm::length(direction) <= 0.f) return;
    transform()->setRotation(slerp(transform()->rotation(), lookRotation(direction), t));
}

}  // namespace gloam
