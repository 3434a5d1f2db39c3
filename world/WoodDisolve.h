#pragma once
// A wooden obstacle that dissolves away over five seconds once told to, and is then removed.
// Every renderer already draws with its own copy of its material, so one barricade's dissolve
// never shows on another.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"

namespace gloam {

class WoodDisolve : public platform::Component {
public:
    std::vector<platform::Ref<platform::MeshRenderer>> mesh;
    bool disolve = false;
    float timer = 0.f;

    void DissolveTrue() { disolve = true; }

    void update() override;
};

}  // namespace gloam
