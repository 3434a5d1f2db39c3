#pragma once
// A zone that raises OnEnter when the player enters it.

#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"

namespace gloam {

class trigger : public platform::Component {
public:
    platform::SceneEvent OnEnter;

    void onTriggerEnter(platform::Collider* other) override;
};

}  // namespace gloam
