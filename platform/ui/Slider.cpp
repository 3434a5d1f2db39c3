/*
 * Keeps a value within its range and mirrors it in the anchors of the fill and handle. Pointer
 * events become a fraction along the slider's rectangle in followPointer(), then go through
 * setNormalizedValue() and setValue() like a change made by code. Both setters end in assign(),
 * which stores, redraws and reports whether the value changed. Writing the range or direction
 * fields directly does not redraw; the next assignment or enabling does.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registration.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

struct SliderFields {
    static void describe(TypeBuilder<Slider>& t) {
        t.field("minValue", &Slider::minValue);
        t.field("maxValue", &Slider::maxValue);
        t.field("wholeNumbers", &Slider::wholeNumbers);
        t.field("value", &Slider::value_);
        t.field("direction", &Slider::direction);
        t.field("fillRect", &Slider::fillRect);
        t.field("handleRect", &Slider::handleRect);
        t.field("onValueChanged", &Slider::onValueChanged);
        t.method("setValue", &Slider::setValue);
        t.method("setValueWithoutNotify", &Slider::setValueWithoutNotify);
        t.method("setNormalizedValue", &Slider::setNormalizedValue);
    }
};

GLOAM_COMPONENT(Slider, Selectable) { SliderFields::describe(t); }

float Slider::constrain(float v) const {
    // NaN would pass through clamp unchanged, since its comparisons are all false.
    if (std::isnan(v)) v = minValue;
    // Ordering the bounds first lets minValue exceed maxValue; clamp requires low not above high.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const { return constrain(value_); }

bool Slider::assign(float v) {
    // Compares with the constrained old value, not the raw field: if 5 was loaded into a 0..1
    // range, setting 1 raises no event. The visuals are refreshed before setValue() raises, so
    // listeners find them up to date.
    const float before = value();
    value_ = constrain(v);
    refreshVisuals();
    return value_ != before;
}

void Slider::setValue(float v) {
    if (assign(v)) onValueChanged.raise(value_);
}

void Slider::setValueWithoutNotify(float v) { assign(v); }

float Slider::normalizedValue() const {
    // An empty range would divide by zero below. A descending one works: from 10 to 0, the value 4
    // gives -6 / -10 = 0.6.
    if (minValue == maxValue) return 0.f;
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.f, 1.f)); }

void Slider::onEnable() { refreshVisuals(); }

void Slider::refreshVisuals() {
    const float t = normalizedValue();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin = {0.f, 0.f};
        fill->anchorMax = {1.f, 1.f};
        if (reversed) fill->anchorMin[axis] = 1.f - t;
        else fill->anchorMax[axis] = t;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin = {0.f, 0.f};
        handle->anchorMax = {1.f, 1.f};
        // Equal anchors on this axis pin the handle to one point, while the other axis still spans
        // the full area.
        handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1.f - t : t;
    }
}

void Slider::followPointer(const PointerEvent& event) {
    if (!isInteractable()) return;
    const RectTransform* area = gameObject()->getComponent<RectTransform>();
    const Canvas* canvas = area ? area->canvas() : nullptr;
    if (!canvas) return;
    const UiRect r = area->rect();
    const glm::vec2 p = canvas->screenToCanvas(event.position);
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (r.size[axis] <= 0) return;
    float t = std::clamp((p[axis] - r.min[axis]) / r.size[axis], 0.f, 1.f);
    // For RightToLeft, a pointer at 150 on an area starting at 100 and 200 wide gives 0.25,
    // flipped to 0.75; a 0..10 range then yields 7.5.
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.f - t;
    setNormalizedValue(t);
}

void Slider::onPointerDown(const PointerEvent& event) { followPointer(event); }

void Slider::onDrag(const PointerEvent& event) { followPointer(event); }

}  // namespace platform
