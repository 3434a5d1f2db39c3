#pragma once
// Keeps an object facing `aim` every frame: the permanent look-at of an aiming object.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace gloam {

class AimLookAt : public platform::Component {
public:
    platform::Ref<platform::Transform> aim;

    void update() override;

private:
    bool warned_ = false;
};

}  // namespace gloam
