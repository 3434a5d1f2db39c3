// The warehouse drawn at 1280x720 offscreen on Mesa's software rasterizer, through the window
// runner the executable uses: the masked man under a lamp in the west aisle, and the fat brute
// coming down the east aisle. Checked for what each shows (the figure is in the frame), not for
// exact pixels. Write the pictures docs/screenshots/warehouse_mask_man.png and warehouse_fat.png with:
//   GLOAM_UPDATE_RENDER_REFERENCE=1 build/<dir>/tests/ai/antagonists/warehouse_screenshot_tests

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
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
        frames(30);
        player = world.findWithTag("Player");
        ASSERT_NE(player, nullptr);
    }
    // The frame, and that hiding the figure's model changes it: the figure is in view.
    void expectInFrame(const std::string& figure, const char* picture) {
        const RgbaImage image = shot();
        EXPECT_GT(regionStats(image, {{0, 0}, {1280, 720}}).stddev, 4) << "the frame is flat";
        GameObject* model = object(figure + " Model");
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

TEST_F(WarehouseScreenshotTest, TheMaskedManUnderALampInTheWestAisle) {
    // The view looks along +z at the start, seen from behind the player.
    player->transform()->setPosition({-12.f, 0.1f, -11.f});
    object("Masked Man")->transform()->setPosition({-12.f, 0.f, -5.f});
    frames(2);
    expectInFrame("Masked Man", "warehouse_mask_man.png");
}

TEST_F(WarehouseScreenshotTest, TheFatBruteComesDownTheEastAisle) {
    player->transform()->setPosition({12.f, 0.1f, -17.f});
    object("Fat Brute")->getComponent<NavMeshAgent>()->warp({12.f, 0.f, -11.f});
    frames(20);
    expectInFrame("Fat Brute", "warehouse_fat.png");
}

}  // namespace
