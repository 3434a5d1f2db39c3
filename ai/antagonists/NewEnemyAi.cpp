/*
 * Chooses one behaviour per frame from sight, distance, heardSound and chaseTime_, then carries it
 * out by steering the NavMeshAgent and setting one animator pose. The agent's enabled state
 * doubles as the switch for the whole brain: Shoot and Die turn it off, and update returns early
 * until NAVMeshEnable or getup turns it on. gotUp_ is a second gate that holds the brain back
 * while a get-up plays. The player is looked up by tag shortly after start, and update also waits
 * for that reference.
 */
#include "ai/antagonists/NewEnemyAi.h"

#include <array>
#include <string_view>

#include "ai/antagonists/SightCone.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Registration.h"
#include "platform/core/World.h"
#include "platform/packages/character/RagdollBlender.h"
#include "platform/physics/PhysicsService.h"

namespace gloam {

using namespace platform;

namespace {

constexpr float kWalkSpeed = 1.5f;
constexpr float kRunSpeed = 3.5f;
constexpr float kArrivedDistance = 3.f;  // remaining path below this counts as arrived
constexpr float kNearDistance = 3.f;     // nearer than this, an unseen player is not patrolled past
constexpr float kAttackDistance = 1.f;
// Seconds of chase left once sight is lost. Chasing a visible player and striking both refill it
// in full.
constexpr float kChaseMemory = 5.f;
constexpr float kPatrolWait = 5.f;
constexpr float kSoundReached = 2.f;
constexpr int kGetUpHealth = 100;

constexpr std::array<const char*, 6> kPoseFlags = {"isIdle", "isWalk", "isRun", "isAttack", "isGetHit", "isShout"};

// Drops the height difference, so turning toward a player on higher or lower ground does not tilt
// the body.
glm::vec3 flat(glm::vec3 v) {
    v.y = 0.f;
    return v;
}

}  // namespace

GLOAM_COMPONENT(NewEnemyAi, platform::Component) {
    t.field("Health", &NewEnemyAi::Health);
    t.field("ShootButtonGlow", &NewEnemyAi::ShootButtonGlow);
    t.field("MainCamera", &NewEnemyAi::MainCamera);
    t.field("Player", &NewEnemyAi::Player);
    t.field("PlayerCanvas", &NewEnemyAi::PlayerCanvas);
    t.field("Timeleft", &NewEnemyAi::Timeleft);
    t.field("heardSoundPosition", &NewEnemyAi::heardSoundPosition);
    t.field("PositionGatherTime", &NewEnemyAi::PositionGatherTime);
    t.field("FirstSite", &NewEnemyAi::FirstSite);
    t.field("heardSound", &NewEnemyAi::heardSound);
    t.field("IsInTimeSlowArea", &NewEnemyAi::IsInTimeSlowArea);
    t.field("VisionCenterPoint", &NewEnemyAi::VisionCenterPoint);
    t.field("MaxAngle", &NewEnemyAi::MaxAngle);
    t.field("MaxRadius", &NewEnemyAi::MaxRadius);
    t.field("WalkPoints", &NewEnemyAi::WalkPoints);
    t.field("PatrolSound", &NewEnemyAi::PatrolSound);
    t.field("ChaseSound", &NewEnemyAi::ChaseSound);
    t.field("OnDeath", &NewEnemyAi::OnDeath);
    t.field("OnGetup", &NewEnemyAi::OnGetup);

    t.method("findPlayerWithDelay", &NewEnemyAi::findPlayerWithDelay);
    t.method("GoToNextWalkingPoint", &NewEnemyAi::GoToNextWalkingPoint);
    t.method("Damage", &NewEnemyAi::Damage);
    t.method("Die", &NewEnemyAi::Die);
    t.method("getup", &NewEnemyAi::getup);
    t.method("GotUpp", &NewEnemyAi::GotUpp);
    t.method("NAVMeshEnable", &NewEnemyAi::NAVMeshEnable);
    t.method("EndAttack", &NewEnemyAi::EndAttack);
    t.method("lastPos", &NewEnemyAi::lastPos);
}

void NewEnemyAi::start() {
    invoke("findPlayerWithDelay", 0.2f);
    navmesh_ = gameObject()->getComponent<NavMeshAgent>();
    if (!navmesh_)
        logError("NewEnemyAi on '", gameObject()->name(), "': no NavMeshAgent on the object; it stays still");
    MainCamera = world().findWithTag("MainCamera");
    anim_ = gameObject()->getComponent<Animator>();
    if (!anim_)
        logError("NewEnemyAi on '", gameObject()->name(), "': no Animator on the object; its poses are not shown");
}

// Runs a single time from start's delayed call. If the lookup fails, a Player already set in the
// scene is kept.
void NewEnemyAi::findPlayerWithDelay() {
    GameObject* found = world().findWithTag("Player");
    if (!found) {
        logError("NewEnemyAi on '", gameObject()->name(), "': no object tagged \"Player\"; it stands still");
        return;
    }
    Player = found->transform();
}

void NewEnemyAi::update() {
    // While this returns early, isInFov_ keeps its last value, so seesPlayer() goes on reporting
    // true during an attack. chaseTime_ stands still as well.
    if (!agentEnabled() || !gotUp_ || !Player) return;
    isInFov_ = inFov(VisionCenterPoint.get(), Player.get(), MaxAngle, MaxRadius);
    const float d = glm::distance(Player->position(), transform()->position());
    // Patrol needs all four conditions. A player unseen at 2.5 m with no sound and no chase memory
    // matches no branch at all, and the agent carries on with its last orders.
    if (d > kNearDistance && !isInFov_ && !heardSound && chaseTime_ <= 0.f) {
        logDebug("in Patrol");
        Patrol();
    } else if (isInFov_ && d > kAttackDistance) {
        logDebug("in chase 2");
        Chase();
        chaseTime_ = kChaseMemory;
    } else if (isInFov_ && d < kAttackDistance) {
        logDebug("in Attack");
        Shoot();
    } else if (isInFov_) {
        // Exactly at arm's length: neither chased nor struck.
    } else if (heardSound) {
        // A sound comes before chase memory. chaseTime_ is not counted down meanwhile, so what is
        // left of the chase resumes after the investigation.
        logDebug("in investigation");
        Investigation();
    } else if (chaseTime_ > 0.f) {
        logDebug("in chase 1");
        // During these seconds Chase still steers to the player's current position, not to the
        // place where sight was lost.
        chaseTime_ -= world().time().deltaTime();
        Chase();
    }
}

// Besides answering the sight test, a positive result turns the body a little toward the target,
// so calling this has a visible effect.
bool NewEnemyAi::inFov(Transform* Enemy, Transform* target, float maxAngle, float maxRadius) {
    if (!target) return false;
    if (!SightCone::sees(world().service<PhysicsService>(), Enemy, target, maxAngle, maxRadius, target->position()))
        return false;
    // The bare frame time is the slerp fraction: a 0.02 s frame closes about 2% of the remaining
    // angle.
    turnToward(flat(target->position() - transform()->position()), world().time().deltaTime());
    return true;
}

void NewEnemyAi::Patrol() {
    // Still on the way: the wait in Timeleft runs down only when less than kArrivedDistance of
    // path remains.
    if (navmesh_ && navmesh_->remainingDistance() >= kArrivedDistance) {
        setAgentSpeed(kWalkSpeed);
        setPose("isWalk");
        return;
    }
    FirstSite = false;
    setPose("isIdle");
    setAgentSpeed(0.f);
    Timeleft -= world().time().deltaTime();
    if (Timeleft <= 0.f) {
        Timeleft = kPatrolWait;
        // The wait set the speed to 0, so it must be raised again or the agent would not move
        // toward its new point.
        setAgentSpeed(kWalkSpeed);
        GoToNextWalkingPoint();
    }
}

void NewEnemyAi::GoToNextWalkingPoint() {
    // A hunter placed without a patrol just stands: nothing to report.
    if (WalkPoints.empty()) return;
    walkPoints_.goToNext(*this, "NewEnemyAi", WalkPoints, WalkDestinationPoints_, navmesh_.get());
}

// Clearing heardSound is what ends the investigation, either on arrival or when the position is
// gone. The destination is set again on each call, so a sound source that moves is followed.
void NewEnemyAi::Investigation() {
    if (!heardSoundPosition) {
        heardSound = false;
        return;
    }
    const float d = glm::distance(heardSoundPosition->position(), transform()->position());
    if (d < kSoundReached) {
        logDebug("NewEnemyAi on '", gameObject()->name(), "': reached the sound, ", d, " m");
        heardSound = false;
        return;
    }
    setDestination(heardSoundPosition->position());
    setAgentSpeed(kWalkSpeed);
    setPose("isWalk");
}

// Seeing the player cancels a pending sound. Player is dereferenced unchecked here and in Shoot;
// update has already tested it.
void NewEnemyAi::Chase() {
    heardSound = false;
    haveLastKnownPos_ = true;
    PositionGatherTime = 2.f;
    setDestination(Player->position());
    setAgentSpeed(kRunSpeed);
    setPose("isRun");
}

void NewEnemyAi::Shoot() {
    setAgentSpeed(0.f);
    // With the agent off, update stops at its first line from the next frame on, so this runs for
    // one frame per strike until NAVMeshEnable is called.
    setAgentEnabled(false);
    turnToward(Player->position() - transform()->position(), world().time().deltaTime() * float(rotationSpeed_));
    setPose("isAttack");
    // The memory does not run down while the agent is off, so a player who slips out of sight
    // during the attack is still chased for the full time afterwards.
    chaseTime_ = kChaseMemory;
}

// Health may end below zero: 10 less a hit of 25 leaves -15, and later hits no longer lower it.
void NewEnemyAi::Damage(int damage) {
    if (Health >= 1) Health -= damage;
    if (Health <= 0) Die();
}

// The object itself stays in the world, which is what lets getup bring it back.
void NewEnemyAi::Die() {
    OnDeath.raise();
    setAgentEnabled(false);
    // The ragdoll falls once the animator stops.
    if (anim_) anim_->setEnabled(false);
}

void NewEnemyAi::getup() {
    RagdollBlender* blender = gameObject()->getComponent<RagdollBlender>();
    if (blender) {
        blender->getUp(0.f);
        // The brain rests while the get-up plays; the blender's onGotUp ends that.
        if (blender->gettingUp()) {
            // Must be cleared because the agent is enabled again further down; otherwise update
            // would steer the body in the middle of the get-up.
            gotUp_ = false;
            // getup can run many times, but a single listener is enough; more would call GotUpp
            // repeatedly for one get-up.
            if (!listensToBlender_) {
                listensToBlender_ = true;
                // The callback holds a Ref rather than a bare this, so it can test whether the
                // component still exists before calling it.
                blender->onGotUp.addListener([self = Ref<NewEnemyAi>(this)](const Arg&) {
                    if (self) self->GotUpp();
                });
            }
        }
    } else {
        logWarning("NewEnemyAi on '", gameObject()->name(), "': no RagdollBlender on the object; it stands up "
                   "without a get-up");
    }
    // Without a ragdoll to hand back, the animator is started here.
    if (anim_) anim_->setEnabled(true);
    // A fixed amount, whatever Health the scene gave at the start.
    Health = kGetUpHealth;
    setAgentEnabled(true);
    // Raised as the get-up begins; its end is marked by GotUpp.
    OnGetup.raise();
}

void NewEnemyAi::GotUpp() { gotUp_ = true; }

void NewEnemyAi::NAVMeshEnable() { setAgentEnabled(true); }

void NewEnemyAi::EndAttack() {}

// The position behind lastKnownPosition() changes only here, not in Chase, and stays at the origin
// until the first call.
void NewEnemyAi::lastPos() {
    if (Player) lastKnownPostition_ = Player->position();
}

// Writes all the flags in one pass, so no earlier pose stays on beside the new one. The comparison
// is by text, and a name outside kPoseFlags would clear every pose.
void NewEnemyAi::setPose(const char* flag) {
    if (!anim_) return;
    for (const char* f : kPoseFlags) anim_->setBool(f, std::string_view(f) == flag);
}

void NewEnemyAi::setAgentSpeed(float speed) {
    if (navmesh_) navmesh_->speed = speed;
}

// A missing agent counts as disabled, so update goes no further without one.
bool NewEnemyAi::agentEnabled() const { return navmesh_ && navmesh_->enabled(); }

void NewEnemyAi::setAgentEnabled(bool enabled) {
    if (navmesh_) navmesh_->setEnabled(enabled);
}

void NewEnemyAi::setDestination(const glm::vec3& to) {
    if (navmesh_) navmesh_->setDestination(to);
}

// Moves the fraction t of the remaining angle, so the turn slows as it closes in. A zero
// direction, as when flat() is given a player straight overhead, has no heading and is skipped.
void NewEnemyAi::turnToward(const glm::vec3& direction, float t) {
    if (glm::length(direction) <= 0.f) return;
    transform()->setRotation(slerp(transform()->rotation(), lookRotation(direction), t));
}

}  // namespace gloam
