/*
 * Exposes CallSendMsg under its registered name, so that a call to it raises the scene event
 * CallAction.
 */
#include "level/CallOnSendMsg.h"

#include "platform/core/Registration.h"

namespace gloam {

GLOAM_COMPONENT(CallOnSendMsg, platform::Component) {
    t.field("CallAction", &CallOnSendMsg::CallAction);
    t.method("CallSendMsg", &CallOnSendMsg::CallSendMsg);
}

void CallOnSendMsg::CallSendMsg() { CallAction.raise(); }

}  // namespace gloam
