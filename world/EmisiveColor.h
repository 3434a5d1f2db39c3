#pragma once
// A glowing material that flickers through random bright colours, dimmer the longer play goes on.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"

namespace gloam {

class EmisiveColor : public platform::Component {
public:
    // The renderer whose material glows; the one on this object when unset.
    platform::Ref<platform::MeshRenderer> mat;

    void start() override;
    void update() override;
};

}  // namespace gloam
