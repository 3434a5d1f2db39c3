// The level's kill tally as the zombies' death events feed it: one count per enemy however often
// its event comes, a later enemy in a destroyed one's place counted anew, and the label kept up.

#include <gtest/gtest.h>

#include "level/KillCounter.h"
#include "platform/core/Log.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace {

using namespace platform;

class KillCounterTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* tally = world.createObject("Kill Count");
        label = tally->addComponent<Text>();
        counter = world.createObject("Kill Counter")->addComponent<gloam::KillCounter>();
        counter->label = label;
        world.runFrames(1, 0.02f);
    }
    // The death event a zombie raises, wired as the level wires it: the counter called with the
    // zombie itself.
    SceneEvent deathEventOf(GameObject* enemy) {
        SceneEvent death;
        SceneEventCall call;
        call.target = counter->gameObject();
        call.component = "KillCounter";
        call.method = "CountKill";
        call.mode = EventArgMode::Fixed;
        call.fixed.kind = ArgKind::Object;
        call.fixedObject.reset(enemy);
        death.calls.push_back(call);
        EXPECT_TRUE(death.bind(enemy->name()));
        return death;
    }

    World world;
    Text* label = nullptr;
    gloam::KillCounter* counter = nullptr;
};

TEST_F(KillCounterTest, EachEnemyCountsOnceHoweverOftenItsDeathIsRaised) {
    EXPECT_EQ(label->text, "0") << "the tally shows from the start";
    GameObject* first = world.createObject("Zombie 1");
    GameObject* second = world.createObject("Zombie 2");
    SceneEvent firstDeath = deathEventOf(first);
    SceneEvent secondDeath = deathEventOf(second);
    firstDeath.raise();
    firstDeath.raise();  // a shotgun's pellets landing in the frame it dies
    EXPECT_EQ(counter->kills, 1);
    secondDeath.raise();
    secondDeath.raise();
    firstDeath.raise();
    EXPECT_EQ(counter->kills, 2);
    EXPECT_EQ(label->text, "2");
}

TEST_F(KillCounterTest, AZombieMadeAfterADeadOneWasRemovedCountsAnew) {
    GameObject* dead = world.createObject("Spawned Zombie");
    deathEventOf(dead).raise();
    world.destroy(dead);
    world.runFrames(1, 0.02f);
    // The spawner's next zombie may take the removed one's place in the object table.
    GameObject* next = world.createObject("Spawned Zombie");
    deathEventOf(next).raise();
    EXPECT_EQ(counter->kills, 2);
}

TEST_F(KillCounterTest, ADeathWithoutItsEnemyIsReportedAndNotCounted) {
    LogCapture log;
    counter->CountKill(nullptr);
    EXPECT_EQ(counter->kills, 0);
    EXPECT_TRUE(log.contains("KillCounter on 'Kill Counter': CountKill without the enemy that died"));
}

}  // namespace
