#pragma once
// A switch button for one object: the first OnOff hides abc, the next shows it, and so on.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace gloam {

class toggleScrpt : public platform::Component {
public:
    platform::Ref<platform::GameObject> abc;

    void OnOff();

private:
    bool on_ = false;
};

}  // namespace gloam
