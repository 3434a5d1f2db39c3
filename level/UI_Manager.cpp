/*
 * Puts a message on the label and starts a routine that blanks it again through textfade.
 */
#include "level/UI_Manager.h"

#include "platform/core/Log.h"
#include "platform/core/Registration.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(UI_Manager, Component) {
    t.field("mainText", &UI_Manager::mainText);
    t.method(UI_Manager::kShowTextInfo, &UI_Manager::ShowTextInfo);
    t.method("textfade", &UI_Manager::textfade);
}

namespace {
constexpr float kShowSeconds = 2.f;
}

void UI_Manager::ShowTextInfo(const std::string& message) {
    Text* label = mainText.get();
    if (!label) {
        logWarning("UI_Manager on '", gameObject()->name(), "': mainText is not set; message \"", message,
                   "\" is not shown");
        return;
    }
    // The routines are not cancelled by a newer message: with calls at 0 s and 1.5 s, the first
    // routine clears the line at 2 s, so the second text shows for half a second.
    label->setText(message);
    startRoutine(clearAfterShowing());
}

void UI_Manager::textfade() {
    if (Text* label = mainText.get()) label->setText("");
}

Routine UI_Manager::clearAfterShowing() {
    co_await WaitForSeconds{kShowSeconds};
    textfade();
}

}  // namespace gloam
