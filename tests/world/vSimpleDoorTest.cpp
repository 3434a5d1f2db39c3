// The door of the levels run by gamecontroller: the button offer, presses from either side, the
// key search in the inventory and its texts, enemies walking in, closing and the nav obstacle.

#include <gtest/gtest.h>

#include <string>

#include "platform/packages/localization/Localization.h"
#include "platform/physics/Rigidbody.h"
#include "tests/world/DoorWorld.h"
#include "world/vSimpleDoor.h"

namespace {

using world_test::DoorWorld;

// The helpers set up what the locked-door tests share: the stored language and a door tied to the
// three bag cells. Cells may be filled after begin(), since the door searches them when it is
// pressed.
class vSimpleDoorTest : public DoorWorld<gloam::vSimpleDoor> {
protected:
    // The language goes straight into the store under the localization key. Tests change it
    // between two presses and expect the next text to follow, so the door must not keep the
    // language it found at start.
    void setLanguage(const std::string& name) {
        store().setString(platform::Localization::kStoreKey, name);
    }
    void lockWithKey(const std::string& keyName) {
        door->IsDoorLocked = true;
        door->UnlockObjectName = keyName;
        door->Inventoryslots = {bag[0], bag[1], bag[2]};
    }
};

// Start only prepares the obstacle: carving is on but the component is off, and it is the
// per-frame work that later switches it on for a locked or open door.
TEST_F(vSimpleDoorTest, StartFindsItsPartsAndParksTheObstacle) {
    begin();
    EXPECT_EQ(door->gameController.get(), controller);
    EXPECT_EQ(door->Aud.get(), doorObject->getComponent<platform::AudioSource>());
    EXPECT_EQ(door->navMeshObstacle.get(), obstacle);
    EXPECT_TRUE(obstacle->carving);
    EXPECT_FALSE(obstacle->enabled());
    EXPECT_TRUE(door->enabled());
}

TEST_F(vSimpleDoorTest, NoPivotSwitchesThePerFrameWorkOffWithAWarning) {
    door->pivot = nullptr;
    begin();
    EXPECT_FALSE(door->enabled());
    EXPECT_TRUE(log.contains("door 'Door': no pivot", platform::LogLevel::Warning));
}

// Entering does three things: it shows the button, hands the door to the controller and measures
// the angle. The leaf waits for a press, and 30 frames are more than the 23 a swing needs.
TEST_F(vSimpleDoorTest, PlayerEnteringIsOfferedTheButtonAndRegisteredButTheDoorStaysShut) {
    begin();
    enter(player, 45.f);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_EQ(controller->Door.get(), doorObject);
    EXPECT_NEAR(door->forwardDotVelocity, 45.f, 1e-3f);
    frames(30);
    EXPECT_EQ(leafAngle(), 0.f);
    EXPECT_FALSE(door->isInTransition);

    leave(player);
    EXPECT_FALSE(button->activeSelf());
}

// With autoOpen off the controller is not given the door either, so its own door button has
// nothing to open.
TEST_F(vSimpleDoorTest, AutoOpenOffOffersNoButton) {
    door->autoOpen = false;
    begin();
    enter(player, 0.f);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_EQ(controller->Door.get(), nullptr);
}

TEST_F(vSimpleDoorTest, TheControllersDoorButtonOpensTheRegisteredDoor) {
    begin();
    enter(player, 10.f);
    // The controller reaches the door through the reference that entering stored, so the enter
    // above has to come first. At 10 degrees the press swings to +90.
    controller->OpenDoor();
    EXPECT_TRUE(door->isInTransition);
    settle();
    EXPECT_TRUE(door->isOpen);
    EXPECT_FLOAT_EQ(leafAngle(), 90.f);
    EXPECT_FLOAT_EQ(pivot->transform()->localEulerAngles().y, 90.f);
}

// The limit belongs to the far side: 121.9 gives +90 and 122 gives -90. Inverse swaps the two
// results without moving the limit, so 0 gives -90 and 122 gives +90.
TEST_F(vSimpleDoorTest, PressSwingsAwayFromThePlayerOnEitherSideOf122Degrees) {
    struct Case {
        float angle;
        bool inverse;
        float openAngle;
    };
    for (const Case c : {Case{0.f, false, 90.f}, Case{121.9f, false, 90.f}, Case{122.f, false, -90.f},
                         Case{180.f, false, -90.f}, Case{0.f, true, -90.f}, Case{122.f, true, 90.f}}) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " inverse " << c.inverse);
        // The leaf and isOpen are reset between cases, because a press at a door that is still
        // open would start no swing.
        door->currentAngle.y = 0.f;
        door->isOpen = false;
        door->Inverse = c.inverse;
        if (!door->started()) begin();
        door->forwardDotVelocity = c.angle;
        door->OpenOnButton();
        settle();
        EXPECT_FLOAT_EQ(leafAngle(), c.openAngle);
        EXPECT_TRUE(door->isOpen);
    }
}

// At 0.02 s a frame the leaf turns 200 * 0.02 = 4 degrees. After 22 frames it stands at 88, and
// the 23rd would reach 92, so it stops at 90; only then does isOpen turn true and onOpen run.
TEST_F(vSimpleDoorTest, TheLeafTurnsAt200DegreesPerSecondAndRunsOnOpenAtTheEnd) {
    begin();
    int opened = 0;
    door->onOpen.addListener([&](const platform::Arg&) { ++opened; });
    door->forwardDotVelocity = 0.f;
    door->OpenOnButton();
    frames(1);
    EXPECT_NEAR(leafAngle(), 4.f, 1e-3f);
    frames(21);
    EXPECT_NEAR(leafAngle(), 88.f, 1e-3f);
    EXPECT_FALSE(door->isOpen);
    EXPECT_EQ(opened, 0);
    frames(1);
    EXPECT_TRUE(door->isOpen);
    EXPECT_FALSE(door->isInTransition);
    EXPECT_EQ(opened, 1);
}

TEST_F(vSimpleDoorTest, APressAtAnOpenDoorOpensNothingMore) {
    begin();
    int opened = 0;
    door->onOpen.addListener([&](const platform::Arg&) { ++opened; });
    door->OpenOnButton();
    settle();
    door->OpenOnButton();
    frames(5);
    EXPECT_FALSE(door->isInTransition);
    EXPECT_EQ(opened, 1);
}

// Being open withholds the button, yet leaving still starts the close. The leaf stays at 90
// through the whole delay and isInTransition turns true only when the swing back begins.
TEST_F(vSimpleDoorTest, PlayerAtAnOpenDoorGetsNoButtonAndLeavingClosesItAfterTheDelay) {
    begin();
    int closed = 0;
    door->onClose.addListener([&](const platform::Arg&) { ++closed; });
    door->Open();
    settle();
    ASSERT_TRUE(door->isOpen);

    enter(player, 0.f);
    EXPECT_FALSE(button->activeSelf());
    leave(player);
    frames(49);  // 0.98 s of the 1 s delay
    EXPECT_FALSE(door->isInTransition);
    EXPECT_FLOAT_EQ(leafAngle(), 90.f);
    // These two bring the total to 51 frames, or 1.02 s, past the 1 s delay.
    frames(2);
    EXPECT_TRUE(door->isInTransition);
    settle();
    EXPECT_EQ(leafAngle(), 0.f);
    EXPECT_FALSE(door->isOpen);
    EXPECT_EQ(closed, 1);
}

TEST_F(vSimpleDoorTest, AutoCloseOffKeepsTheDoorOpenAfterThePlayerLeaves) {
    door->autoClose = false;
    begin();
    door->Open();
    settle();
    leave(player);
    // 100 frames are 2 s, twice the closing delay, so a close that had been started would show.
    frames(100);
    EXPECT_TRUE(door->isOpen);
    EXPECT_FLOAT_EQ(leafAngle(), 90.f);
}

// Without a key name the refusal is not translated: the same English text appears for supported
// and unknown languages alike. A text in DoorCloseMsg replaces it.
TEST_F(vSimpleDoorTest, LockedWithoutKeyNameSaysDoorIsLockedInAnyLanguage) {
    door->IsDoorLocked = true;
    begin();
    for (const char* language : {"English", "German", "Japanese", "Klingon"}) {
        SCOPED_TRACE(language);
        setLanguage(language);
        // Clearing the text makes each language's press write it again instead of passing on the
        // previous result.
        message->text.clear();
        door->OpenOnButton();
        EXPECT_EQ(message->text, "Door is locked");
    }
    door->DoorCloseMsg = "THE BOLT HOLDS";
    door->OpenOnButton();
    EXPECT_EQ(message->text, "THE BOLT HOLDS");
    frames(30);
    EXPECT_EQ(leafAngle(), 0.f);
    EXPECT_TRUE(door->IsDoorLocked);
}

// The search does not stop at the first match: both matching cells are emptied and the rope
// between them stays.
TEST_F(vSimpleDoorTest, KeyInTwoCellsEmptiesBothGivesTheirPlacesBackAndOpens) {
    fill(*bag[0], "Garage Key");
    fill(*bag[1], "Rope");
    fill(*bag[2], "Garage Key");
    lockWithKey("Garage Key");
    begin();
    // The count is set by hand to match three full cells. Using up two keys must raise it from 0
    // to 2, the number of cells then empty.
    manager->freeSlots = 0;  // three items stored

    door->forwardDotVelocity = 10.f;
    door->OpenOnButton();
    EXPECT_TRUE(bag[0]->Empty);
    EXPECT_FALSE(bag[1]->Empty);
    EXPECT_TRUE(bag[2]->Empty);
    EXPECT_EQ(manager->freeSlots, emptyBagCells());
    EXPECT_TRUE(door->isNameFound);
    EXPECT_FALSE(door->IsDoorLocked);
    EXPECT_FALSE(door->locked);
    EXPECT_EQ(message->text, "You have used <color=yellow> Garage Key</color>");
    settle();
    EXPECT_FLOAT_EQ(leafAngle(), 90.f);
}

TEST_F(vSimpleDoorTest, AKeyUsedUpByTheDoorLeavesRoomForTheNextPickUp) {
    lockWithKey("Garage Key");
    begin();
    // Items go in through AddItem here, so the manager keeps its own count of free cells and the
    // door's correction is tested against it.
    auto store = [&](const std::string& name) {
        manager->AddItem(name, "", platform::AssetRef{"ui/" + name + ".png"}, gloam::ItemClass::Key, 0, 0.f, nullptr,
                         nullptr);
    };
    for (const char* name : {"Rope", "Garage Key", "Torch"}) store(name);
    ASSERT_EQ(manager->freeSlots, 0);

    door->OpenOnButton();
    ASSERT_TRUE(bag[1]->Empty);
    EXPECT_EQ(manager->freeSlots, 1);

    // The count of 1 and the emptied middle cell have to agree: the battery lands in that cell and
    // brings the count back to 0, after which the apple finds no room and replaces nothing.
    store("Battery");
    EXPECT_EQ(bag[1]->itemName, "Battery") << "the key's cell takes the next item";
    EXPECT_EQ(manager->freeSlots, 0);
    store("Apple");
    EXPECT_EQ(emptyBagCells(), 0);
    EXPECT_EQ(bag[1]->itemName, "Battery");
}

// Neither a difference in case nor a trailing space is forgiven. The refused press leaves both
// near matches in the bag and runs closedDoorMsg once.
TEST_F(vSimpleDoorTest, KeyNamesMatchExactly) {
    fill(*bag[0], "garage key");
    fill(*bag[1], "Garage Key ");
    lockWithKey("Garage Key");
    begin();
    int refused = 0;
    door->closedDoorMsg.addListener([&](const platform::Arg&) { ++refused; });
    door->OpenOnButton();
    EXPECT_FALSE(bag[0]->Empty);
    EXPECT_FALSE(bag[1]->Empty);
    EXPECT_TRUE(door->IsDoorLocked);
    EXPECT_EQ(message->text, "Door is locked");
    EXPECT_EQ(refused, 1);
}

// The translated names are for display only. The bag is searched for UnlockObjectName in every
// language, so a cell holding key-en opens the door while the German text names key-de.
TEST_F(vSimpleDoorTest, TextsFollowTheLanguage) {
    struct Case {
        const char* language;
        const char* lockedText;
        const char* unlockText;
    };
    const Case cases[] = {
        {"English", "Door is locked", "You have used <color=yellow> key-en</color>"},
        {"Chinese", "门关闭了", "你用 <color=yellow> key-ch</color>"},
        {"Japanese", "ドアが閉まっている", "あなたが使う <color=yellow> key-jp</color>"},
        {"French", "La porte est fermée", "vous avez utilisé <color=yellow> key-fr</color>"},
        {"German", "Tür ist geschlossen", "Sie haben verwendet <color=yellow> key-de</color>"},
        {"Italian", "La porta è chiusa", "hai usato <color=yellow> key-it</color>"},
        {"Portuguese", "Porta está fechada", "você usou <color=yellow> key-pt</color>"},
    };
    lockWithKey("key-en");
    door->UnlockObjectName_Ch = "key-ch";
    door->UnlockObjectName_Jp = "key-jp";
    door->UnlockObjectName_Fr = "key-fr";
    door->UnlockObjectName_German = "key-de";
    door->UnlockObjectName_It = "key-it";
    door->UnlockObjectName_Portugese = "key-pt";
    begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        setLanguage(c.language);
        // The case before unlocked the door and used up its key, so the lock is set again and the
        // cell refilled below. No frames run in the loop, so the leaf never gets to the open
        // state, where a press would do nothing.
        door->IsDoorLocked = true;
        door->isNameFound = false;
        door->OpenOnButton();
        EXPECT_EQ(message->text, c.lockedText);
        fill(*bag[0], "key-en");
        door->OpenOnButton();
        EXPECT_EQ(message->text, c.unlockText);
    }
}

// A language without texts silences only the message. A refusal still runs closedDoorMsg, and the
// right key is still taken and starts the opening.
TEST_F(vSimpleDoorTest, UnsupportedLanguageWritesNoTextButStillRunsClosedDoorMsg) {
    lockWithKey("Cellar Key");
    begin();
    setLanguage("Klingon");
    int refused = 0;
    door->closedDoorMsg.addListener([&](const platform::Arg&) { ++refused; });
    // A known text left in place shows that nothing was written, not even an empty string.
    message->text = "earlier line";
    door->OpenOnButton();
    EXPECT_EQ(message->text, "earlier line");
    EXPECT_EQ(refused, 1);

    fill(*bag[1], "Cellar Key");
    door->OpenOnButton();
    EXPECT_EQ(message->text, "earlier line");
    EXPECT_TRUE(bag[1]->Empty);
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(door->isInTransition);
}

// The custom texts win over the language: both presses show them although French has its own
// wording.
TEST_F(vSimpleDoorTest, CustomMessagesReplaceTheBuiltInTexts) {
    lockWithKey("Cellar Key");
    door->DoorCloseMsg = "FIND THE CELLAR KEY";
    door->doorUnlockString = "THE CELLAR IS OPEN";
    begin();
    setLanguage("French");
    door->OpenOnButton();
    EXPECT_EQ(message->text, "FIND THE CELLAR KEY");
    fill(*bag[0], "Cellar Key");
    door->OpenOnButton();
    EXPECT_EQ(message->text, "THE CELLAR IS OPEN");
}

// The lock stops the enemy from opening, but leaving starts the close regardless, so onClose runs
// after the delay on a door that was never open. It is still silent at 49 frames, 0.98 s, and has
// run once by 51.
TEST_F(vSimpleDoorTest, AnAiEnemyAtALockedDoorDoesNothingButLeavingStillCloses) {
    enemy->gameObject()->setTag("Ai");
    door->IsDoorLocked = true;
    begin();
    int closed = 0;
    door->onClose.addListener([&](const platform::Arg&) { ++closed; });
    enter(enemy, 0.f);
    frames(30);
    EXPECT_EQ(leafAngle(), 0.f);
    EXPECT_FALSE(door->isOpen);

    leave(enemy);
    frames(49);
    EXPECT_EQ(closed, 0);
    frames(2);
    EXPECT_EQ(closed, 1);
}

// This door answers to both enemy tags. Their limit is 120 degrees, not the player's 122: 119
// swings to +90 and 120 to -90.
TEST_F(vSimpleDoorTest, EnemiesWalkInAndOpenSwingingAwayFromThem) {
    struct Case {
        const char* tag;
        float angle;
        float openAngle;
    };
    for (const Case c : {Case{"DoorOpenEnemy", 0.f, 90.f}, Case{"Ai", 119.f, 90.f}, Case{"Ai", 120.f, -90.f},
                         Case{"DoorOpenEnemy", 170.f, -90.f}}) {
        SCOPED_TRACE(testing::Message() << c.tag << " at " << c.angle);
        door->currentAngle.y = 0.f;
        door->isOpen = false;
        if (!door->started()) begin();
        enemy->gameObject()->setTag(c.tag);
        enter(enemy, c.angle);
        EXPECT_TRUE(door->isInTransition);
        settle();
        EXPECT_FLOAT_EQ(leafAngle(), c.openAngle);
    }
}

// An enemy in front at 30 degrees turns the leaf back at -20 but not at -40, where it carries on
// to -90. From the side, at 60 or 90, it is turned even at -80 or -40. An enemy behind at 150
// wants -90 anyway, so nothing changes.
TEST_F(vSimpleDoorTest, AnEnemyOnlyTurnsAMovingLeafSideOnOrNearTheFrame) {
    struct Case {
        float enemyAngle;
        float leafWhenEnemyArrives;  // the player opened towards -90 from behind
        float openAngle;
    };
    // Front and back bands wait for *may turn*; side-on forces the enemy's side and snaps the
    // leaf through 0 to the other side.
    for (const Case c : {Case{30.f, -40.f, -90.f}, Case{30.f, -20.f, 90.f}, Case{90.f, -40.f, 90.f},
                         Case{60.f, -80.f, 90.f}, Case{150.f, -40.f, -90.f}}) {
        SCOPED_TRACE(testing::Message() << "enemy at " << c.enemyAngle << " leaf at " << c.leafWhenEnemyArrives);
        door->currentAngle.y = 0.f;
        door->isOpen = false;
        if (!door->started()) begin();
        // A press from 150 degrees, beyond 122, sends the leaf towards -90. At 4 degrees a frame
        // it takes about 10 frames to reach -40, where the enemy then enters.
        door->forwardDotVelocity = 150.f;
        door->OpenOnButton();
        ASSERT_TRUE(door->invertAngle);
        while (leafAngle() > c.leafWhenEnemyArrives) frames(1);
        const float before = leafAngle();
        enter(enemy, c.enemyAngle);
        frames(1);
        // One frame of ordinary turning would take the leaf from -20 only to -16, so an angle of 0
        // or more right after the enter proves the jump.
        if (c.openAngle > 0.f) {
            EXPECT_GE(leafAngle(), 0.f) << "snapped from " << before;
        }
        settle();
        EXPECT_FLOAT_EQ(leafAngle(), c.openAngle);
    }
}

TEST_F(vSimpleDoorTest, AnEnemyLeavingClosesEvenWhileTheDoorStillOpens) {
    begin();
    int closed = 0;
    door->onClose.addListener([&](const platform::Arg&) { ++closed; });
    enter(enemy, 0.f);
    // Five frames turn the leaf only 20 degrees, so the enemy leaves in mid-swing. The opening is
    // still completed, and the close that the leave asked for follows it.
    frames(5);
    leave(enemy);
    settle();
    ASSERT_TRUE(door->isOpen);
    frames(60);
    EXPECT_EQ(leafAngle(), 0.f);
    EXPECT_FALSE(door->isOpen);
    EXPECT_EQ(closed, 1);
}

// The obstacle follows locked, not IsDoorLocked. UnlockDoor clears only the second, so the way
// stays blocked until a button press clears the first. The single frames matter because the
// obstacle is switched in the per-frame work.
TEST_F(vSimpleDoorTest, UnlockDoorKeepsBlockingTheNavMeshUntilOpenedFromTheButton) {
    door->IsDoorLocked = true;
    begin();
    frames(1);
    EXPECT_TRUE(obstacle->enabled());

    doorObject->sendMessage("UnlockDoor");
    EXPECT_FALSE(door->IsDoorLocked);
    EXPECT_TRUE(door->locked);
    frames(1);
    EXPECT_TRUE(obstacle->enabled());

    door->OpenOnButton();
    frames(1);
    EXPECT_FALSE(door->locked);
    EXPECT_FALSE(obstacle->enabled());  // neither locked nor open while the leaf moves
    settle();
    frames(1);
    EXPECT_TRUE(obstacle->enabled());  // the open leaf blocks where it stands
}

TEST_F(vSimpleDoorTest, OpenAndCloseFromActionsSkipSoundAndDirectionChoice) {
    door->Inverse = true;
    begin();
    // Closing a door that is already shut must start no swing; 80 frames are 1.6 s, well past the
    // delay.
    doorObject->sendMessage("Close");
    frames(80);
    EXPECT_FALSE(door->isInTransition);
    doorObject->sendMessage("Open");
    settle();
    // With Inverse set, a button press at 0 degrees would swing to -90; Open goes to +90
    // regardless.
    EXPECT_FLOAT_EQ(leafAngle(), 90.f);
    doorObject->sendMessage("SetAutoOpen", platform::Arg::ofBool(false));
    doorObject->sendMessage("SetAutoClose", platform::Arg::ofBool(false));
    EXPECT_FALSE(door->autoOpen);
    EXPECT_FALSE(door->autoClose);
    // Close still works with autoClose off, as that switch only governs closing when someone
    // leaves.
    doorObject->sendMessage("Close");
    frames(51);
    settle();
    EXPECT_EQ(leafAngle(), 0.f);
}

// Here the physics step raises the trigger events instead of the fixture's enter() and leave(), so
// volume, button, controller and door are tested as one chain.
TEST_F(vSimpleDoorTest, WalkingThroughTheRealVolumeOffersOpensAndCloses) {
    auto* volume = doorObject->addComponent<platform::BoxCollider>();
    volume->size = {3.f, 2.f, 3.f};
    volume->isTrigger = true;
    // The size and trigger flag change after the collider was added, so the rebuild has to follow
    // them.
    volume->rebuild();
    platform::GameObject* walker = world.createObject("Walker");
    // The walker stays inactive until tag, place, collider and body are set, so it joins the world
    // complete and outside the volume. The box reaches 1.5 m from its centre, so z = 6 is outside
    // and z = 1 inside.
    walker->setActive(false);
    walker->setTag("Player");
    walker->transform()->setPosition({0.f, 0.f, 6.f});
    walker->addComponent<platform::SphereCollider>()->radius = 0.3f;
    walker->addComponent<platform::Rigidbody>()->isKinematic = true;
    walker->setActive(true);
    begin();

    walker->transform()->setPosition({0.f, 0.f, 1.f});
    frames(2);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_EQ(controller->Door.get(), doorObject);
    controller->OpenDoor();
    settle();
    EXPECT_FLOAT_EQ(leafAngle(), 90.f);

    walker->transform()->setPosition({0.f, 0.f, 6.f});
    frames(2);
    EXPECT_FALSE(button->activeSelf());
    // With the two frames above this makes 52, or 1.04 s since the walker was moved out, enough
    // for the delay to pass.
    frames(50);
    settle();
    EXPECT_EQ(leafAngle(), 0.f);
    EXPECT_FALSE(door->isOpen);
}

}  // namespace
