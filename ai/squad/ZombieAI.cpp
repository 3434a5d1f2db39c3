/*
 * Runs one zombie through five modes. Each frame update measures the distance to the player and
 * hands it to the step of the current mode, which turns it into a destination, a speed and
 * animator flags. awake gathers the components first and then schedules the player lookup, without
 * which update does nothing. While roaming, startwalk, RunOnShot, once and AttackTime carry
 * decisions from one frame to the next. Death removes the object or, in Dummy mode, switches it
 * off until a get-up method restores its health and agent.
 */
#include "ai/squad/ZombieAI.h"

#include <array>
#include <string_view>

#include "ai/squad/IAmZombie.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Registration.h"
#include "platform/core/World.h"
#include "platform/packages/character/RagdollBlender.h"

namespace gloam {

using namespace platform;

namespace {

// setLocomotion works through this list. isDeath, isEating and BitingStand are not in it, so the
// steps have to set those themselves.
constexpr std::array<const char*, 5> kLocomotionFlags = {"isIdle", "isWalk", "isRun", "isAttack", "isGetHit"};
constexpr float kArrived = 0.2f;          // remaining path below this counts as arrived
constexpr float kWanderWait = 5.f;
constexpr float kAlertChaseMin = 1.7f;    // an alerted zombie chases beyond this...
constexpr float kAlertChaseMax = 100.f;   // ...and within this
constexpr float kAttackPause = 0.5f;      // before the chase goes on after an attack
constexpr float kBlowMargin = 0.5f;       // reach of the blow beyond the attack distance
constexpr float kHitAlert = 5.f;
constexpr float kStandUpToAI = 3.f;
constexpr float kHipResetDelay = 1.f;
constexpr int kReviveHealth = 100;

}  // namespace

EnumNames describeEnum(ZombieAI::AiState*) {
    return {{"AI", 0}, {"Dummy", 1}, {"zombieEating", 2}, {"ZombieDead", 3}, {"companionAi", 4}};
}

GLOAM_COMPONENT(ZombieAI, platform::Component) {
    t.field("ZombiePrefab", &ZombieAI::ZombiePrefab);
    t.field("isDead", &ZombieAI::isDead);
    t.field("zombieToDeactivate", &ZombieAI::zombieToDeactivate);
    t.field("EatDetectionDistance", &ZombieAI::EatDetectionDistance);
    t.field("DeadDetectionDistance", &ZombieAI::DeadDetectionDistance);
    t.field("aiState", &ZombieAI::aiState);
    t.field("killedZombie", &ZombieAI::killedZombie);
    t.field("HipPostion", &ZombieAI::HipPostion);
    t.field("Chase", &ZombieAI::Chase);
    t.field("IfChase", &ZombieAI::IfChase);
    t.field("NavSpeed", &ZombieAI::NavSpeed);
    t.field("WalkSpeed", &ZombieAI::WalkSpeed);
    t.field("AttackTime", &ZombieAI::AttackTime);
    t.field("CurrentHealth", &ZombieAI::CurrentHealth);
    t.field("AttackDamage", &ZombieAI::AttackDamage);
    t.field("text", &ZombieAI::text);
    t.field("player", &ZombieAI::player);
    t.field("navmesh", &ZombieAI::navmesh);
    t.field("DetectionDistance", &ZombieAI::DetectionDistance);
    t.field("AttackDistance", &ZombieAI::AttackDistance);
    t.field("getshot", &ZombieAI::getshot);
    t.field("WalkPoints", &ZombieAI::WalkPoints);
    t.field("playerTransform", &ZombieAI::playerTransform);
    t.field("WalkDestinationPoints", &ZombieAI::WalkDestinationPoints);
    t.field("startwalk", &ZombieAI::startwalk);
    t.field("Timeleft", &ZombieAI::Timeleft);
    t.field("rotationSpeed", &ZombieAI::rotationSpeed);
    t.field("RunOnShot", &ZombieAI::RunOnShot);
    t.field("num", &ZombieAI::num);
    t.field("anim", &ZombieAI::anim);
    t.field("blowDamage", &ZombieAI::blowDamage);
    t.field("wolfHowlSound", &ZombieAI::wolfHowlSound);
    t.field("wolfGrowlSound", &ZombieAI::wolfGrowlSound);
    t.field("IdleSound", &ZombieAI::IdleSound);
    t.field("aud", &ZombieAI::aud);
    t.field("state", &ZombieAI::state);
    t.field("checkOnce", &ZombieAI::checkOnce);
    t.field("temp", &ZombieAI::temp);
    t.field("gotUp", &ZombieAI::gotUp);
    t.field("deathCounter", &ZombieAI::deathCounter);
    t.field("once", &ZombieAI::once);
    t.field("waitTime", &ZombieAI::waitTime);
    t.field("thirdPersonController", &ZombieAI::thirdPersonController);
    t.field("savePos", &ZombieAI::savePos);
    t.field("ragdoll", &ZombieAI::ragdoll);
    t.field("RevivePosition", &ZombieAI::RevivePosition);
    t.field("OnDeath", &ZombieAI::OnDeath);
    t.field("OnGetup", &ZombieAI::OnGetup);
    t.field("CollisionMessages", &ZombieAI::CollisionMessages);
    t.field("getupOnce", &ZombieAI::getupOnce);
    t.field("timer", &ZombieAI::timer);
    t.field("reviveOnPosOnce", &ZombieAI::reviveOnPosOnce);
    t.field("sound1", &ZombieAI::sound1);
    t.field("sound2", &ZombieAI::sound2);
    t.field("sound3", &ZombieAI::sound3);

    t.method("findPlayerWithDelay", &ZombieAI::findPlayerWithDelay);
    t.method("EatDistance", &ZombieAI::EatDistance);
    t.method("DeadDistance", &ZombieAI::DeadDistance);
    t.method("DetectionDistanceFunc", &ZombieAI::DetectionDistanceFunc);
    t.method("StateChange", &ZombieAI::StateChange);
    t.method("GoToNextWalkingPoint", &ZombieAI::GoToNextWalkingPoint);
    t.method("Damage", &ZombieAI::Damage);
    t.method("Die", &ZombieAI::Die);
    t.method("EndAttack", &ZombieAI::EndAttack);
    t.method("navmeshTrue", &ZombieAI::navmeshTrue);
    t.method("GotUpp", &ZombieAI::GotUpp);
    t.method("runOnShotFalse", &ZombieAI::runOnShotFalse);
    t.method("getshotFalse", &ZombieAI::getshotFalse);
    t.method("isDeadtrue", &ZombieAI::isDeadtrue);
    t.method("ReviveOnceTrueAgain", &ZombieAI::ReviveOnceTrueAgain);
    t.method("DeathInvokeDelay", &ZombieAI::DeathInvokeDelay);
    t.method("Deactivate", &ZombieAI::Deactivate);
    t.method("ChangeHipPos", &ZombieAI::ChangeHipPos);
    t.method("getup", &ZombieAI::getup);
    t.method("getupPositonChange", &ZombieAI::getupPositonChange);
    t.method("tempALive", &ZombieAI::tempALive);
    t.method("playHowlSound", &ZombieAI::playHowlSound);
    t.method("playGrowlSound", &ZombieAI::playGrowlSound);
    t.method("playIdleSound", &ZombieAI::playIdleSound);
    t.method("gunfiredfalse", &ZombieAI::gunfiredfalse);
}

// References already set in the scene are kept; only empty ones are looked up on the object. The
// hip's local position is saved here, before any ragdoll moves it, because ChangeHipPos later puts
// it back.
void ZombieAI::awake() {
    GameObject* self = gameObject();
    if (!ragdoll) ragdoll = self->getComponent<Ragdoll>();
    if (!navmesh) navmesh = self->getComponent<NavMeshAgent>();
    if (!aud) aud = self->getComponent<AudioSource>();
    if (!anim) anim = self->getComponent<Animator>();
    if (!navmesh) logError("ZombieAI on '", self->name(), "': no NavMeshAgent on the object; it will not move");
    if (!anim) logError("ZombieAI on '", self->name(), "': no Animator on the object; its poses are not shown");
    invoke("findPlayerWithDelay", 0.f);
    if (HipPostion) savePos = HipPostion->localPosition();
    // Cleared first so that entries stored by the scene do not appear twice.
    CollisionMessages.clear();
    for (DamageReceiver* relay : self->getComponentsInChildren<DamageReceiver>(true)) CollisionMessages.push_back(relay);
}

void ZombieAI::onEnable() { setAgentEnabled(true); }

// A player set in the scene wins over the tag search. If neither gives one, player stays null and
// update returns early every frame; a player without a character is still chased, but attackStep
// and EndAttack do nothing.
void ZombieAI::findPlayerWithDelay() {
    if (!player) player = world().findWithTag("Player");
    if (!player) {
        logError("ZombieAI on '", gameObject()->name(), "': no object tagged \"Player\"; it stays where it is");
        return;
    }
    playerTransform = player->transform();
    thirdPersonController = player->getComponent<PlayerCharacter>();
    if (!thirdPersonController)
        logError("ZombieAI on '", gameObject()->name(), "': the player object '", player->name(),
                 "' has no PlayerCharacter; the zombie neither attacks nor notices the player's death");
}

void ZombieAI::update() {
    // Set again by the chase and attack steps, so it is true only for a frame in which one of them
    // ran.
    chasing_ = false;
    if (!player) return;
    const float d = glm::distance(player->transform()->position(), transform()->position());
    const float dt = world().time().deltaTime();
    switch (aiState) {
        case AiState::AI: roam(d, dt); break;
        case AiState::Dummy: break;
        case AiState::zombieEating: eat(d); break;
        case AiState::ZombieDead: lieDead(d); break;
        case AiState::companionAi: follow(d); break;
    }
}

void ZombieAI::roam(float d, float dt) {
    // The agent test also covers the null check for navmesh, which is used directly further down.
    if (!agentEnabled() || !gotUp) return;
    if (thirdPersonController && thirdPersonController->currentHealth <= 0.f) {
        setLocomotion("isIdle");
        setBool("isEating", false);
        logDebug("AFTER DEATH");
        return;
    }
    if (RunOnShot) {
        if (getshot) return;
        // The chase test comes first, so its lower bound decides and not AttackDistance: with
        // AttackDistance at 2, a player at 1.8 m is still chased and one at 1.5 m is attacked.
        if (d > kAlertChaseMin && d < kAlertChaseMax) chaseStep(dt);
        else if (d < AttackDistance) attackStep(dt);
        return;
    }
    if (startwalk) {
        // No path counts as arrived, so a zombie that has never been sent anywhere first stands
        // out its wait and then takes its first walking point.
        const float remaining = navmesh->hasPath() ? navmesh->remainingDistance() : 0.f;
        if (remaining < kArrived) {
            setLocomotion("isIdle");
            setBool("isDeath", false);
            setAgentSpeed(0.f);
            once = false;
            Timeleft -= dt;
            if (Timeleft <= 0.f) {
                setAgentSpeed(WalkSpeed);
                Timeleft = kWanderWait;
                checkOnce = true;
                GoToNextWalkingPoint();
            }
        } else {
            // once means the chase speed has been set. A zombie that has lost the player keeps
            // that speed to the end of its path, where arriving clears once.
            if (!once) setAgentSpeed(WalkSpeed);
            setLocomotion("isWalk");
        }
    }
    if (getshot) return;
    // Decided anew each frame for the next one: a player in reach switches the patrol step off,
    // and any other distance, including exactly AttackDistance, switches it back on.
    startwalk = false;
    if (d > AttackDistance && d < DetectionDistance) chaseStep(dt);
    else if (d < AttackDistance) attackStep(dt);
    else startwalk = true;
}

void ZombieAI::chaseStep(float dt) {
    chasing_ = true;
    playChaseSounds();
    // attackStep refills this with 0.5 s, so after an attack the zombie stands for about 25 frames
    // of 0.02 s before it runs on. Until then the attack flag stays set, since the code that
    // changes it lies below the return.
    AttackTime -= dt;
    if (AttackTime > 0.f) return;
    if (navmesh) navmesh->setDestination(player->transform()->position());
    if (!once) {
        // Written only on the first frame of a chase; attackStep and arriving at a point clear
        // once, so the next chase sets the speed again.
        setAgentSpeed(NavSpeed);
        once = true;
    }
    turnToPlayer(dt);
    setLocomotion("isRun");
    setBool("isDeath", false);
}

// Stops the zombie and shows the attack but deals no damage; that is done by EndAttack. Setting
// AttackTime and clearing once prepares the chase that follows: first the pause, then the running
// speed.
void ZombieAI::attackStep(float dt) {
    // The blow needs the player's character to land on.
    if (!thirdPersonController) return;
    chasing_ = true;
    playChaseSounds();
    setAgentSpeed(0.f);
    AttackTime = kAttackPause;
    once = false;
    turnToPlayer(dt);
    setLocomotion("isAttack");
    setBool("isDeath", false);
}

// Called every frame of a chase or attack, so the isPlaying tests are what keep the sounds from
// starting over each time.
void ZombieAI::playChaseSounds() {
    if (IfChase && Chase && !Chase->isPlaying()) Chase->Play();
    if (aud && !aud->isPlaying()) aud->Play();
}

void ZombieAI::eat(float d) {
    if (d < EatDetectionDistance) {
        setBool("BitingStand", true);
        setBool("isEating", false);
    } else {
        clearLocomotion();
        setBool("isEating", true);
    }
}

void ZombieAI::lieDead(float d) {
    if (d < DeadDetectionDistance) {
        // The get-up starts only once, while the mode change has its own flag, which StateChange
        // clears when it fires 3 s later.
        if (!getupOnce) {
            getupOnce = true;
            setBool("isDeath", false);
            startGetUp();
        }
        // One change of mode per get-up, however long the player stays close.
        if (!stateChangeScheduled_) {
            stateChangeScheduled_ = true;
            invoke("StateChange", kStandUpToAI);
        }
    } else {
        clearLocomotion();
        setBool("isDeath", true);
    }
}

void ZombieAI::follow(float d) {
    if (d < DetectionDistance) {
        chasing_ = true;
        if (navmesh) navmesh->setDestination(player->transform()->position());
        // Same use of once as in chaseStep, but without the pause after an attack.
        if (!once) {
            setAgentSpeed(NavSpeed);
            once = true;
        }
        logDebug("COMING FOR U");
        turnToPlayer(world().time().deltaTime());
        setLocomotion("isRun");
    } else if (d < AttackDistance) {
        attackStep(world().time().deltaTime());
    }
}

// Ends the lying mode: from the next update on the zombie roams. The scheduling flag is released
// so that a later stay in that mode can schedule the change again.
void ZombieAI::StateChange() {
    aiState = AiState::AI;
    stateChangeScheduled_ = false;
    if (IAmZombie* marker = gameObject()->getComponent<IAmZombie>()) marker->setEnabled(true);
}

void ZombieAI::GoToNextWalkingPoint() { walkPoints_.goToNext(*this, "ZombieAI", WalkPoints, WalkDestinationPoints, navmesh.get()); }

// Hits on a zombie without health are ignored, so one death leads to one call of Die until a
// get-up restores the health. A surviving zombie is on alert for 5 s, in which roam uses the wide
// chase range instead of DetectionDistance.
void ZombieAI::Damage(int damage) {
    if (CurrentHealth <= 0) return;
    startwalk = false;
    CurrentHealth -= damage;
    RunOnShot = true;
    invoke("runOnShotFalse", kHitAlert);
    if (CurrentHealth <= 0) Die();
}

void ZombieAI::Die() {
    // A Dummy keeps its object, leaves no corpse and raises no OnDeath; it is only switched off
    // below, so that it can get up again.
    if (aiState != AiState::Dummy) {
        if (ZombiePrefab.root)
            world().instantiate(*ZombiePrefab.root, transform()->position(), transform()->rotation());
        else
            logWarning("ZombieAI on '", gameObject()->name(), "': no ZombiePrefab; it leaves no corpse");
        world().destroy(gameObject());
        OnDeath.raise();
    }
    setAgentEnabled(false);
    setAnimatorEnabled(false);
    gotUp = false;
    stopVoice();
}

// Measures the distance again when the blow lands, because the player may have moved since the
// attack began. With AttackDistance at 2, a player at 2.4 m is hit and one at 2.6 m is missed.
void ZombieAI::EndAttack() {
    if (!player || !thirdPersonController) return;
    if (glm::distance(player->transform()->position(), transform()->position()) < AttackDistance + kBlowMargin)
        thirdPersonController->TakeDamage(blowDamage, false);
}

void ZombieAI::navmeshTrue() { setAgentEnabled(true); }

void ZombieAI::Deactivate() { gameObject()->setActive(false); }

void ZombieAI::ChangeHipPos() {
    if (HipPostion) HipPostion->setLocalPosition(savePos);
}

void ZombieAI::startGetUp() {
    if (auto* blender = gameObject()->getComponent<RagdollBlender>()) blender->getUp(0.f);
    else logWarning("ZombieAI on '", gameObject()->name(), "': no RagdollBlender; it cannot get up");
}

// Gets up where it lies, through the blend. startGetUp has to come before setBonesKinematic, which
// leaves the bones alone while a get-up is under way. The hip is put back only after 1 s.
void ZombieAI::getup() {
    startGetUp();
    timer = 0.f;
    invoke("ChangeHipPos", kHipResetDelay);
    CurrentHealth = kReviveHealth;
    setAgentEnabled(true);
    setBonesKinematic();
    OnGetup.raise();
}

// Gets up at a set place without the blend: the animator comes on and the hip is put back at once.
void ZombieAI::getupPositonChange() {
    setAnimatorEnabled(true);
    gotUp = true;
    timer = 0.f;
    // The sign is tested before the cast, since a negative counter would become a huge index. With
    // three entries, 2 uses the last one and 3 goes to the warning.
    if (deathCounter >= 0 && std::size_t(deathCounter) < RevivePosition.size() && RevivePosition[std::size_t(deathCounter)]) {
        const glm::vec3 at = RevivePosition[std::size_t(deathCounter)]->position();
        transform()->setPosition(at);
        // The agent is moved along with the transform so that the two agree on the position. An
        // agent that is off is enabled only after the move.
        if (navmesh && navmesh->enabled()) navmesh->warp(at);
    } else if (!warnedNoRevivePosition_) {
        warnedNoRevivePosition_ = true;
        logWarning("ZombieAI on '", gameObject()->name(), "': RevivePosition has no entry ", deathCounter,
                   " (deathCounter); it gets up where it lies");
    }
    CurrentHealth = kReviveHealth;
    setAgentEnabled(true);
    ChangeHipPos();
    setBonesKinematic();
    OnGetup.raise();
    TempCounter = float(deathCounter);
}

// Like getup, but it leaves timer and the ragdoll alone and raises no OnGetup.
void ZombieAI::tempALive() {
    startGetUp();
    invoke("ChangeHipPos", kHipResetDelay);
    CurrentHealth = kReviveHealth;
    setAgentEnabled(true);
}

// The three sound flags let a new kind of voice cut off the old one without repeated calls cutting
// off themselves. The first howl stops whatever plays, clears sound1 and sets the other two;
// further howls wait for the clip to end, and the next growl finds sound2 set and interrupts.
void ZombieAI::playHowlSound() {
    if (sound1) {
        stopVoice();
        sound1 = false;
        sound2 = sound3 = true;
    }
    if (!aud || aud->isPlaying()) return;
    aud->clip = wolfHowlSound;
    aud->Play();
}

void ZombieAI::playGrowlSound() {
    if (sound2) {
        stopVoice();
        sound2 = false;
        sound1 = sound3 = true;
    }
    playRandom(wolfGrowlSound, "wolfGrowlSound", warnedNoGrowls_);
}

void ZombieAI::playIdleSound() {
    if (sound3) {
        stopVoice();
        sound3 = false;
        sound1 = sound2 = true;
    }
    playRandom(IdleSound, "IdleSound", warnedNoIdles_);
}

// Leaves a playing clip alone, so callers that want to interrupt must call stopVoice first. The
// warned flag belongs to the caller, so each clip list is reported separately.
void ZombieAI::playRandom(const std::vector<AssetRef>& clips, const char* field, bool& warned) {
    if (!aud || aud->isPlaying()) return;
    if (clips.empty()) {
        if (!warned) {
            warned = true;
            logWarning("ZombieAI on '", gameObject()->name(), "': ", field, " is empty; it stays silent");
        }
        return;
    }
    aud->clip = clips[std::size_t(world().random().range(0, int(clips.size())))];
    aud->Play();
}

// Sets the named flag and clears the other four in one pass, so two movements are never on
// together. The string_view makes the comparison go by text and not by pointer.
void ZombieAI::setLocomotion(const char* flag) {
    if (!anim) return;
    for (const char* f : kLocomotionFlags) anim->setBool(f, std::string_view(f) == flag);
}

void ZombieAI::clearLocomotion() {
    if (!anim) return;
    for (const char* f : kLocomotionFlags) anim->setBool(f, false);
}

void ZombieAI::setBool(const char* flag, bool value) {
    if (anim) anim->setBool(flag, value);
}

void ZombieAI::setAgentSpeed(float speed) {
    if (navmesh) navmesh->speed = speed;
}

bool ZombieAI::agentEnabled() const { return navmesh && navmesh->enabled(); }

void ZombieAI::setAgentEnabled(bool enabled) {
    if (navmesh) navmesh->setEnabled(enabled);
}

void ZombieAI::setAnimatorEnabled(bool enabled) {
    if (anim) anim->setEnabled(enabled);
}

void ZombieAI::stopVoice() {
    if (aud) aud->Stop();
}

void ZombieAI::setBonesKinematic() {
    // A get-up under way hands the bones back to the animation itself, after its blend.
    auto* blender = gameObject()->getComponent<RagdollBlender>();
    // Disabling the ragdoll here would cut into that blend.
    if (blender && blender->gettingUp()) return;
    if (ragdoll && ragdoll->ragdollEnabled()) ragdoll->DisableRagdoll();
}

void ZombieAI::turnToPlayer(float dt) {
    // About the vertical only: a player on a step above must not tip the body over.
    glm::vec3 direction = player->transform()->position() - transform()->position();
    direction.y = 0.f;
    // With the player straight above or below, nothing is left once the height is removed, and a
    // zero vector gives no rotation to turn to; the zombie keeps its facing.
    if (glm::length(direction) < 1e-4f) return;
    // Turns by a share of the remaining angle, so it slows as it nears the player: rotationSpeed 5
    // with a frame of 0.02 s covers a tenth of it.
    transform()->setRotation(slerp(transform()->rotation(), lookRotation(direction), dt * float(rotationSpeed)));
}

}  // namespace gloam
