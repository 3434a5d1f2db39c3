#pragma once
// A key, pad button or any other named input button that clicks the interface button it sits
// on ("Pause" on the pause button and on the pause menu's resume): the frame the named button
// goes down, the button is pressed as a click at its centre would press it. So a shortcut acts
// only while a person could click the button: active, interactable and not covered by another
// widget (an open panel covers the HUD's pause button, leaving Escape to the menu's resume).
// When several reachable buttons share the name, only those of the highest priority are pressed:
// one key is one action (E picks up what is in reach before it opens a door).

#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace platform {

class ButtonShortcut : public Component {
public:
    std::string buttonName;
    int priority = 0;

    void update() override;

private:
    bool reachable() const;
    bool pressable() const;

    std::int64_t decidedFrame_ = -1;
};

}  // namespace platform
