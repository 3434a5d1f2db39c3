// The house drawn at 1280x720 offscreen on Mesa's software rasterizer, through the window runner
// the executable uses: the old woman in the hall ahead of the player, a locked door's message
// on the HUD, and the handgun's ammunition counter and hit marker. Each is checked for what it
// shows (her figure, the glyphs), not for exact pixels. Write the pictures
// docs/screenshots/house_hunter.png, locked_door.png and hud_ammo.png with:
//   GLOAM_UPDATE_RENDER_REFERENCE=1 build/<dir>/tests/world/house_screenshot_tests

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ai/antagonists/GrannyAi.h"
#include "platform/anim/Animator.h"
#include "platform/app/window/WindowRunner.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/character/AmmoStore.h"
#include "platform/render/gl/RgbaImage.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "tests/frontend/OffscreenGameTest.h"
#include "tests/platform/render/GlFixture.h"

namespace {

using namespace platform;
using render_test::sourcePath;
using render_test::updatingReferences;
using render_test::meanDifference;
using render_test::regionStats;

constexpr int kHouse = 2;

class HouseScreenshotTest : public game_test::OffscreenGameTest {
protected:
    void SetUp() override {
        OffscreenGameTest::SetUp();
        if (HasFatalFailure()) return;
        open(kHouse);
        frames(30);
        player = world.findWithTag("Player");
        ASSERT_NE(player, nullptr);
        // The porch's objective panel first, as a player meets it.
        player->transform()->setPosition({0.f, 0.1f, -8.f});
        frames(5);
        ASSERT_TRUE(ui.tap("Continue"));
        frames(2);
    }
    // Puts the player at `at` and turns the view by `degrees` with the look axis, as a swipe does.
    void standAt(const glm::vec3& at, float degrees) {
        player->transform()->setPosition(at);
        Input& input = world.service<Input>();
        input.addAxisDelta("Mouse X2", degrees / 2.f);  // the mover turns two degrees per unit
        frames(6);
    }
    GameObject* player = nullptr;
};

TEST_F(HouseScreenshotTest, TheOldWomanStandsInTheHallAhead) {
    auto* granny = component<gloam::GrannyAi>("Granny");
    ASSERT_NE(granny, nullptr);
    // Held still for the picture: a dummy brain does nothing, so she neither walks nor strikes.
    granny->aiState = gloam::GrannyAi::AiState::Dummy;
    granny->gameObject()->getComponent<NavMeshAgent>()->warp({0.3f, 0.05f, -1.8f});
    granny->transform()->setEulerAngles({0.f, 180.f, 0.f});
    // Mid-stride: her walk plays in place while the dummy brain holds her there.
    Animator* walk = granny->gameObject()->getComponent<Animator>();
    walk->setBool("isIdle", false);
    walk->setBool("isWalk", true);
    standAt({0.f, 0.1f, -5.f}, 0.f);
    // Through the player's eyes: the third-person camera sees the player's back in the hall.
    ASSERT_TRUE(ui.tap("Camera Button"));
    frames(3);
    const RgbaImage image = shot();
    EXPECT_GT(regionStats(image, {{0, 0}, {1280, 720}}).stddev, 8) << "the frame is flat";

    // Without her figure the frame changes: she is in view, not behind the camera or a wall.
    std::vector<GameObject*> parts;
    for (const char* name : {"Granny Model"}) parts.push_back(object(name));
    for (GameObject* g : parts) g->setActive(false);
    EXPECT_GT(meanDifference(redraw(), image), 0.2) << "her figure is not in the frame";
    for (GameObject* g : parts) g->setActive(true);
    if (updatingReferences()) {
        EXPECT_TRUE(writePng(sourcePath("docs/screenshots/house_hunter.png"), image));
    }
}

TEST_F(HouseScreenshotTest, ALockedDoorSaysSo) {
    // Before the living room door, looking at it, without its key; by way of the hall, so the
    // front door's volume is left before the living room door's is entered.
    standAt({0.f, 0.1f, -2.f}, 90.f);
    standAt({1.7f, 0.1f, -2.f}, 0.f);
    ASSERT_TRUE(shown("Door Button")) << "the door did not offer its button";
    ASSERT_TRUE(ui.tap("Door Button"));
    frames(3);
    EXPECT_EQ(component<Text>("Door Message")->text, "Door is locked");
    EXPECT_EQ(component<Text>("Message Line")->text, "FIND THE KEY");
    const RgbaImage image = shot();
    EXPECT_GT(regionStats(image, {{0, 0}, {1280, 720}}).stddev, 8) << "the frame is flat";

    const UiRect line = pixelRect("Door Message");
    EXPECT_GT(regionStats(image, line).ink, 0.01) << "no glyphs where the door's message is";
    component<Text>("Door Message")->setEnabled(false);
    EXPECT_LT(regionStats(redraw(), line).ink, 0.005) << "the ink is the message's";
    component<Text>("Door Message")->setEnabled(true);
    if (updatingReferences()) {
        EXPECT_TRUE(writePng(sourcePath("docs/screenshots/locked_door.png"), image));
    }
}

// The handgun picked up from the starter kit, rounds in store, the gun drawn and a shot on a
// board: the counter under the weapon's picture is drawn, beside the hit marker's flash.
TEST_F(HouseScreenshotTest, TheGunInHandShowsItsRounds) {
    frames(25);  // the pickups' zones find the pickup a second after start
    standAt(object("Handgun Pickup")->transform()->position() + glm::vec3(0.f, 0.1f, 0.f), 0.f);
    ASSERT_TRUE(ui.tap("Pick Handgun Button"));
    frames(1);
    ASSERT_TRUE(ui.tap("Preview Close"));
    component<AmmoStore>("Player")->add("Handgun", 24);  // as the ammunition used from the inventory would
    frames(15);  // the bare hands the level starts with take until 1.5 s to be ready for a change
    ASSERT_TRUE(ui.tap("Weapon Button"));
    ASSERT_TRUE(ui.tap("Camera Button"));  // through the eyes, the gun in view
    frames(25);
    standAt({-4.5f, 0.1f, -12.f}, -90.f);  // facing the first board from 3.5 m
    Input& input = world.service<Input>();
    input.pressButton("Fire");
    frames(1);
    input.releaseButton("Fire");
    frames(1);
    ASSERT_EQ(component<Text>("Ammo Counter")->text, "11 / 24");
    ASSERT_TRUE(shown("Hit Marker"));
    const RgbaImage image = shot();
    const UiRect digits = pixelRect("Ammo Counter");
    EXPECT_GT(regionStats(image, digits).ink, 0.01) << "no glyphs where the counter is";
    component<Text>("Ammo Counter")->setEnabled(false);
    EXPECT_LT(regionStats(redraw(), digits).ink, 0.005) << "the ink is the counter's";
    component<Text>("Ammo Counter")->setEnabled(true);
    if (updatingReferences()) {
        EXPECT_TRUE(writePng(sourcePath("docs/screenshots/hud_ammo.png"), image));
    }
}

}  // namespace
