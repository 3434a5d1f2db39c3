#pragma once
// The end of a level: a trigger volume that raises onPlayerEnter when the player walks into it.
// The level wires the event to the controller's LevelClear.

#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"

namespace gloam {

class LevelClearZone : public platform::Component {
public:
    platform::SceneEvent onPlayerEnter;

    void onTriggerEnter(platform::Collider* other) override;
};

}  // namespace gloam
