/*
 * Exposes a show and hide method per limb by name, all of which end in one shared switch, show.
 */
#include "ai/squad/AttackEnable.h"

#include "platform/core/Registration.h"

namespace gloam {

GLOAM_COMPONENT(AttackEnable, platform::Component) {
    t.field("stop", &AttackEnable::stop);
    t.field("rightHand", &AttackEnable::rightHand);
    t.field("leftHand", &AttackEnable::leftHand);
    t.field("rightLeg", &AttackEnable::rightLeg);
    t.field("leftLeg", &AttackEnable::leftLeg);
    t.method("showRighHand", &AttackEnable::showRighHand);
    t.method("HidRighHand", &AttackEnable::HidRighHand);
    t.method("showLeftHand", &AttackEnable::showLeftHand);
    t.method("HidLeftHand", &AttackEnable::HidLeftHand);
    t.method("showLeftLeg", &AttackEnable::showLeftLeg);
    t.method("HidLeftLeg", &AttackEnable::HidLeftLeg);
    t.method("showRightLeg", &AttackEnable::showRightLeg);
    t.method("HidRightLeg", &AttackEnable::HidRightLeg);
}

// `stop` blocks hiding as well as showing: a limb that is active when it is set stays active until
// `stop` is cleared and a hide call follows. An unset limb is skipped.
void AttackEnable::show(const platform::Ref<platform::GameObject>& limb, bool active) {
    if (stop || !limb) return;
    limb->setActive(active);
}

}  // namespace gloam
