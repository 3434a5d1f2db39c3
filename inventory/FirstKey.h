#pragma once
// The pick button near one key: shown while the player stays in the key's trigger volume,
// hidden with the hand hint when the player leaves. Entering alone never shows the hint.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace gloam {

class FirstKey : public platform::Component {
public:
    platform::Ref<platform::GameObject> handIndicator;
    platform::Ref<platform::GameObject> button;

    void onTriggerStay(platform::Collider* other) override;
    void onTriggerExit(platform::Collider* other) override;
};

}  // namespace gloam
