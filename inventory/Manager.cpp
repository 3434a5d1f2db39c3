/*
 * Keeps items in cells, tracks which cell is selected and turns the panel's controls into actions
 * on it. Picked-up items enter through the add methods, which fill the first empty bag cell or one
 * dedicated cell. SlotSelection records the cell that UseItem and DestroyItem later act on: the
 * first branches on the item's class, the second discards the item or moves it back to the bag.
 * freeSlots is a running count held beside the cells, not derived from them, so code that fills or
 * empties a bag cell must adjust it as well.
 */
#include "inventory/Manager.h"

#include <algorithm>

#include "inventory/slots.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/input/Input.h"
#include "platform/packages/character/AmmoStore.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/packages/character/Shooter.h"
#include "platform/render/CameraBlur.h"
#include "world/DoorMessages.h"

namespace gloam {

using platform::AssetRef;
using platform::GameObject;
using platform::Ref;

// Only the settings are registered as fields; running state such as freeSlots, selectedSlot and
// inventoryOpen is set by the code. The method strings are the names other objects call by, so
// renaming one breaks those callers.
GLOAM_COMPONENT(Manager, platform::Component) {
    t.field("Maincamera", &Manager::Maincamera);
    t.field("myAudio", &Manager::myAudio);
    t.field("empty", &Manager::empty);
    t.field("err", &Manager::err);
    t.field("pick", &Manager::pick);
    t.field("inventorySlots", &Manager::inventorySlots);
    t.field("meleeSlot", &Manager::meleeSlot);
    t.field("HandGunSlot", &Manager::HandGunSlot);
    t.field("RifleSlot", &Manager::RifleSlot);
    t.field("ShotGunSlot", &Manager::ShotGunSlot);
    t.field("RPG", &Manager::RPG);
    t.field("firegunSlot", &Manager::firegunSlot);
    t.field("keySlot", &Manager::keySlot);
    t.field("Inventory", &Manager::Inventory);
    t.field("ToDisableGUI", &Manager::ToDisableGUI);
    t.field("errorLine", &Manager::errorLine);
    t.field("openCloseSound", &Manager::openCloseSound);
    t.field("itemDestorySound", &Manager::itemDestorySound);
    t.field("mouseHover", &Manager::mouseHover);
    t.field("mouseClick", &Manager::mouseClick);
    t.field("mouseVolume", &Manager::mouseVolume);
    t.field("selectionFrame", &Manager::selectionFrame);
    t.method("OpenInventory", &Manager::OpenInventory);
    t.method("CloseInventory", &Manager::CloseInventory);
    t.method("UseItem", &Manager::UseItem);
    t.method("DestroyItem", &Manager::DestroyItem);
    t.method("DeselectItem", &Manager::DeselectItem);
    t.method("PlayHover", &Manager::PlayHover);
    t.method("PlayClick", &Manager::PlayClick);
    t.method("ErrorText", &Manager::ErrorText);
}

namespace {

// Gives null both for an unset reference and for an object without a slots component, so callers
// need a single test.
slots* cellOf(const Ref<GameObject>& cellObject) {
    GameObject* g = cellObject.get();
    return g ? g->getComponent<slots>() : nullptr;
}

}  // namespace

void Manager::start() {
    // The panel is closed when a level starts, whatever an earlier level left behind.
    inventoryOpen = false;
    Player = world().findWithTag("Player");
    // The bag counts as wholly free at start: eight listed cells give 8 for both numbers.
    // totalSlots keeps that figure while freeSlots moves.
    freeSlots = totalSlots = static_cast<int>(inventorySlots.size());
    sourceAudio = gameObject()->getComponent<platform::AudioSource>();
}

void Manager::update() {
    // Catches a cell that was emptied after it was selected. This line only raises the flag; a new
    // selection sets it afresh.
    if (slots* cell = cellOf(selectedSlot); cell && cell->Empty) emptySlot = true;
    if (!inventoryOpen) {
        auto* input = world().findService<platform::Input>();
        if (input && input->getButtonDown("Inventary")) {
            OpenInventory();
            // OpenInventory can refuse, so the flag is tested again and the sound plays only for a
            // panel that did open.
            if (platform::AudioSource* a = myAudio.get(); a && inventoryOpen) a->Play();
        }
    }
    // A null label must not reach slotType, since assigning a null pointer to a std::string is
    // undefined behaviour.
    if (const char* label = itemClassLabel(selectedSlotType)) slotType = label;
}

// ---------------------------------------------------------------- the panel

// Only the panel's close control ends the freeze, so the game never stops without the panel on
// screen.
void Manager::OpenInventory() {
    GameObject* panel = Inventory.get();
    // The panel has to be switched on before the test, because activeInHierarchy also depends on
    // its parents. Under an inactive parent it stays invisible, so it is switched off again and
    // the game is not frozen.
    if (panel) panel->setActive(true);
    if (!panel || !panel->activeInHierarchy()) {
        if (panel) panel->setActive(false);
        platform::logError("inventory manager '", gameObject()->name(),
                           "': the inventory panel (Inventory) is not set or cannot be shown; it does not open "
                           "and the game goes on");
        return;
    }
    setOpen(true);
}

void Manager::CloseInventory() { setOpen(false); }

// The open panel stops the game behind a blurred view with the HUD hidden; closing undoes each step.
void Manager::setOpen(bool open) {
    if (GameObject* panel = Inventory.get()) panel->setActive(open);
    // The flag is shared by all managers, and while it is true update ignores the open button.
    inventoryOpen = open;
    playOnce(openCloseSound);
    setBlur(open);
    // Closing writes 1 rather than the scale that applied before opening, so any other scale in
    // force is lost.
    world().time().setTimeScale(open ? 0.f : 1.f);
    for (const Ref<GameObject>& hud : ToDisableGUI)
        if (hud) hud->setActive(!open);
}

// Clearing the selection makes UseItem do nothing and DestroyItem ask for an item.
void Manager::DeselectItem() {
    emptySlot = true;
    selectedSlot = nullptr;
    showSelection();
}

void Manager::PlayHover() { playOnce(mouseHover, mouseVolume); }

void Manager::PlayClick() { playOnce(mouseClick, mouseVolume); }

// The caller states whether the cell is empty; the cell itself is not examined here. A null slot
// amounts to deselecting and hides the frame.
void Manager::SlotSelection(bool isEmpty, GameObject* slot) {
    emptySlot = isEmpty;
    selectedSlot = slot;
    showSelection();
}

void Manager::showSelection() {
    GameObject* frame = selectionFrame.get();
    if (!frame) return;
    GameObject* cell = selectedSlot.get();
    // A child of the cell, so it lands on it wherever the cell is laid out and draws over its edge.
    if (cell) frame->transform()->setParent(cell->transform(), false);
    // Without a selection the frame is hidden but stays attached to the last cell until another is
    // chosen.
    frame->setActive(cell != nullptr);
}

// ---------------------------------------------------------------- storing

void Manager::AddItem(const std::string& name, const std::string& info, const AssetRef& icon, ItemClass type,
                      int ammo, float health, GameObject* door, GameObject* weapon) {
    // Returns without storing when the count is used up, and likewise after the loop when no cell
    // is empty. The caller gets no result, so one that must not lose the item has to check for
    // room first, as dropFromDedicated does.
    if (freeSlots <= 0) return;
    for (const Ref<GameObject>& cellObject : inventorySlots) {
        slots* cell = cellOf(cellObject);
        if (!cell || !cell->Empty) continue;
        cell->UpdateSlots(name, info, icon, type, ammo, health, door, weapon);
        // With freeSlots at 3 and the first two cells full, the third cell takes the item and the
        // count becomes 2.
        --freeSlots;
        return;
    }
}

void Manager::AddItemHandGun(const std::string& name, const std::string& info, const AssetRef& icon,
                             ItemClass type, int ammo, float health, GameObject* door, GameObject* weapon) {
    // The chosen cell depends on the method called, not on the item's type, which is only stored.
    addToDedicated(HandGunSlot, name, info, icon, type, ammo, health, door, weapon);
}

void Manager::AddItemMelee(const std::string& name, const std::string& info, const AssetRef& icon, ItemClass type,
                           int ammo, float health, GameObject* door, GameObject* weapon) {
    addToDedicated(meleeSlot, name, info, icon, type, ammo, health, door, weapon);
}

void Manager::AddItemShotGun(const std::string& name, const std::string& info, const AssetRef& icon,
                             ItemClass type, int ammo, float health, GameObject* door, GameObject* weapon) {
    addToDedicated(ShotGunSlot, name, info, icon, type, ammo, health, door, weapon);
}

void Manager::AddItemRifle(const std::string& name, const std::string& info, const AssetRef& icon, ItemClass type,
                           int ammo, float health, GameObject* door, GameObject* weapon) {
    addToDedicated(RifleSlot, name, info, icon, type, ammo, health, door, weapon);
}

void Manager::AddItemRPG(const std::string& name, const std::string& info, const AssetRef& icon, ItemClass type,
                         int ammo, float health, GameObject* door, GameObject* weapon) {
    addToDedicated(RPG, name, info, icon, type, ammo, health, door, weapon);
}

void Manager::addToDedicated(const Ref<GameObject>& cellObject, const std::string& name, const std::string& info,
                             const AssetRef& icon, ItemClass type, int ammo, float health, GameObject* door,
                             GameObject* weapon) {
    slots* cell = cellOf(cellObject);
    if (!cell) {
        platform::logWarning("inventory manager '", gameObject()->name(), "': the dedicated cell for '", name,
                             "' is not set or has no inventory cell; the item is not stored");
        return;
    }
    // An occupied cell keeps its item and the new one is ignored without a message. freeSlots is
    // not touched, because it counts bag cells only when items are stored.
    if (cell->Empty) cell->UpdateSlots(name, info, icon, type, ammo, health, door, weapon);
}

void Manager::bagCellReleased(const slots& cell) {
    // Releasing a dedicated cell adds nothing, since filling one took nothing from the count.
    if (isBagCell(cell.gameObject())) ++freeSlots;
}

bool Manager::isBagCell(const GameObject* cellObject) const {
    return std::any_of(inventorySlots.begin(), inventorySlots.end(),
                       [cellObject](const Ref<GameObject>& g) { return g.get() == cellObject; });
}

// Asks the cells themselves, skipping entries that are unset or have no slots component, just as
// AddItem does. A true result therefore means AddItem's loop will find a place.
bool Manager::bagHasEmptyCell() const {
    return std::any_of(inventorySlots.begin(), inventorySlots.end(), [](const Ref<GameObject>& g) {
        const slots* cell = cellOf(g);
        return cell && cell->Empty;
    });
}

// ---------------------------------------------------------------- messages

void Manager::ErrorText(const std::string& error) { startRoutine(showError(error)); }

// The text is taken by value so the routine owns its copy; a reference could outlive the temporary
// string that ErrorText was called with once the routine is suspended.
platform::Routine Manager::showError(std::string error) {
    if (platform::Text* line = errorLine.get()) line->text = error;
    co_await platform::WaitForSeconds{2.f};
}

// ---------------------------------------------------------------- use

void Manager::UseItem() {
    platform::logInfo("INSIDE USE");
    slots* cell = cellOf(selectedSlot);
    if (!cell) return;
    switch (cell->itemType) {
        case ItemClass::NONE:
            ErrorText("EMPTY SLOT");
            playOnce(empty);
            break;
        case ItemClass::Melee:
            requestEquip("AxeEquipButton");
            CloseInventory();
            break;
        case ItemClass::Rifle:
            requestEquip("RifleEquipButton");
            CloseInventory();
            break;
        case ItemClass::HandGun:
            requestEquip("HandGunEquipButton");
            CloseInventory();
            break;
        case ItemClass::shotGun:
            requestEquip("ShotGunEquipButton");
            CloseInventory();
            break;
        case ItemClass::RPG:
            requestEquip("RPGEquipButton");
            CloseInventory();
            break;
        case ItemClass::MainDoorKey:
            // The helper resets the cell but leaves the count and the panel to its caller, so each
            // door key case closes the panel and adds one to freeSlots itself.
            unlockDoorWith(*cell);
            CloseInventory();
            ++freeSlots;
            break;
        case ItemClass::Medikit: useMedikit(*cell); break;
        case ItemClass::C4: ErrorText("YOU CANT USE IT HERE"); break;
        // A plain Key, unlike the door keys, is never used up from here; it only brings up the
        // message and the error sound.
        case ItemClass::Key:
            ErrorText("YOU CANT USE IT HERE");
            playOnce(err);
            break;
        case ItemClass::UpperRoomKey:
            unlockDoorWith(*cell);
            CloseInventory();
            playOnce(pick);
            ++freeSlots;
            break;
        case ItemClass::GarageKey:
        case ItemClass::BackDoorKey:
            unlockDoorWith(*cell);
            playOnce(pick);
            CloseInventory();
            ++freeSlots;
            break;
        // The string is the weapon's name in the ammunition store, so it must match the store's
        // spelling.
        case ItemClass::RifleAmmo: useAmmo(*cell, "Assault Rifle"); break;
        case ItemClass::HandGunAmmo: useAmmo(*cell, "Handgun"); break;
        case ItemClass::ShotGunAmmo: useAmmo(*cell, "Shotgun"); break;
        default: break;
    }
}

void Manager::unlockDoorWith(slots& cell) {
    if (GameObject* door = cell.TargetObject.get()) door->sendMessage(door_messages::kUnlockDoor);
    else
        platform::logWarning("inventory cell '", cell.gameObject()->name(), "': key '", cell.itemName,
                             "' names no door (TargetObject); the key is used up without unlocking anything");
    // Reset comes last because the door and the key's name are still read from the cell above.
    cell.ResetSlot();
}

// The kit is used up even at full health: health 40 becomes 100, while 130 stays 130 and the cell
// is emptied all the same.
void Manager::useMedikit(slots& cell) {
    cell.ResetSlot();
    // A kit brings health up to 100; it never takes health away from a stronger player.
    if (auto* character = Player ? Player->getComponent<platform::PlayerCharacter>() : nullptr)
        character->currentHealth = std::max(character->currentHealth, 100.f);
    else
        platform::logWarning("inventory manager '", gameObject()->name(),
                             "': the player has no PlayerCharacter; the medical kit is used up without healing");
    CloseInventory();
    ++freeSlots;
}

// Moves the cell's rounds into the store. The store is searched for in the whole scene, while the
// shooter is sought on the player, so a missing shooter only skips the refresh of the totals.
void Manager::useAmmo(slots& cell, const char* weaponName) {
    auto* store = world().findObjectOfType<platform::AmmoStore>();
    if (!store) {
        // Without a store the rounds stay in their cell rather than vanish.
        platform::logWarning("inventory cell '", cell.gameObject()->name(), "': no ammunition store for '", weaponName,
                             "' in the scene; the ammunition stays in the inventory");
        return;
    }
    store->add(weaponName, cell.AmmosQuantity);
    // The shooter on the player shows the new totals.
    if (auto* shooter = Player ? Player->getComponent<platform::Shooter>() : nullptr) shooter->UpdateTotalAmmo();
    // The rounds must be added before this reset, since the amount is read from the cell.
    cell.ResetSlot();
    playOnce(pick);
    CloseInventory();
    ++freeSlots;
}

// The equip buttons of the player's weapon inventory are entry points registered by name.
void Manager::requestEquip(const char* button) {
    // The button text must equal a registered method name on the player. With no player found, the
    // request is dropped and UseItem still closes the panel.
    if (GameObject* player = Player.get()) player->sendMessage(button);
}

// ---------------------------------------------------------------- drop

void Manager::DestroyItem() {
    // Sorts the selection into three outcomes: a message when there is nothing to drop, outright
    // removal for an ordinary cell, and a move to the bag for the melee, firegun and key cells.
    slots* cell = cellOf(selectedSlot);
    if (!cell) {
        ErrorText("YOU MUST SELECT AN ITEM");
        return;
    }
    if (cell->Empty) {
        ErrorText("EMPTY SLOT lol 3");
        playOnce(empty);
        return;
    }
    GameObject* cellObject = selectedSlot.get();
    // cellObject cannot be null here, because a cell was found on it; an unset keySlot, meleeSlot
    // or firegunSlot therefore never matches.
    const bool isKeyCell = cellObject == keySlot.get();
    if (cellObject != meleeSlot.get() && cellObject != firegunSlot.get() && !isKeyCell) {
        cell->ResetSlot();
        ++freeSlots;
        playOnce(itemDestorySound);
        return;
    }
    dropFromDedicated(*cell, isKeyCell);
}

// Checks for room before moving anything, because AddItem does not report failure and the reset
// that follows would then destroy the item.
void Manager::dropFromDedicated(slots& cell, bool isKeyCell) {
    // The count can claim room the bag no longer has; the item stays where it is then.
    if (freeSlots < 1 || !bagHasEmptyCell()) {
        ErrorText("THERE AREN'T FREE SLOTS");
        return;
    }
    // Only one link travels with the item: a key keeps its door and a weapon keeps its weapon
    // object, with null passed for the other.
    GameObject* door = isKeyCell ? cell.TargetObject.get() : nullptr;
    GameObject* weapon = isKeyCell ? nullptr : cell.WeaponTarget.get();
    // Rounds and health are passed as 0, so a weapon that held 30 rounds in its cell arrives in
    // the bag with none. AddItem lowers freeSlots by one for the bag cell it fills.
    AddItem(cell.itemName, cell.itemInfo, cell.shownIcon(), cell.itemType, 0, 0.f, door, weapon);
    // Must follow AddItem, whose name and info arguments refer to strings inside this cell.
    cell.ResetSlot();
}

// ---------------------------------------------------------------- helpers

void Manager::setBlur(bool on) {
    // A missing camera or blur component skips only the effect; opening and closing carry on.
    if (GameObject* camera = Maincamera.get())
        if (auto* blur = camera->getComponent<platform::CameraBlur>()) blur->setEnabled(on);
}

void Manager::playOnce(const AssetRef& clip, float volume) {
    // Without an audio source on the manager's own object the sound is skipped, so callers need no
    // check of their own.
    if (platform::AudioSource* source = sourceAudio.get()) source->playOneShot(clip, volume);
}

}  // namespace gloam
