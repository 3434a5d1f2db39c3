/*
 * Forwards a component's calls to the World that its owner belongs to, which holds the delayed
 * calls, the routines and the enabled state. All of this goes through owner_, which starts out
 * null, so a constructor cannot use these calls. Delayed calls are resolved from name to method
 * when they are scheduled, so a wrong name is logged at once and not when the call falls due.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace platform {

// Component names this struct as a friend, which is what lets it register the private enabled_.
struct ComponentFields {
    static void describe(TypeBuilder<Component>& t) { t.field("enabled", &Component::enabled_); }
};

GLOAM_REGISTER_TYPE_AS(Component, Component, "Component") { ComponentFields::describe(t); }

Component::~Component() = default;

Transform* Component::transform() const { return owner_->transform(); }

World& Component::world() const { return owner_->world(); }

// Goes through the World instead of writing enabled_ here, since the World keeps the hook lists.
void Component::setEnabled(bool enabled) { world().setComponentEnabled(*this, enabled); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

namespace {
// Finds the method for a delayed call, or logs and returns null. Methods with a parameter are
// refused because DelayedCalls::run passes an empty Arg.
const MethodInfo* delayedMethod(const Component& c, std::string_view method) {
    const MethodInfo* m = c.type().findMethod(method);
    if (!m) {
        logError(c.type().name, " on '", c.gameObject()->name(), "': no method '", method,
                 "' callable by name; the delayed call is dropped");
        return nullptr;
    }
    if (m->arg != ArgKind::None) {
        logError(c.type().name, " on '", c.gameObject()->name(), "': method '", method, "' takes ",
                 argKindName(m->arg), ", but a delayed call passes none; the call is dropped");
        return nullptr;
    }
    return m;
}
}  // namespace

void Component::invoke(std::string_view method, float delay) {
    // The due time is absolute game time: a delay of 2.5 at time 10 falls due at 12.5. The period
    // of 0 means it runs once.
    if (const MethodInfo* m = delayedMethod(*this, method))
        world().delayedCalls().schedule(*this, *m, world().time().time() + delay, 0);
}

void Component::invokeRepeating(std::string_view method, float firstDelay, float period) {
    const MethodInfo* m = delayedMethod(*this, method);
    if (!m) return;
    // Only a warning in effect: the call is still scheduled below, and DelayedCalls::run treats a
    // period of zero or less as a single call.
    if (period <= 0) {
        logError(type().name, " on '", gameObject()->name(), "': repeating call of '", method,
                 "' with a period of ", period, " s; it runs once");
    }
    world().delayedCalls().schedule(*this, *m, world().time().time() + firstDelay, period);
}

void Component::cancelInvoke(std::string_view method) { world().delayedCalls().cancel(*this, method); }

void Component::cancelInvoke() { world().delayedCalls().cancelAll(*this); }

bool Component::isInvoking(std::string_view method) const { return world().delayedCalls().isPending(*this, method); }

std::uint64_t Component::startRoutine(Routine routine) { return world().routines().start(*this, std::move(routine)); }

void Component::stopRoutine(std::uint64_t id) { world().routines().stop(id); }

void Component::stopAllRoutines() { world().routines().stopAll(*this); }

}  // namespace platform
