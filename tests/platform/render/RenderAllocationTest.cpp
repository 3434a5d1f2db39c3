// A steady frame allocates nothing: once the room has been drawn a few times, drawing it again,
// with the camera and the flashlight moving and the health bar and a fade changing, makes no
// heap allocation.

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/gl/RenderTarget.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/platform/render/GlFixture.h"
#include "tests/platform/render/RenderTestScene.h"
#include "tests/support/AllocationCounter.h"

namespace render_test {
namespace {

using namespace platform;

class RenderAllocationTest : public GlFixture {};

TEST_F(RenderAllocationTest, ASteadyFrameAllocatesNothing) {
    if (!test_support::allocationsCounted())
        GTEST_SKIP() << "allocations are counted in builds without sanitizers (the release tests run this)";
    const std::size_t start = test_support::allocationCount();
    World world;
    RenderTestScene scene(world);
    GameObject* hand = world.createObject("Flashlight", scene.camera->transform());
    auto* flashlight = hand->addComponent<Light>();
    flashlight->lightType = LightType::Spot;
    flashlight->shadows = LightShadows::Soft;
    auto* fade = scene.canvas->addComponent<CanvasGroup>();
    const RenderTarget t{target->id(), target->width(), target->height()};
    for (int i = 0; i < 5; ++i) renderer->render(world, t);

    const std::size_t before = test_support::allocationCount();
    ASSERT_GT(before, start) << "the counter sees the allocations of building and the first frames";
    for (int i = 0; i < 20; ++i) {
        scene.camera->transform()->setPosition({0.05f * float(i), 2.2f, -2.5f});
        hand->transform()->setLocalEulerAngles({float(i), float(i) * 2, 0});
        scene.healthBar->setFillAmount(1.f - 0.03f * float(i));
        fade->alpha = 1.f - 0.02f * float(i);
        renderer->render(world, t);
    }
    EXPECT_EQ(test_support::allocationCount() - before, 0u);
    EXPECT_GT(renderer->stats().meshesDrawn, 0u);
}

}  // namespace
}  // namespace render_test
