#pragma once
// The butcher hunter's brain. It patrols its waypoints with short pauses until its view sensor
// lists a target, then hunts that target for good: walks or runs by distance, stands and faces it
// within attack range while the animation controller plays the attack an integer selector picks.
// It can switch its target between the player and two companions (bothTarget: companion 0,
// companion 1, player), shows its hit points on a
// health bar that follows it on screen, and on death raises OnDeath and leaves a ragdoll copy in
// its place. The attack clips call EndAttack (the blow) and the sound operations; hits arrive at
// GetHit, by scene binding or as a Hittable.

#include <cstdint>

#include "ai/antagonists/HunterSteps.h"
#include "ai/squad/IAmZombie.h"
#include "platform/core/Value.h"

namespace gloam {

class Butcher : public HunterSteps<Butcher> {
public:
    enum class ButcherState : std::int32_t { Idle = 0, Walk = 1, Run = 2, Attack = 3, Death = 4, Patrol = 5 };

    ButcherState butcherState = ButcherState::Idle;
    platform::PrefabRef butcherRagdoll;

    Butcher() : HunterSteps(2.4f) {}

    void playAttackSound();
    void playAttackSound2();
    void playGetHitkSound();
    void playSound1();

    int relayRank() const override { return HitRelayRank::butcher; }

private:
    friend class HunterSteps<Butcher>;
    using State = ButcherState;
    static constexpr const char* kName = "Butcher";
    static constexpr const char* kRagdollField = "butcherRagdoll";
    static constexpr float kRunSpeed = 3.f;
    static constexpr int kPlayerEntry = 2;

    State& state() { return butcherState; }
    platform::PrefabRef& ragdoll() { return butcherRagdoll; }
    // The companion entry a draw names, or the other one when that entry is missing.
    platform::Transform* companion();
    bool isPlayer(const platform::Transform* t) const { return t && player_ && t == player_.get(); }
};

platform::EnumNames describeEnum(Butcher::ButcherState*);

}  // namespace gloam
