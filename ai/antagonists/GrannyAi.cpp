/*
 * Refreshes sight each frame, then runs at most one behaviour, picked by a ranked chain of tests
 * on distance, sight, sound, chase memory and recent hits. A behaviour acts by setting the agent's
 * destination and speed and raising one pose flag. The agent's enabled state doubles as the master
 * switch: attacking and dying turn it off, which stops the chain until NAVMeshEnable or revive
 * turns it on again. No behaviour is chosen before findPlayerWithDelay has found the player and
 * its PlayerCharacter.
 */
#include "ai/antagonists/GrannyAi.h"

#include <array>

#include "ai/antagonists/SightCone.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Registration.h"
#include "platform/physics/PhysicsService.h"

namespace gloam {

using namespace platform;

namespace {

constexpr float kWalkSpeed = 1.5f;
constexpr float kRunSpeed = 4.5f;
constexpr float kArrivedDistance = 0.7f;   // remaining path below this counts as arrived
constexpr float kNearDistance = 3.f;       // inside this, sight alone does not refill the chase memory
constexpr float kAttackDistance = 0.7f;
constexpr float kBlowReach = 1.3f;
constexpr float kChaseMemory = 3.f;
constexpr float kPatrolWait = 5.f;
constexpr float kSoundReached = 2.f;
constexpr float kHitMemory = 2.f;
constexpr int kReviveHealth = 200;
constexpr int kAttackTypes = 10;

// The size must match the list: a spare slot would hold a null pointer, which setPose would turn
// into a string_view.
constexpr std::array<const char*, 7> kPoseFlags = {"isIdle", "isWalk", "isRun", "isAttack",
                                                   "isGetHit", "isShout", "isDeath"};

// Drops the height difference so that a turn built from the vector changes only her heading and
// does not tilt her.
glm::vec3 flat(glm::vec3 v) {
    v.y = 0.f;
    return v;
}

}  // namespace

EnumNames describeEnum(GrannyAi::AiState*) { return {{"AI", 0}, {"Dummy", 1}}; }

// Strings passed to invoke, such as "HitFalse", are spelled as registered here; rename both
// together.
GLOAM_COMPONENT(GrannyAi, platform::Component) {
    t.field("aiState", &GrannyAi::aiState);
    t.field("VisionOn", &GrannyAi::VisionOn);
    t.field("CurrentHealth", &GrannyAi::CurrentHealth);
    t.field("isTutorial", &GrannyAi::isTutorial);
    t.field("ShootButtonGlow", &GrannyAi::ShootButtonGlow);
    t.field("MainCamera", &GrannyAi::MainCamera);
    t.field("Player", &GrannyAi::Player);
    t.field("player", &GrannyAi::player);
    t.field("PlayerCanvas", &GrannyAi::PlayerCanvas);
    t.field("Timeleft", &GrannyAi::Timeleft);
    t.field("heardSoundPosition", &GrannyAi::heardSoundPosition);
    t.field("PositionGatherTime", &GrannyAi::PositionGatherTime);
    t.field("FirstSite", &GrannyAi::FirstSite);
    t.field("heardSound", &GrannyAi::heardSound);
    t.field("IsInTimeSlowArea", &GrannyAi::IsInTimeSlowArea);
    t.field("blowDamage", &GrannyAi::blowDamage);
    t.field("VisionCenterPoint", &GrannyAi::VisionCenterPoint);
    t.field("MaxAngle", &GrannyAi::MaxAngle);
    t.field("MaxRadius", &GrannyAi::MaxRadius);
    t.field("WalkPoints", &GrannyAi::WalkPoints);
    t.field("OnDeath", &GrannyAi::OnDeath);
    t.field("PatrolSound", &GrannyAi::PatrolSound);
    t.field("ChaseSound", &GrannyAi::ChaseSound);
    t.field("laugh", &GrannyAi::laugh);

    t.method("findPlayerWithDelay", &GrannyAi::findPlayerWithDelay);
    t.method("GoToNextWalkingPoint", &GrannyAi::GoToNextWalkingPoint);
    t.method("Chase2", &GrannyAi::Chase2);
    t.method("Damage", &GrannyAi::Damage);
    t.method("HitFalse", &GrannyAi::HitFalse);
    t.method("revive", &GrannyAi::revive);
    t.method("lastPos", &GrannyAi::lastPos);
    t.method("EndAttack", &GrannyAi::EndAttack);
    t.method("NAVMeshEnable", &GrannyAi::NAVMeshEnable);
}

void GrannyAi::start() {
    navmesh_ = gameObject()->getComponent<NavMeshAgent>();
    anim_ = gameObject()->getComponent<Animator>();
    if (!navmesh_)
        logError("GrannyAi on '", gameObject()->name(), "': no NavMeshAgent on the object; she will not move");
    if (!anim_)
        logError("GrannyAi on '", gameObject()->name(), "': no Animator on the object; her poses are not shown");
    // Until this call has run, playerCharacter_ is empty and update picks no behaviour, even if
    // the scene already filled Player.
    invoke("findPlayerWithDelay", 0.2f);
}

void GrannyAi::findPlayerWithDelay() {
    GameObject* found = world().findWithTag("Player");
    if (!found) {
        logError("GrannyAi on '", gameObject()->name(), "': no object tagged \"Player\"; she keeps patrolling");
        return;
    }
    player = found;
    Player = found->transform();
    playerCharacter_ = found->getComponent<PlayerCharacter>();
    if (!playerCharacter_)
        logError("GrannyAi on '", gameObject()->name(), "': the player object '", found->name(),
                 "' has no PlayerCharacter; she stays idle");
}

void GrannyAi::update() {
    // Runs ahead of the returns below, so sight stays current while the agent is off during an
    // attack. With VisionOn false the last result is kept.
    if (VisionOn) isInFov_ = inFov(VisionCenterPoint.get(), Player.get(), MaxAngle, MaxRadius);
    if (!Player) return;
    const float d = glm::distance(Player->position(), transform()->position());
    // Shoot and Die switch the agent off; this return then keeps a later behaviour from replacing
    // the attack or death pose.
    if (!agentEnabled()) return;
    if (aiState == AiState::Dummy || IsInTimeSlowArea || !playerCharacter_) return;

    const float dt = world().time().deltaTime();
    if (playerCharacter_->currentHealth <= 0.f) {
        // A dead player outranks sight, sound and memory, so she goes back to her round.
        logLine(LogLevel::Debug, "in Patrol");
        Patrol();
    } else if (d > kNearDistance && !isInFov_ && !heardSound && chaseTime_ <= 0.f && !hit_) {
        // Patrol needs every reason to hunt to be absent, and the player to be farther than
        // kNearDistance.
        logLine(LogLevel::Debug, "in Patrol");
        Patrol();
    } else if (isInFov_ && d > kNearDistance) {
        // Seen from afar, the memory is refilled each frame: losing sight at 5 units leaves a full
        // 3 seconds of chase.
        logLine(LogLevel::Debug, "in Chase");
        Chase();
        chaseTime_ = kChaseMemory;
    } else if (isInFov_ && hit_) {
        // Tested before the attack, so for as long as a hit is remembered she keeps running at a
        // visible player, even at arm's length.
        logLine(LogLevel::Debug, "in Chase");
        Chase();
        chaseTime_ = kChaseMemory;
    } else if (isInFov_ && d < kAttackDistance) {
        logLine(LogLevel::Debug, "in Shoot");
        Shoot();
    } else if (isInFov_) {
        // Seen between 0.7 and 3 units: she closes in, but the memory is left as it was.
        logLine(LogLevel::Debug, "in Chase");
        Chase();
    } else if (heardSound) {
        logLine(LogLevel::Debug, "in investigation");
        Investigation();
    } else if (chaseTime_ > 0.f) {
        // Out of sight, the memory drains by frame time while Chase still steers to the player's
        // present position, not to where it was last seen.
        logLine(LogLevel::Debug, "in chase 1");
        chaseTime_ -= dt;
        Chase();
    } else if (hit_) {
        // A hit from an unseen player starts a chase and fills the memory, so the hunt outlasts
        // the hit flag.
        logLine(LogLevel::Debug, "in chase 2");
        Chase();
        chaseTime_ = kChaseMemory;
    }
}

// Besides testing sight, it turns her toward a seen target and handles the first sighting, so
// calling it has side effects. The ray aims one up vector above the target's origin.
bool GrannyAi::inFov(Transform* Enemy, Transform* target, float maxAngle, float maxRadius) {
    if (!target) return false;
    if (!SightCone::sees(world().service<PhysicsService>(), Enemy, target, maxAngle, maxRadius,
                         target->position() + target->up()))
        return false;
    turnToward(flat(target->position() - transform()->position()), world().time().deltaTime());
    // Once per encounter: the laugh and the first fill of the memory, which a sighting inside
    // kNearDistance would otherwise not get. Patrol clears the flag when she next stands at a
    // point.
    if (!FirstSite) {
        if (laugh) laugh->Play();
        chaseTime_ = kChaseMemory;
        FirstSite = true;
        if (isTutorial && ShootButtonGlow) ShootButtonGlow->setActive(true);
    }
    return true;
}

// Walks while path remains, then stands and counts Timeleft down. The countdown runs only on
// frames spent arrived, so a chase in the middle of a wait leaves the rest of it for later.
void GrannyAi::Patrol() {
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
        // Standing set the speed to 0, so it is restored before the next point is given.
        setAgentSpeed(kWalkSpeed);
        GoToNextWalkingPoint();
    }
}

void GrannyAi::GoToNextWalkingPoint() {
    // A hunter placed without a patrol just stands: nothing to report.
    if (WalkPoints.empty()) return;
    walkPoints_.goToNext(*this, "GrannyAi", WalkPoints, WalkDestinationPoints_, navmesh_.get());
}

// Drops the sound when it has no position or she is within 2 units of it; the next frame's chain
// then picks another behaviour.
void GrannyAi::Investigation() {
    if (!heardSoundPosition) {
        heardSound = false;
        return;
    }
    if (glm::distance(heardSoundPosition->position(), transform()->position()) < kSoundReached) {
        heardSound = false;
        return;
    }
    if (navmesh_) navmesh_->setDestination(heardSoundPosition->position());
    setAgentSpeed(kWalkSpeed);
    setPose("isWalk");
}

void GrannyAi::Chase() {
    // Forgets the sound, so she does not walk back to an old noise once the chase ends.
    heardSound = false;
    haveLastKnownPos_ = true;
    PositionGatherTime = 2.f;
    if (navmesh_ && Player) navmesh_->setDestination(Player->position());
    setAgentSpeed(kRunSpeed);
    setPose("isRun");
}

void GrannyAi::Chase2() { Chase(); }

// Runs for one frame per attack: switching the agent off makes update return early until the clip
// calls NAVMeshEnable.
void GrannyAi::Shoot() {
    logLine(LogLevel::Debug, "ATTACK");
    setAgentSpeed(0.f);
    setAgentEnabled(false);
    if (Player)
        turnToward(Player->position() - transform()->position(),
                   world().time().deltaTime() * float(rotationSpeed_));
    // Draws 0 to 9, as the upper bound is left out.
    if (anim_) anim_->setInteger("AttackType", world().random().range(0, kAttackTypes));
    setPose("isAttack");
    // With the memory emptied, a player who gets out of sight during the attack is not chased on
    // old memory afterwards.
    chaseTime_ = 0.f;
}

void GrannyAi::EndAttack() {
    if (!Player || !playerCharacter_) return;
    if (glm::distance(Player->position(), transform()->position()) < kBlowReach)
        playerCharacter_->TakeDamage(blowDamage, false);
}

void GrannyAi::NAVMeshEnable() {
    setAgentEnabled(true);
    if (anim_) anim_->setInteger("AttackType", 0);
}

// Hits on a dead hunter are ignored, so Die runs once per life. A surviving hit is remembered
// until HitFalse clears it 2 seconds later.
void GrannyAi::Damage(int damage) {
    if (CurrentHealth <= 0) return;
    hit_ = true;
    CurrentHealth -= damage;
    startwalk_ = false;
    invoke("HitFalse", kHitMemory);
    if (CurrentHealth <= 0) Die();
}

void GrannyAi::HitFalse() { hit_ = false; }

void GrannyAi::Die() {
    setAgentSpeed(0.f);
    if (PatrolSound && PatrolSound->isPlaying()) PatrolSound->Stop();
    if (ChaseSound && ChaseSound->isPlaying()) ChaseSound->Stop();
    // Turning the agent off is what holds the death pose, since update then chooses nothing more.
    setAgentEnabled(false);
    setPose("isDeath");
}

// Sets no pose: with the agent on again, the next behaviour update picks replaces the death pose.
void GrannyAi::revive() {
    setAgentEnabled(true);
    CurrentHealth = kReviveHealth;
}

void GrannyAi::lastPos() {
    if (Player) lastKnownPostition_ = Player->position();
}

void GrannyAi::setPose(const char* flag) {
    if (!anim_) return;
    // Compares text through string_view, as comparing the pointers would depend on where the
    // literals are stored.
    for (const char* f : kPoseFlags) anim_->setBool(f, std::string_view(f) == flag);
}

void GrannyAi::setAgentSpeed(float speed) {
    if (navmesh_) navmesh_->speed = speed;
}

bool GrannyAi::agentEnabled() const { return navmesh_ && navmesh_->enabled(); }

void GrannyAi::setAgentEnabled(bool enabled) {
    if (navmesh_) navmesh_->setEnabled(enabled);
}

void GrannyAi::turnToward(const glm::vec3& direction, float t) {
    // A zero vector has no direction to look along, so the present rotation is kept.
    if (glm::length(direction) <= 0.f) return;
    transform()->setRotation(slerp(transform()->rotation(), lookRotation(direction), t));
}

}  // namespace gloam
