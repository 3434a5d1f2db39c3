#pragma once
// An on-screen area that turns drags into axis movement: each frame the axes read how far the
// finger moved on it in that frame, in canvas units times sensitivity (0 while it rests).

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

class Touchpad : public Component, public PointerDownHandler, public DragHandler, public PointerUpHandler {
public:
    float sensitivity = 0.1f;
    std::string horizontalAxisName = "Mouse X2";
    std::string verticalAxisName = "Mouse Y2";

    bool isPressed() const { return pressed_; }

    void onPointerDown(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
    int pointerId_ = 0;
};

}  // namespace platform
