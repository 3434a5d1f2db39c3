#pragma once
// On request, turns its object toward the nearest enemy tagged "Ai" for half a second. The
// enemies are those tagged at start; the turn runs after every other per-frame step so it has
// the last word on the facing.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace gloam {

class CustomSensor : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> Enemies;
    platform::Ref<platform::GameObject> Enemy;
    float damping = 6.f;
    std::vector<platform::Ref<platform::GameObject>> enemyList;
    bool lookNow = false;

    void start() override;
    void lateUpdate() override;

    void LookAtEnemy();
    platform::GameObject* GetClosestEnemy();
    void lookFalse() { lookNow = false; }

private:
    bool reportedNone_ = false;  // an empty list is reported once, not at every request
};

}  // namespace gloam
