#pragma once
// The earlier door, used in the timed levels. The opener is checked at every physics step while
// it stays in the volume, only "DoorOpenEnemy" enemies open it, a press never looks for a key
// (a locked door may point out where its key lies instead), and onOpen runs only once the player
// has opened it from the button.

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "world/HingedDoor.h"

namespace gloam {

class vSimpleDoorOld : public HingedDoor {
public:
    // The timed levels' controller, set in the level. That controller does not take a door yet,
    // so the reference is only kept.
    platform::Ref<platform::GameObject> gameController;
    bool ShouldTellLocationOfKey = false;
    platform::Ref<platform::GameObject> key;  // carries the waypoint marker of the key
    bool PlayerOpenDoor = false;

    void OpenOnButton() override;

    void onTriggerEnter(platform::Collider* other) override;
    void onTriggerStay(platform::Collider* other) override;
    void onTriggerExit(platform::Collider* other) override;

protected:
    bool opensWithActions() const override { return PlayerOpenDoor; }

private:
    void openerInside(platform::Collider& other);
    void enemyOpening();
    void pointOutKey();
};

}  // namespace gloam
