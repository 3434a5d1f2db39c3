/*
 * Gives each contact phase a lowercase word, and "unknown" for a value outside the enum.
 */
#include "platform/physics/PhysicsEvents.h"

namespace platform {

const char* contactPhaseName(ContactPhase phase) {
    switch (phase) {
        case ContactPhase::Enter: return "enter";
        case ContactPhase::Stay: return "stay";
        case ContactPhase::Exit: return "exit";
    }
    return "unknown";
}

}  // namespace platform
