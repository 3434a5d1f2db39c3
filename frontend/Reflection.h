#pragma once
// Captures a reflection probe once when the level starts, after its objects are in place.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/ReflectionProbe.h"

namespace gloam {

class Reflection : public platform::Component {
public:
    platform::Ref<platform::ReflectionProbe> ReflectionProbe;

    void start() override;
};

}  // namespace gloam
