#pragma once
// Sits on a collider that shots and blasts can hurt (an enemy's body part, a breakable prop).
// Every hit raises onReceiveDamage with the damage as an int; the level wires it to the brain's
// hit operation. Blasts arrive by name as "OnBlast" with the blast damage.

#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"

namespace platform {

class DamageReceiver : public Component {
public:
    // Sent by name, with the damage, to everything a blast reaches; the enemies' body-part
    // relays answer it too.
    static constexpr const char* kBlastMessage = "OnBlast";

    SceneEvent onReceiveDamage;

    void TakeDamage(int damage);
    void OnBlast(int damage) { TakeDamage(damage); }
};

}  // namespace platform
