#pragma once
// Keeps an aiming object facing its target every frame; without a target it stays as it is.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace gloam {

class AimAssist : public platform::Component {
public:
    platform::Ref<platform::Transform> target;

    void update() override;
};

}  // namespace gloam
