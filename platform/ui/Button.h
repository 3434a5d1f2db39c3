#pragma once
// A button: a press raises onClick, whose calls the level wires to game operations by name
// (often with an int code per button, like a pause menu's resume, restart and quit).

#include "platform/core/SceneEvent.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Button : public Selectable, public PointerClickHandler {
public:
    SceneEvent onClick;

    // Raises onClick when the button can be operated; returns whether it did.
    bool press();
    void onPointerClick(const PointerEvent& event) override;
};

}  // namespace platform
