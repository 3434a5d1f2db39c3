#pragma once
// The mark of the player's object, for components that look for the player by type.

#include "platform/core/Component.h"

namespace gloam {

class IAmPlayer : public platform::Component {};

}  // namespace gloam
