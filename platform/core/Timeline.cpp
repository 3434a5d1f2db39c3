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

float Timeline::scaleOf(const GameObject& object) {
    const Timeline* t = object.getComponent<Timeline>();
    return t ? t->timeScale() : 1.f;
}

}  // namespace platform
