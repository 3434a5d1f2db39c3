/*
 * Keeps one inventory cell's item data and draws its icon on both the cell and the shared preview.
 * Filling and clearing both pass through UpdateSlots2, which derives Empty from the item type.
 * Taps and releases are passed on to the Manager found at start on the cell or an ancestor.
 */
#include "inventory/slots.h"

#include "inventory/Manager.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/ui/Image.h"

namespace gloam {

using platform::AssetRef;
using platform::GameObject;
using platform::Image;

GLOAM_COMPONENT(slots, platform::Component) {
    t.field("ItemImage", &slots::ItemImage);
    t.field("itemName", &slots::itemName);
    t.field("itemInfo", &slots::itemInfo);
    t.field("itemType", &slots::itemType);
    t.field("AmmosQuantity", &slots::AmmosQuantity);
    t.field("WeaponTarget", &slots::WeaponTarget);
    t.field("HealthValue", &slots::HealthValue);
    t.field("TargetObject", &slots::TargetObject);
    t.field("defaultIcon", &slots::defaultIcon);
    t.field("Empty", &slots::Empty);
    t.method("ResetSlot", &slots::ResetSlot);
    t.method("CheckSlot", &slots::CheckSlot);
    t.method("Deselected", &slots::Deselected);
}

void slots::start() { inventoryManager = gameObject()->getComponentInParent<Manager>(); }

// Fills the cell and also opens the panel that holds the preview picture. UpdateSlots2 does the
// same filling without opening anything.
void slots::UpdateSlots(const std::string& name, const std::string& info, const AssetRef& icon, ItemClass type,
                        int ammos, float health, GameObject* door, GameObject* weapon) {
    if (GameObject* preview = ItemImage.get())
        if (platform::Transform* panel = preview->transform()->parent()) panel->gameObject()->setActive(true);
    UpdateSlots2(name, info, icon, type, ammos, health, door, weapon);
}

void slots::UpdateSlots2(const std::string& name, const std::string& info, const AssetRef& icon, ItemClass type,
                         int ammos, float health, GameObject* door, GameObject* weapon) {
    if (GameObject* preview = ItemImage.get())
        if (auto* picture = preview->getComponent<Image>()) picture->sprite = icon;
    showIcon(icon);
    itemName = name;
    itemInfo = info;
    itemType = type;
    HealthValue = health;
    TargetObject = door;
    AmmosQuantity = ammos;
    WeaponTarget = weapon;
    Empty = type == ItemClass::NONE;
    // An item of type NONE shows the default icon on the cell, while the preview keeps the icon
    // passed in.
    if (Empty) showIcon(defaultIcon);
}

// Clears the data and the preview picture but does not tell the manager; consume does that.
void slots::ResetSlot() {
    UpdateSlots2({}, {}, {}, ItemClass::NONE, 0, 0.f, nullptr, nullptr);
    Empty = true;
    showIcon(defaultIcon);
}

void slots::CheckSlot() {
    Manager* manager = inventoryManager.get();
    if (!manager) {
        platform::logWarning("inventory cell '", gameObject()->name(),
                             "' has no inventory manager on itself or an ancestor; the tap selects nothing");
        return;
    }
    manager->SlotSelection(Empty, gameObject());
    // Set after SlotSelection, so this cell's type is the value that remains.
    manager->selectedSlotType = itemType;
}

// Passes null in place of a cell.
void slots::Deselected() {
    if (Manager* manager = inventoryManager.get()) manager->SlotSelection(Empty, nullptr);
}

// The Empty test prevents a second release of the same cell. Resetting first means the manager is
// told about a cell that is already empty.
void slots::consume() {
    if (Empty) return;
    ResetSlot();
    if (Manager* manager = inventoryManager.get()) manager->bagCellReleased(*this);
}

// Gives an empty reference when the cell has no Image.
AssetRef slots::shownIcon() const {
    const auto* picture = gameObject()->getComponent<Image>();
    return picture ? picture->sprite : AssetRef{};
}

void slots::showIcon(const AssetRef& icon) {
    if (auto* picture = gameObject()->getComponent<Image>()) picture->sprite = icon;
}

}  // namespace gloam
