// Objective zones and the small level scripts, in a bare world stepped by hand in frames of
// 1/50 s: zones answer the player only, timers fire on their boundary and not a frame before,
// and the pick button reaches the pickup controller through what it offers the level.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inventory/PickupInReach.h"
#include "level/CallOnSendMsg.h"
#include "level/ChangePositionOnStart.h"
#include "level/Class1.h"
#include "level/ObjectiveCollision.h"
#include "level/Objectivetrigger.h"
#include "level/SelfDisable.h"
#include "level/TimeScript.h"
#include "level/nextObjetive.h"
#include "level/test.h"
#include "level/toggleScrpt.h"
#include "level/trigger.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/World.h"
#include "platform/packages/character/Shooter.h"
#include "platform/packages/hud/HudMarker.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/CanvasGroup.h"

namespace {

using namespace platform;

// Waits of `x - kFrame` followed by one more `kFrame` pin an event to a single frame: the first
// check sees nothing yet, the second sees it done.
constexpr float kFrame = 0.02f;

// The pickup controller as the level triggers see it: the object in reach.
class PickupStandIn : public Component, public gloam::PickupInReach {
public:
    // Empty until a trigger hands something over, which lets a test tell "nothing was named" from
    // "the wrong object was named".
    Ref<GameObject> gameObjectToDestroy;
    void putInReach(GameObject* object) override { gameObjectToDestroy = object; }
};

}  // namespace

GLOAM_COMPONENT(PickupStandIn, Component) {}

namespace {

class ObjectivesTest : public ::testing::Test {
protected:
    void frames(int n) { world.runFrames(n, kFrame); }
    // Rounds to the nearest frame. 0.98 s divided by 0.02 may come out a hair under 49, and plain
    // truncation would then run 48 frames and miss the boundary under test.
    void seconds(float s) { frames(int(s / kFrame + 0.5f)); }

    // A trigger box reaching 1 m to each side of `at`, so a walker waiting 10 m off along x is
    // well outside it. The shape is rebuilt after size and trigger flag are set.
    GameObject* zone(const char* name, glm::vec3 at = {0, 0, 0}) {
        GameObject* g = world.createObject(name);
        g->transform()->setPosition(at);
        auto* box = g->addComponent<BoxCollider>();
        box->size = {2, 2, 2};
        box->isTrigger = true;
        box->rebuild();
        return g;
    }
    // A kinematic body that walks where it is put; it starts 10 m beside the zone at `zoneAt`.
    GameObject* walker(const char* name, const char* tag, glm::vec3 zoneAt = {0, 0, 0}) {
        GameObject* g = world.createObject(name);
        // Kept inactive until tag, place, radius and the kinematic flag are set, so the body never
        // takes part in the world half configured.
        g->setActive(false);
        g->setTag(tag);
        g->transform()->setPosition(zoneAt + glm::vec3(10, 0, 0));
        g->addComponent<SphereCollider>()->radius = 0.25f;
        g->addComponent<Rigidbody>()->isKinematic = true;
        g->setActive(true);
        return g;
    }
    // The listener holds a reference to the caller's counter, so the event must not be raised once
    // that counter has gone out of scope.
    static void count(SceneEvent& e, int& n) {
        e.addListener([&n](const Arg&) { ++n; });
    }
    // The move is a jump, not a path: nothing between the two places is touched. The frames after
    // it give physics a step at the new place before the caller checks its counters.
    void walkIn(GameObject* g, glm::vec3 zoneAt = {0, 0, 0}) {
        g->transform()->setPosition(zoneAt);
        frames(2);
    }
    // Goes back to the walker's starting offset, so that a later walkIn counts as a fresh entry.
    void walkOut(GameObject* g, glm::vec3 zoneAt = {0, 0, 0}) {
        g->transform()->setPosition(zoneAt + glm::vec3(10, 0, 0));
        frames(2);
    }

    World world;
    // Declared after the world, so it is built once the world exists and destroyed before the
    // world is torn down.
    LogCapture log;
};

// Each zone type with the event it raises on the player's entry.
struct ZoneCase {
    const char* type;
    // A plain function pointer, which the lambdas in the table convert to because they capture
    // nothing. The returned reference points into the component it has just added, so it is good
    // only while that component lives.
    SceneEvent& (*add)(GameObject&);
};

TEST_F(ObjectivesTest, ZonesAnswerThePlayerOnlyOnEveryEntry) {
    const ZoneCase cases[] = {
        {"Objectivetrigger", [](GameObject& g) -> SceneEvent& { return g.addComponent<gloam::Objectivetrigger>()->onTriggerEnterEvent; }},
        {"trigger", [](GameObject& g) -> SceneEvent& { return g.addComponent<gloam::trigger>()->OnEnter; }},
        {"test", [](GameObject& g) -> SceneEvent& { return g.addComponent<gloam::test>()->OnPlayerEnter; }},
    };
    // Each case gets its own spot, at x = 100, 200 and 300. Zones and walkers of earlier cases
    // stay in the world, and their counters are gone by then, so the cases must not touch each
    // other.
    float x = 0;
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(c.type);
        const glm::vec3 at(x += 100.f, 0, 0);
        GameObject* z = zone("Zone", at);
        int entered = 0;
        count(c.add(*z), entered);
        GameObject* enemy = walker("Granny", "Enemy", at);
        GameObject* crate = walker("Thrown Crate", "Untagged", at);
        GameObject* player = walker("Player", "Player", at);
        // A frame passes with all three walkers outside, so each walkIn below is a real crossing
        // from outside to inside.
        frames(1);
        walkIn(enemy, at);
        walkIn(crate, at);
        EXPECT_EQ(entered, 0) << "an enemy or a thrown object does nothing";
        // The enemy and the crate are still standing in the zone here, so the player's entry has
        // to count even when the zone is already occupied.
        walkIn(player, at);
        EXPECT_EQ(entered, 1);
        walkOut(player, at);
        walkIn(player, at);
        EXPECT_EQ(entered, 2) << "fires on every entry";
    }
}

TEST_F(ObjectivesTest, ObjectiveTriggerRaisesExitAndCanGoAfterOneEntry) {
    GameObject* z = zone("Zone");
    auto* objective = z->addComponent<gloam::Objectivetrigger>();
    int entered = 0, left = 0;
    count(objective->onTriggerEnterEvent, entered);
    count(objective->onTriggerExitEvent, left);
    GameObject* enemy = walker("Enemy", "Enemy");
    GameObject* player = walker("Player", "Player");
    walkIn(enemy);
    walkOut(enemy);
    EXPECT_EQ(left, 0);
    walkIn(player);
    walkOut(player);
    // The count of one covers the enemy's earlier visit as well, which must not have raised the
    // entry event either.
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(left, 1);

    // Switched on only after a full visit, so the same zone first proves that it survives an entry
    // by default.
    objective->DestroyOnTrigger = true;
    // The Ref turns false when its object is destroyed. The raw pointer `z` would not show that
    // and must not be used after the next entry.
    const Ref<GameObject> alive(z);
    walkIn(player);
    // The second count shows that the entry event is still raised on the visit that destroys the
    // zone.
    EXPECT_EQ(entered, 2);
    EXPECT_FALSE(alive) << "the zone is gone once it has fired";
}

TEST_F(ObjectivesTest, TriggerAndDelayedActionNeedNoZone) {
    // The object has no collider, so the events can come only from the calls by name below.
    auto* objective = world.createObject("Script")->addComponent<gloam::Objectivetrigger>();
    int entered = 0, delayed = 0;
    count(objective->onTriggerEnterEvent, entered);
    count(objective->DelayAction, delayed);
    invokeByName(*objective, "trigger");
    EXPECT_EQ(entered, 1);

    invokeByName(*objective, "DoActionInDelay", Arg::ofFloat(0.5f));
    world.time().setTimeScale(0.f);
    // Two seconds of frames are four times the delay, so a timer running on unscaled time would
    // have fired by now.
    seconds(2.f);
    EXPECT_EQ(delayed, 0) << "a frozen game holds the delay";
    world.time().setTimeScale(1.f);
    // The whole delay is still to run after the freeze: 0.48 s is 24 frames without the event, and
    // the 25th raises it.
    seconds(0.5f - kFrame);
    EXPECT_EQ(delayed, 0);
    seconds(kFrame);
    EXPECT_EQ(delayed, 1);
}

TEST_F(ObjectivesTest, PickButtonNamesTheObjectInReachOnceThePickupIsFound) {
    auto* pickup = world.createObject("Pick Item")->addComponent<PickupStandIn>();
    GameObject* key = world.createObject("Key");
    // The zone is a child of the key, because a button press names the zone's parent as the object
    // to pick, not the zone itself.
    GameObject* z = world.createObject("Key Zone", key->transform());
    auto* objective = z->addComponent<gloam::Objectivetrigger>();
    GameObject* door = world.createObject("Door");

    frames(1);
    objective->ItemObjectOnButtonPress();
    EXPECT_FALSE(pickup->gameObjectToDestroy);
    EXPECT_TRUE(log.contains("without a pickup controller", LogLevel::Warning));

    // These 49 frames bring the total to 50 with the pickup still unfound; the 51st frame finds
    // it, one second after start.
    seconds(1.f - kFrame);  // start ran in the first frame: the search falls due a frame later
    EXPECT_FALSE(objective->pickItem);
    seconds(kFrame);
    EXPECT_EQ(objective->pickItem.get(), pickup->gameObject());
    // This world holds no gamecontroller, and that is reported without stopping the pickup from
    // being found.
    EXPECT_TRUE(log.contains("no gamecontroller", LogLevel::Warning));

    invokeByName(*objective, "ItemObjectOnButtonPress");
    EXPECT_EQ(pickup->gameObjectToDestroy.get(), key) << "the zone's parent";
    invokeByName(*objective, "SpecificObject", Arg::ofObject(door));
    EXPECT_EQ(pickup->gameObjectToDestroy.get(), door);

    // Cleared so that the warning checked next can come only from this call, which has to cope
    // with having no level controller.
    log.clear();
    objective->interactButton(door);
    EXPECT_TRUE(log.contains("before the level controller was found", LogLevel::Warning));
}

TEST_F(ObjectivesTest, NextObjectiveHandsOverOnceToThePlayer) {
    GameObject* hud = world.createObject("HUD");
    auto* group = hud->addComponent<CanvasGroup>();
    GameObject* panel = world.createObject("Continue Panel");
    // Hidden beforehand, so finding it active later proves that the handover showed it.
    panel->setActive(false);
    GameObject* z = zone("Waypoint");
    auto* marker = z->addComponent<HudMarker>();
    auto* next = z->addComponent<gloam::nextObjetive>();
    next->Ui = group;
    next->continuePanel = panel;

    // The enemy stays in the zone and must leave everything as it was, the HUD group's full alpha
    // included.
    walkIn(walker("Enemy", "Enemy"));
    EXPECT_TRUE(z->activeSelf());
    EXPECT_EQ(group->alpha, 1.f);

    walkIn(walker("Player", "Player"));
    EXPECT_EQ(group->alpha, 0.f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(marker->enabled());
    // The waypoint deactivates its own object, which is what keeps it from handing over a second
    // time.
    EXPECT_FALSE(z->activeSelf());
}

TEST_F(ObjectivesTest, ObjectiveCollisionAnswersThePlayersContactOnly) {
    GameObject* crate = world.createObject("Crate");
    // The box is 1 m high and centred at -0.5, which puts its top face at y = 0.
    crate->transform()->setPosition({0, -0.5f, 0});
    auto* box = crate->addComponent<BoxCollider>();
    box->size = {4, 1, 4};
    box->rebuild();
    auto* objective = crate->addComponent<gloam::ObjectiveCollision>();
    int touched = 0, released = 0;
    count(objective->onCollisionEnterEvent, touched);
    count(objective->onCollisionExitEvent, released);

    // Drops a ball of radius 0.25 from y = 1. It falls 0.75 m, about 0.4 s under normal gravity,
    // so one second leaves it resting on the crate.
    auto drop = [&](const char* tag) {
        GameObject* ball = world.createObject(tag);
        ball->setActive(false);
        ball->setTag(tag);
        ball->transform()->setPosition({0, 1, 0});
        ball->addComponent<SphereCollider>()->radius = 0.25f;
        auto* body = ball->addComponent<Rigidbody>();
        ball->setActive(true);
        seconds(1.f);
        // The upward kick ends the contact: at 6 m/s the ball is roughly 1 m higher after 0.2 s,
        // far enough to raise the exit event.
        body->setVelocity({0, 6, 0});
        seconds(0.2f);
        return ball;
    };
    drop("Enemy");
    EXPECT_EQ(touched, 0);
    EXPECT_EQ(released, 0);
    drop("Player");
    EXPECT_EQ(touched, 1);
    EXPECT_EQ(released, 1);
}

TEST_F(ObjectivesTest, ToggleHidesThenShowsThenHides) {
    GameObject* lamp = world.createObject("Lamp");
    auto* toggle = world.createObject("Switch")->addComponent<gloam::toggleScrpt>();
    toggle->abc = lamp;
    std::vector<bool> seen;
    // The lamp starts active, so the first press hides it. The third press shows that the switch
    // keeps alternating and does not stop after one round.
    for (int i = 0; i < 3; ++i) {
        invokeByName(*toggle, "OnOff");
        seen.push_back(lamp->activeSelf());
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST_F(ObjectivesTest, SelfDisableShowsOneSecondPerActivationAndDestroysOnTime) {
    GameObject* flash = world.createObject("Flash");
    auto* self = flash->addComponent<gloam::SelfDisable>();
    // Setting this after addComponent is early enough, since its countdown begins at start, in the
    // first frame. The one-second hide is already running from the moment the component was added,
    // so it ends on frame 50 exactly.
    self->disabletime = 3.f;
    const Ref<GameObject> alive(flash);
    seconds(1.f - kFrame);
    EXPECT_TRUE(flash->activeSelf());
    seconds(kFrame);
    EXPECT_FALSE(flash->activeSelf());

    seconds(0.5f);  // t = 1.5
    // Showing the object again starts a new full second, so it hides at t = 2.5. The half second
    // after that reaches t = 3.0, which is frame 150, and destruction comes on frame 151.
    flash->setActive(true);
    seconds(1.f - kFrame);
    EXPECT_TRUE(flash->activeSelf());
    seconds(kFrame);
    EXPECT_FALSE(flash->activeSelf()) << "deactivated again a second after it was shown";

    seconds(0.5f);  // start ran in the first frame, so disabletime ends a frame after 3 s
    EXPECT_TRUE(alive);
    seconds(kFrame);
    EXPECT_FALSE(alive) << "destroyed at disabletime though it was inactive";
}

TEST_F(ObjectivesTest, SelfDisableThatStaysIsNeverDestroyed) {
    GameObject* sign = world.createObject("Sign");
    auto* self = sign->addComponent<gloam::SelfDisable>();
    self->DontDestroy = true;
    // Shorter than the one-second hide, so a script that ignored DontDestroy would have destroyed
    // the sign before the first check.
    self->disabletime = 0.5f;
    const Ref<GameObject> alive(sign);
    seconds(1.f);
    EXPECT_FALSE(sign->activeSelf());
    seconds(20.f);
    // An assertion that stops the test, because the lines after it use `sign` and must not touch a
    // destroyed object.
    ASSERT_TRUE(alive);
    sign->setActive(true);
    seconds(1.f - kFrame);
    EXPECT_TRUE(sign->activeSelf());
    seconds(kFrame);
    EXPECT_FALSE(sign->activeSelf());
}

TEST_F(ObjectivesTest, TwoPlacementsAlternateOnEveryPress) {
    GameObject* a = world.createObject("Spot A");
    a->transform()->setPosition({1, 0, 0});
    GameObject* b = world.createObject("Spot B");
    b->transform()->setPosition({-1, 0, 5});
    // The two spots differ in rotation as well as place, so the rotation check below would notice
    // a script that only moved the note.
    b->transform()->setRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
    GameObject* note = world.createObject("Note");
    auto* mover = note->addComponent<gloam::ChangePositionOnStart>();
    mover->Positions = {a->transform(), b->transform()};
    frames(1);
    // Listed in the same order as Positions, so posNum indexes both.
    const GameObject* spots[] = {a, b};
    for (int press = 0; press < 6; ++press) {
        // The starting index is read, not assumed, so the test holds whichever spot start picked.
        // The placement is checked at the top of the next round, and after the last press only the
        // index is checked.
        const int before = mover->posNum;
        EXPECT_EQ(note->transform()->position(), spots[before]->transform()->position());
        EXPECT_EQ(note->transform()->rotation(), spots[before]->transform()->rotation());
        invokeByName(*mover, "ChangePosOnButtonPress");
        EXPECT_EQ(mover->posNum, 1 - before) << "press " << press;
    }
}

TEST_F(ObjectivesTest, OnePlacementLeavesNowhereElseToGo) {
    GameObject* a = world.createObject("Spot A");
    a->transform()->setPosition({3, 0, 0});
    auto* mover = world.createObject("Note")->addComponent<gloam::ChangePositionOnStart>();
    // With a single entry, start must choose it, and a press has no other index to go to: the note
    // stays put and a warning is logged.
    mover->Positions = {a->transform()};
    frames(1);
    mover->ChangePosOnButtonPress();
    EXPECT_EQ(mover->transform()->position(), glm::vec3(3, 0, 0));
    EXPECT_TRUE(log.contains("no other one to move to", LogLevel::Warning));
}

TEST_F(ObjectivesTest, TimeScriptSetsTheSharedClocks) {
    auto* script = world.createObject("Slow Motion")->addComponent<gloam::TimeScript>();
    invokeByName(*script, "TimeChangeEnemy", Arg::ofFloat(0.1f));
    invokeByName(*script, "TimeChangeSound", Arg::ofFloat(0.5f));
    // Exact float comparison is fine here, since the value passed in is expected back unchanged
    // and no arithmetic is done on it.
    EXPECT_EQ(world.clocks().get("enemy").localTimeScale, 0.1f);
    EXPECT_EQ(world.clocks().get("sound").localTimeScale, 0.5f);
    EXPECT_EQ(world.time().timeScale(), 1.f) << "the game's own time runs on";
}

TEST_F(ObjectivesTest, RelaysGoByNameAndTheAmmoButtonRecountsTheShooter) {
    GameObject* relay = world.createObject("Relay");
    auto* call = relay->addComponent<gloam::CallOnSendMsg>();
    int called = 0;
    count(call->CallAction, called);
    relay->sendMessage("CallSendMsg");
    EXPECT_EQ(called, 1);

    GameObject* player = world.createObject("Player");
    auto* shooter = player->addComponent<Shooter>();
    shooter->currentAmmo = 7;  // stale: nothing is in the hand
    auto* button = world.createObject("Ammo Button")->addComponent<gloam::Class1>();
    // Pressed before any target is set: the button must warn and return without touching a
    // shooter.
    button->Button();
    EXPECT_TRUE(log.contains("Amanger is not set", LogLevel::Warning));
    button->Amanger = player;
    invokeByName(*button, "Button");
    EXPECT_EQ(shooter->currentAmmo, 0) << "the totals were recounted";
    // The log is not cleared between the two warnings; their texts differ, so the earlier one
    // cannot satisfy this check.
    button->Amanger = relay;
    button->Button();
    EXPECT_TRUE(log.contains("'Relay' has no shooter", LogLevel::Warning));
}

}  // namespace
