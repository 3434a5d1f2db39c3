#pragma once
// Sits on a collider that shots and blasts can hurt (an enemy's body part, a breakable prop).
// Every hit raises onReceiveDamage with the damage as an int; the level wires it to the brain's
// hit operation. With nothing wired the hit goes to the Hittable brain above the collider.
// Blasts arrive by name as "OnBlast" with the blast damage.

#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"
#include "platform/packages/character/Hittable.h"

namespace platform {

class DamageReceiver : public Component {
public:
    // Sent by name, with the damage, to everything a blast reaches; the enemies' body-part
    // relays answer it too.
    static constexpr const char* kBlastMessage = "OnBlast";

    SceneEvent onReceiveDamage;

    void TakeDamage(int damage) { receive(HitKind::Shot, damage); }
    void OnBlast(int damage) { receive(HitKind::Blast, damage); }

private:
    void receive(HitKind kind, int damage);
};

}  // namespace platform
