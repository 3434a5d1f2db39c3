// Level scripts inside a real level of the build order: an objective zone that clears the
// level and hands over the interact button, and the buttons that unlock, restart and open levels.

#include <gtest/gtest.h>

#include <algorithm>

#include "level/AnimationCaller.h"
#include "level/HeadLookAtPlayer.h"
#include "level/LevelLink.h"
#include "level/Objectivetrigger.h"
#include "level/level1objectEnable.h"
#include "level/openlevel.h"
#include "level/restart.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Slider.h"
#include "tests/level/LevelTestWorld.h"

namespace {

using namespace platform;
using game_test::LevelTestWorld;

// Adds scripts by hand to an opened level and checks what they do to its controller, the store and
// the loaded scene. The zone tests go through a chain: the player enters the trigger, the zone
// raises its event, the event calls the content scene's LevelLink by name, and the link reaches
// the controller. The other tests call a script's method directly or by name, as a button's event
// would, and then wait for the scene or animation to follow.
class LevelScriptingTest : public LevelTestWorld {
protected:
    // An objective zone far from the level's own clear zone whose entry calls `method` on the
    // content scene's link to the controller.
    gloam::Objectivetrigger* objectiveZone(const char* method) {
        GameObject* g = world.createObject("Last Objective");
        g->transform()->setPosition({-20, 1, -20});
        auto* box = g->addComponent<BoxCollider>();
        box->size = {3, 3, 3};
        box->isTrigger = true;
        box->rebuild();
        auto* objective = g->addComponent<gloam::Objectivetrigger>();
        auto* link = world.findObjectOfType<gloam::LevelLink>();
        // A non-fatal check, since gtest's ASSERT macros cannot be used in a function that returns
        // a value. That is why the next lines still have to cope with a null link.
        EXPECT_NE(link, nullptr);
        SceneEventCall call;
        call.target = link ? link->gameObject() : nullptr;
        call.component = "LevelLink";
        call.method = method;
        objective->onTriggerEnterEvent.calls.push_back(call);
        // Binding resolves the component and method names given as text, so a misspelt method
        // fails here and not silently when the zone is entered.
        EXPECT_TRUE(objective->onTriggerEnterEvent.bind("Last Objective"));
        return objective;
    }
};

TEST_F(LevelScriptingTest, TheLastZonesEventClearsTheLevel) {
    open(4);
    gloam::Objectivetrigger* objective = objectiveZone("LevelClear");
    frames(5);
    EXPECT_FALSE(shown("Level Clear Panel"));
    // Moving the player straight onto the zone is enough; the trigger is noticed in the next
    // frame, which raises the event.
    object("Player")->transform()->setPosition(objective->transform()->position());
    frames(1);
    EXPECT_TRUE(shown("Level Clear Panel"));
    EXPECT_EQ(store().getInt("5"), 1);
}

TEST_F(LevelScriptingTest, TheZoneHandsItsButtonToTheLevelControllerItFound) {
    open(4);
    gloam::Objectivetrigger* objective = objectiveZone("LevelClear");
    GameObject* button = world.createObject("Drawer Button");
    // The first frame starts the zone and the remaining 49 make 0.98 s, so the lookup one second
    // after the start is due in the 51st frame.
    frames(50);  // the zone started in the first of them: a second later is one frame on
    EXPECT_FALSE(objective->gamecontroller);
    frames(1);
    EXPECT_EQ(objective->gamecontroller.get(), &controller());
    invokeByName(*objective, "interactButton", Arg::ofObject(button));
    EXPECT_EQ(controller().touchButton.get(), button);
}

TEST_F(LevelScriptingTest, OpenLevelUnlocksTheNextLevelAndLeavesAPausedGameForTheMenu) {
    open(3);
    auto* opener = world.createObject("Unlock Button")->addComponent<gloam::openlevel>();
    invokeByName(*opener, "openLevelSet");
    // Opened from level 3, the script writes two keys for level 4, "4" and "isPlayed4". The loop
    // after it checks that it wrote none for level 3 itself and did not skip ahead to 5.
    EXPECT_EQ(store().getInt("4"), 1);
    EXPECT_EQ(store().getInt("isPlayed4"), 1);
    for (const char* key : {"3", "5", "isPlayed3"}) EXPECT_FALSE(store().hasKey(key)) << key;

    // Paused first so that the scale is 0 and goToMenu has to set it back to 1; otherwise the menu
    // would come up frozen.
    controller().pause();
    invokeByName(*opener, "goToMenu");
    EXPECT_EQ(world.time().timeScale(), 1.f);
    EXPECT_TRUE(reach(0));
}

TEST_F(LevelScriptingTest, RestartDuringAPauseReloadsTheLevelRunning) {
    open(4);
    controller().pause();
    GameObject* old = object("Game Controller");
    world.createObject("Restart Button")->addComponent<gloam::restart>()->Restart();
    ASSERT_TRUE(replaced(old, 3)) << "reloaded at once, without a loading routine";
    frames(1);
    EXPECT_EQ(scenes.activeSceneBuildIndex(), 4);
    EXPECT_EQ(world.time().timeScale(), 1.f) << "the new controller runs the game again";
    EXPECT_FALSE(shown("Pause Menu"));
}

TEST_F(LevelScriptingTest, ShowLevelFillsItsBarUpToTheActivationPoint) {
    open(0);
    GameObject* g = world.createObject("Level Button");
    auto* bar = g->addComponent<Slider>();
    auto* opener = g->addComponent<gloam::level1objectEnable>();
    opener->ProgressBar = bar;
    invokeByName(*opener, "showLevel", Arg::ofInt(2));
    float highest = 0.f;
    // The bar is read before each frame and only while level 2 is not yet active, because the load
    // replaces the scene the bar belongs to. The cap of 200 frames, 4 s, ends the loop if the load
    // never completes.
    for (int i = 0; i < 200 && scenes.activeSceneBuildIndex() != 2; ++i) {
        highest = std::max(highest, bar->value());
        frames(1);
    }
    EXPECT_EQ(scenes.activeSceneBuildIndex(), 2);
    // A background load reports progress up to 0.9 and then waits for activation, so the bar's
    // highest value is exactly that and not 1.
    EXPECT_EQ(highest, 0.9f);
}

TEST_F(LevelScriptingTest, ACharacterPlaysItsStateOnTimeAndKeepsLookingAtThePlayer) {
    open(4);
    GameObject* g = world.createObject("Cellar Door");
    // Kept inactive while it is put together, so that the scripts start with their state name,
    // delay and references already set.
    g->setActive(false);
    auto* animator = g->addComponent<Animator>();
    animator->controller = AssetRef{"animators/door.json"};
    auto* caller = g->addComponent<gloam::AnimationCaller>();
    caller->StateName = "Open";
    caller->Delay = 0.5f;
    auto* look = g->addComponent<gloam::HeadLookAtPlayer>();
    look->animator = animator;
    look->player = object("Player")->transform();
    g->setActive(true);
    animator->setBool("Open", true);  // the door starts its 1 s opening at once

    // The first frame starts the caller, which leaves 24 frames, 0.48 s, of its delay counted. The
    // next frame completes 0.5 s, when the one-second Opening state is still only half played.
    frames(25);  // started in the first of them: the state comes a frame after 0.5 s
    EXPECT_TRUE(animator->isInState(0, "Opening"));
    frames(1);
    EXPECT_TRUE(animator->isInState(0, "Open")) << "switched at once, not at the end of Opening";

    // The player is moved after the start, so a match shows that the target is taken anew each
    // frame and not kept from the beginning.
    object("Player")->transform()->setPosition({3, 0, 4});
    frames(1);
    const AnimatorIK::LookAt& lookAt = animator->ik().lookAt();
    EXPECT_EQ(lookAt.position, object("Player")->transform()->position());
    for (float weight : {lookAt.weight, lookAt.body, lookAt.head, lookAt.eyes, lookAt.clamp}) EXPECT_EQ(weight, 1.f);
}

}  // namespace
