#pragma once
// A slider: a value between minValue and maxValue, set by code or by pressing and dragging
// along it, raising onValueChanged with the new value each time it actually changes. Optional
// fill and handle rectangles are stretched and moved to show the value.

#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/Value.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"

namespace platform {

class RectTransform;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
inline EnumNames describeEnum(SliderDirection*) {
    return {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}};
}

class Slider : public Selectable, public PointerDownHandler, public DragHandler {
public:
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SceneEvent onValueChanged;  // passes the new value as a float

    // The value clamped to the range (and rounded for wholeNumbers).
    float value() const;
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // The value as a fraction of the range, 0..1.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void onPointerDown(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onEnable() override;

private:
    friend struct SliderFields;
    float constrain(float v) const;
    bool assign(float v);
    void followPointer(const PointerEvent& event);
    void refreshVisuals();

    float value_ = 0.f;
};

}  // namespace platform
