#pragma once
// Captures the reflection probe on its own object once, shortly after start, so that objects
// placed by other components' starts are in the picture.

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace gloam {

class ReflectionUpdate : public platform::Component {
public:
    void start() override;

private:
    platform::Routine captureLater();
};

}  // namespace gloam
