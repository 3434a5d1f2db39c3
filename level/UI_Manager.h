#pragma once
// The HUD's message line: ShowTextInfo shows a text for two seconds of game time. Calls overlap
// freely: each one clears the line two seconds after it was made, whatever shows by then.

#include <string>

#include "level/HudMessages.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"

namespace gloam {

class UI_Manager : public platform::Component {
public:
    static constexpr const char* kShowTextInfo = hud_messages::kShowTextInfo;

    platform::Ref<platform::Text> mainText;

    void ShowTextInfo(const std::string& message);
    void textfade();

private:
    platform::Routine clearAfterShowing();
};

}  // namespace gloam
