// The inventory manager: the panel and its freeze, storing into the bag and the dedicated
// cells, using and dropping the selected item, and the error line.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/packages/character/AmmoStore.h"
#include "tests/inventory/InventoryWorld.h"

namespace {

using gloam::ItemClass;
using inventory_test::DoorProbe;
using inventory_test::InventoryWorld;
using inventory_test::kDefaultIcon;

// Drives one inventory manager in a small world and checks what its actions leave behind in cells,
// free count, game time, error line and sounds. A typical test puts an item into a cell, selects
// that cell, calls the action and then reads the shared state back. The free count is a number of
// its own beside the cells: filling a cell by hand does not change it, so tests set it themselves
// where it matters. Opening the panel stops game time, so a test that loops over cases has to
// close it again or set the state it starts from.
class ManagerTest : public InventoryWorld {};

// The fixture gives the bag three cells, all empty, so free and total counts agree at the start.
// Later tests take this 3 as their baseline.
TEST_F(ManagerTest, StartCountsTheBagAndFindsThePlayer) {
    EXPECT_EQ(manager->freeSlots, 3);
    EXPECT_EQ(manager->totalSlots, 3);
    EXPECT_EQ(manager->Player.get(), playerObject);
    EXPECT_NE(manager->sourceAudio.get(), nullptr);
    EXPECT_FALSE(gloam::Manager::inventoryOpen);
}

// Opening changes five things together: panel, open flag, blur, time scale and HUD. Closing must
// undo all five, since a time scale left at 0 would keep the game stopped behind a hidden panel.
TEST_F(ManagerTest, OpeningFreezesTheGameUntilClosed) {
    manager->OpenInventory();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(gloam::Manager::inventoryOpen);
    EXPECT_TRUE(blur->enabled());
    EXPECT_EQ(world.time().timeScale(), 0.f);
    EXPECT_FALSE(hud->activeSelf());

    manager->CloseInventory();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(gloam::Manager::inventoryOpen);
    EXPECT_FALSE(blur->enabled());
    EXPECT_EQ(world.time().timeScale(), 1.f);
    EXPECT_TRUE(hud->activeSelf());
}

// Opening has to check that the panel really becomes visible before it freezes anything. Otherwise
// the game would stand still with nothing on screen to close.
TEST_F(ManagerTest, APanelThatCannotBeShownNeitherOpensNorFreezes) {
    platform::GameObject* hidden = world.createObject("Hidden Canvas");
    hidden->setActive(false);
    // This panel can be switched on itself and still stay invisible, because its parent is
    // inactive. That is a different route to the same refusal as a null panel.
    platform::GameObject* buried = world.createObject("Buried Inventory", hidden->transform());
    for (platform::GameObject* inventory : {static_cast<platform::GameObject*>(nullptr), buried}) {
        SCOPED_TRACE(inventory ? "under a hidden parent" : "not set");
        manager->Inventory = inventory;
        platform::LogCapture log;
        manager->OpenInventory();
        EXPECT_FALSE(gloam::Manager::inventoryOpen);
        EXPECT_EQ(world.time().timeScale(), 1.f);
        EXPECT_TRUE(hud->activeSelf());
        EXPECT_FALSE(blur->enabled());
        EXPECT_TRUE(log.contains("cannot be shown", platform::LogLevel::Error));
        if (inventory) {
            // The refused panel must be left switched off. If its own flag stayed on, showing the
            // parent later would bring up a panel that the manager counts as closed.
            EXPECT_FALSE(inventory->activeSelf());
        }
    }
}

// The search goes by the cells themselves, so the occupied cell 0 is passed over and the item
// lands in cell 1. The count is simply lowered by one, from 3 to 2, although two of the three
// cells are now taken.
TEST_F(ManagerTest, AddItemFillsTheFirstEmptyBagCell) {
    fill(bag(0), ItemClass::Jack, "jack");
    manager->AddItem("Tyre", "round", platform::AssetRef{"ui/tyre.png"}, ItemClass::Tyre, 0, 0.f, nullptr, nullptr);
    EXPECT_EQ(bag(1).itemName, "Tyre");
    EXPECT_TRUE(bag(2).Empty);
    EXPECT_EQ(manager->freeSlots, 2) << "the hand-filled cell was never counted";
}

// Storing needs both a positive free count and a cell that is really empty. The two halves of this
// test take away one condition at a time.
TEST_F(ManagerTest, AddItemStoresNothingWithoutRoom) {
    // A count of 0 refuses even with an empty cell.
    manager->freeSlots = 0;
    manager->AddItem("Tyre", "", {}, ItemClass::Tyre, 0, 0.f, nullptr, nullptr);
    EXPECT_TRUE(bag(0).Empty);
    EXPECT_EQ(manager->freeSlots, 0);

    // A positive count with every cell taken stores nothing and keeps the count.
    fillBag();
    // This count disagrees with the full bag on purpose. It gets the call past the count check, so
    // the refusal has to come from the search for an empty cell.
    manager->freeSlots = 2;
    manager->AddItem("Tyre", "", {}, ItemClass::Tyre, 0, 0.f, nullptr, nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bag(i).itemName, "food" + std::to_string(i));
    EXPECT_EQ(manager->freeSlots, 2);
}

// A weapon refused by its own cell is dropped from the call altogether: it neither replaces the
// first weapon nor falls back to the bag. The free count stays 3 even for the weapon that was
// stored, as this cell is not part of the bag.
TEST_F(ManagerTest, OccupiedDedicatedCellRefusesAWeapon) {
    manager->AddItemHandGun("Glock", "", platform::AssetRef{"ui/glock.png"}, ItemClass::HandGun, 0, 0.f, nullptr,
                            nullptr);
    manager->AddItemHandGun("Colt", "", platform::AssetRef{"ui/colt.png"}, ItemClass::HandGun, 0, 0.f, nullptr,
                            nullptr);
    EXPECT_EQ(cell("Handgun Cell").itemName, "Glock");
    EXPECT_EQ(manager->freeSlots, 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(bag(i).Empty);
}

// One row of expected results for using an item of a given class from bag cell 0.
struct UseCase {
    ItemClass type;
    // Closing also restores game time, so this decides whether the time scale ends at 1 or stays
    // at 0.
    bool closes;
    // A consumed item empties its cell and raises the free count from 2 to 3. Otherwise the count
    // stays at 2.
    bool consumed;
    const char* message;  // nullptr: the line is untouched
    const char* equip;    // nullptr: no equip request
    // Calls counted by the door probe that the item points to. It is 1 for the four door keys and
    // 0 for the other rows, the generic key included.
    int unlocks;
};

TEST_F(ManagerTest, UseActsOnTheSelectedClass) {
    const UseCase cases[] = {
        {ItemClass::NONE, false, false, "EMPTY SLOT", nullptr, 0},
        {ItemClass::Melee, true, false, nullptr, "AxeEquipButton", 0},
        {ItemClass::Rifle, true, false, nullptr, "RifleEquipButton", 0},
        {ItemClass::HandGun, true, false, nullptr, "HandGunEquipButton", 0},
        {ItemClass::shotGun, true, false, nullptr, "ShotGunEquipButton", 0},
        {ItemClass::RPG, true, false, nullptr, "RPGEquipButton", 0},
        {ItemClass::MainDoorKey, true, true, nullptr, nullptr, 1},
        {ItemClass::UpperRoomKey, true, true, nullptr, nullptr, 1},
        {ItemClass::GarageKey, true, true, nullptr, nullptr, 1},
        {ItemClass::BackDoorKey, true, true, nullptr, nullptr, 1},
        {ItemClass::Medikit, true, true, nullptr, nullptr, 0},
        {ItemClass::C4, false, false, "YOU CANT USE IT HERE", nullptr, 0},
        {ItemClass::Key, false, false, "YOU CANT USE IT HERE", nullptr, 0},
        {ItemClass::Eatable, false, false, nullptr, nullptr, 0},
        {ItemClass::Flashlight, false, false, nullptr, nullptr, 0},
    };
    for (const UseCase& c : cases) {
        // The null pointer merely selects the describeEnum overload for ItemClass and is not read.
        // Indexing by the enum value works as long as the list holds the values in order from 0.
        SCOPED_TRACE(describeEnum(static_cast<ItemClass*>(nullptr))[static_cast<int>(c.type)].first);
        // A new door for each row starts its unlock counter afresh, so the expected value is the
        // same wherever the row stands in the table.
        auto* door = world.createObject("Door")->addComponent<DoorProbe>();
        gloam::slots& held = bag(0);
        // Rows that do not consume the item leave it in the cell, so it is cleared before the next
        // one goes in.
        held.ResetSlot();
        fill(held, c.type, "item", door->gameObject());
        // Two matches a bag with one of its three cells taken, which lets a consumed item bring
        // the count back to 3.
        manager->freeSlots = 2;
        weapons->requests.clear();
        // A marker text tells a line that was not written from one that was written with an empty
        // message.
        errorLine->text = "untouched";
        select(held);
        manager->OpenInventory();

        platform::LogCapture log;
        manager->UseItem();
        EXPECT_TRUE(log.contains("INSIDE USE"));
        EXPECT_EQ(gloam::Manager::inventoryOpen, !c.closes);
        EXPECT_EQ(world.time().timeScale(), c.closes ? 1.f : 0.f);
        // The NONE row ends up empty without being consumed: a cell filled with that class still
        // counts as empty, which is why its count remains 2.
        EXPECT_EQ(held.Empty, c.consumed || c.type == ItemClass::NONE);
        EXPECT_EQ(manager->freeSlots, c.consumed ? 3 : 2);
        EXPECT_EQ(errorLine->text, c.message ? c.message : "untouched");
        // The whole list is compared, so a second equip request would fail the row just as a wrong
        // one would.
        EXPECT_EQ(weapons->requests, c.equip ? std::vector<std::string>{c.equip} : std::vector<std::string>{});
        EXPECT_EQ(door->unlocks, c.unlocks);
        // Rows that leave the panel open also leave the time scale at 0. Closing here gives the
        // next row a running game to freeze.
        manager->CloseInventory();
    }
}

// With no selection the call returns without a message and leaves the panel open. Dropping differs
// here, as it does write to the error line when nothing is selected.
TEST_F(ManagerTest, UseWithoutSelectionDoesNothing) {
    manager->OpenInventory();
    manager->UseItem();
    EXPECT_TRUE(gloam::Manager::inventoryOpen);
    EXPECT_EQ(errorLine->text, "");
}

// The kit lifts health to the fixed value 100, not to maxHealth and not by an amount. With a
// maximum of 1000, both 30 and 99.5 end at 100, while 250 is already above it and stays 250. The
// kit is used up even then.
TEST_F(ManagerTest, MedicalKitBringsHealthUpToAHundredNeverDown) {
    struct Case {
        float health, maxHealth, after;
    };
    for (const Case& c : {Case{30.f, 100.f, 100.f}, Case{30.f, 1000.f, 100.f}, Case{99.5f, 1000.f, 100.f},
                          Case{250.f, 1000.f, 250.f}}) {
        SCOPED_TRACE(c.health);
        character->currentHealth = c.health;
        character->maxHealth = c.maxHealth;
        // The kit is consumed in each round, so the cell has to be filled and selected again.
        fill(bag(0), ItemClass::Medikit, "kit");
        select(bag(0));
        manager->UseItem();
        EXPECT_EQ(character->currentHealth, c.after);
        EXPECT_TRUE(bag(0).Empty);
    }
}

// Without a store to receive them the rounds would be lost if the cell were emptied, so cell and
// count must stay as they are.
TEST_F(ManagerTest, AmmunitionWithoutAStoreStaysInItsCell) {
    fill(bag(0), ItemClass::RifleAmmo, "rounds");
    manager->freeSlots = 2;
    select(bag(0));
    manager->OpenInventory();
    platform::LogCapture log;
    manager->UseItem();
    // The warning gives the store's entry name, not the item's: RifleAmmo is looked up as 'Assault
    // Rifle'.
    EXPECT_TRUE(log.contains("no ammunition store for 'Assault Rifle'", platform::LogLevel::Warning));
    EXPECT_FALSE(bag(0).Empty);
    EXPECT_EQ(manager->freeSlots, 2);
}

TEST_F(ManagerTest, AmmunitionGoesToTheStoreAndFreesItsCell) {
    auto* store = world.createObject("ammo")->addComponent<platform::AmmoStore>();
    // The store may list some shells from the start, so the check is on the difference and not on
    // a total.
    const int before = store->count("Shotgun");
    fill(bag(0), ItemClass::ShotGunAmmo, "shells");
    // The amount added comes from the cell, and the eight shells move in one use. The cell then
    // counts as free again, from 2 to 3.
    bag(0).AmmosQuantity = 8;
    manager->freeSlots = 2;
    select(bag(0));
    manager->OpenInventory();
    manager->UseItem();
    EXPECT_EQ(store->count("Shotgun"), before + 8);
    EXPECT_TRUE(bag(0).Empty);
    EXPECT_EQ(manager->freeSlots, 3);
}

TEST_F(ManagerTest, TheInventaryButtonOpensThePanel) {
    auto& input = world.service<platform::Input>();
    // A tick without the button shows that the later opening comes from the press and not from the
    // update itself.
    world.tick(0.02f);
    EXPECT_FALSE(gloam::Manager::inventoryOpen);
    input.pressButton("Inventary", 1);
    world.tick(0.02f);
    EXPECT_TRUE(gloam::Manager::inventoryOpen);
}

TEST_F(ManagerTest, DoorKeyWithoutADoorIsReported) {
    // The key is written straight into the cell with null for its door object, which is the value
    // under test.
    bag(0).UpdateSlots("Gate Key", "", {}, ItemClass::MainDoorKey, 0, 0.f, nullptr, nullptr);
    select(bag(0));
    platform::LogCapture log;
    manager->UseItem();
    EXPECT_TRUE(log.contains("names no door", platform::LogLevel::Warning));
    // The key is used up even though there was no door to unlock.
    EXPECT_TRUE(bag(0).Empty);
}

// Using a weapon asks for it to be equipped but does not take it out of its cell, so nothing is
// added to the free count either.
TEST_F(ManagerTest, UsingAWeaponCellKeepsTheWeapon) {
    fill(cell("Rifle Cell"), ItemClass::Rifle, "rifle");
    select(cell("Rifle Cell"));
    manager->UseItem();
    EXPECT_FALSE(cell("Rifle Cell").Empty);
    EXPECT_EQ(manager->freeSlots, 3);
}

// No selection and a selected but empty cell are two separate refusals with their own messages.
// Neither may raise the free count, as nothing was given up.
TEST_F(ManagerTest, DropNeedsAFullSelectedCell) {
    manager->DestroyItem();
    EXPECT_EQ(errorLine->text, "YOU MUST SELECT AN ITEM");
    select(bag(0));
    manager->DestroyItem();
    EXPECT_EQ(errorLine->text, "EMPTY SLOT lol 3");
    EXPECT_EQ(manager->freeSlots, 3);
}

// Dropping from these cells destroys the item, restores the default picture and adds one to the
// free count, here from 1 to 2. That holds for the four weapon cells too, although they are not
// bag cells.
TEST_F(ManagerTest, DropDiscardsFromTheBagAndTheFirearmCells) {
    for (const char* name : {"Bag 1", "Handgun Cell", "Rifle Cell", "Shotgun Cell", "RPG Cell"}) {
        SCOPED_TRACE(name);
        manager->freeSlots = 1;
        // The same item goes into all five cells, so the cell is the one thing that differs
        // between rounds.
        fill(cell(name), ItemClass::HandGun, "gun");
        select(cell(name));
        manager->DestroyItem();
        EXPECT_TRUE(cell(name).Empty);
        EXPECT_EQ(picture(name), kDefaultIcon);
        EXPECT_EQ(manager->freeSlots, 2);
        // The item must be gone and not moved, so the bag is searched for a copy.
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(bag(i).Empty);
    }
}

// Dropping from these three cells is a move into the first empty bag cell. The bag is not cleared
// between cases, so the items land in cells 0, 1 and 2 and the free count falls from 3 to 0.
TEST_F(ManagerTest, DropMovesMeleeFirearmAndKeyBackIntoTheBag) {
    auto* axe = world.createObject("Axe");
    auto* door = world.createObject("Door");
    struct Case {
        const char* cellName;
        ItemClass type;
        int bagIndex;
        bool isKey;
    };
    for (const Case& c : {Case{"Melee Cell", ItemClass::Melee, 0, false}, Case{"Firearm Cell", ItemClass::Firegun, 1, false},
                          Case{"Key Cell", ItemClass::Key, 2, true}}) {
        SCOPED_TRACE(c.cellName);
        gloam::slots& from = cell(c.cellName);
        // Every field gets a value, so that the checks below can tell what is carried over from
        // what is left behind.
        from.UpdateSlots("thing", "what it is", platform::AssetRef{"ui/thing.png"}, c.type, 12, 40.f, door, axe);
        select(from);
        manager->DestroyItem();
        EXPECT_TRUE(from.Empty);
        gloam::slots& to = bag(c.bagIndex);
        EXPECT_EQ(to.itemName, "thing");
        EXPECT_EQ(to.itemInfo, "what it is");
        EXPECT_EQ(to.itemType, c.type);
        EXPECT_EQ(picture("Bag " + std::to_string(c.bagIndex)), "ui/thing.png");
        // The quantities 12 and 40 do not travel with the item; the bag cell holds zeros.
        EXPECT_EQ(to.AmmosQuantity, 0);
        EXPECT_EQ(to.HealthValue, 0.f);
        // A key takes its door along and loses the weapon object, while a melee weapon or firearm
        // does the reverse.
        EXPECT_EQ(to.TargetObject.get(), c.isKey ? door : nullptr);
        EXPECT_EQ(to.WeaponTarget.get(), c.isKey ? nullptr : axe);
    }
    EXPECT_EQ(manager->freeSlots, 0);
}

// A move that finds no room must leave the item where it is, or it would be lost. Count 0 refuses
// with an empty bag, and counts 1 and 2 refuse with a full one, so the source cell may be cleared
// only after the bag has accepted the item.
TEST_F(ManagerTest, DropFromADedicatedCellWithoutRoomKeepsTheItem) {
    struct Case {
        const char* cellName;
        int freeCount;
        bool bagFull;
    };
    for (const Case& c : {Case{"Key Cell", 0, false}, Case{"Melee Cell", 0, false}, Case{"Firearm Cell", 1, true},
                          Case{"Melee Cell", 2, true}, Case{"Key Cell", 1, true}}) {
        SCOPED_TRACE(std::string(c.cellName) + " free " + std::to_string(c.freeCount));
        // An earlier case may have filled the bag, and this one may need it empty.
        for (int i = 0; i < 3; ++i) bag(i).ResetSlot();
        if (c.bagFull) fillBag();
        manager->freeSlots = c.freeCount;
        gloam::slots& from = cell(c.cellName);
        from.ResetSlot();
        fill(from, ItemClass::Key, "Cellar Key");
        errorLine->text.clear();
        select(from);
        manager->DestroyItem();
        EXPECT_EQ(errorLine->text, "THERE AREN'T FREE SLOTS");
        EXPECT_EQ(from.itemName, "Cellar Key");
        EXPECT_FALSE(from.Empty);
        EXPECT_EQ(manager->freeSlots, c.freeCount);
    }
}

// Each action is compared with the exact set of clips playing just after it, so a missing, extra
// or doubled sound fails. Several actions close the panel as they work, which is why the closing
// click is expected beside their own sound.
TEST_F(ManagerTest, EachActionPlaysItsOwnSound) {
    // One file per sound, so each is told apart by what is heard.
    manager->openCloseSound.path = "audio/click.wav";
    manager->itemDestorySound.path = "audio/door.wav";
    manager->empty.path = "audio/hit.wav";
    manager->err.path = "audio/growl.wav";
    manager->pick.path = "audio/step.wav";
    manager->mouseHover.path = "audio/laugh.wav";
    manager->mouseClick.path = "audio/shot.wav";
    auto* panelSound = world.createObject("Panel Sound")->addComponent<platform::AudioSource>();
    panelSound->clip.path = "audio/laugh.wav";
    // This source is heard on the button row in addition to the click. Calling OpenInventory
    // directly plays the click alone.
    manager->myAudio = panelSound;
    // With a store present, the ammunition row goes through to a completed use; without one the
    // rounds would stay in their cell.
    world.createObject("ammo")->addComponent<platform::AmmoStore>();
    auto* door = world.createObject("Door")->addComponent<DoorProbe>();
    auto& audio = world.service<platform::AudioService>();
    auto& input = world.service<platform::Input>();

    enum class Act { Open, Close, Use, Drop, Hover, Click, InventaryButton };
    struct Case {
        const char* what;
        Act act;
        ItemClass held;
        // The order does not matter, as both lists are sorted before comparing. An empty list
        // means the action must be silent, as with C4, which writes a message but plays nothing.
        std::vector<const char*> sounds;
    };
    const Case cases[] = {
        {"open", Act::Open, ItemClass::NONE, {"audio/click.wav"}},
        {"close", Act::Close, ItemClass::NONE, {"audio/click.wav"}},
        {"the Inventary button", Act::InventaryButton, ItemClass::NONE, {"audio/click.wav", "audio/laugh.wav"}},
        {"use an empty cell", Act::Use, ItemClass::NONE, {"audio/hit.wav"}},
        {"use a generic key", Act::Use, ItemClass::Key, {"audio/growl.wav"}},
        {"use C4", Act::Use, ItemClass::C4, {}},
        {"use the main door key", Act::Use, ItemClass::MainDoorKey, {"audio/click.wav"}},
        {"use the upper room key", Act::Use, ItemClass::UpperRoomKey, {"audio/click.wav", "audio/step.wav"}},
        {"use the garage key", Act::Use, ItemClass::GarageKey, {"audio/click.wav", "audio/step.wav"}},
        {"use the back door key", Act::Use, ItemClass::BackDoorKey, {"audio/click.wav", "audio/step.wav"}},
        {"use ammunition", Act::Use, ItemClass::RifleAmmo, {"audio/click.wav", "audio/step.wav"}},
        {"use a medical kit", Act::Use, ItemClass::Medikit, {"audio/click.wav"}},
        {"drop from the bag", Act::Drop, ItemClass::Eatable, {"audio/door.wav"}},
        {"drop an empty cell", Act::Drop, ItemClass::NONE, {"audio/hit.wav"}},
        {"hover", Act::Hover, ItemClass::NONE, {"audio/laugh.wav"}},
        {"click", Act::Click, ItemClass::NONE, {"audio/shot.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bag(0).ResetSlot();
        if (c.held != ItemClass::NONE) fill(bag(0), c.held, "held", door->gameObject());
        select(bag(0));
        // Opening has to start from a closed panel, while the other actions start from an open
        // one. This call makes a sound itself, which must die away before the action.
        if (c.act == Act::Open || c.act == Act::InventaryButton) manager->CloseInventory();
        else manager->OpenInventory();
        world.tick(0.02f);
        frames(60);  // every earlier sound has ended
        // A leftover clip would be taken for a sound of the action, so the test stops here instead
        // of comparing.
        ASSERT_TRUE(audio.mixer().playingClipNames().empty());

        switch (c.act) {
            case Act::Open: manager->OpenInventory(); break;
            case Act::Close: manager->CloseInventory(); break;
            case Act::Use: manager->UseItem(); break;
            case Act::Drop: manager->DestroyItem(); break;
            case Act::Hover: manager->PlayHover(); break;
            case Act::Click: manager->PlayClick(); break;
            case Act::InventaryButton:
                input.pressButton("Inventary", 1);
                world.tick(0.02f);
                // The button is let go again, or it would still be held during the ticks of the
                // rows that follow.
                input.releaseButton("Inventary", 1);
                break;
        }
        std::vector<std::string> expected;
        // The mixer reports clip names and the table holds paths, so each path is turned into its
        // clip's name first.
        for (const char* sound : c.sounds) expected.push_back(audio.clip(sound)->name());
        std::vector<std::string> heard = audio.mixer().playingClipNames();
        std::sort(expected.begin(), expected.end());
        std::sort(heard.begin(), heard.end());
        EXPECT_EQ(heard, expected);
    }
}

// Both messages start a timed routine, and the first is still running when the second text is
// written. Neither routine may clear or restore the line when it ends.
TEST_F(ManagerTest, MessagesStayUntilTheNextOne) {
    manager->ErrorText("FIRST");
    manager->ErrorText("SECOND");
    EXPECT_EQ(errorLine->text, "SECOND");
    frames(150);  // 3 s: the routines have ended
    EXPECT_EQ(errorLine->text, "SECOND");
}

// Deselecting drops the reference and sets emptySlot, but does not touch the cell. The use that
// follows therefore finds no target and the item stays.
TEST_F(ManagerTest, DeselectClearsTheSelection) {
    fill(bag(0), ItemClass::Jack, "jack");
    select(bag(0));
    manager->DeselectItem();
    EXPECT_EQ(manager->selectedSlot.get(), nullptr);
    EXPECT_TRUE(manager->emptySlot);
    manager->UseItem();
    EXPECT_FALSE(bag(0).Empty);
}

TEST_F(ManagerTest, TheSelectionFrameSitsOnTheSelectedCell) {
    manager->DeselectItem();  // without a frame, selection works as before
    platform::GameObject* frame = world.createObject("Selection Frame");
    // The frame starts hidden, so the first step has to switch it on as well as move it.
    frame->setActive(false);
    manager->selectionFrame = frame;
    // The frame is attached as a child of the selected cell, so its parent tells where it sits.
    // The parent is read only while the frame is on, since a hidden frame marks no cell.
    const auto frameOn = [&]() -> platform::GameObject* {
        return frame->activeSelf() ? frame->transform()->parent()->gameObject() : nullptr;
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* on;  // the cell the frame shows on; none when hidden
    };
    // The steps build on each other: the third needs the selection made by the second, and the
    // fourth shows that the frame comes back after being hidden. Both ways of losing the selection
    // are covered, through the cell and through the manager.
    const std::vector<Step> steps = {
        {"a bag cell tapped", [&] { select(bag(1)); }, "Bag 1"},
        {"an empty dedicated cell tapped", [&] { select(cell("Key Cell")); }, "Key Cell"},
        {"the cell loses the selection", [&] { cell("Key Cell").Deselected(); }, nullptr},
        {"tapped again", [&] { select(bag(0)); }, "Bag 0"},
        {"the manager deselects", [&] { manager->DeselectItem(); }, nullptr},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        st.act();
        platform::GameObject* on = frameOn();
        EXPECT_EQ(on ? on->name() : "none", st.on ? st.on : "none");
    }
}

}  // namespace
