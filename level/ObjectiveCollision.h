#pragma once
// A solid objective object: the player touching it, and stopping touching it, raise scene events.

#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"

namespace gloam {

class ObjectiveCollision : public platform::Component {
public:
    // Registered as "onCollisionEnter" and "onCollisionExit": the C++ names would clash with the hooks.
    platform::SceneEvent onCollisionEnterEvent;
    platform::SceneEvent onCollisionExitEvent;

    void onCollisionEnter(const platform::Collision& collision) override;
    void onCollisionExit(const platform::Collision& collision) override;
};

}  // namespace gloam
