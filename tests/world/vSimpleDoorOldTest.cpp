// The timed levels' door: openers checked while they stay, the dead band of a press beside the
// leaf, side-on enemies ignored, onOpen only after a player's opening, and the key's marker.

#include <gtest/gtest.h>

#include "platform/packages/hud/HudMarker.h"
#include "tests/world/DoorWorld.h"
#include "world/vSimpleDoorOld.h"

namespace {

using world_test::DoorWorld;

// GoogleTest builds a new fixture for each test, so door state carries over only between the cases
// of a loop inside one test.
class vSimpleDoorOldTest : public DoorWorld<gloam::vSimpleDoorOld> {};

// The band is closed at 90 and open at 92: 89.9 still swings to +90, 90 to 91.99 starts nothing,
// and exactly 92 swings to -90.
TEST_F(vSimpleDoorOldTest, APressBesideTheLeafIsIgnoredFrom90UpTo92) {
    struct Case {
        float angle;
        bool opens;
        float openAngle;
    };
    for (const Case c : {Case{89.9f, true, 90.f}, Case{90.f, false, 0.f}, Case{91.5f, false, 0.f},
                         Case{91.99f, false, 0.f}, Case{92.f, true, -90.f}}) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle);
        // The previous case may have left the leaf turned and the door open, so leaf and flags are
        // put back by hand. PlayerOpenDoor must be cleared too, because the door keeps it set and
        // an ignored press would then look like an opening.
        door->currentAngle.y = 0.f;
        door->isOpen = false;
        door->PlayerOpenDoor = false;
        if (!door->started()) begin();
        door->forwardDotVelocity = c.angle;
        door->OpenOnButton();
        EXPECT_EQ(door->isInTransition, c.opens);
        EXPECT_EQ(door->PlayerOpenDoor, c.opens);
        settle();
        EXPECT_FLOAT_EQ(leafAngle(), c.openAngle);
        EXPECT_TRUE(log.contains("this is forwarda  velocity"));
    }
}

TEST_F(vSimpleDoorOldTest, OnOpenRunsOnlyOnceThePlayerHasOpenedTheDoor) {
    begin();
    int opened = 0;
    door->onOpen.addListener([&](const platform::Arg&) { ++opened; });
    enter(enemy, 0.f);
    settle();
    EXPECT_TRUE(door->isOpen);
    EXPECT_EQ(opened, 0);
    leave(enemy);
    // At 0.02 s a frame, 51 frames are 1.02 s, just past the 1 s closing delay; settle() then lets
    // the swing finish.
    frames(51);
    settle();
    ASSERT_FALSE(door->isOpen);

    door->forwardDotVelocity = 0.f;
    door->OpenOnButton();
    settle();
    EXPECT_EQ(opened, 1);

    // PlayerOpenDoor is never cleared: later enemy openings run onOpen too.
    leave(enemy);
    frames(51);
    settle();
    enter(enemy, 0.f);
    settle();
    EXPECT_EQ(opened, 2);
}

// Enters at 60, 90 and 119.9 degrees start nothing, while 120 already counts as behind and swings
// the leaf to -90.
TEST_F(vSimpleDoorOldTest, SideOnEnemiesLeaveItShut) {
    begin();
    for (float angle : {60.f, 90.f, 119.9f}) {
        SCOPED_TRACE(angle);
        enter(enemy, angle);
        frames(1);
        EXPECT_FALSE(door->isInTransition);
    }
    standAt(enemy, 120.f);
    // Calling the stay handler without a new enter shows that an enemy already inside is judged
    // again once its angle changes.
    door->onTriggerStay(enemy);
    EXPECT_TRUE(door->isInTransition);
    settle();
    EXPECT_FLOAT_EQ(leafAngle(), -90.f);
}

TEST_F(vSimpleDoorOldTest, APlayerStayingInsideIsOfferedTheButtonAgainOnceTheDoorCloses) {
    begin();
    door->Open();
    settle();
    // The door is open here, so staying inside brings no offer; the same call after closing does,
    // and it measures the angle afresh.
    door->onTriggerStay(player);
    EXPECT_FALSE(button->activeSelf());
    door->Close();
    frames(51);
    settle();
    standAt(player, 30.f);
    door->onTriggerStay(player);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_NEAR(door->forwardDotVelocity, 30.f, 1e-3f);
}

TEST_F(vSimpleDoorOldTest, AnyColliderLeavingHidesTheButton) {
    begin();
    enter(player, 0.f);
    ASSERT_TRUE(button->activeSelf());
    platform::Collider* crate = makeOpener("Crate", "Untagged");
    leave(crate);
    EXPECT_FALSE(button->activeSelf());
}

TEST_F(vSimpleDoorOldTest, OnlyDoorOpenEnemyCountsAsAnEnemy) {
    enemy->gameObject()->setTag("Ai");
    begin();
    enter(enemy, 0.f);
    EXPECT_FALSE(door->isInTransition);
}

TEST_F(vSimpleDoorOldTest, ALockedPressSaysSoAndPointsOutTheKey) {
    platform::GameObject* keyObject = world.createObject("Cellar Key");
    auto* marker = keyObject->addComponent<platform::HudMarker>();
    marker->setEnabled(false);
    door->IsDoorLocked = true;
    door->key = keyObject;
    begin();

    door->OpenOnButton();
    EXPECT_EQ(message->text, "Door is locked");
    EXPECT_FALSE(marker->iAmActivated);

    // The marker stays off until this flag is set, even though the key was assigned before the
    // first press.
    door->ShouldTellLocationOfKey = true;
    door->DoorCloseMsg = "THE KEY IS IN THE CELLAR";
    door->OpenOnButton();
    EXPECT_EQ(message->text, "THE KEY IS IN THE CELLAR");
    EXPECT_TRUE(marker->iAmActivated);
    EXPECT_TRUE(marker->enabled());
    // A full swing takes 23 frames, so 30 would show a leaf that had started to move.
    frames(30);
    EXPECT_EQ(leafAngle(), 0.f);
}

TEST_F(vSimpleDoorOldTest, AKeyWithoutMarkerIsReportedNotPointedOut) {
    door->IsDoorLocked = true;
    door->ShouldTellLocationOfKey = true;
    begin();
    door->OpenOnButton();
    EXPECT_TRUE(log.contains("door 'Door': ShouldTellLocationOfKey is set but 'key' has no waypoint marker",
                             platform::LogLevel::Warning));
}

}  // namespace
