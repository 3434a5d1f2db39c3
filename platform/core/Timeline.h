#pragma once
// Binds its object to a named clock: the object's frame time, animator speed, agent speed and
// audio pitch follow that clock's local time scale.

#include <string>

#include "platform/core/Component.h"

namespace platform {

class Timeline final : public Component {
public:
    std::string clock;  // empty: the object runs at normal speed

    float timeScale() const;
    // The engine's scaled frame time times this clock's scale.
    float deltaTime() const;

    // Scale that applies to an object: its Timeline's, or 1 without one.
    static float scaleOf(const class GameObject& object);
};

}  // namespace platform
