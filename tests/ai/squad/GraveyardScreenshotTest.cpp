// The graveyard drawn at 1280x720 offscreen on Mesa's software rasterizer, through the window
// runner the executable uses: the horde of the field of the dead coming at the player through
// the mist, lit by the flashlight, a zombie's corpse half dissolved where it fell, the butcher
// charging out of the mist and the follower firing at a zombie beside the player. Checked for
// what each shows (the figures), not for exact pixels. Write the pictures
// docs/screenshots/graveyard_horde.png, graveyard_corpse.png, graveyard_butcher.png and
// graveyard_follower.png with:
//   GLOAM_UPDATE_RENDER_REFERENCE=1 build/<dir>/tests/ai/squad/graveyard_screenshot_tests

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/antagonists/Butcher.h"
#include "ai/squad/DeadZombie.h"
#include "ai/squad/FollowAI.h"
#include "ai/squad/ZombieAI.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/character/DamageReceiver.h"
#include "platform/core/Transform.h"
#include "platform/render/gl/RgbaImage.h"
#include "tests/frontend/OffscreenGameTest.h"
#include "tests/platform/render/GlFixture.h"

namespace {

using namespace platform;
using render_test::meanDifference;
using render_test::regionStats;
using render_test::sourcePath;
using render_test::updatingReferences;
using gloam::ZombieAI;

constexpr int kGraveyard = 3;

class GraveyardScreenshotTest : public game_test::OffscreenGameTest {
protected:
    void SetUp() override {
        OffscreenGameTest::SetUp();
        if (HasFatalFailure()) return;
        open(kGraveyard);
        frames(30);
        player = world.findWithTag("Player");
        ASSERT_NE(player, nullptr);
    }
    // Hides the message line: the test's jumps of the player set off the gun check's remarks.
    void quiet() { object("Message Line")->setActive(false); }
    GameObject* player = nullptr;
};

TEST_F(GraveyardScreenshotTest, TheHordeComesThroughTheMistIntoTheFlashlight) {
    // Inside the breach, looking north over the field (the view looks along +z at the start), seen
    // from behind as the level starts.
    player->transform()->setPosition({-10.f, 0.1f, 24.5f});
    frames(60);
    const RgbaImage image = shot();
    EXPECT_GT(regionStats(image, {{0, 0}, {1280, 720}}).stddev, 8) << "the frame is flat";

    // Without the horde's figures the frame changes much: they fill the view.
    std::vector<GameObject*> figures;
    for (ZombieAI* z : world.findObjectsOfType<ZombieAI>())
        if (z->gameObject()->name().rfind("Horde Zombie", 0) == 0)
            figures.push_back(object(z->gameObject()->name() + " Model"));
    ASSERT_GE(figures.size(), 60u);
    for (GameObject* g : figures) g->setActive(false);
    EXPECT_GT(meanDifference(redraw(), image), 0.3) << "the horde is not in the frame";
    for (GameObject* g : figures) g->setActive(true);
    if (updatingReferences()) {
        EXPECT_TRUE(writePng(sourcePath("docs/screenshots/graveyard_horde.png"), image));
    }
}

TEST_F(GraveyardScreenshotTest, AShotZombieLeavesACorpseThatDissolves) {
    // The wanderer brought in front of the player and shot down there.
    GameObject* wanderer = object("Zombie Wanderer");
    ASSERT_NE(wanderer, nullptr);
    wanderer->getComponent<NavMeshAgent>()->warp({-9.4f, 0.05f, -5.6f});
    frames(2);
    wanderer->getComponentInChildren<DamageReceiver>()->TakeDamage(100);
    // Whole for 2 s, then half way through its 5 s fade.
    frames(int(4.5f / game_test::kFrame));
    gloam::DeadZombie* corpse = nullptr;
    for (gloam::DeadZombie* d : world.findObjectsOfType<gloam::DeadZombie>())
        if (!d->gameObject()->scene()->hidden) corpse = d;
    ASSERT_NE(corpse, nullptr) << "no corpse lies where the zombie fell";
    EXPECT_GT(corpse->timer, 0.3f);
    EXPECT_LT(corpse->timer, 0.7f);
    // Through the player's eyes, which the level starts behind.
    ASSERT_TRUE(ui.tap("Camera Button"));
    frames(3);
    const RgbaImage image = shot();
    GameObject* body = corpse->mesh.front()->gameObject();
    body->setActive(false);
    EXPECT_GT(meanDifference(redraw(), image), 0.05) << "the corpse is not in the frame";
    body->setActive(true);
    if (updatingReferences()) {
        EXPECT_TRUE(writePng(sourcePath("docs/screenshots/graveyard_corpse.png"), image));
    }
}

TEST_F(GraveyardScreenshotTest, TheButcherChargesThroughTheMist) {
    // Up the east rows, looking north at the strip it patrols; it has seen the player and runs.
    player->transform()->setPosition({12.2f, 0.1f, 1.5f});
    auto* butcher = component<gloam::Butcher>("Butcher");
    ASSERT_NE(butcher, nullptr);
    butcher->gameObject()->getComponent<NavMeshAgent>()->warp({12.2f, 0.05f, 12.2f});
    butcher->isPlayerDetect = true;
    butcher->butcherState = gloam::Butcher::ButcherState::Run;
    const auto gap = [&] { return glm::distance(butcher->transform()->position(), player->transform()->position()); };
    // Kept on the player: left alone it turns on a companion now and then.
    for (int i = 0; i < 300 && gap() > 5.5f; ++i) {
        butcher->target = player->transform();
        frames(1);
    }
    EXPECT_LE(gap(), 5.5f) << "it did not come on";
    quiet();
    const RgbaImage image = redraw();
    GameObject* model = object("Butcher Model");
    model->setActive(false);
    EXPECT_GT(meanDifference(redraw(), image), 0.3) << "the butcher is not in the frame";
    model->setActive(true);
    if (updatingReferences()) {
        EXPECT_TRUE(writePng(sourcePath("docs/screenshots/graveyard_butcher.png"), image));
    }
}

TEST_F(GraveyardScreenshotTest, TheFollowerFiresAtAZombieBesideThePlayer) {
    auto* follower = component<gloam::FollowAI>("Follower");
    ASSERT_NE(follower, nullptr);
    // The player by the start, the follower at its side and the wanderer coming up ahead of them.
    player->transform()->setPosition({-6.f, 0.1f, -8.f});
    follower->gameObject()->getComponent<NavMeshAgent>()->warp({-4.4f, 0.05f, -9.4f});
    object("Zombie Wanderer")->getComponent<NavMeshAgent>()->warp({-5.f, 0.05f, 0.f});
    frames(2);
    bool firing = false;
    for (int i = 0; i < 300 && !firing; ++i) {
        frames(1);
        firing = follower->rifleMuzzle->activeSelf();
    }
    ASSERT_TRUE(firing) << "the follower never fired";
    quiet();
    const RgbaImage image = redraw();
    GameObject* model = object("Follower Model");
    model->setActive(false);
    EXPECT_GT(meanDifference(redraw(), image), 0.1) << "the follower is not in the frame";
    model->setActive(true);
    if (updatingReferences()) {
        EXPECT_TRUE(writePng(sourcePath("docs/screenshots/graveyard_follower.png"), image));
    }
}

}  // namespace
