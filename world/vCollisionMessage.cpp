/*
 * Turns blows on one body part into damage for the character that owns it. Physical impacts and
 * TakeDamage() go to the ragdoll found in start(), while weapon swings and blasts meet in the
 * two-argument OnReceiveAttack(), which chooses a single receiver. The inAddDamage flag links the
 * first two paths: once either has dealt damage, further collisions are ignored while it is set.
 */
#include "world/vCollisionMessage.h"

#include <cmath>
#include <cstdlib>

#include "ai/antagonists/Butcher.h"
#include "ai/antagonists/Fat.h"
#include "ai/antagonists/MaskMan.h"
#include "ai/antagonists/OrvelNewAi.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/packages/character/DamageReceiver.h"
#include "platform/packages/character/Hittable.h"
#include "platform/packages/character/MeleeWeapon.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/physics/Collision.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(vCollisionMessage, platform::Component) {
    t.field("damageMultiplier", &vCollisionMessage::damageMultiplier);
    t.field("headDamage", &vCollisionMessage::headDamage);
    t.field("orvelNewAi", &vCollisionMessage::orvelNewAi);
    t.field("fat", &vCollisionMessage::fat);
    t.field("butcher", &vCollisionMessage::butcher);
    t.field("maskMan", &vCollisionMessage::maskMan);
    // OnReceiveAttack is overloaded, so the cast selects the version that takes the weapon object.
    t.method(MeleeWeapon::kAttackMessage, static_cast<void (vCollisionMessage::*)(Object*)>(&vCollisionMessage::OnReceiveAttack));
    t.method(DamageReceiver::kBlastMessage, &vCollisionMessage::OnBlast);
    t.method("ResetAddDamage", &vCollisionMessage::ResetAddDamage);
}

namespace {
constexpr float kImpactThreshold = 10.f;
constexpr float kAddDamageHold = 0.1f;

Hittable* hittableOn(GameObject* g) { return g ? g->getComponent<Hittable>() : nullptr; }

}  // namespace

void vCollisionMessage::start() { ragdoll = gameObject()->getComponentInParent<Ragdoll>(); }

void vCollisionMessage::applyToRagdoll(const DamageInfo& damage) { ragdoll->ApplyDamage(damage); }

void vCollisionMessage::onCollisionEnter(const Collision& collision) {
    // Without a contact point there is nowhere for the blow to land.
    if (!ragdoll || collision.contactCount <= 0 || inAddDamage) return;
    const glm::vec3& v = collision.relativeVelocity;
    // A plain sum of the components, not the speed: a hit along the diagonal can cancel out.
    const float s = v.x + v.y + v.z;
    // The sum is signed, so both ends are tested; exactly 10 or -10 is still too weak.
    if (s <= kImpactThreshold && s >= -kImpactThreshold) return;
    inAddDamage = true;
    DamageInfo damage;
    // Only the part above the threshold hurts: a sum of -12.7 becomes 12, then 2 points. A sum of
    // 10.5 passes the test but gives 0.
    damage.damageValue = int(std::trunc(std::fabs(s))) - int(kImpactThreshold);
    damage.ignoreDefense = true;
    if (collision.gameObject) damage.sender = collision.gameObject->transform();
    damage.hitPosition = collision.contacts[0].point;
    applyToRagdoll(damage);
    invoke("ResetAddDamage", kAddDamageHold);
}

void vCollisionMessage::TakeDamage(const DamageInfo& damage, bool) {
    logInfo("receive ");
    if (!ragdoll || !ragdoll->isAlive) return;
    // Setting the flag here keeps collisions that follow this blow from adding damage of their
    // own. Unlike onCollisionEnter(), this method does not test the flag, so direct blows in quick
    // succession all count.
    inAddDamage = true;
    applyToRagdoll(damage);
    invoke("ResetAddDamage", kAddDamageHold);
}

void vCollisionMessage::OnReceiveAttack(Object* weapon) {
    // The cast gives null both for a null pointer and for an object of another type, so one test
    // covers both.
    const auto* melee = dynamic_cast<MeleeWeapon*>(weapon);
    if (!melee) {
        logWarning("body part '", gameObject()->name(), "': a swing arrived without its weapon; ignored");
        return;
    }
    OnReceiveAttack(melee->damage, melee->attacker());
}

void vCollisionMessage::OnBlast(int damage) {
    DamageInfo blow;
    blow.damageValue = damage;
    // A blast has no attacker, so the receiver gets the blow without a sender filled in here.
    OnReceiveAttack(blow, nullptr);
}

GameObject* vCollisionMessage::character() {
    // Climbs from this part to the nearest object that is hittable or a player character, and
    // keeps it for later calls. A failed search is not remembered, so the next call climbs again.
    if (!iChar)
        for (GameObject* g = gameObject(); g; g = g->parentObject())
            if (hittableOn(g) || g->getComponent<PlayerCharacter>()) {
                iChar = g;
                break;
            }
    return iChar.get();
}

void vCollisionMessage::OnReceiveAttack(const DamageInfo& damage, GameObject* attacker) {
    const int v = damage.damageValue;
    // The first antagonist set wins, in the order orvelNewAi, fat, maskMan, butcher, and its
    // damage is scaled by headDamage. With none set, the blow is scaled by damageMultiplier and
    // goes to a living ragdoll, or else to the character found above this part.
    if (orvelNewAi) {
        orvelNewAi->Damage(v * headDamage);
    } else if (fat) {
        // GetHit is the brute's own reaction: a patrolling brute stops, notices the player and is hurt.
        fat->GetHit(float(v * headDamage));
    } else if (maskMan) {
        maskMan->GetHitMask(v * headDamage);
    } else if (!butcher) {
        const bool onRagdoll = ragdoll && ragdoll->isAlive;
        GameObject* target = onRagdoll ? ragdoll->gameObject() : character();
        if (!target) return;
        DamageInfo blow = damage;
        // The fraction is dropped: 15 points at a multiplier of 1.5 make 22.5, dealt as 22.
        blow.damageValue = int(std::trunc(damageMultiplier * float(v)));
        if (attacker) blow.sender = attacker->transform();
        if (onRagdoll) ragdoll->ApplyDamage(blow);
        else Hittable::strike(*target, blow);
    } else {
        butcher->GetHit(float(v * headDamage));
    }
}

}  // namespace gloam
