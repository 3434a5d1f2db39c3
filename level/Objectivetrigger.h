#pragma once
// An objective zone, the main building block of a level's story: the player walking in or out
// raises a scene event, and the pick button of an item in reach is wired through it. A second
// after start it takes the scene's pickup controller and level controller; the operations that
// use them do nothing (and say so) before then.

#include "level/gamecontroller.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"

namespace gloam {

class Objectivetrigger : public platform::Component {
public:
    bool DestroyOnTrigger = false;
    platform::Ref<::gloam::gamecontroller> gamecontroller;
    // The object carrying the level's Pick_Item.
    platform::Ref<platform::GameObject> pickItem;
    // Registered as "onTriggerEnter" and "onTriggerExit": the C++ names would clash with the hooks.
    platform::SceneEvent onTriggerEnterEvent;
    platform::SceneEvent onTriggerExitEvent;
    platform::SceneEvent DelayAction;

    void trigger();
    void interactButton(platform::GameObject* object);
    void ItemObjectOnButtonPress();
    void SpecificObject(platform::GameObject* object);
    void DoActionInDelay(float seconds);

    // Called by name after a delay.
    void findItem();
    void DoOndelay();

    void start() override;
    void onTriggerEnter(platform::Collider* other) override;
    void onTriggerExit(platform::Collider* other) override;

private:
    void setObjectInReach(platform::GameObject* object, const char* caller);
};

}  // namespace gloam
