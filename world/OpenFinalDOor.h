#pragma once
// The last door of a level: opening it is entirely the level's configured actions, one list for
// a locked door and one for an open one.

#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"

namespace gloam {

class OpenFinalDOor : public platform::Component {
public:
    bool IsLocked = false;
    platform::SceneEvent DoorLocked;
    platform::SceneEvent DoorOpend;

    void OpenDoor();
    // Reached through configured actions only, never by the "UnlockDoor" message.
    void UnclockDoor() { IsLocked = false; }
};

}  // namespace gloam
