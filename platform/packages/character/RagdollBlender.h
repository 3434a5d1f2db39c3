#pragma once
// Stands a ragdolled body up again: after the delay, the character's root is put under its hips
// (on the ground, turned the way the get-up will face), the bones become kinematic, the animator
// runs again in the get-up state for the way the chest faces, and the pose fades from the lying
// body into the animation. `onGotUp` is raised once that state has played.
//
// Lying face up, a body sits up and stands facing its feet; face down, it pushes itself up facing
// where its head was.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/packages/character/Ragdoll.h"

namespace platform {

class RagdollBlender : public Component {
public:
    Ref<Ragdoll> ragdoll;  // none: the one on this object
    std::string getUpFaceUpState = "GetUpFaceUp";
    std::string getUpFaceDownState = "GetUpFaceDown";
    float blendSeconds = 0.5f;
    SceneEvent onGotUp;

    // Gets up after `delay` seconds (at once for 0 or less). A get-up asked for while one waits
    // replaces it.
    void getUp(float delay);
    bool gettingUp() const { return waiting_ || playing_; }

    void update() override;

private:
    Ragdoll* findRagdoll();
    void standUp();

    bool waiting_ = false;
    bool playing_ = false;
    float remaining_ = 0.f;
    std::string playingState_;
    bool warned_ = false;
};

}  // namespace platform
