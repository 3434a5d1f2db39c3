#pragma once
// Reloads the level at once, without a loading screen or progress. The time scale is left as
// it is: the reloaded level's controller sets it back to 1.

#include "platform/core/Component.h"

namespace gloam {

class restart : public platform::Component {
public:
    void Restart();
};

}  // namespace gloam
