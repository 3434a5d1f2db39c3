#pragma once
// Lets the second and later fingers tap 3D objects: the first finger belongs to the on-screen
// controls, so only touches after it that begin this frame send "OnMouseDown" to what they hit.

#include "platform/core/Component.h"

namespace gloam {

class OnTouchDown : public platform::Component {
public:
    void update() override;
};

}  // namespace gloam
