#pragma once
// One cell of the inventory panel: a stored copy of an item record's values and the picture
// element on the cell's object that shows the item's icon (or the default picture while empty).
// Filling a cell also shows the item in the shared pick-up preview.

#include <string>

#include "inventory/ItemClass.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"

namespace gloam {

class Manager;

class slots : public platform::Component {
public:
    platform::Ref<platform::GameObject> ItemImage;  // the preview picture, inside its preview panel
    std::string itemName;
    std::string itemInfo;
    ItemClass itemType = ItemClass::NONE;
    int AmmosQuantity = 0;
    platform::Ref<platform::GameObject> WeaponTarget;
    float HealthValue = 0.f;
    platform::Ref<platform::GameObject> TargetObject;
    platform::AssetRef defaultIcon;
    bool Empty = true;
    platform::Ref<Manager> inventoryManager;  // found at start on this object or an ancestor

    void UpdateSlots(const std::string& name, const std::string& info, const platform::AssetRef& icon, ItemClass type,
                     int ammos, float health, platform::GameObject* door, platform::GameObject* weapon);
    // As UpdateSlots, without showing the preview panel.
    void UpdateSlots2(const std::string& name, const std::string& info, const platform::AssetRef& icon,
                      ItemClass type, int ammos, float health, platform::GameObject* door,
                      platform::GameObject* weapon);
    void ResetSlot();
    void CheckSlot();
    void Deselected();

    // Empties the cell for something outside the inventory that uses its item up (a door taking
    // its key); a bag cell gives its count back to the manager.
    void consume();

    // The picture the cell currently shows.
    platform::AssetRef shownIcon() const;

    void start() override;

private:
    void showIcon(const platform::AssetRef& icon);
};

}  // namespace gloam
