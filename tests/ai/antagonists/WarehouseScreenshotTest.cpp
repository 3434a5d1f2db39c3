// The warehouse drawn at 1280x720 offscreen on Mesa's software rasterizer, through the window
// runner the executable uses: the masked man under a flickering lamp in the west aisle, the fat
// brute coming down the east aisle, and a barricade between the containers half dissolved after a shot. Checked for what each shows (the figure is in the frame), not for
// exact pixels. Write the pictures docs/screenshots/warehouse_mask_man.png, warehouse_fat.png and
// warehouse_barricade.png with:
//   GLOAM_UPDATE_RENDER_REFERENCE=1 build/<dir>/tests/ai/antagonists/warehouse_screenshot_tests

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/character/DamageReceiver.h"
#include "platform/render/gl/RgbaImage.h"
#include "tests/frontend/OffscreenGameTest.h"
#include "tests/platform/render/GlFixture.h"

namespace {

using namespace platform;
using render_test::meanDifference;
using render_test::regionStats;
using render_test::sourcePath;
using render_test::updatingReferences;

constexpr int kWarehouse = 4;

class WarehouseScreenshotTest : public game_test::OffscreenGameTest {
protected:
    void SetUp() override {
        OffscreenGameTest::SetUp();
        if (HasFatalFailure()) return;
        open(kWarehouse);
        player = world.findWithTag("Player");
        ASSERT_NE(player, nullptr);
    }
    // Puts the player there, looking along +z as the level starts, and lets the level run in.
    void startAt(const glm::vec3& at) {
        player->transform()->setPosition(at);
        frames(30);
    }
    // The frame, and that hiding the figure's model changes it: the figure is in view.
    void expectInFrame(const std::string& figure, const char* picture, const std::string& part = " Model") {
        const RgbaImage image = shot();
        EXPECT_GT(regionStats(image, {{0, 0}, {1280, 720}}).stddev, 4) << "the frame is flat";
        GameObject* model = object(figure + part);
        ASSERT_NE(model, nullptr);
        model->setActive(false);
        EXPECT_GT(meanDifference(redraw(), image), 0.05) << figure << " is not in the frame";
        model->setActive(true);
        if (updatingReferences()) {
            EXPECT_TRUE(writePng(sourcePath(std::string("docs/screenshots/") + picture), image));
        }
    }
    GameObject* player = nullptr;
};

TEST_F(WarehouseScreenshotTest, TheMaskedManUnderAFlickeringLampInTheWestAisle) {
    // Looking along +z, seen from behind the player.
    startAt({-12.f, 0.1f, -11.f});
    object("Masked Man")->transform()->setPosition({-12.f, 0.f, -5.f});
    frames(2);
    expectInFrame("Masked Man", "warehouse_mask_man.png");
}

TEST_F(WarehouseScreenshotTest, TheFatBruteComesDownTheEastAisle) {
    startAt({12.f, 0.1f, -17.f});
    object("Fat Brute")->getComponent<NavMeshAgent>()->warp({12.f, 0.f, -11.f});
    frames(20);
    expectInFrame("Fat Brute", "warehouse_fat.png");
}

TEST_F(WarehouseScreenshotTest, AShotBarricadeDissolves) {
    // Up the east aisle, the barricade across its north end ahead.
    startAt({18.3f, 0.1f, 3.5f});
    GameObject* barricade = object("Corridor Barricade");
    ASSERT_NE(barricade, nullptr);
    barricade->getComponent<DamageReceiver>()->TakeDamage(10);
    // Half way through its five-second dissolve.
    frames(int(2.5f / game_test::kFrame));
    expectInFrame("Corridor Barricade", "warehouse_barricade.png", "");
}

}  // namespace
