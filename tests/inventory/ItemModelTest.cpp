// Item classes and their labels, the cells' fill, reset and selection, and the item record's
// forwarding to the manager and its examine position.

#include <gtest/gtest.h>

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "inventory/ItemClass.h"
#include "inventory/Items.h"
#include "platform/core/Log.h"
#include "platform/scene/Validator.h"
#include "tests/inventory/InventoryWorld.h"
#include "tests/platform/store/TempFolder.h"

namespace {

using gloam::ItemClass;
using inventory_test::InventoryWorld;
using inventory_test::kDefaultIcon;

// The rows must stay in value order without gaps, because each value also serves as the position
// in the enum's name list: the row for 20 reads names[20]. Names and labels are listed apart since
// neither follows from the other: G63kAmmo is labelled "G36K AMMO", while WaterBottle keeps its
// spelling.
TEST(ItemClassTest, ValuesNamesAndLabels) {
    struct Case {
        int value;
        const char* name;
        const char* label;  // nullptr: no label
    };
    const Case cases[] = {
        {0, "NONE", "NONE"},
        {1, "Firegun", "FIREGUN"},
        {2, "Melee", "MELEE"},
        {3, "Ammo", "AMMO"},
        {4, "Flashlight", "FLASHLIGHT"},
        {5, "FlashlightBatteries", "FLASHLIGHT BATTERY"},
        {6, "DigitalCamera", "DIGITAL CAMERA"},
        {7, "Medikit", "MEDIKIT"},
        {8, "Eatable", "EATABLE"},
        {9, "Key", "KEY"},
        {10, "MainDoorKey", nullptr},
        {11, "UpperRoomKey", nullptr},
        {12, "GarageKey", nullptr},
        {13, "BackDoorKey", nullptr},
        {14, "OnlyExamination", nullptr},
        {15, "lighter", "LIGHTER"},
        {16, "Jack", "JACK"},
        {17, "Tyre", "TYRE"},
        {18, "WaterBottle", "WaterBottle"},
        {19, "C4", "C4"},
        {20, "G63kAmmo", "G36K AMMO"},
        {21, "GlockAmmo", "GLOCK AMMO"},
        {22, "Necklace", nullptr},
        {23, "HandGunAmmo", nullptr},
        {24, "RifleAmmo", nullptr},
        {25, "ShotGunAmmo", nullptr},
        {26, "HandGun", nullptr},
        {27, "Rifle", nullptr},
        {28, "shotGun", nullptr},
        {29, "RPG", nullptr},
    };
    // The null pointer carries only the type, by which argument-dependent lookup finds the enum's
    // own describeEnum.
    const platform::EnumNames names = describeEnum(static_cast<ItemClass*>(nullptr));
    // An assertion that ends the test, because the loop would otherwise index past a shorter list.
    ASSERT_EQ(names.size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(names[c.value].first, c.name);
        EXPECT_EQ(names[c.value].second, c.value);
        const char* label = gloam::itemClassLabel(static_cast<ItemClass>(c.value));
        if (c.label) {
            ASSERT_NE(label, nullptr);
            EXPECT_STREQ(label, c.label);
        } else {
            EXPECT_EQ(label, nullptr);
        }
    }
}

class SlotsTest : public InventoryWorld {};

// One fill reaches three places: the cell's fields, the cell's own picture, and the shared
// preview, whose hidden panel it also opens.
TEST_F(SlotsTest, FillShowsTheItemAndThePreview) {
    gloam::slots& c = bag(0);
    auto* door = world.createObject("Door");
    auto* axe = world.createObject("Axe");
    c.UpdateSlots("Garage Key", "opens the garage", platform::AssetRef{"ui/key.png"}, ItemClass::GarageKey, 7, 12.f,
                  door, axe);
    EXPECT_FALSE(c.Empty);
    EXPECT_EQ(c.itemName, "Garage Key");
    EXPECT_EQ(c.itemInfo, "opens the garage");
    EXPECT_EQ(c.itemType, ItemClass::GarageKey);
    EXPECT_EQ(c.AmmosQuantity, 7);
    EXPECT_EQ(c.HealthValue, 12.f);
    EXPECT_EQ(c.TargetObject.get(), door);
    EXPECT_EQ(c.WeaponTarget.get(), axe);
    EXPECT_EQ(picture("Bag 0"), "ui/key.png");
    EXPECT_EQ(preview->sprite.path, "ui/key.png");
    EXPECT_TRUE(previewPanel->activeSelf());
}

// UpdateSlots2 changes the cell and the preview's picture just as UpdateSlots does, but does not
// open the panel.
TEST_F(SlotsTest, SecondFillLeavesThePreviewPanelAlone) {
    bag(0).UpdateSlots2("Jack", "", platform::AssetRef{"ui/jack.png"}, ItemClass::Jack, 0, 0.f, nullptr, nullptr);
    EXPECT_FALSE(previewPanel->activeSelf());
    EXPECT_EQ(preview->sprite.path, "ui/jack.png");
    EXPECT_EQ(picture("Bag 0"), "ui/jack.png");
    EXPECT_FALSE(bag(0).Empty);
}

// The class decides whether a cell counts as taken. With NONE the name is still stored, so a name
// in a cell does not prove that it holds an item.
TEST_F(SlotsTest, FillWithClassNoneStaysEmpty) {
    bag(0).UpdateSlots("Ghost", "", platform::AssetRef{"ui/ghost.png"}, ItemClass::NONE, 0, 0.f, nullptr, nullptr);
    EXPECT_TRUE(bag(0).Empty);
    EXPECT_EQ(picture("Bag 0"), kDefaultIcon);
    EXPECT_EQ(bag(0).itemName, "Ghost");
}

TEST_F(SlotsTest, ResetEmptiesTheCellAndClearsThePreview) {
    fill(bag(0), ItemClass::Tyre, "tyre");
    bag(0).ResetSlot();
    EXPECT_TRUE(bag(0).Empty);
    EXPECT_EQ(bag(0).itemType, ItemClass::NONE);
    EXPECT_EQ(bag(0).itemName, "");
    EXPECT_EQ(bag(0).TargetObject.get(), nullptr);
    // The two pictures reset differently: the cell goes back to its default icon, while the
    // preview is left with no sprite at all.
    EXPECT_EQ(picture("Bag 0"), kDefaultIcon);
    EXPECT_TRUE(preview->sprite.empty());
}

// Selecting sets selectedSlot at once, but the label is brought up to date in the next frame,
// hence the frame before each label check.
TEST_F(SlotsTest, SelectionAndTheSlotLabel) {
    fill(bag(0), ItemClass::WaterBottle, "water");
    fill(bag(1), ItemClass::RifleAmmo, "rounds");
    select(bag(0));
    EXPECT_EQ(manager->selectedSlot.get(), bag(0).gameObject());
    EXPECT_FALSE(manager->emptySlot);
    frames(1);
    EXPECT_EQ(manager->slotType, "WaterBottle");

    // A class without a label keeps the label of the one before.
    select(bag(1));
    frames(1);
    EXPECT_EQ(manager->selectedSlotType, ItemClass::RifleAmmo);
    EXPECT_EQ(manager->slotType, "WaterBottle");

    bag(1).Deselected();
    EXPECT_EQ(manager->selectedSlot.get(), nullptr);
    // Deselecting clears the slot and leaves the type behind, so selectedSlotType describes a
    // current selection only while selectedSlot is set.
    EXPECT_EQ(manager->selectedSlotType, ItemClass::RifleAmmo);
}

TEST_F(SlotsTest, SelectedCellThatEmptiesIsReportedEmpty) {
    fill(bag(0), ItemClass::Jack, "jack");
    select(bag(0));
    bag(0).ResetSlot();
    // The flag still has its old value right after the reset; the manager notices the emptied cell
    // during the next frame.
    EXPECT_FALSE(manager->emptySlot);
    frames(1);
    EXPECT_TRUE(manager->emptySlot);
}

TEST_F(SlotsTest, ConsumedBagCellGivesItsCountBack) {
    fill(bag(1), ItemClass::Key, "Cellar Key");
    // Set by hand to match one filled cell out of three, so that consuming it must bring the count
    // from 2 back to 3.
    manager->freeSlots = 2;
    bag(1).consume();
    EXPECT_TRUE(bag(1).Empty);
    EXPECT_EQ(manager->freeSlots, 3);
    // Already empty: nothing to give back.
    bag(1).consume();
    EXPECT_EQ(manager->freeSlots, 3);
    // A dedicated cell holds no count of the bag.
    fill(cell("Key Cell"), ItemClass::Key, "Cellar Key");
    cell("Key Cell").consume();
    EXPECT_TRUE(cell("Key Cell").Empty);
    EXPECT_EQ(manager->freeSlots, 3);
}

class ItemsTest : public InventoryWorld {
protected:
    // Makes a pickup with every forwarded field set to a value that can be recognised. The French
    // name is there to show up if the wrong language were passed on. The closing frame runs after
    // position and fields are set, so the record takes its start position from the final place.
    gloam::Items& item(ItemClass type) {
        platform::GameObject* g = world.createObject("Pickable");
        g->transform()->setPosition({4.f, 0.5f, -2.f});
        auto* record = g->addComponent<gloam::Items>();
        record->itemName = "Medical Kit";
        record->itemName_Fr = "Trousse";
        record->itemInfo = "heals";
        record->itemType = type;
        record->itemIcon.path = "ui/kit.png";
        record->AmmosQuantity = 30;
        record->HealthValue = 25.f;
        record->Distance = 2.f;
        frames(1);
        return *record;
    }
};

// AddItem takes the first free bag cell and lowers the count from 3 to 2.
TEST_F(ItemsTest, AddOperationsForwardTheEnglishRecord) {
    gloam::Items& kit = item(ItemClass::Medikit);
    kit.AddItem();
    EXPECT_EQ(bag(0).itemName, "Medical Kit");
    EXPECT_EQ(bag(0).itemInfo, "heals");
    EXPECT_EQ(bag(0).itemType, ItemClass::Medikit);
    EXPECT_EQ(bag(0).AmmosQuantity, 30);
    EXPECT_EQ(bag(0).HealthValue, 25.f);
    EXPECT_EQ(picture("Bag 0"), "ui/kit.png");
    EXPECT_EQ(manager->freeSlots, 2);

    struct Case {
        void (gloam::Items::*add)();
        const char* cellName;
    };
    // The same Medikit record goes into each weapon cell, which shows that the operation called,
    // and not the item's class, chooses the cell.
    for (const Case& c : {Case{&gloam::Items::AddHandGun, "Handgun Cell"}, Case{&gloam::Items::AddMelee, "Melee Cell"},
                          Case{&gloam::Items::AddShotGun, "Shotgun Cell"}, Case{&gloam::Items::AddRifle, "Rifle Cell"},
                          Case{&gloam::Items::AddRPG, "RPG Cell"}}) {
        (kit.*c.add)();
        EXPECT_EQ(cell(c.cellName).itemName, "Medical Kit") << c.cellName;
    }
    // Five more adds have left the count at 2, since weapon cells take nothing from the bag.
    EXPECT_EQ(manager->freeSlots, 2);
    EXPECT_TRUE(bag(1).Empty);
}

TEST_F(ItemsTest, WithoutAManagerNothingIsStored) {
    gloam::Items& kit = item(ItemClass::Medikit);
    world.destroy(manager->gameObject());
    // Lets the destruction take effect before the add; the log capture starts afterwards, so it
    // holds only what AddItem reports.
    frames(1);
    platform::LogCapture log;
    kit.AddItem();
    EXPECT_TRUE(log.contains("finds no inventory manager", platform::LogLevel::Warning));
}

TEST_F(ItemsTest, ExamineHoldsTheObjectBeforeTheCamera) {
    camera->transform()->setPosition({0.f, 1.5f, 0.f});
    // The quarter turn moves the camera's forward axis off its default, so a spot worked out
    // without the camera's rotation would miss.
    camera->transform()->setRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0.f, 1.f, 0.f)));
    gloam::Items& record = item(ItemClass::OnlyExamination);
    // The tilt comes after item() has run its frame, yet the test ends by expecting no rotation:
    // RestorePos must not bring back the pose that Examine found.
    record.gameObject()->transform()->setRotation(glm::angleAxis(glm::radians(30.f), glm::vec3(1.f, 0.f, 0.f)));
    // The factor 2 is the Distance that item() gives the record.
    const glm::vec3 expected = camera->transform()->position() + camera->transform()->forward() * 2.f;
    EXPECT_EQ(record.startPos, glm::vec3(4.f, 0.5f, -2.f));
    frames(1);
    record.Examine();
    const glm::vec3 held = record.transform()->position();
    EXPECT_NEAR(glm::distance(held, expected), 0.f, 1e-5f);

    record.RestorePos();
    EXPECT_NEAR(glm::distance(record.transform()->position(), glm::vec3(4.f, 0.5f, -2.f)), 0.f, 1e-5f);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1. glm::quat takes w first, which makes this the identity.
    EXPECT_NEAR(glm::abs(glm::dot(record.transform()->rotation(), glm::quat(1.f, 0.f, 0.f, 0.f))), 1.f, 1e-5f);
}

// The object keeps its Player tag, so the lookup goes by name. endPos stays at zero through three
// frames, one in item() and two here.
TEST_F(ItemsTest, NoPlayerNamedPlayerLeavesTheExamineSpot) {
    playerObject->setName("Hero");
    gloam::Items& record = item(ItemClass::OnlyExamination);
    frames(2);
    EXPECT_EQ(record.endPos, glm::vec3(0.f));
}

// The first object has all seven names and must yield no message. The second lacks two, and both
// are reported in a single entry. The 6 after the file name is the row of the JSON text where the
// second object opens, counting from 1, so reflowing the text changes the expected message.
TEST(ItemNameCheckTest, ValidateNamesEachItemThatLacksANameInOneOfTheSevenLanguages) {
    TempFolder folder;
    TempFolder::write(folder.file("Keys.json"), R"({ "format": 1,
  "objects": [
    { "id": 1, "name": "Named Key", "components": [ { "type": "Items", "fields": {
        "itemName": "KEY", "itemName_Ch": "钥匙", "itemName_Jp": "鍵", "itemName_Fr": "CLÉ",
        "itemName_German": "SCHLÜSSEL", "itemName_It": "CHIAVE", "itemName_Portugese": "CHAVE" } } ] },
    { "id": 2, "name": "Kitchen Key Pickup", "components": [ { "type": "Items", "fields": {
        "itemName": "Kitchen Key", "itemName_Ch": "厨房钥匙", "itemName_Fr": "clé de la cuisine",
        "itemName_It": "chiave della cucina", "itemName_Portugese": "chave da cozinha" } } ] }
  ] })");
    const platform::ValidationReport r = platform::validateContent(folder.path().string(), {"Keys.json"});
    EXPECT_EQ(r.lines, std::vector<std::string>{
                           "Keys.json:6: object 'Kitchen Key Pickup' (id 2): field 'Items.itemName_Jp, "
                           "Items.itemName_German': the item has no name in Japanese, German; picked up in that "
                           "language it is announced without one"});
}

}  // namespace
