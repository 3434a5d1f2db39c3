/*
 * Makes a companion follow the player by distance bands. update acts on currentState: two states
 * hold it still, and NormalAI runs follow, which picks pose and agent speed from how far away the
 * player is. walkTime and runTime carry over between frames and delay the change from standing to
 * walking and from walking to running. start has to find the player first, since follow does
 * nothing without it.
 */
#include "ai/squad/CompanionAI.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Registration.h"
#include "platform/core/World.h"

namespace gloam {

using namespace platform;

namespace {

constexpr float kRunSpeed = 3.5f;
constexpr float kWalkSpeed = 1.5f;
constexpr float kWalkDelay = 0.5f;  // after standing, before it walks again
constexpr float kRunDelay = 1.5f;   // after walking, before it runs

}  // namespace

EnumNames describeEnum(CompanionAI::AiState*) { return {{"NormalAI", 0}, {"tempAI", 1}, {"StopAi", 2}}; }

GLOAM_COMPONENT(CompanionAI, platform::Component) {
    t.field("currentState", &CompanionAI::currentState);
    t.field("walkTime", &CompanionAI::walkTime);
    t.field("runTime", &CompanionAI::runTime);
    t.field("runPoint", &CompanionAI::runPoint);
    t.field("player", &CompanionAI::player);
    t.field("ThirdPersonController", &CompanionAI::ThirdPersonController);
    t.field("navmesh", &CompanionAI::navmesh);
    t.field("playerTransform", &CompanionAI::playerTransform);
    t.field("Timeleft", &CompanionAI::Timeleft);
    t.field("rotationSpeed", &CompanionAI::rotationSpeed);
    t.field("idleDistance", &CompanionAI::idleDistance);
    t.field("runDistance", &CompanionAI::runDistance);
    t.field("walkDistance", &CompanionAI::walkDistance);
    t.field("standNearDistance", &CompanionAI::standNearDistance);
    t.field("anim", &CompanionAI::anim);

    t.method("ChangeAiToAi", &CompanionAI::ChangeAiToAi);
    t.method("changeAiToTemp", &CompanionAI::changeAiToTemp);
    t.method("ChangeAiToStopAI", &CompanionAI::ChangeAiToStopAI);
    t.method("navmeshTrue", &CompanionAI::navmeshTrue);
}

// Keeps an agent or Animator already set in the scene, but always replaces the player with the
// tagged object. The search is made once here; if it fails, follow reports it.
void CompanionAI::start() {
    GameObject* self = gameObject();
    if (!navmesh) navmesh = self->getComponent<NavMeshAgent>();
    if (!anim) anim = self->getComponent<Animator>();
    if (!anim) logWarning("CompanionAI on '", self->name(), "': no Animator on the object; its poses are not shown");
    player = world().findWithTag("Player");
    if (!player) return;
    playerTransform = player->transform();
    ThirdPersonController = player->getComponent<PlayerCharacter>();
}

void CompanionAI::update() {
    const float dt = world().time().deltaTime();
    switch (currentState) {
        case AiState::StopAi:
            pose(true, false, false, false, false);
            setAgentSpeed(0.f);
            break;
        // Unlike StopAi, this leaves the pose untouched, so whatever was last shown goes on.
        case AiState::tempAI: setAgentSpeed(0.f); break;
        case AiState::NormalAI: follow(dt); break;
    }
}

// The bands need standNearDistance < walkDistance < runDistance < idleDistance; a pair in the
// wrong order leaves its band empty. Crouching follows the player and swaps each pose for its
// crouched form, except beyond idleDistance, where it just stands.
void CompanionAI::follow(float dt) {
    if (!player || !ThirdPersonController || !navmesh) {
        if (warned_) return;
        std::string missing = "no NavMeshAgent on the object";
        if (!player) missing = "no object tagged \"Player\"";
        else if (!ThirdPersonController) missing = "the player object '" + player->name() + "' has no PlayerCharacter";
        logWarning("CompanionAI on '", gameObject()->name(), "': ", missing, "; it does not follow");
        warned_ = true;
        return;
    }
    // With the agent off, poses and timers freeze too, until navmeshTrue switches it on.
    if (!navmesh->enabled()) return;
    const float d = glm::distance(player->transform()->position(), transform()->position());
    const bool c = ThirdPersonController->isCrouching;
    // Too far away to follow: it stops and only turns to face the player.
    if (d > float(idleDistance)) {
        turnToPlayer(dt);
        pose(true, false, false, false, false);
        setAgentSpeed(0.f);
    } else if (d > float(runDistance) && d < float(idleDistance)) {
        turnToPlayer(dt);
        runTime -= dt;
        // While the delay runs, the earlier pose and speed stay, so a walking companion walks on
        // to its last destination. From 1.5 s with 0.5 s frames it starts running on the third
        // frame, and then keeps running until a walk refills the timer.
        if (runTime > 0.f) return;
        moveTo(kRunSpeed);
        pose(false, false, false, !c, c);
    } else if (d > float(walkDistance) && d < float(runDistance)) {
        walkTime -= dt;
        if (walkTime > 0.f) return;
        moveTo(kWalkSpeed);
        pose(false, !c, false, false, c);
        runTime = kRunDelay;
    } else if (d > float(standNearDistance) && d < float(walkDistance)) {
        pose(!c, false, c, false, false);
        setAgentSpeed(0.f);
        // Refilled on each standing frame, so the 0.5 s wait starts when the player leaves this
        // band.
        walkTime = kWalkDelay;
    }
    // On a band edge, or within standNearDistance, it keeps what it was doing.
}

void CompanionAI::turnToPlayer(float dt) {
    const glm::vec3 direction = player->transform()->position() - transform()->position();
    // Almost no distance means no usable direction to face, so the rotation is kept.
    if (glm::length(direction) < 1e-4f) return;
    transform()->setRotation(slerp(transform()->rotation(), lookRotation(direction), dt * float(rotationSpeed)));
}

// Uses the agent and the player unchecked; follow has tested both before calling.
void CompanionAI::moveTo(float speed) {
    navmesh->setDestination(player->transform()->position());
    navmesh->speed = speed;
}

// Checks the agent itself, because the StopAi and tempAI states call it without passing the tests
// in follow.
void CompanionAI::setAgentSpeed(float speed) {
    if (navmesh) navmesh->speed = speed;
}

// Writes all five bools each time, so the previous pose is cleared; callers pass one true value.
void CompanionAI::pose(bool idle, bool walk, bool crouchIdle, bool run, bool crouchWalk) {
    if (!anim) return;
    anim->setBool("idle", idle);
    anim->setBool("walk", walk);
    anim->setBool("crouchIdle", crouchIdle);
    anim->setBool("run", run);
    anim->setBool("crouchWalk", crouchWalk);
}

void CompanionAI::navmeshTrue() {
    if (navmesh) navmesh->setEnabled(true);
}

}  // namespace gloam
