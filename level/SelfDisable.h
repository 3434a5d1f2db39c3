#pragma once
// Shows its object for one second each time something activates it. Unless DontDestroy is set,
// the object is also destroyed disabletime seconds after start, active or not by then.

#include "platform/core/Component.h"

namespace gloam {

class SelfDisable : public platform::Component {
public:
    float disabletime = 10.f;
    bool DontDestroy = false;

    // Called by name after a delay.
    void DisableSelf();

    void onEnable() override;
    void start() override;
};

}  // namespace gloam
