#pragma once
// Counts the game time the player has spent in the level and hands it to the level controller's
// HUD timer. Game time stops while the level is paused (time scale 0), so the pause menu,
// the game-over and the level-clear panels freeze the clock where it stood. The label is
// rewritten only when the second it shows changes.

#include "level/gamecontroller.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace gloam {

class LevelTimer : public platform::Component {
public:
    platform::Ref<gamecontroller> controller;

    float elapsed() const { return elapsed_; }

    void start() override;
    void update() override;

private:
    void show();

    float elapsed_ = 0.f;
    long shownSecond_ = -1;
};

}  // namespace gloam
