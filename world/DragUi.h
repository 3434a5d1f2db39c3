#pragma once
// A drag handle for the control-layout editor: pressing or dragging on this area puts Stick
// where the finger is, and the control stays there when the finger lifts. RestoreToDefault
// puts it back where the level placed it. The layout editor switches this component on and off.

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "world/DraggableControl.h"

namespace gloam {

class DragUi : public platform::Component,
               public platform::PointerDownHandler,
               public platform::DragHandler,
               public platform::PointerUpHandler,
               public DraggableControl {
public:
    platform::Ref<platform::Image> Stick;
    // Interface events here carry no camera of their own, so this keeps what the level set.
    platform::Ref<platform::Camera> CurrentEventCamera;
    glm::vec2 _initialStickPosition{0.f};
    glm::vec2 _intermediateStickPosition{0.f};
    platform::Ref<platform::RectTransform> _stickTransform;
    float _oneOverMovementRange = 1.f;

    void RestoreToDefault() override;
    void setDragging(bool dragging) override { setEnabled(dragging); }

    void start() override;
    void onPointerDown(const platform::PointerEvent& event) override;
    void onDrag(const platform::PointerEvent& event) override;
    void onPointerUp(const platform::PointerEvent&) override {}

private:
    void placeAt(const glm::vec2& screenPoint);
};

}  // namespace gloam
