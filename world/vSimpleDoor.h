#pragma once
// The door of the levels run by gamecontroller. The player standing in its volume is offered
// the open button (the controller's Door points here, its OpenDoor presses it); enemies tagged
// "DoorOpenEnemy" or "Ai" open it by walking in. A locked door looks for its key in
// Inventoryslots when pressed and uses it up.

#include <string>
#include <vector>

#include "level/gamecontroller.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "world/HingedDoor.h"

namespace gloam {

class slots;

class vSimpleDoor : public HingedDoor {
public:
    std::vector<platform::Ref<slots>> Inventoryslots;
    std::string UnlockObjectName;
    std::string UnlockObjectName_Ch;
    std::string UnlockObjectName_Jp;
    std::string UnlockObjectName_Fr;
    std::string UnlockObjectName_German;
    std::string UnlockObjectName_It;
    std::string UnlockObjectName_Portugese;
    std::string doorUnlockString;
    bool isNameFound = false;
    platform::Ref<gamecontroller> gameController;
    platform::SceneEvent closedDoorMsg;

    void OpenOnButton() override;

    void start() override;
    void onTriggerEnter(platform::Collider* other) override;
    void onTriggerExit(platform::Collider* other) override;

private:
    void unlockedPress();
    void tryKey();
    void enemyOpening();
    std::string unlockMessage() const;
    std::string lockedMessage() const;
};

}  // namespace gloam
