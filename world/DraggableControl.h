#pragma once
// What the level controller's control-layout editor may ask of an on-screen control's drag
// handle: put the control back, and let or stop a press moving it.

namespace gloam {

class DraggableControl {
public:
    virtual void RestoreToDefault() = 0;
    virtual void setDragging(bool dragging) = 0;

protected:
    virtual ~DraggableControl() = default;
};

}  // namespace gloam
