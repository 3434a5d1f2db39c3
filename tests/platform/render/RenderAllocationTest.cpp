// A steady frame allocates nothing: once the room has been drawn a few times, drawing it again,
// with the camera and the flashlight moving, a posed figure bending, and the health bar and a
// fade changing, makes no heap allocation.

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "platform/anim/Pose.h"
#include "platform/anim/Skeleton.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "tests/support/TestModels.h"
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
    // Without a working counter, the check that warm-up allocated something would fail, so the
    // test skips instead.
    if (!test_support::allocationsCounted())
        GTEST_SKIP() << "allocations are counted in builds without sanitizers (the release tests run this)";
    // Read before the world exists, so that the later comparison with `before` proves the counter
    // moves. A counter stuck at one value would otherwise pass the final check for zero.
    const std::size_t start = test_support::allocationCount();
    World world;
    RenderTestScene scene(world);
    GameObject* hand = world.createObject("Flashlight", scene.camera->transform());
    auto* flashlight = hand->addComponent<Light>();
    flashlight->lightType = LightType::Spot;
    flashlight->shadows = LightShadows::Soft;
    auto* fade = scene.canvas->addComponent<CanvasGroup>();
    // The process id keeps test processes running at the same time from writing over each other's
    // model files.
    const auto dir = std::filesystem::temp_directory_path() / ("gloam-alloc-" + std::to_string(getpid()));
    const std::string figure = (dir / "figure.glb").string(), crate = (dir / "crate.glb").string();
    ASSERT_TRUE(test_models::writeFile(figure, test_models::figureGlb()));
    ASSERT_TRUE(test_models::writeFile(crate, test_models::crateGlb({0, 0.2f, 0}, glm::vec3(0.4f))));
    Skeleton skeleton;
    // A parent of -1 makes Hips the root. Its index is kept both to attach Head and to move the
    // joint in the measured frames.
    const int hips = skeleton.addJoint("Hips", -1, {});
    skeleton.addJoint("Head", hips, {});
    Pose pose(skeleton);
    pose.computeModel(skeleton);
    GameObject* body = world.createObject("figure");
    body->transform()->setPosition({0.6f, 0, 1});
    auto* skin = body->addComponent<SkinnedMeshRenderer>();
    skin->model.path = figure;
    skin->setPoseSource(&skeleton, &pose, body->transform());
    world.createObject("crate")->addComponent<MeshRenderer>()->model.path = crate;
    const RenderTarget t{target->id(), target->width(), target->height()};
    // Warm-up frames: whatever is loaded or grown on first use has to happen here, before `before`
    // is read, or it would count against the steady frames.
    for (int i = 0; i < 5; ++i) renderer->render(world, t);

    const std::size_t before = test_support::allocationCount();
    ASSERT_GT(before, start) << "the counter sees the allocations of building and the first frames";
    // The inputs change from frame to frame, so results kept from the previous one cannot hide the
    // work. By the last pass, i = 19, the camera is at x = 0.95, the bar is at 0.43 and the fade
    // at 0.62.
    for (int i = 0; i < 20; ++i) {
        scene.camera->transform()->setPosition({0.05f * float(i), 2.2f, -2.5f});
        hand->transform()->setLocalEulerAngles({float(i), float(i) * 2, 0});
        scene.healthBar->setFillAmount(1.f - 0.03f * float(i));
        fade->alpha = 1.f - 0.02f * float(i);
        pose.local(std::size_t(hips)).translation.x = 0.02f * float(i);
        // Changing a joint's local translation does not by itself update the model-space pose, so
        // it is recomputed before each render.
        pose.computeModel(skeleton);
        renderer->render(world, t);
    }
    EXPECT_EQ(test_support::allocationCount() - before, 0u);
    // Guards against passing because nothing was drawn.
    EXPECT_GT(renderer->stats().meshesDrawn, 0u);
}

}  // namespace
}  // namespace render_test
