/*
 * Resolves a controller's events to method calls on one object's components. bind lays the
 * receivers of all events end to end in receivers_, with firstReceiver_ marking where each event's
 * run begins, and keeps the converted arguments by event index. fire then just walks one run.
 * Since receivers_ holds raw component pointers, the owner must ask isCurrentFor before firing and
 * bind again when it says no.
 */
#include "platform/anim/AnimationEventBinding.h"

#include <sstream>

#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace platform {
namespace {

Arg argumentOf(const AnimationEvent& e) {
    switch (e.argument) {
        case AnimationEventArgument::None: break;
        case AnimationEventArgument::Int: return Arg::ofInt(e.intArg);
        case AnimationEventArgument::Float: return Arg::ofFloat(e.floatArg);
        case AnimationEventArgument::String: return Arg::ofString(e.stringArg);
    }
    return Arg::none();
}

}  // namespace

std::vector<AnimationEventBinding::Problem> AnimationEventBinding::bind(const AnimatorController& controller,
                                                                        const GameObject& object) {
    object_ = &object;
    version_ = object.componentSetVersion();
    receivers_.clear();
    const std::size_t count = controller.eventCount();
    // The extra last entry lets fire read the end of a run as the next one's start. Runs of 2, 0
    // and 1 receivers give 0, 2, 2, 3.
    firstReceiver_.assign(count + 1, 0);
    arguments_.assign(count, Arg::none());

    // Events in index order, so each one's receivers sit together in receivers_.
    struct Place {
        const AnimationEvent* event = nullptr;
        int layer = 0;
        int state = 0;
    };
    std::vector<Place> byIndex(count);
    const auto& layers = controller.layers();
    for (std::size_t l = 0; l < layers.size(); ++l)
        for (std::size_t s = 0; s < layers[l].states.size(); ++s)
            for (const AnimationEvent& e : layers[l].states[s].events)
                if (e.index < count) byIndex[e.index] = {&e, int(l), int(s)};

    std::vector<Problem> problems;
    for (std::size_t i = 0; i < count; ++i) {
        firstReceiver_[i] = std::uint32_t(receivers_.size());
        const Place& p = byIndex[i];
        // An index no event uses keeps an empty run, because its start is already recorded.
        if (!p.event) continue;
        const Arg arg = argumentOf(*p.event);
        arguments_[i] = arg;
        // The wording of an event's problems depends on whether any component took it, known only
        // after the loop over components; this marks where its problems begin.
        const std::size_t firstProblem = problems.size();
        bool named = false;
        for (const auto& c : object.components()) {
            const MethodInfo* m = c->type().findMethod(p.event->method);
            if (!m) continue;
            named = true;
            if (argFits(m->arg, arg.kind)) receivers_.push_back({c.get(), m});
            else
                problems.push_back({p.event, p.layer, p.state,
                                    c->type().name + "." + p.event->method + " takes " + argKindName(m->arg) +
                                        " but the event gives " + argKindName(arg.kind)});
        }
        if (!named)
            problems.push_back({p.event, p.layer, p.state,
                                "no component of the object has a method '" + p.event->method + "' that data may call"});
        const bool reachesNothing = receivers_.size() == firstReceiver_[i];
        for (std::size_t k = firstProblem; k < problems.size(); ++k)
            problems[k].reason += reachesNothing ? "; it will do nothing" : "; that component is skipped";
    }
    firstReceiver_[count] = std::uint32_t(receivers_.size());
    return problems;
}

bool AnimationEventBinding::isCurrentFor(const GameObject& object) const {
    // Before the first bind object_ is null, so this is false. The controller is not compared: a
    // change of controller needs its own bind.
    return object_ == &object && version_ == object.componentSetVersion();
}

bool AnimationEventBinding::fire(const AnimationEvent& event) const {
    const std::size_t i = event.index;
    // Also covers a table that was never bound, where arguments_ is empty.
    if (i >= arguments_.size()) return false;
    const std::uint32_t end = firstReceiver_[i + 1];
    for (std::uint32_t r = firstReceiver_[i]; r < end; ++r)
        invokeMethod(*receivers_[r].component, *receivers_[r].method, arguments_[i]);
    return end > firstReceiver_[i];
}

std::string AnimationEventBinding::describe(const AnimatorController& controller, const Problem& problem) {
    // Needs the controller that bind was given, as the problem's layer and state index it
    // unchecked.
    const AnimatorLayer& layer = controller.layers()[std::size_t(problem.layer)];
    std::ostringstream out;
    out << "layer '" << layer.name << "', state '" << layer.states[std::size_t(problem.state)].name << "', event '"
        << problem.event->method << "' at " << problem.event->time << ": " << problem.reason;
    return out.str();
}

}  // namespace platform
