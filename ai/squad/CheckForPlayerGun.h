#pragma once
// A trigger volume that tells an armed player from an unarmed one. The first three unarmed
// entries of the player raise trigger1, trigger2 and trigger3 in turn; an armed entry, or any
// unarmed one after those three, makes the AI controller on this object short-sighted (5 m at
// most, 2 m at least) and shrinks the trigger sphere on the first child to 5 m.

#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"

namespace gloam {

class CheckForPlayerGun : public platform::Component {
public:
    static constexpr float kMaxDetection = 5.f;
    static constexpr float kMinDetection = 2.f;
    static constexpr float kSphereRadius = 5.f;

    platform::SceneEvent trigger1;
    platform::SceneEvent trigger2;
    platform::SceneEvent trigger3;
    int count = 0;

    void offthis();

    void onTriggerEnter(platform::Collider* other) override;

private:
    void shrinkDetection();
};

}  // namespace gloam
