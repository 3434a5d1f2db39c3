#pragma once
// A death hook some enemies carry for their scene events; dying is their brain's business, so
// its operations do nothing.

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace gloam {

class EnemyDie : public platform::Component {
public:
    platform::Ref<platform::Animator> anim;

    void OnDeath() {}
};

}  // namespace gloam
