#pragma once
// Spreads an alert among armed hunters: a hunter whose trigger is entered by another hunter that
// sees the player becomes alerted too.

#include "ai/antagonists/OrvelNewAi.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace gloam {

class TellOthers : public platform::Component {
public:
    platform::Ref<OrvelNewAi> orvelNew;  // this hunter's brain
    bool once = false;

    void onTriggerEnter(platform::Collider* other) override;

private:
    bool saidNoBrain_ = false;
};

}  // namespace gloam
