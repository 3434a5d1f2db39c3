#pragma once
// An object orbiting a point about the world vertical, a fixed angle every frame.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace gloam {

class rotate : public platform::Component {
public:
    platform::Ref<platform::Transform> rotationPoint;
    float rotSpeed = 1.f;  // degrees per frame, whatever the frame time

    void update() override;
};

}  // namespace gloam
