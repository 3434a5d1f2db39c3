#pragma once
// A test thrower: every press of the primary pointer throws a cube from the main camera at the
// point 10 m deep under the pointer, pushed along the line from this object to that point.

#include "platform/core/Component.h"

namespace gloam {

class FPSControllerShoot : public platform::Component {
public:
    static constexpr float kAimDepth = 10.f;

    float velocity = 1000.f;

    void update() override;

private:
    bool warnedNoCamera_ = false;
};

}  // namespace gloam
