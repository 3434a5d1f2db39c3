#pragma once
// The body-part relay on each collider of a character. Hard impacts on the body hurt the
// character through its ragdoll; a melee swing or a blast that meets the collider is passed on to
// the hunter the level names here (the first one set, in the order below), or, with none, to the
// character the collider belongs to.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/packages/character/DamageInfo.h"
#include "platform/packages/character/Ragdoll.h"

namespace gloam {

class OrvelNewAi;
class Fat;
class Butcher;
class MaskMan;

class vCollisionMessage : public platform::Component {
public:
    platform::Ref<platform::Ragdoll> ragdoll;
    bool inAddDamage = false;
    float damageMultiplier = 1.f;
    int headDamage = 1;
    platform::Ref<OrvelNewAi> orvelNewAi;
    platform::Ref<Fat> fat;
    platform::Ref<Butcher> butcher;
    platform::Ref<MaskMan> maskMan;
    // The object of the character this collider belongs to, found on first need.
    platform::Ref<platform::GameObject> iChar;

    // A swing, by name from the melee weapon (the argument is the weapon).
    void OnReceiveAttack(platform::Object* weapon);
    void OnReceiveAttack(const platform::DamageInfo& damage, platform::GameObject* attacker);
    void TakeDamage(const platform::DamageInfo& damage, bool hitReaction);
    // A blast, by name, one per body part it reaches.
    void OnBlast(int damage);
    void ResetAddDamage() { inAddDamage = false; }

    void start() override;
    void onCollisionEnter(const platform::Collision& collision) override;

private:
    void applyToRagdoll(const platform::DamageInfo& damage);
    platform::GameObject* character();
};

}  // namespace gloam
