#pragma once
// A waypoint zone that hands over to the next objective: when the player reaches it, the HUD
// fades out, the continue panel comes up, and the zone with its waypoint marker goes away. It
// fires once, since it deactivates itself.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/CanvasGroup.h"

namespace gloam {

class nextObjetive : public platform::Component {
public:
    platform::Ref<platform::CanvasGroup> Ui;
    platform::Ref<platform::GameObject> continuePanel;

    void onTriggerEnter(platform::Collider* other) override;
};

}  // namespace gloam
