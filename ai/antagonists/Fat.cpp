#include "ai/antagonists/Fat.h"

#include "ai/squad/IAmPlayer.h"
#include "platform/core/Registration.h"

namespace gloam {

using namespace platform;

EnumNames describeEnum(Fat::FatState*) {
    return {{"Idle", 0}, {"Walk", 1}, {"Run", 2}, {"Attack", 3}, {"Death", 4}, {"Patrol", 5}};
}

GLOAM_COMPONENT(Fat, platform::Component) {
    Fat::describeHunter(t, "fatState", &Fat::fatState, &Fat::fatRagdoll);
    t.method("getup", &Fat::getup);
}

void Fat::beforeSteps() {
    if (gettingUp_ && !(blender_ && blender_->gettingUp())) finishGetUp();
}

Transform* Fat::companion() {
    if (bothTarget.size() > std::size_t(kCompanionEntry) && bothTarget[kCompanionEntry])
        return bothTarget[kCompanionEntry].get();
    return nullptr;
}

// The player carries the IAmPlayer marker; the tagged player stands for it on a level that left
// the marker off.
bool Fat::isPlayer(const Transform* t) const {
    if (!t) return false;
    return t->gameObject()->getComponent<IAmPlayer>() != nullptr || (player_ && t == player_.get());
}

// A hit ends the patrol: the brute turns on whoever it is after.
void Fat::onGetHit() {
    if (fatState == FatState::Patrol) fatState = FatState::Idle;
    isPlayerDetect = true;
}

// The clips' sound events are bound, but the brute keeps quiet on them: its voice is the idle grunts.
void Fat::playAttackSound() {}
void Fat::playAttackSound2() {}
void Fat::playGetHitkSound() {}

void Fat::getup() {
    if (!blender_) blender_ = gameObject()->getComponent<RagdollBlender>();
    if (!blender_) {
        if (!noBlenderReported_) {
            noBlenderReported_ = true;
            logWarning("Fat on '", gameObject()->name(), "': getup found no RagdollBlender on the object; it stays "
                       "as it lies (reported once)");
        }
        return;
    }
    blender_->getUp(0.f);
    gettingUp_ = true;
}

void Fat::finishGetUp() {
    gettingUp_ = false;
    if (animator) animator->setEnabled(true);
}

}  // namespace gloam
