#pragma once
// The tutorial's health step, on the player: a second in, health drops to 75, and once the
// player heals above 80 the way on opens: the level-clear trigger and its waypoint marker are
// shown and the door's cutscene plays.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/packages/cutscene/CutscenePlayer.h"

namespace gloam {

class HealthDecrease : public platform::Component {
public:
    static constexpr float kDelaySeconds = 1.f;
    static constexpr float kLoweredHealth = 75.f;
    static constexpr float kHealedAbove = 80.f;

    platform::Ref<platform::GameObject> levelClearTrigger;
    // The player of the door's cutscene: its first cutscene is the one played.
    platform::Ref<platform::CutscenePlayer> doorScene;
    bool canDonow = false;

    void start() override;
    void update() override;
    void delay();

private:
    void playDoorScene();
};

}  // namespace gloam
