// The level controller's HUD entry points reach the door, the interaction, the weapons and the
// drag handles through what those components offer, and say so when the registered object
// offers nothing. Stand-ins play the other folders' components.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "inventory/PlayerWeapons.h"
#include "level/gamecontroller.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/World.h"
#include "world/ButtonOpenedDoor.h"
#include "world/DraggableControl.h"
#include "world/InteractButton.h"

namespace {

using namespace platform;

class DoorStandIn : public Component, public gloam::ButtonOpenedDoor {
public:
    int calls = 0;
    void OpenOnButton() override { ++calls; }
};
class ButtonStandIn : public Component, public gloam::InteractButton {
public:
    int calls = 0;
    void buttonPress() override { ++calls; }
};
// Only PickWeapon() counts. The other two overrides do nothing, so a controller that called one of
// them by mistake would leave the count at 0.
class WeaponsStandIn : public Component, public gloam::PlayerWeapons {
public:
    int calls = 0;
    void markRocketLauncherOwned() override {}
    void PickWeapon() override { ++calls; }
    void countCollectedGun() override {}
};
// Counts only the reset; setDragging() is ignored.
class DragStandIn : public Component, public gloam::DraggableControl {
public:
    int calls = 0;
    void RestoreToDefault() override { ++calls; }
    void setDragging(bool) override {}
};

}  // namespace

// The bodies are empty because nothing here is called by a registered name; the calls arrive
// through the interfaces.
GLOAM_COMPONENT(DoorStandIn, Component) {}
GLOAM_COMPONENT(ButtonStandIn, Component) {}
GLOAM_COMPONENT(WeaponsStandIn, Component) {}
GLOAM_COMPONENT(DragStandIn, Component) {}

namespace {

// Gives -1 when the object has no such component, which keeps a missing receiver apart from one
// that was never called, 0.
template <class T>
int callsOn(GameObject& g) {
    T* t = g.getComponent<T>();
    return t ? t->calls : -1;
}

// Each case presses the same button twice on the same target: first bare, which must log a warning
// naming it, then with a receiver added, which must be called once without a warning.
TEST(ControllerButtonsTest, EachButtonReachesWhatItsObjectOffersOrSaysItCannot) {
    struct Case {
        const char* operation;
        std::function<void(gloam::gamecontroller&, GameObject*)> registerObject;
        std::function<void(gloam::gamecontroller&)> press;
        std::function<void(GameObject&)> addReceiver;
        std::function<int(GameObject&)> calls;
        const char* complaint;
    };
    const Case cases[] = {
        {"OpenDoor", [](gloam::gamecontroller& c, GameObject* g) { c.Door = g; },
         [](gloam::gamecontroller& c) { c.OpenDoor(); }, [](GameObject& g) { g.addComponent<DoorStandIn>(); },
         callsOn<DoorStandIn>, "is no door"},
        {"Interact", [](gloam::gamecontroller& c, GameObject* g) { c.touchButton = g; },
         [](gloam::gamecontroller& c) { c.Interact(); }, [](GameObject& g) { g.addComponent<ButtonStandIn>(); },
         callsOn<ButtonStandIn>, "has no touch button"},
        {"ChangeWeapon", [](gloam::gamecontroller& c, GameObject* g) { c.weaponInventory = g; },
         [](gloam::gamecontroller& c) { c.ChangeWeapon(); }, [](GameObject& g) { g.addComponent<WeaponsStandIn>(); },
         callsOn<WeaponsStandIn>, "has no weapon inventory"},
        {"ControllsButton(0)", [](gloam::gamecontroller& c, GameObject* g) { c.dragUiButtons = {g}; },
         [](gloam::gamecontroller& c) { c.ControllsButton(0); }, [](GameObject& g) { g.addComponent<DragStandIn>(); },
         callsOn<DragStandIn>, "has no drag handle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // A new world for each case, so no receiver or registration carries over from the one
        // before.
        World world;
        auto* controller = world.createObject("Game Controller")->addComponent<gloam::gamecontroller>();
        GameObject* target = world.createObject("Target");
        // The target is registered before it has a receiver and isn't registered again. The second
        // press therefore works only if the controller looks the component up when pressed, not
        // when registered.
        c.registerObject(*controller, target);

        LogCapture log;
        c.press(*controller);
        EXPECT_TRUE(log.contains(std::string("'Target' ") + c.complaint, LogLevel::Warning));

        c.addReceiver(*target);
        // Drops the warning of the first press, which would otherwise spoil the zero count below.
        log.clear();
        c.press(*controller);
        EXPECT_EQ(c.calls(*target), 1);
        EXPECT_EQ(log.count(LogLevel::Warning), 0u);
    }
}

}  // namespace
