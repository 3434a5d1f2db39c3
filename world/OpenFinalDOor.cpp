/*
 * Picks one of two configured action lists by the lock flag. OpenDoor() changes no state itself,
 * so repeated calls raise the same list until IsLocked changes.
 */
#include "world/OpenFinalDOor.h"

#include "platform/core/Registration.h"

namespace gloam {

GLOAM_COMPONENT(OpenFinalDOor, platform::Component) {
    t.field("IsLocked", &OpenFinalDOor::IsLocked);
    t.field("DoorLocked", &OpenFinalDOor::DoorLocked);
    t.field("DoorOpend", &OpenFinalDOor::DoorOpend);
    t.method("OpenDoor", &OpenFinalDOor::OpenDoor);
    t.method("UnclockDoor", &OpenFinalDOor::UnclockDoor);
}

void OpenFinalDOor::OpenDoor() {
    if (IsLocked) DoorLocked.raise();
    else
        DoorOpend.raise();
}

}  // namespace gloam
