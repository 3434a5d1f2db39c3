#pragma once
// A zombie corpse's fade: it lies whole for 2 seconds, then its renderers' "_DissolveAmount"
// runs from 1 (whole) to 0 over 5 seconds, and the corpse is removed once the first renderer
// reads below 0.01. Every renderer keeps its own material, so corpses fade independently.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace gloam {

class DeadZombie : public platform::Component {
public:
    static constexpr float kWholeSeconds = 2.f;
    static constexpr float kFadeSeconds = 5.f;
    static constexpr float kGone = 0.01f;

    std::vector<platform::Ref<platform::SkinnedMeshRenderer>> mesh;
    bool isDead = false;
    float timer = 0.f;

    void start() override;
    void update() override;
    void DeadTrue() { isDead = true; }

private:
    void setAmount(float amount);

    bool saidNoMesh_ = false;
};

}  // namespace gloam
