#pragma once
// Reaching components of types that may not be linked into this build (the pickup controller,
// the interaction button, the ammunition store's refresh) through the type registry, so a level
// script keeps working, and says what it could not do, whichever game folders are present.

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace gloam {

// The first component on `object` whose registered type is `type` or derives from it.
platform::Component* componentNamed(const platform::GameObject& object, std::string_view type);
// The first such component on an active object of the loaded scenes.
platform::Component* findComponentNamed(const platform::World& world, std::string_view type);
// Points the object-reference field `field` of `target` at `value` (may be null). False, and
// logged with `caller`, when the type has no such field or the field cannot hold an object.
bool setObjectField(platform::Component& target, std::string_view field, platform::GameObject* value,
                    std::string_view caller);

}  // namespace gloam
