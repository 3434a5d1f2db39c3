#pragma once
// The player's flashlight: held in the hand while aiming, worn on the head otherwise. It keeps
// its place relative to whichever bone holds it.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/packages/character/ShooterMeleeInput.h"

namespace gloam {

class FlashLightScript : public platform::Component {
public:
    platform::Ref<platform::GameObject> flashLight;
    platform::Ref<platform::ShooterMeleeInput> meleeInputScript;
    platform::Ref<platform::Transform> headBonePosition;
    platform::Ref<platform::Transform> HandBonePosition;

    void start() override;
    void update() override;

private:
    bool aiming() const;
};

}  // namespace gloam
