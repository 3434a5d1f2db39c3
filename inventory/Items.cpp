/*
 * Carries the data of one pickable object and passes it to the inventory manager when an add
 * operation is called. The add operations differ only in the manager method they name; a shared
 * helper finds the manager and makes the call. Separately, start records the resting pose and
 * update keeps a viewing spot, which Examine and RestorePos use to move the object out and back.
 */
#include "inventory/Items.h"

#include "inventory/Manager.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/render/Camera.h"

namespace gloam {

GLOAM_COMPONENT(Items, platform::Component) {
    t.field("itemName", &Items::itemName);
    t.field("itemName_Ch", &Items::itemName_Ch);
    t.field("itemName_Jp", &Items::itemName_Jp);
    t.field("itemName_Fr", &Items::itemName_Fr);
    t.field("itemName_German", &Items::itemName_German);
    t.field("itemName_It", &Items::itemName_It);
    t.field("itemName_Portugese", &Items::itemName_Portugese);
    t.field("itemInfo", &Items::itemInfo);
    t.field("itemType", &Items::itemType);
    t.field("itemIcon", &Items::itemIcon);
    t.field("Distance", &Items::Distance);
    t.field("AmmosQuantity", &Items::AmmosQuantity);
    t.field("WeaponTarget", &Items::WeaponTarget);
    t.field("HealthValue", &Items::HealthValue);
    t.field("TargetObject", &Items::TargetObject);
    t.method("AddItem", &Items::AddItem);
    t.method("AddHandGun", &Items::AddHandGun);
    t.method("AddMelee", &Items::AddMelee);
    t.method("AddShotGun", &Items::AddShotGun);
    t.method("AddRifle", &Items::AddRifle);
    t.method("AddRPG", &Items::AddRPG);
    t.method("Examine", &Items::Examine);
    t.method("RestorePos", &Items::RestorePos);
}

void Items::start() {
    // Taken once, before any examination moves the object, because RestorePos has no other record
    // of the resting pose.
    startPos = transform()->position();
    startRot = transform()->rotation();
    player = world().find("Player");
}

void Items::update() {
    if (!player) return;
    if (const platform::Camera* camera = platform::Camera::main(world())) {
        const platform::Transform* eye = camera->transform();
        // With the eye at (0, 2, 0), forward (0, 0, 1) and Distance 1.5, the spot is (0, 2, 1.5).
        endPos = eye->position() + eye->forward() * Distance;
    }
}

void Items::AddItem() { forward(&Manager::AddItem, "AddItem"); }
void Items::AddHandGun() { forward(&Manager::AddItemHandGun, "AddHandGun"); }
void Items::AddMelee() { forward(&Manager::AddItemMelee, "AddMelee"); }
void Items::AddShotGun() { forward(&Manager::AddItemShotGun, "AddShotGun"); }
void Items::AddRifle() { forward(&Manager::AddItemRifle, "AddRifle"); }
void Items::AddRPG() { forward(&Manager::AddItemRPG, "AddRPG"); }

// The member pointer chooses the bag or a dedicated cell, while the operation text serves only the
// warning. Every target must share the AddOperation signature. The manager is looked up on each
// call, so none is held between pick-ups.
void Items::forward(AddOperation add, const char* operation) {
    Manager* manager = world().findObjectOfType<Manager>();
    if (!manager) {
        platform::logWarning("item '", gameObject()->name(), "' (", itemName, "): ", operation,
                             " finds no inventory manager in the scene; the item is not stored");
        return;
    }
    (manager->*add)(itemName, itemInfo, itemIcon, itemType, AmmosQuantity, HealthValue, TargetObject.get(),
                    WeaponTarget.get());
}

// Uses the spot from the latest update that had both a player and a main camera. Rotation is left
// alone here, yet RestorePos resets it, which also undoes any turning done during the examination.
void Items::Examine() { transform()->setPosition(endPos); }

void Items::RestorePos() {
    transform()->setPosition(startPos);
    transform()->setRotation(startRot);
}

}  // namespace gloam
