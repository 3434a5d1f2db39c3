#pragma once
// The inventory panel of a level: its bag cells (filled in order) and the dedicated cells of
// the weapons and the key, the selection, storing picked-up items, using and dropping the
// selected item, and the error line. Opening the panel freezes the game until it closes.
// One per level scene; others find it by type.

#include <string>
#include <vector>

#include "inventory/ItemClass.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Value.h"
#include "platform/ui/Text.h"

namespace gloam {

class slots;

class Manager : public platform::Component {
public:
    platform::Ref<platform::GameObject> Maincamera;
    platform::Ref<platform::AudioSource> myAudio;
    platform::AssetRef empty;
    platform::AssetRef err;
    platform::AssetRef pick;
    std::vector<platform::Ref<platform::GameObject>> inventorySlots;  // the bag, in fill order
    int freeSlots = 0;
    int totalSlots = 0;
    platform::Ref<platform::GameObject> meleeSlot;
    platform::Ref<platform::GameObject> HandGunSlot;
    platform::Ref<platform::GameObject> RifleSlot;
    platform::Ref<platform::GameObject> ShotGunSlot;
    platform::Ref<platform::GameObject> RPG;
    platform::Ref<platform::GameObject> firegunSlot;
    platform::Ref<platform::GameObject> keySlot;
    platform::Ref<platform::GameObject> selectedSlot;
    ItemClass selectedSlotType = ItemClass::NONE;
    std::string slotType;
    bool emptySlot = false;
    platform::Ref<platform::GameObject> Inventory;
    std::vector<platform::Ref<platform::GameObject>> ToDisableGUI;
    platform::Ref<platform::Text> errorLine;
    platform::Ref<platform::GameObject> Player;
    platform::AssetRef openCloseSound;
    platform::AssetRef itemDestorySound;
    platform::AssetRef mouseHover;
    platform::AssetRef mouseClick;
    float mouseVolume = 1.f;
    platform::Ref<platform::AudioSource> sourceAudio;
    // A frame moved onto the selected cell and shown while a cell is selected.
    platform::Ref<platform::GameObject> selectionFrame;

    // True while a panel is open; one value for every manager.
    static inline bool inventoryOpen = false;

    void OpenInventory();
    void CloseInventory();
    void UseItem();
    void DestroyItem();
    void DeselectItem();
    void PlayHover();
    void PlayClick();

    void SlotSelection(bool isEmpty, platform::GameObject* slot);
    void AddItem(const std::string& name, const std::string& info, const platform::AssetRef& icon, ItemClass type,
                 int ammo, float health, platform::GameObject* door, platform::GameObject* weapon);
    void AddItemHandGun(const std::string& name, const std::string& info, const platform::AssetRef& icon,
                        ItemClass type, int ammo, float health, platform::GameObject* door,
                        platform::GameObject* weapon);
    void AddItemMelee(const std::string& name, const std::string& info, const platform::AssetRef& icon,
                      ItemClass type, int ammo, float health, platform::GameObject* door,
                      platform::GameObject* weapon);
    void AddItemShotGun(const std::string& name, const std::string& info, const platform::AssetRef& icon,
                        ItemClass type, int ammo, float health, platform::GameObject* door,
                        platform::GameObject* weapon);
    void AddItemRifle(const std::string& name, const std::string& info, const platform::AssetRef& icon,
                      ItemClass type, int ammo, float health, platform::GameObject* door,
                      platform::GameObject* weapon);
    void AddItemRPG(const std::string& name, const std::string& info, const platform::AssetRef& icon,
                    ItemClass type, int ammo, float health, platform::GameObject* door,
                    platform::GameObject* weapon);
    // Shows a message on the error line; it stays until the next one replaces it.
    void ErrorText(const std::string& error);

    // A bag cell emptied from outside the inventory gives its count back.
    void bagCellReleased(const slots& cell);
    // Whether some bag cell is empty; freeSlots alone can claim room the bag has not got.
    bool bagHasEmptyCell() const;

    void start() override;
    void update() override;

private:
    void addToDedicated(const platform::Ref<platform::GameObject>& cellObject, const std::string& name,
                        const std::string& info, const platform::AssetRef& icon, ItemClass type, int ammo,
                        float health, platform::GameObject* door, platform::GameObject* weapon);
    bool isBagCell(const platform::GameObject* cellObject) const;
    void setOpen(bool open);
    void showSelection();
    void setBlur(bool on);
    void playOnce(const platform::AssetRef& clip, float volume = 1.f);
    void requestEquip(const char* button);
    void unlockDoorWith(slots& cell);
    void useMedikit(slots& cell);
    void useAmmo(slots& cell, const char* weaponName);
    void dropFromDedicated(slots& cell, bool isKeyCell);
    platform::Routine showError(std::string error);
};

}  // namespace gloam
