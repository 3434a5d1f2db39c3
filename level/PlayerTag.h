#pragma once
// Every level zone reacts to the player only: the other side's object must carry "Player".

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace gloam {

inline bool isPlayer(const platform::GameObject* other) { return other && other->compareTag("Player"); }
inline bool isPlayer(const platform::Collider* other) { return other && isPlayer(other->gameObject()); }

}  // namespace gloam
