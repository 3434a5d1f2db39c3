#pragma once
// The fat brute's brain. It patrols its waypoints with short pauses until its view sensor lists a
// target or a hit lands, then hunts its target for good: walks or runs by distance, stands and
// faces it within attack range while the animation controller plays the attack an integer
// selector picks. It can switch its target back and forth between the player and a companion
// (bothTarget: companion 0, player 1), shows its hit points on a health bar that follows it on
// screen, and on death raises OnDeath and leaves a ragdoll copy in its place. Knocked limp,
// `getup` stands it up again through the body's RagdollBlender. Hits arrive at GetHit, by scene
// binding or as a Hittable.

#include <cstdint>

#include "ai/antagonists/HunterSteps.h"
#include "ai/squad/IAmZombie.h"
#include "platform/core/Value.h"
#include "platform/packages/character/RagdollBlender.h"

namespace gloam {

class Fat : public HunterSteps<Fat> {
public:
    enum class FatState : std::int32_t { Idle = 0, Walk = 1, Run = 2, Attack = 3, Death = 4, Patrol = 5 };

    FatState fatState = FatState::Idle;
    platform::PrefabRef fatRagdoll;

    Fat() : HunterSteps(2.3f) {}

    void playAttackSound();
    void playAttackSound2();
    void playGetHitkSound();
    // Stands the limp body up through the RagdollBlender on this object; the animator runs again
    // once the get-up has played.
    void getup();

    int relayRank() const override { return HitRelayRank::fat; }

    bool gettingUp() const { return gettingUp_; }

private:
    friend class HunterSteps<Fat>;
    using State = FatState;
    static constexpr const char* kName = "Fat";
    static constexpr const char* kRagdollField = "fatRagdoll";
    static constexpr float kRunSpeed = 4.f;
    static constexpr int kCompanionEntry = 0;
    static constexpr int kPlayerEntry = 1;

    State& state() { return fatState; }
    platform::PrefabRef& ragdoll() { return fatRagdoll; }
    platform::Transform* companion();
    bool isPlayer(const platform::Transform* t) const;
    void beforeSteps();
    void onGetHit();
    void finishGetUp();

    bool noBlenderReported_ = false;
    bool gettingUp_ = false;
    platform::Ref<platform::RagdollBlender> blender_;
};

platform::EnumNames describeEnum(Fat::FatState*);

}  // namespace gloam
