#pragma once
// An on-screen button that holds a named input button while a finger is on it, read through
// Input::getButton / getButtonDown / getButtonUp ("Inventary", "Fire"...). Several on-screen
// buttons may share one name; the name stays held while any of them is pressed.

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

class InputButton : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    std::string buttonName;

    bool isPressed() const { return pressed_; }

    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onDisable() override;

private:
    void release();
    std::uint64_t holder() const;

    bool pressed_ = false;
    int pointerId_ = 0;
    std::string heldName_;  // the name pressed, in case buttonName changes while held
};

}  // namespace platform
