/*
 * Resolves the calls wired in scene data to registered methods and carries them out when the event
 * is raised. bind() looks up types and methods ahead of time and reports what does not fit;
 * raise() uses those results, or looks the names up itself if bind() has not run. Each wired call
 * finds its receiver on the target object, gets its argument by mode and is invoked, and the code
 * listeners follow after all wired calls.
 */
#include "platform/core/SceneEvent.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/StringSource.h"
#include "platform/core/TypeRegistry.h"

namespace platform {
namespace {

bool bindCall(SceneEventCall& c, std::string_view context) {
    c.type = TypeRegistry::instance().find(c.component);
    if (!c.type) {
        logError(context, ": event call to unknown component type '", c.component, "' (method '", c.method,
                 "'); the call will be skipped");
        return false;
    }
    c.bound = c.type->findMethod(c.method);
    if (!c.bound) {
        logError(context, ": component type '", c.component, "' has no method '", c.method,
                 "' that data may call; the call will be skipped");
        return false;
    }
    // Only a fixed argument can be checked now; a passed one is not known before the raise.
    if (c.mode == EventArgMode::Fixed && !argFits(c.bound->arg, c.fixed.kind)) {
        logError(context, ": ", c.component, ".", c.method, " takes ", argKindName(c.bound->arg), " but the event gives ",
                 argKindName(c.fixed.kind), "; the call will be skipped");
        c.bound = nullptr;
        return false;
    }
    return true;
}

}  // namespace

bool SceneEvent::bind(std::string_view context) {
    bool ok = true;
    // bindCall stands before the && so that the remaining calls are still bound and logged after
    // one has failed.
    for (SceneEventCall& c : calls) ok = bindCall(c, context) && ok;
    return ok;
}

void SceneEvent::raise(const Arg& passed) const {
    // Copy first: a call may change this event (a listener added, the owner destroyed).
    const std::vector<SceneEventCall> snapshot = calls;
    for (const SceneEventCall& c : snapshot) {
        GameObject* target = c.target.get();
        if (!target) {
            logWarning("event call ", c.component, ".", c.method, " skipped: its target object is missing");
            continue;
        }
        const MethodInfo* method = c.bound;
        const TypeInfo* type = c.type ? c.type : TypeRegistry::instance().find(c.component);
        if (!method && type) method = type->findMethod(c.method);
        if (!type || !method) {
            logError("event call ", c.component, ".", c.method, " on '", target->name(),
                     "' skipped: no such component type or method");
            continue;
        }
        Object* receiver = nullptr;
        // The object itself is not among its components, so this name is matched before the
        // component lookup.
        if (c.component == "GameObject") receiver = target;
        else receiver = target->getComponent(*type);
        if (!receiver) {
            logWarning("event call ", c.component, ".", c.method, " skipped: '", target->name(), "' has no ",
                       c.component);
            continue;
        }
        Arg arg;
        if (c.mode == EventArgMode::Passed) arg = passed;
        else if (c.mode == EventArgMode::Fixed) {
            arg = c.fixed;
            // The object is looked up from its reference at each raise, not taken from the stored
            // argument.
            if (arg.kind == ArgKind::Object) arg.o = c.fixedObject.object();
            // The text written in the data stays in place when there is no string source or no
            // entry for the key.
            if (!c.stringKey.empty())
                if (StringSource* strings = StringSource::of(target->world()))
                    if (const std::string* s = strings->find(c.stringKey)) arg.s = *s;
        }
        invokeMethod(*receiver, *method, arg);
    }
    // Copied after the wired calls, so a listener added by one of them hears this raise, while one
    // added by a listener waits for the next.
    const auto listeners = listeners_;
    for (const auto& l : listeners) l(passed);
}

}  // namespace platform
