#pragma once
// A short turn toward a target: look() turns the object toward `Target` for half a second,
// after every other per-frame step. Smooth turns stay in the horizontal plane and ease in at
// `damping` per second; the others face the target (or, inverted, face away) at once.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace gloam {

class PlayerLookAtTraget : public platform::Component {
public:
    static constexpr float kLookSeconds = 0.5f;

    platform::Ref<platform::Transform> Target;
    bool smooth = true;
    float damping = 6.f;
    bool invert = false;
    bool lookNow = false;

    // A second call within the half second does not push the end back.
    void look();
    void lookFalse() { lookNow = false; }

    void lateUpdate() override;
};

}  // namespace gloam
