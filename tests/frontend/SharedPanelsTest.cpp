// The pause, settings, controls, game over and level clear panels and the HUD are placed from
// shared templates that call "@LevelController" (the menu's settings "@MenuController"): in every
// scene each such call has to reach the controller of the scene placing it (HouseTest restarts).

#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "tests/frontend/GameTestWorld.h"

namespace {

using namespace platform;

class SharedPanelsTest : public game_test::GameTestWorld {
protected:
    // Every button call of the controller's type, checked to reach `controller`; returns how many.
    int expectCallsReach(GameObject* controller, const std::string& type) {
        int count = 0;
        for (GameObject* g : world.objects()) {
            if (g->scene() != controller->scene()) continue;
            for (Button* b : g->getComponents<Button>())
                for (const SceneEventCall& c : b->onClick.calls) {
                    if (c.component != type) continue;
                    ++count;
                    EXPECT_EQ(c.target.get(), controller) << "'" << g->name() << "' calls " << c.method;
                }
        }
        return count;
    }
};

TEST_F(SharedPanelsTest, EveryPanelButtonCallsTheControllerOfItsOwnScene) {
    struct Case {
        int buildIndex;
        const char* controller;
        const char* type;
    };
    for (const Case& c : {Case{0, "Main Menu", "MainMenuScript"}, Case{2, "Game Controller", "gamecontroller"},
                          Case{3, "Game Controller", "gamecontroller"}, Case{4, "Game Controller", "gamecontroller"},
                          Case{5, "Game Controller", "gamecontroller"}}) {
        SCOPED_TRACE(c.buildIndex);
        open(c.buildIndex);
        GameObject* controller = object(c.controller);
        ASSERT_NE(controller, nullptr);
        EXPECT_GT(expectCallsReach(controller, c.type), 10);
    }
    for (const LogLine& l : log.lines()) EXPECT_LT(l.level, LogLevel::Warning) << l.text;
}

}  // namespace
