#pragma once
// What a weapon shows on the arms that hold it. While it is in hand it sets the arms' float
// parameter "Weapon" to its own number, so the arms' equip and idle states pick its clips; its
// shot or swing and its reload are cross-faded from their start, so a quick second shot kicks
// again. A state name left empty plays nothing; a weapon without arms plays nothing at all.

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"

namespace platform {

struct WeaponAnimation {
    static constexpr const char* kWeaponParameter = "Weapon";

    Ref<Animator> arms;
    float weapon = 0.f;  // 0 is the empty hands
    std::string fireState;
    std::string reloadState;
    float fade = 0.06f;  // seconds

    void inHand() const;
    void putAway() const;  // back to empty hands, unless another weapon has taken over
    void playFire() const { play(fireState); }
    void playReload() const { play(reloadState); }

private:
    Animator* liveArms() const;
    void play(const std::string& state) const;
};

inline void describeRecord(RecordBuilder<WeaponAnimation>& r) {
    r.field("arms", &WeaponAnimation::arms);
    r.field("weapon", &WeaponAnimation::weapon);
    r.field("fireState", &WeaponAnimation::fireState);
    r.field("reloadState", &WeaponAnimation::reloadState);
    r.field("fade", &WeaponAnimation::fade);
}

}  // namespace platform
