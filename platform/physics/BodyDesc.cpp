/*
 * Maps a body kind to a fixed lower-case word, or "unknown" for values outside the enum.
 */
#include "platform/physics/BodyDesc.h"

namespace platform {

const char* bodyKindName(BodyKind kind) {
    switch (kind) {
        case BodyKind::Static: return "static";
        case BodyKind::Kinematic: return "kinematic";
        case BodyKind::Dynamic: return "dynamic";
    }
    return "unknown";
}

}  // namespace platform
