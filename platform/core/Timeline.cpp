#include "platform/core/Timeline.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {

GLOAM_COMPONENT(Timeline, Component) { t.field("clock", &Timeline::clock); }

float Timeline::timeScale() const {
    if (clock.empty()) return 1.f;
    const Clock* c = world().clocks().find(clock);
    return c ? c->localTimeScale : 1.f;
}

float Timeline::deltaTime() const { return world().time().deltaTime() * timeScale(); }

// Every agent, animator and voice asks each frame: the components are told apart by their
// registered type, which for a final class is the same answer as a cast and much cheaper.
float Timeline::scaleOf(const GameObject& object) {
    const TypeInfo& timeline = typeOf<Timeline>();
    for (const auto& c : object.components())
        if (&c->type() == &timeline) return static_cast<const Timeline&>(*c).timeScale();
    return 1.f;
}

}  // namespace platform
