#pragma once
// An on-screen stick: pressed and dragged, the stick's picture follows the finger up to
// movementRange canvas units from where it rested, and the axes read the offset as a fraction
// of that range (so -1..1). Released or switched off, it springs back and the axes read 0.
// It rests wherever it is when pressed, so a control the player moved keeps working there.

#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Value.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

class RectTransform;

enum class JoystickAxes { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };
inline EnumNames describeEnum(JoystickAxes*) { return {{"Both", 0}, {"OnlyHorizontal", 1}, {"OnlyVertical", 2}}; }

class Joystick : public Component, public PointerDownHandler, public DragHandler, public PointerUpHandler {
public:
    float movementRange = 100.f;
    JoystickAxes axesToUse = JoystickAxes::Both;
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";

    bool isPressed() const { return pressed_; }

    void onPointerDown(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onDisable() override;

private:
    void follow(const glm::vec2& screenPoint);
    void writeAxes(const glm::vec2& value);
    void springBack();

    bool pressed_ = false;
    int pointerId_ = 0;
    glm::vec2 restPosition_{0.f};  // anchored position when pressed
    glm::vec2 pressPoint_{0.f};    // canvas units
};

}  // namespace platform
