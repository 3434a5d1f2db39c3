#pragma once
// A zone that raises OnPlayerEnter when the player enters it.

#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"

namespace gloam {

class test : public platform::Component {
public:
    platform::SceneEvent OnPlayerEnter;

    void onTriggerEnter(platform::Collider* other) override;
};

}  // namespace gloam
