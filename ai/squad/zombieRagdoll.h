#pragma once
// The push a zombie's corpse gets as it falls: the way the player faces, as if knocked back by
// the blow that killed it. A boss corpse is not pushed; it is cleared away after 6 seconds.

#include <vector>

#include "ai/squad/IAmPlayer.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"

namespace gloam {

class zombieRagdoll : public platform::Component {
public:
    static constexpr float kBossCorpseSeconds = 6.f;

    float thrust = 0.f;
    // Empty: the first body under the corpse, which is its ragdoll's first bone once the
    // ragdoll (placed before this component) has built its bones.
    platform::Ref<platform::Rigidbody> rb;
    platform::Ref<IAmPlayer> amPlayer;
    bool isBoss = false;
    std::vector<int> thrustList;

    void start() override;
};

}  // namespace gloam
