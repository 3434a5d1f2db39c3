#pragma once
// A button that has the player's ammunition manager recount its totals.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace gloam {

class Class1 : public platform::Component {
public:
    // The object carrying the player's shooter, which keeps the ammunition totals.
    platform::Ref<platform::GameObject> Amanger;

    void Button();
};

}  // namespace gloam
