#pragma once
// The hit volumes at an attacker's four limbs, switched on and off by its attack animations so a
// blow only lands while the limb swings. With `stop` set the animations switch nothing.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace gloam {

class AttackEnable : public platform::Component {
public:
    bool stop = false;
    platform::Ref<platform::GameObject> rightHand;
    platform::Ref<platform::GameObject> leftHand;
    platform::Ref<platform::GameObject> rightLeg;
    platform::Ref<platform::GameObject> leftLeg;

    void showRighHand() { show(rightHand, true); }
    void HidRighHand() { show(rightHand, false); }
    void showLeftHand() { show(leftHand, true); }
    void HidLeftHand() { show(leftHand, false); }
    void showLeftLeg() { show(leftLeg, true); }
    void HidLeftLeg() { show(leftLeg, false); }
    void showRightLeg() { show(rightLeg, true); }
    void HidRightLeg() { show(rightLeg, false); }

private:
    void show(const platform::Ref<platform::GameObject>& limb, bool active);
};

}  // namespace gloam
