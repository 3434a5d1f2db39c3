#pragma once
// The HUD's hit marker: Show() (wired to the firearms' onHit) shows the marker object for
// showTime seconds of game time; another hit in the meantime starts the time again.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {

class HitMarker : public Component {
public:
    Ref<GameObject> marker;
    float showTime = 0.2f;

    void Show();
    bool showing() const { return hideAt_ > 0.0; }

    void update() override;

private:
    double hideAt_ = 0.0;  // game time the marker goes out; 0 while it is out
};

}  // namespace platform
