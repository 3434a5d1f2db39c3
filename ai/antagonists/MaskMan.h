#pragma once
// The masked man: he glides in straight lines between roaming points picked at random, with a
// shock sound on every tick, and after each roaming phase (timed in real time) strikes once at a
// goal marker the level keeps near the player. The attack clip calls EndAttack (the blow) and
// MoveAgain (back to roaming). Hits arrive at GetHitMask, by scene binding or as a Hittable; at 0
// he leaves a ragdoll copy in his place.

#include <vector>

#include "ai/squad/IAmZombie.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/Transform.h"
#include "platform/core/Value.h"
#include "platform/packages/character/DamageInfo.h"
#include "platform/packages/character/EnemyStatus.h"
#include "platform/packages/character/Hittable.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/ui/Slider.h"

namespace gloam {

class MaskMan : public platform::Component, public platform::EnemyStatus, public platform::Hittable {
public:
    float speed = 0.f;
    bool isMoviing = false;
    std::vector<platform::Ref<platform::Transform>> points;
    int index = 0;
    float delayPerPoint = 0.f;
    platform::Ref<platform::Transform> target;
    float MoveDeley = 0.f;
    float attackTime = 0.f;
    // The scene's `health`; named apart from EnemyStatus::health(), which reports it.
    int hitPoints = 0;
    platform::Ref<platform::Slider> HealthSlider;
    platform::Ref<platform::Transform> ellie;
    platform::Ref<platform::Transform> localTarget;
    platform::PrefabRef MaskRagdoll;
    platform::DamageInfo blowDamage;
    platform::Ref<platform::PlayerCharacter> thirdPersonController;
    platform::Ref<platform::AudioSource> audioSource;
    platform::AssetRef shok;
    platform::SceneEvent OnDeath;
    float attackDamageDistance = 2.f;
    // Where the health bar sits above his feet, metres.
    float healthBarHeight = 2.3f;

    void start() override;
    void update() override;
    void lateUpdate() override;

    void MoveRandomely();
    void GetHitMask(int val);
    void EndAttack();
    void MoveAgain();

    void takeHit(const platform::Hit& hit) override;
    int relayRank() const override { return HitRelayRank::maskMan; }
    float health() const override { return float(hitPoints); }
    // In the attack phase he goes for the player.
    bool seesPlayer() const override { return !isMoviing; }

    // Read-only views of the private state, for the level's tools and tests.
    bool dead() const { return die_; }
    bool attackStarted() const { return once_; }

private:
    platform::Routine roamingPhase();
    void dieNow();
    const platform::Transform* goal() const;
    void playShock();

    platform::Ref<platform::Animator> animator_;
    bool die_ = false;
    bool once_ = false;
    bool noPointsReported_ = false;
    bool missingPointReported_ = false;
    bool noMarkerReported_ = false;
};

}  // namespace gloam
