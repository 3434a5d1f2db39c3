// Render-on-demand probes and the scene's render settings.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/render/ReflectionProbe.h"
#include "platform/render/RenderSettings.h"

namespace {

using namespace platform;

TEST(RenderStateTest, ProbesRenderOnlyWhenAskedAndSwitchedOn) {
    World world;
    auto* probe = world.createObject("hall probe")->addComponent<ReflectionProbe>();
    world.runFrames(3, 0.02f);
    EXPECT_EQ(probe->renderCount(), 0) << "frames alone render nothing";

    // The direct call and the call by name each add one render, which gives the count of 2 that
    // the refused requests below must leave unchanged.
    probe->renderProbe();
    EXPECT_TRUE(invokeByName(*probe, "RenderProbe")) << "scene events and delayed calls reach it by name";
    EXPECT_EQ(probe->renderCount(), 2);

    LogCapture log;
    probe->setEnabled(false);
    probe->renderProbe();
    // Switched back on before the object is deactivated, so the second refusal comes from the
    // inactive object alone.
    probe->setEnabled(true);
    probe->gameObject()->setActive(false);
    probe->renderProbe();
    EXPECT_EQ(probe->renderCount(), 2);
    EXPECT_TRUE(log.contains("ReflectionProbe on 'hall probe': not rendered"));
}

// Walks through the choice of settings: the active scene's enabled settings win, another scene's
// stand in when it has none, and null is returned when no usable settings are left.
TEST(RenderStateTest, TheActiveScenesSettingsApply) {
    World world;
    EXPECT_EQ(RenderSettings::current(world), nullptr);

    Scene* menu = world.activeScene();
    Scene* level = world.createScene("Level2", 2);
    GameObject* levelObject = world.createObject("level fog");
    world.moveToScene(levelObject, level);
    auto* levelFog = levelObject->addComponent<RenderSettings>();
    EXPECT_EQ(RenderSettings::current(world), levelFog) << "another scene's settings when the active one has none";

    auto* menuFog = world.createObject("menu fog")->addComponent<RenderSettings>();
    EXPECT_EQ(RenderSettings::current(world), menuFog);
    world.setActiveScene(level);
    EXPECT_EQ(RenderSettings::current(world), levelFog);
    // Level2 is still the active scene here, but its disabled settings are passed over in favour
    // of the menu's.
    levelFog->setEnabled(false);
    EXPECT_EQ(RenderSettings::current(world), menuFog);
    world.setActiveScene(menu);
    // The level's settings are still disabled, so switching off the menu's object leaves nothing
    // to choose.
    menuFog->gameObject()->setActive(false);
    EXPECT_EQ(RenderSettings::current(world), nullptr);
}

}  // namespace
