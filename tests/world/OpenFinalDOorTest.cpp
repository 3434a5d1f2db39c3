// The scripted last door: its two action lists, and an unlock reached only through actions.

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "world/OpenFinalDOor.h"

namespace {

// Messages are sent by name, and two counters tell which action list ran.
TEST(OpenFinalDOorTest, RunsTheListOfItsLockState) {
    platform::World world;
    platform::GameObject* object = world.createObject("Final Door");
    auto* door = object->addComponent<gloam::OpenFinalDOor>();
    door->IsLocked = true;
    int lockedRuns = 0;
    int openRuns = 0;
    door->DoorLocked.addListener([&](const platform::Arg&) { ++lockedRuns; });
    door->DoorOpend.addListener([&](const platform::Arg&) { ++openRuns; });
    world.runFrames(1, 0.02f);

    object->sendMessage("OpenDoor");
    EXPECT_EQ(lockedRuns, 1);
    EXPECT_EQ(openRuns, 0);

    // This message leaves the lock in place, so the OpenDoor after it runs the locked list again
    // and lockedRuns reaches 2.
    object->sendMessage("UnlockDoor");
    object->sendMessage("OpenDoor");
    EXPECT_EQ(lockedRuns, 2);

    // Spelt this way, the message does clear IsLocked: the next OpenDoor runs DoorOpend once and
    // lockedRuns stays at 2.
    object->sendMessage("UnclockDoor");
    object->sendMessage("OpenDoor");
    EXPECT_FALSE(door->IsLocked);
    EXPECT_EQ(lockedRuns, 2);
    EXPECT_EQ(openRuns, 1);
}

}  // namespace
