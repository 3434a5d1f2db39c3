#pragma once
// Makes the whole rectangle of a button tappable, transparent corners included, by dropping
// its picture's alpha hit-test threshold to 0 at start.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace gloam {

class UIbuttonThreshold : public platform::Component {
public:
    platform::Ref<platform::Button> button;

    void start() override;
};

}  // namespace gloam
