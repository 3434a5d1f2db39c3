#pragma once
// The player's camera swap between the third-person view (0) and the first-person view (1).
// Exactly one of the two cameras is enabled, so the other never draws over it. Every swap stores
// the view under "cam"; at start the stored view comes back.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

namespace platform {

class CameraSwap : public Component {
public:
    static constexpr int kThirdPerson = 0;
    static constexpr int kFirstPerson = 1;

    Ref<Camera> thirdPersonCamera;
    Ref<Camera> firstPersonCamera;
    // Shown only in the first-person view: the arms and what they hold, which would float before
    // the body seen from behind.
    std::vector<Ref<GameObject>> firstPersonOnly;
    // Shown only in the third-person view: the body, which the first-person camera sits inside.
    std::vector<Ref<GameObject>> thirdPersonOnly;

    int view() const { return view_; }
    bool firstPerson() const { return view_ == kFirstPerson; }
    void Swap();

    void start() override;

private:
    void apply();

    int view_ = kThirdPerson;
};

}  // namespace platform
