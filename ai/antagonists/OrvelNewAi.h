#pragma once
// The armed hunter's brain. Only what other components read or set of it for now; its patrol,
// sight and fire arrive with the warehouse hunters.

#include "platform/core/Component.h"

namespace gloam {

class OrvelNewAi : public platform::Component {
public:
    bool isInFov = false;        // sees the player now
    bool alertByOthers = false;  // told by a hunter that sees the player
};

}  // namespace gloam
