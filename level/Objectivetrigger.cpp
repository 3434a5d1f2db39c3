/*
 * Raises scene events as the player enters or leaves a trigger zone, and lets other events choose
 * which object the interact and pick buttons act on. One second after start, findItem stores the
 * pickup holder and the gamecontroller. interactButton depends on the controller, while
 * ItemObjectOnButtonPress and SpecificObject go through setObjectInReach and depend on the holder.
 * findItem and DoOndelay are invoked by name, so their registrations must match the strings used.
 */
#include "level/Objectivetrigger.h"

#include "inventory/PickupInReach.h"
#include "level/PlayerTag.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "world/InteractButton.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(Objectivetrigger, Component) {
    t.field("DestroyOnTrigger", &Objectivetrigger::DestroyOnTrigger);
    t.field("gamecontroller", &Objectivetrigger::gamecontroller);
    t.field("pickItem", &Objectivetrigger::pickItem);
    t.field("onTriggerEnter", &Objectivetrigger::onTriggerEnterEvent);
    t.field("onTriggerExit", &Objectivetrigger::onTriggerExitEvent);
    t.field("DelayAction", &Objectivetrigger::DelayAction);
    t.method("trigger", &Objectivetrigger::trigger);
    t.method("interactButton", &Objectivetrigger::interactButton);
    t.method("ItemObjectOnButtonPress", &Objectivetrigger::ItemObjectOnButtonPress);
    t.method("SpecificObject", &Objectivetrigger::SpecificObject);
    t.method("DoActionInDelay", &Objectivetrigger::DoActionInDelay);
    t.method("findItem", &Objectivetrigger::findItem);
    t.method("DoOndelay", &Objectivetrigger::DoOndelay);
}

namespace {
// Until this many seconds after start, pickItem and gamecontroller hold only what the scene put
// there.
constexpr float kFindDelay = 1.f;

// With several active holders, the first in the world's object order is taken.
GameObject* pickupHolder(const World& world) {
    for (GameObject* g : world.objects())
        if (g->activeInHierarchy() && g->getComponent<PickupInReach>()) return g;
    return nullptr;
}
}  // namespace

void Objectivetrigger::start() { invoke("findItem", kFindDelay); }

void Objectivetrigger::findItem() {
    // Both assignments replace whatever the scene had set, even with null when the search finds
    // nothing.
    pickItem = pickupHolder(world());
    // The member gamecontroller hides the class of the same name here, so the type has to be
    // written with its full namespace.
    gamecontroller = world().findObjectOfType<::gloam::gamecontroller>();
    if (!pickItem)
        logWarning("Objectivetrigger on '", gameObject()->name(),
                   "': no pickup controller in the loaded scenes; its pick button will not name an object");
    if (!gamecontroller)
        logWarning("Objectivetrigger on '", gameObject()->name(),
                   "': no gamecontroller in the loaded scenes; interactButton will do nothing");
}

void Objectivetrigger::onTriggerEnter(Collider* other) {
    if (!isPlayer(other)) return;
    onTriggerEnterEvent.raise();
    // The destroy request must follow the raise, since the event belongs to this component and
    // goes away with it.
    if (DestroyOnTrigger) world().destroy(gameObject());
}

void Objectivetrigger::onTriggerExit(Collider* other) {
    if (isPlayer(other)) onTriggerExitEvent.raise();
}

// Raises the enter event without a player check, and leaves the zone in place even when
// DestroyOnTrigger is set.
void Objectivetrigger::trigger() { onTriggerEnterEvent.raise(); }

void Objectivetrigger::interactButton(GameObject* object) {
    ::gloam::gamecontroller* controller = gamecontroller.get();
    if (!controller) {
        logWarning("Objectivetrigger on '", gameObject()->name(),
                   "': interactButton before the level controller was found; the interact button is unchanged");
        return;
    }
    // The warning does not stop the assignment below. Null is accepted silently and clears the
    // controller's touchButton.
    if (object && !object->getComponent<InteractButton>())
        logWarning("Objectivetrigger on '", gameObject()->name(), "': '", object->name(),
                   "' has no touch button; the interact button will press nothing");
    controller->touchButton = object;
}

void Objectivetrigger::ItemObjectOnButtonPress() {
    GameObject* parent = gameObject()->parentObject();
    // A missing parent does not end the call: null is passed on in place of an object.
    if (!parent)
        logWarning("Objectivetrigger on '", gameObject()->name(),
                   "': the zone has no parent object; the pick button now names no object");
    setObjectInReach(parent, "ItemObjectOnButtonPress");
}

void Objectivetrigger::SpecificObject(GameObject* object) { setObjectInReach(object, "SpecificObject"); }

// Looks the component up on each call because pickItem refers to the object, not to its
// PickupInReach. The caller argument is used only in the warning.
void Objectivetrigger::setObjectInReach(GameObject* object, const char* caller) {
    GameObject* holder = pickItem.get();
    PickupInReach* pickup = holder ? holder->getComponent<PickupInReach>() : nullptr;
    if (!pickup) {
        logWarning("Objectivetrigger on '", gameObject()->name(), "': ", caller,
                   " without a pickup controller in pickItem; no object is put in reach");
        return;
    }
    pickup->putInReach(object);
}

// Calls add up: one with 2 seconds and one with 5 seconds raise DelayAction twice.
void Objectivetrigger::DoActionInDelay(float seconds) { invoke("DoOndelay", seconds); }

void Objectivetrigger::DoOndelay() { DelayAction.raise(); }

}  // namespace gloam
