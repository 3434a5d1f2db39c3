#pragma once
// The events of one controller bound to the components of one object: for each event, the
// components whose type registers a method of that name taking what the event carries. Firing
// goes through the table, so no name is looked up and nothing is allocated per event; the
// table is stale once the object gains or loses a component (see isCurrentFor). An event carries
// nothing, an int, a float or a text, so a method that takes a bool or an object never receives
// one; a method that takes nothing ignores the event's argument.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/anim/AnimationEvent.h"
#include "platform/core/Arg.h"

namespace platform {

class AnimatorController;
class Component;
class GameObject;
struct MethodInfo;

class AnimationEventBinding {
public:
    // An event that reaches nothing, or a component that has its method but cannot take its argument.
    struct Problem {
        const AnimationEvent* event = nullptr;
        int layer = 0;
        int state = 0;
        // "no component of the object has a method 'Blow' that data may call; it will do nothing"
        std::string reason;
    };

    // Rebuilds the table for the components `object` has now; returns what does not resolve.
    std::vector<Problem> bind(const AnimatorController& controller, const GameObject& object);
    bool isCurrentFor(const GameObject& object) const;
    // Calls every receiver of the event; false when it has none.
    bool fire(const AnimationEvent& event) const;

    // "layer 'Base Layer', state 'Attack', event 'Blow' at 0.4: <reason>"
    static std::string describe(const AnimatorController& controller, const Problem& problem);

private:
    struct Receiver {
        Component* component;
        const MethodInfo* method;
    };

    const GameObject* object_ = nullptr;
    std::uint32_t version_ = 0;
    std::vector<Receiver> receivers_;
    std::vector<std::uint32_t> firstReceiver_;  // by event index, one past the end last
    std::vector<Arg> arguments_;                // by event index
};

}  // namespace platform
