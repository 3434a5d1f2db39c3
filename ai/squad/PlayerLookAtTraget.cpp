#include "ai/squad/PlayerLookAtTraget.h"

#include <glm/glm.hpp>

#include "platform/core/Math.h"
#include "platform/core/Registration.h"

namespace gloam {

using namespace platform;

namespace {

// Closer than this (horizontally, for a smooth turn) there is no direction to turn to: the
// target straight above or below keeps the facing rather than snapping it to the world axes.
constexpr float kNoDirection = 1e-6f;

}  // namespace

GLOAM_COMPONENT(PlayerLookAtTraget, platform::Component) {
    t.field("Target", &PlayerLookAtTraget::Target);
    t.field("smooth", &PlayerLookAtTraget::smooth);
    t.field("damping", &PlayerLookAtTraget::damping);
    t.field("invert", &PlayerLookAtTraget::invert);
    t.field("lookNow", &PlayerLookAtTraget::lookNow);

    t.method("look", &PlayerLookAtTraget::look);
    t.method("lookFalse", &PlayerLookAtTraget::lookFalse);
}

void PlayerLookAtTraget::look() {
    lookNow = true;
    invoke("lookFalse", kLookSeconds);
}

void PlayerLookAtTraget::lateUpdate() {
    Transform* target = Target.get();
    if (!target || !lookNow) return;
    Transform* self = transform();
    const glm::vec3 own = self->position();
    if (smooth) {
        glm::vec3 toward = target->position() - own;
        toward.y = 0.f;
        if (glm::length(toward) < kNoDirection) return;
        const float t = world().time().deltaTime() * damping;
        self->setRotation(slerp(self->rotation(), lookRotation(toward), t));
        return;
    }
    self->lookAt(invert ? 2.f * own - target->position() : target->position());
}

}  // namespace gloam
