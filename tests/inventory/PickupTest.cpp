// The pick-up operations: storing, removing, announcing and freezing under the preview; the
// full inventory, the weapon cells and gun count, the languages, presses with nothing in reach;
// and the key's pick button.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "inventory/AmmoCollect.h"
#include "inventory/FirstKey.h"
#include "inventory/Items.h"
#include "inventory/Pick_Item.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/packages/localization/Localization.h"
#include "platform/physics/Collider.h"
#include "platform/store/StoredPreferences.h"
#include "tests/inventory/InventoryWorld.h"

namespace {

using gloam::ItemClass;
using gloam::Items;
using gloam::Pick_Item;
using inventory_test::InventoryWorld;
using inventory_test::MessageProbe;
using ObjectField = platform::Ref<platform::GameObject> Pick_Item::*;

// Presses the pick-up operations on small item records and checks where the item goes, what the
// player is told and whether the game freezes. An operation takes the object from a field of the
// picker, stores its record in the bag or in a weapon cell, removes the object at the end of the
// frame, and brings up the preview that holds the freeze until TimeRecover. Bag items are refused
// when there is no room, while weapons are removed and counted in either case. Later fixtures
// release a cell before picking up again, and test an ammunition box that feeds the player's store
// directly.
class PickupTest : public InventoryWorld {
protected:
    // The preview starts hidden, so seeing it later proves that a pick-up raised it. The closing
    // frame lets the new components start before a test presses anything.
    PickupTest() {
        // Language settings live in a store owned by the test, which lets a test write a value
        // there that setLanguage has not checked.
        world.service<platform::Localization>().useStore(store);
        messages = playerObject->addComponent<MessageProbe>();
        button = world.createObject("Pick Button");
        preview->gameObject()->setActive(false);
        pick = world.createObject("Pick Item")->addComponent<Pick_Item>();
        // The picker gets at the preview through this reference: with it set to null, a pick-up
        // still stores its item but shows no preview and does not freeze.
        pick->slots = &bag(0);
        pick->gameplaybuttons.push_back(button);
        frames(1);
    }

    // Makes an object called "<name> Object" with a record on it, so gone() can be asked about it
    // by name. Each language gets its own suffix and English has none, which shows from the text
    // alone which field an announcement used.
    Items* item(const std::string& name, ItemClass type) {
        Items* record = world.createObject(name + " Object")->addComponent<Items>();
        record->itemName = name;
        record->itemName_Ch = name + " ch";
        record->itemName_Jp = name + " jp";
        record->itemName_Fr = name + " fr";
        record->itemName_German = name + " de";
        record->itemName_It = name + " it";
        record->itemName_Portugese = name + " pt";
        record->itemType = type;
        return record;
    }
    // Calls the operation by its registered name, so a missing registration fails too. A failed
    // ASSERT leaves this helper only; the calling test goes on.
    void press(const char* operation) { ASSERT_TRUE(platform::invokeByName(*pick, operation)) << operation; }
    bool frozen() const { return world.time().timeScale() == 0.f; }
    // Asks for real visibility, not the preview's own flag. The preview hangs below previewPanel,
    // so hiding that panel is enough to make this false.
    bool previewShown() const { return preview->gameObject()->activeInHierarchy(); }
    // The lookup goes by name, so live objects in one test need different names for the answer to
    // mean anything.
    bool gone(const std::string& objectName) const { return world.find(objectName) == nullptr; }

    platform::StoredPreferences store;
    MessageProbe* messages = nullptr;
    platform::GameObject* button = nullptr;
    Pick_Item* pick = nullptr;
};

// One bag operation with the field it reads, the item it is given and the exact texts for success
// and for a full bag.
struct BagCase {
    const char* operation;
    // A pointer to member, so one loop can fill whichever Pick_Item field the operation looks at.
    ObjectField object;
    ItemClass type;
    const char* itemName;
    const char* announcement;
    const char* fullMessage;
};

// Some rows have a fixed announcement that ignores the record: BOTTLE is announced as WATER and
// KIT as FIRST AID KIT. Key, Medkit, C4 and Ammo put the record's name into the text. Spaces,
// colour names and capitals are compared exactly, including the two full messages that differ from
// the rest.
const BagCase kBagCases[] = {
    {"Health", &Pick_Item::FirstAidKit, ItemClass::Medikit, "KIT", "YOU GOT<color=yellow> FIRST AID KIT</color>",
     " INVENTORY IS <color=yellow> FULL</color>"},
    {"Water", &Pick_Item::water, ItemClass::WaterBottle, "BOTTLE", "YOU GOT<color=yellow> WATER</color>",
     " INVENTORY IS <color=yellow> FULL</color>"},
    {"Food", &Pick_Item::CannedFood, ItemClass::Eatable, "CAN", "YOU GOT<color=yellow> CANNED FOOD</color>",
     "INVENTORY IS FULL"},
    {"AppleFood", &Pick_Item::apple, ItemClass::Eatable, "RED APPLE", "YOU GOT<color=yellow> APPLE</color>",
     "INVENTORY IS FULL"},
    {"Key", &Pick_Item::gameObjectToDestroy, ItemClass::GarageKey, "GARAGE KEY",
     "YOU GOT <color=Yellow>GARAGE KEY</color>", "INVENTORY IS FULL"},
    {"Medkit", &Pick_Item::gameObjectToDestroy, ItemClass::Medikit, "MEDKIT", "YOU GOT <color=green>MEDKIT</color>",
     "INVENTORY IS FULL"},
    {"C4", &Pick_Item::gameObjectToDestroy, ItemClass::C4, "C4 CHARGE", "YOU GOT <color=yellow>C4 CHARGE</color>",
     "INVENTORY IS FULL"},
    {"Ammo", &Pick_Item::gameObjectToDestroy, ItemClass::RifleAmmo, "RIFLE AMMO",
     "YOU GOT <color=red>RIFLE AMMO</color>", "INVENTORY IS FULL"},
    {"AmmoGlock", &Pick_Item::Glockammo, ItemClass::GlockAmmo, "9MM", "YOU GOT<color=red> GLOCK AMMO</color>",
     "INVENTORY IS FULL"},
    {"AmmoColt", &Pick_Item::Coltammo, ItemClass::HandGunAmmo, "357", "YOU GOT<color=red> COLT 357 AMMO</color>",
     "INVENTORY IS FULL"},
    {"AmmoGun", &Pick_Item::G36kammo, ItemClass::G63kAmmo, "5.56", "YOU GOT<color=red> G36K AMMO</color>",
     "INVENTORY IS FULL"},
};

TEST_F(PickupTest, BagPickUpStoresRemovesAnnouncesAndFreezesUnderThePreview) {
    for (const BagCase& c : kBagCases) {
        SCOPED_TRACE(c.operation);
        // Cell, count, messages, preview and button are all put back for each row, because the row
        // before changed every one of them.
        bag(0).ResetSlot();
        manager->freeSlots = 3;
        messages->shown.clear();
        preview->gameObject()->setActive(false);
        button->setActive(true);

        pick->*c.object = item(c.itemName, c.type)->gameObject();
        press(c.operation);
        EXPECT_EQ(bag(0).itemName, c.itemName);
        EXPECT_EQ(manager->freeSlots, 2);
        // Comparing the whole list also catches a second announcement for one pick-up.
        EXPECT_EQ(messages->shown, std::vector<std::string>{c.announcement});
        EXPECT_TRUE(previewShown());
        EXPECT_FALSE(button->activeSelf());
        EXPECT_TRUE(frozen());
        EXPECT_FALSE(gone(std::string(c.itemName) + " Object")) << "removal waits for the end of the frame";

        frames(1);
        EXPECT_TRUE(gone(std::string(c.itemName) + " Object"));
        // The freeze outlasts the removal of the object; it ends by this call and not by time
        // passing.
        pick->TimeRecover();
        EXPECT_FALSE(frozen());
    }
}

TEST_F(PickupTest, FullInventoryAnnouncesTheRowsMessageAndLeavesTheObject) {
    // The bag cells are empty here, so the count of 0 is the sole reason for the refusal.
    manager->freeSlots = 0;
    for (const BagCase& c : kBagCases) {
        SCOPED_TRACE(c.operation);
        messages->shown.clear();
        pick->*c.object = item(c.itemName, c.type)->gameObject();
        press(c.operation);
        // Removal would take effect at the end of a frame, so one has to pass before the object
        // can be said to have stayed.
        frames(1);
        EXPECT_EQ(messages->shown, std::vector<std::string>{c.fullMessage});
        EXPECT_FALSE(gone(std::string(c.itemName) + " Object"));
        EXPECT_TRUE(bag(0).Empty);
        EXPECT_FALSE(previewShown());
        EXPECT_TRUE(button->activeSelf());
        EXPECT_FALSE(frozen());
    }
}

// Frames go on running during the freeze, but game time does not advance with them. A timer based
// on game time could therefore never end the freeze, and TimeRecover has to be called from
// outside.
TEST_F(PickupTest, TheFreezeHoldsGameTimeUntilTimeRecover) {
    pick->gameObjectToDestroy = item("KEY", ItemClass::Key)->gameObject();
    pick->Key();
    const float before = world.time().time();
    frames(10);
    EXPECT_EQ(world.time().time(), before);
    pick->TimeRecover();
    frames(1);
    EXPECT_GT(world.time().time(), before);
    EXPECT_FALSE(button->activeSelf()) << "only the level brings the gameplay controls back";
}

// One weapon operation with the cell it fills and the way it is announced.
struct WeaponCase {
    const char* operation;
    const char* cell;
    const char* fixedAnnouncement;  // nullptr: the record's name in red
};

// Two weapons are offered to each cell. GUN is stored; SPARE finds the cell taken, yet its object
// is removed, announced and counted all the same. Four operations with two weapons each bring the
// gun count to 8.
TEST_F(PickupTest, WeaponsGoToTheirCellsAndCountEvenWhenTheCellIsTaken) {
    const WeaponCase cases[] = {
        {"PickHandGun", "Handgun Cell", "YOU GOT<color=red> HANDGUN</color>"},
        {"PickMelee", "Melee Cell", nullptr},
        {"PickRifle", "Rifle Cell", nullptr},
        {"PickShotGun", "Shotgun Cell", nullptr},
    };
    manager->freeSlots = 0;  // weapons never check the bag
    int guns = 0;
    for (const WeaponCase& c : cases) {
        for (const std::string name : {"GUN", "SPARE"}) {
            SCOPED_TRACE(std::string(c.operation) + " " + name);
            messages->shown.clear();
            // Emptied so that a fixed announcement, which leaves Name alone, can be told from one
            // that writes the record's name.
            pick->Name.clear();
            // The GUN round before leaves the game frozen and the panel up. Both are undone here,
            // or the SPARE round would seem to have caused them.
            pick->TimeRecover();
            previewPanel->setActive(false);
            pick->gameObjectToDestroy = item(name, ItemClass::Firegun)->gameObject();
            press(c.operation);
            frames(1);
            EXPECT_EQ(cell(c.cell).itemName, "GUN") << "an occupied cell keeps its weapon";
            EXPECT_TRUE(gone(name + " Object"));
            EXPECT_EQ(weapons->currentGuns, ++guns);
            EXPECT_EQ(messages->shown, std::vector<std::string>{c.fixedAnnouncement
                                                                    ? std::string(c.fixedAnnouncement)
                                                                    : "YOU GOT <color=red>" + name + "</color>"});
            EXPECT_EQ(pick->Name, c.fixedAnnouncement ? std::string() : name) << "a named message keeps the name";
            // Nothing stored brings no preview up, and no freeze without it.
            EXPECT_EQ(previewShown(), name == "GUN");
            // Preview and freeze go together: a freeze without a visible preview would leave the
            // player no OK to press.
            EXPECT_EQ(frozen(), name == "GUN");
        }
    }
}

// The opening words for the three kinds of announcement in one language, and the record's name as
// that language should show it.
struct LanguageCase {
    const char* language;
    const char* key;
    const char* medkit;
    const char* rifle;
    const char* name;
};

// The text is the opening words, the name in the current language and the closing tag. A French
// key gives "vous avez <color=Yellow>X fr</color>". The function is called directly, so nothing is
// picked up and one record serves all three kinds.
TEST_F(PickupTest, KeyMedkitAndRifleAnnounceInTheCurrentLanguage) {
    const LanguageCase cases[] = {
        {"English", "YOU GOT <color=Yellow>", "YOU GOT <color=green>", "YOU GOT <color=red>", "X"},
        {"Chinese", "你得到 <color=Yellow>", "你得到 <color=green>", "你得到 <color=red>", "X ch"},
        {"Japanese", "あなたが得た <color=Yellow>", "あなたが得た <color=green>", "あなたが得た <color=red>", "X jp"},
        {"French", "vous avez <color=Yellow>", "vous avez <color=green>", "vous avez <color=red>", "X fr"},
        {"German", "du hast <color=Yellow>", "du hast <color=green>", "du hast <color=red>", "X de"},
        {"Italian", "tu hai <color=Yellow>", "tu hai <color=green>", "tu hai <color=red>", "X it"},
        {"Portuguese", "você tem <color=Yellow>", "você tem <color=green>", "você tem <color=red>", "X pt"},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(world.service<platform::Localization>().setLanguage(c.language));
        const Items* record = item("X", ItemClass::Key);
        for (auto kind : {Pick_Item::Announcement::Key, Pick_Item::Announcement::Medkit,
                          Pick_Item::Announcement::Rifle}) {
            const char* prefix = kind == Pick_Item::Announcement::Key      ? c.key
                                 : kind == Pick_Item::Announcement::Medkit ? c.medkit
                                                                           : c.rifle;
            // Cleared before each kind, so the name found afterwards was written by this call.
            pick->Name.clear();
            EXPECT_EQ(pick->localizedAnnouncement(*record, kind), std::string(prefix) + c.name + "</color>");
            EXPECT_EQ(pick->Name, c.name);
        }
    }
}

// An announcement is the one part of a pick-up that depends on the language. With no text for it,
// storing, removing, counting and freezing must still happen, and Name keeps its old value.
TEST_F(PickupTest, UnsupportedLanguageStoresAndFreezesWithoutAnnouncing) {
    // Written straight into the store, past setLanguage, as a value left behind in saved
    // preferences would be.
    store.setString(platform::Localization::kStoreKey, "Klingon");
    pick->Name = "before";
    pick->gameObjectToDestroy = item("GARAGE KEY", ItemClass::GarageKey)->gameObject();
    pick->Key();
    frames(1);
    EXPECT_EQ(bag(0).itemName, "GARAGE KEY");
    EXPECT_TRUE(gone("GARAGE KEY Object"));
    EXPECT_TRUE(previewShown());
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_EQ(pick->Name, "before");

    // Ends the first freeze, so that the frozen state checked below belongs to the rifle.
    pick->TimeRecover();
    pick->gameObjectToDestroy = item("RIFLE", ItemClass::Rifle)->gameObject();
    pick->PickRifle();
    EXPECT_EQ(cell("Rifle Cell").itemName, "RIFLE");
    EXPECT_EQ(weapons->currentGuns, 1);
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(messages->shown.empty());
}

// None of the picker's object fields is set, so all fifteen operations must return before they
// touch the count, the button or the preview. Weapons matter most here, since they count a gun
// even when nothing is stored.
TEST_F(PickupTest, NothingInReachDoesNothing) {
    const char* operations[] = {"Health", "Water",       "Food",      "AppleFood",  "Key",
                                "Medkit", "C4",          "Ammo",      "AmmoGlock",  "AmmoColt",
                                "AmmoGun", "PickHandGun", "PickMelee", "PickRifle", "PickShotGun"};
    platform::LogCapture log;
    for (const char* operation : operations) {
        SCOPED_TRACE(operation);
        press(operation);
        EXPECT_TRUE(messages->shown.empty());
        EXPECT_FALSE(previewShown());
        EXPECT_TRUE(button->activeSelf());
        EXPECT_FALSE(frozen());
    }
    EXPECT_EQ(manager->freeSlots, 3);
    EXPECT_EQ(weapons->currentGuns, 0);
    EXPECT_TRUE(log.contains("finds no object in reach"));
}

// The object outlives its pick-up until the end of the frame. The round with 0 frames presses
// again while it still exists but is already taken, and the round with 1 frame presses after it
// has gone. Both must do nothing, or one charge could be stored twice.
TEST_F(PickupTest, ASecondPressOnATakenObjectDoesNothing) {
    pick->gameObjectToDestroy = item("C4", ItemClass::C4)->gameObject();
    for (int frameBetween : {0, 1}) {
        SCOPED_TRACE(frameBetween);
        pick->C4();
        pick->TimeRecover();
        // The traces of the first press are removed, so whatever shows up later comes from the
        // second.
        messages->shown.clear();
        preview->gameObject()->setActive(false);
        frames(frameBetween);
        pick->C4();
        // A different operation reads the same field, so the taken object must be refused there
        // too, before a gun is counted.
        pick->PickHandGun();
        EXPECT_TRUE(messages->shown.empty());
        EXPECT_FALSE(previewShown());
        EXPECT_FALSE(frozen());
        EXPECT_EQ(manager->freeSlots, 2) << "stored once";
        EXPECT_EQ(weapons->currentGuns, 0);
        // Prepares the second round: the old object is allowed to disappear, the cell and count go
        // back to empty, and a new charge is placed.
        if (frameBetween == 0) {
            frames(1);
            bag(0).ResetSlot();
            manager->freeSlots = 3;
            pick->gameObjectToDestroy = item("C4", ItemClass::C4)->gameObject();
        }
    }
}

// An object without an Items record has nothing to store, so it must not be removed either. The
// log names the object, which tells a level builder where the record is needed.
TEST_F(PickupTest, ObjectWithoutItemRecordStaysAndIsReported) {
    platform::LogCapture log;
    pick->gameObjectToDestroy = world.createObject("Rock");
    pick->Key();
    frames(1);
    EXPECT_FALSE(gone("Rock"));
    EXPECT_FALSE(frozen());
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_TRUE(log.contains("no item record on 'Rock'"));
}

// Counting and previewing are extras to a pick-up. When their targets are missing each is reported
// and skipped, while the weapon still reaches its cell and leaves the level.
TEST_F(PickupTest, MissingWeaponInventoryOrPreviewIsReportedAndThePickUpGoesOnUnfrozen) {
    world.destroy(weapons);
    pick->slots = nullptr;
    // Lets the destroyed weapon component really go before the pick-up looks for it.
    frames(1);
    platform::LogCapture log;
    pick->gameObjectToDestroy = item("GLOCK", ItemClass::HandGun)->gameObject();
    pick->PickHandGun();
    frames(1);
    EXPECT_EQ(cell("Handgun Cell").itemName, "GLOCK");
    EXPECT_TRUE(gone("GLOCK Object"));
    EXPECT_FALSE(frozen()) << "no preview, so nothing could end the freeze";
    EXPECT_TRUE(button->activeSelf());
    EXPECT_TRUE(log.contains("the gun is not counted"));
    EXPECT_TRUE(log.contains("the pick-up preview is not shown"));
}

// Follows items from the level to their use. The key lands in cell 0 and the kit in cell 1, so the
// free count goes from 3 to 1 and returns to 3 once both are used.
TEST_F(PickupTest, PickedUpKeyOpensItsDoorWithoutThePreviewAndAMedkitHeals) {
    platform::GameObject* doorObject = world.createObject("Garage Door");
    auto* door = doorObject->addComponent<inventory_test::DoorProbe>();
    Items* key = item("GARAGE KEY", ItemClass::GarageKey);
    // The door is set on the record in the level; the unlock further down shows that the pick-up
    // carried it into the cell.
    key->TargetObject = doorObject;
    pick->gameObjectToDestroy = key->gameObject();
    pick->Key();
    pick->gameObjectToDestroy = item("MEDKIT", ItemClass::Medikit)->gameObject();
    pick->Medkit();
    pick->TimeRecover();
    frames(1);
    // Preview and panel are hidden by hand, so that the checks after the key's use would notice if
    // using it brought them up again.
    preview->gameObject()->setActive(false);
    previewPanel->setActive(false);

    manager->OpenInventory();
    select(bag(0));
    manager->UseItem();
    EXPECT_EQ(door->unlocks, 1);
    EXPECT_FALSE(previewShown());
    EXPECT_FALSE(previewPanel->activeSelf());

    character->currentHealth = 40.f;
    // Using the key closed the inventory, so it is opened again for the kit.
    manager->OpenInventory();
    select(bag(1));
    manager->UseItem();
    EXPECT_EQ(character->currentHealth, 100.f);
    EXPECT_EQ(manager->freeSlots, 3);
}

// Every way the inventory hands room back, then a bag filled by pick-ups: each bag pick-up is
// refused as full and leaves its object, and the game is frozen exactly while the preview (and
// the OK inside it) is on screen, whatever the free count says.
struct ReleaseCase {
    const char* what;
    const char* cell;
    ItemClass type;
    bool used;  // used up rather than dropped
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as
// ReleaseCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.what; }

// Adds the release case as a parameter to the pick-up fixture, so the one long test below runs
// once for each way of freeing a cell.
class PickupAfterRelease : public PickupTest, public ::testing::WithParamInterface<ReleaseCase> {
protected:
    // What the preview's OK does in a level.
    void ok() {
        pick->TimeRecover();
        previewPanel->setActive(false);
        // TimeRecover ends the freeze but leaves the gameplay button hidden, so that is brought
        // back here as well.
        button->setActive(true);
    }
    // Checks that freeze and preview agree, in both directions. If the game is frozen it then
    // presses OK, so the next pick-up starts from a running game with the preview out of sight.
    void expectFrozenOnlyUnderThePreview(const std::string& after) {
        EXPECT_EQ(frozen(), previewShown()) << "after " << after;
        if (frozen()) ok();
    }
};

// Releases one cell, fills the bag with C4 and then tries all the bag operations and all the
// weapons. The free count can end above the number of empty cells: dropping the handgun raises it
// from 3 to 4, and three charges bring it down to 1 with the bag full. The refusal must then come
// from the cells.
TEST_P(PickupAfterRelease, AFullBagRefusesEveryBagPickUpAndNothingFreezesUnseen) {
    const ReleaseCase& c = GetParam();
    auto* door = world.createObject("Door")->addComponent<inventory_test::DoorProbe>();
    // A bag item goes in through the manager, so the free count drops to 2 before the release. A
    // dedicated cell is filled by hand, which leaves the count at 3.
    if (std::string(c.cell).starts_with("Bag"))
        manager->AddItem("held", "", platform::AssetRef{"ui/held.png"}, c.type, 0, 0.f, nullptr, nullptr);
    else
        fill(cell(c.cell), c.type, "held", door->gameObject());
    manager->OpenInventory();
    select(cell(c.cell));
    if (c.used) manager->UseItem();
    else manager->DestroyItem();
    manager->CloseInventory();
    // The rest of the test means nothing unless the cell was really released, so it stops here if
    // not.
    ASSERT_TRUE(cell(c.cell).Empty);

    int stored = 0;
    // Cells fill from the front, so C4 in the last one means the bag is full. An axe dropped into
    // cell 0 leaves room for two charges, while a bag item dropped for good leaves room for three.
    // The limit of 5 ends the loop even if the last cell never fills.
    for (int i = 0; i < 5 && !bag(2).itemName.starts_with("C4"); ++i) {
        pick->gameObjectToDestroy = item("C4 " + std::to_string(i), ItemClass::C4)->gameObject();
        pick->C4();
        EXPECT_TRUE(previewShown());
        expectFrozenOnlyUnderThePreview("storing C4 " + std::to_string(i));
        ++stored;
    }
    // The names are kept to prove later that the refused pick-ups changed no cell. An empty name
    // means an empty cell.
    std::vector<std::string> held;
    for (int i = 0; i < 3; ++i) held.push_back(bag(i).itemName);
    EXPECT_EQ(std::count(held.begin(), held.end(), ""), 0) << "the bag is full";
    EXPECT_LE(stored, 3);
    frames(1);

    for (const BagCase& b : kBagCases) {
        SCOPED_TRACE(b.operation);
        messages->shown.clear();
        pick->*b.object = item(b.itemName, b.type)->gameObject();
        press(b.operation);
        // A refusal shows no preview, so this also requires that the game keeps running.
        expectFrozenOnlyUnderThePreview(b.operation);
        frames(1);
        EXPECT_EQ(messages->shown, std::vector<std::string>{b.fullMessage});
        EXPECT_FALSE(gone(std::string(b.itemName) + " Object")) << "a refused item stays in the level";
        // A refusal must leave the gameplay button visible, because no OK follows that could bring
        // it back.
        EXPECT_TRUE(button->activeSelf());
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bag(i).itemName, held[i]);

    // Weapons keep their own cells and count every pick-up, stored or not.
    int guns = 0;
    // A full bag has no effect on weapons. GUN finds its cell empty and raises the preview, SPARE
    // does not, and the count still rises to 8.
    for (const char* operation : {"PickHandGun", "PickMelee", "PickRifle", "PickShotGun"}) {
        for (const std::string name : {"GUN", "SPARE"}) {
            SCOPED_TRACE(std::string(operation) + " " + name);
            pick->gameObjectToDestroy = item(name, ItemClass::Firegun)->gameObject();
            press(operation);
            expectFrozenOnlyUnderThePreview(operation);
            frames(1);
            EXPECT_TRUE(gone(name + " Object"));
            EXPECT_EQ(weapons->currentGuns, ++guns);
        }
    }
}

// The cases cover items destroyed on dropping, items moved back into the bag, and items used up.
// They differ in how many bag cells and how much free count they leave behind.
INSTANTIATE_TEST_SUITE_P(
    Pickup, PickupAfterRelease,
    ::testing::Values(ReleaseCase{"a bag item dropped", "Bag 0", ItemClass::Eatable, false},
                      ReleaseCase{"the handgun dropped", "Handgun Cell", ItemClass::HandGun, false},
                      ReleaseCase{"the rifle dropped", "Rifle Cell", ItemClass::Rifle, false},
                      ReleaseCase{"the shotgun dropped", "Shotgun Cell", ItemClass::shotGun, false},
                      ReleaseCase{"the rocket launcher dropped", "RPG Cell", ItemClass::RPG, false},
                      ReleaseCase{"the axe dropped into the bag", "Melee Cell", ItemClass::Melee, false},
                      ReleaseCase{"a firearm dropped into the bag", "Firearm Cell", ItemClass::Firegun, false},
                      ReleaseCase{"a key dropped into the bag", "Key Cell", ItemClass::Key, false},
                      ReleaseCase{"a door key used from the key cell", "Key Cell", ItemClass::GarageKey, true},
                      ReleaseCase{"a medical kit used", "Bag 0", ItemClass::Medikit, true}),
    [](const ::testing::TestParamInfo<ReleaseCase>& info) {
        // Test names may hold no spaces, so only letters and digits are kept: "a bag item dropped"
        // becomes "abagitemdropped". The results must differ from one another, or the suite cannot
        // be registered.
        std::string name;
        // The cast in the check below is needed because isalnum is undefined for negative char
        // values.
        for (char ch : std::string(info.param.what))
            if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
        return name;
    });

// The trigger handlers are called directly with a collider, so no physics step is involved. Both
// must check whose collider it is: a zombie that stays must not show the button, and one that
// leaves must not take it from a player still standing there.
TEST_F(PickupTest, KeyButtonShowsWhileThePlayerStaysAndHidesWithTheHintOnExit) {
    platform::GameObject* hint = world.createObject("Hand Hint");
    platform::GameObject* keyButton = world.createObject("Key Button");
    hint->setActive(false);
    keyButton->setActive(false);
    auto* firstKey = world.createObject("Key Trigger")->addComponent<gloam::FirstKey>();
    firstKey->handIndicator = hint;
    firstKey->button = keyButton;
    auto* playerBody = playerObject->addComponent<platform::SphereCollider>();
    platform::GameObject* zombie = world.createObject("Zombie");
    zombie->setTag("Zombie");
    auto* other = zombie->addComponent<platform::SphereCollider>();
    frames(1);

    firstKey->onTriggerStay(other);
    EXPECT_FALSE(keyButton->activeSelf());
    firstKey->onTriggerStay(playerBody);
    EXPECT_TRUE(keyButton->activeSelf());
    EXPECT_FALSE(hint->activeSelf()) << "staying never shows the hint";

    // Staying never shows the hint, so it is switched on by hand to give the exit something to
    // hide.
    hint->setActive(true);
    firstKey->onTriggerExit(other);
    EXPECT_TRUE(keyButton->activeSelf());
    EXPECT_TRUE(hint->activeSelf());
    firstKey->onTriggerExit(playerBody);
    EXPECT_FALSE(keyButton->activeSelf());
    EXPECT_FALSE(hint->activeSelf());
}

}  // namespace

namespace {

// Puts an ammunition store on the player and sets up a box holding twelve handgun rounds. The
// frame at the end starts the box, and its one-second wait for the player runs from there.
class AmmoCollectTest : public InventoryWorld {
protected:
    AmmoCollectTest() {
        ammo = playerObject->addComponent<platform::AmmoStore>();
        collect = world.createObject("Ammo Box")->addComponent<gloam::AmmoCollect>();
        collect->weaponName = "Handgun";
        collect->ammoAmount = 12;
        frames(1);
    }
    platform::AmmoStore* ammo = nullptr;
    gloam::AmmoCollect* collect = nullptr;
};

// A frame lasts 0.02 s. After 49 frames, at 0.98 s, the reference must still be null; two more
// make 1.02 s and it must be set.
TEST_F(AmmoCollectTest, FindsThePlayerOneSecondAfterStart) {
    frames(49);  // 0.98 s since start
    EXPECT_EQ(collect->Player.get(), nullptr);
    frames(2);
    EXPECT_EQ(collect->Player.get(), playerObject);
}

// The box does not run out: three presses give 12, 24 and 36 rounds. Anything that should limit it
// has to come from outside the component.
TEST_F(AmmoCollectTest, EveryPressAddsTheAmountWithoutLimitAndKeepsTheObject) {
    // One full second, so the box has found the player before the first press.
    frames(50);
    for (int press = 1; press <= 3; ++press) {
        ASSERT_TRUE(platform::invokeByName(*collect, "AmmoPickButton"));
        EXPECT_EQ(ammo->count("Handgun"), 12 * press);
    }
    // The box takes the store from the player by itself; the test never assigns it.
    EXPECT_EQ(collect->ammoManager.get(), ammo);
    EXPECT_EQ(ammo->count("Shotgun"), 0);
    // A removal would show only after a frame, so one passes before the box is looked up.
    frames(1);
    EXPECT_NE(world.find("Ammo Box"), nullptr);
}

// A press before the player is known and a press with an unlisted name both leave the store
// unchanged and are logged.
TEST_F(AmmoCollectTest, UnknownEntryOrNoPlayerAddsNothingAndIsReported) {
    platform::LogCapture log;
    collect->AmmoPickButton();  // before the player is found
    EXPECT_TRUE(log.contains("no Player found yet"));
    frames(50);
    collect->weaponName = "Handgunn";
    // The number of entries is kept because a misspelt name must not add a new entry to the store,
    // which would hide the mistake.
    const std::size_t entries = ammo->ammoList.size();
    collect->AmmoPickButton();
    EXPECT_EQ(ammo->ammoList.size(), entries);
    EXPECT_EQ(ammo->count("Handgun"), 0);
    EXPECT_TRUE(log.contains("lists no 'Handgunn'"));
}

}  // namespace
