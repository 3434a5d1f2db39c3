#pragma once
// A relay: another object calls CallSendMsg by name (a message or a scene event), and this
// object's CallAction runs.

#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"

namespace gloam {

class CallOnSendMsg : public platform::Component {
public:
    platform::SceneEvent CallAction;

    void CallSendMsg();
};

}  // namespace gloam
