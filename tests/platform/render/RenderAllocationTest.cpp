// A steady frame allocates nothing: once the room has been drawn a few times, drawing it again,
// with the camera and the flashlight moving and the health bar and a fade changing, makes no
// heap allocation. This file replaces the global operator new of the test program to count them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/gl/RenderTarget.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/platform/render/GlFixture.h"
#include "tests/platform/render/RenderTestScene.h"

namespace {
std::size_t allocations = 0;
}

// Sanitizer builds keep their own allocator, which the GL driver's libraries use too.
#if !defined(__SANITIZE_ADDRESS__)
#define GLOAM_COUNT_ALLOCATIONS 1
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace render_test {
namespace {

using namespace platform;

class RenderAllocationTest : public GlFixture {};

TEST_F(RenderAllocationTest, ASteadyFrameAllocatesNothing) {
#if !defined(GLOAM_COUNT_ALLOCATIONS)
    GTEST_SKIP() << "allocations are counted in builds without sanitizers (the release tests run this)";
#endif
    const std::size_t start = allocations;
    World world;
    RenderTestScene scene(world);
    GameObject* hand = world.createObject("Flashlight", scene.camera->transform());
    auto* flashlight = hand->addComponent<Light>();
    flashlight->lightType = LightType::Spot;
    flashlight->shadows = LightShadows::Soft;
    auto* fade = scene.canvas->addComponent<CanvasGroup>();
    const RenderTarget t{target->id(), target->width(), target->height()};
    for (int i = 0; i < 5; ++i) renderer->render(world, t);

    const std::size_t before = allocations;
    ASSERT_GT(before, start) << "the counter sees the allocations of building and the first frames";
    for (int i = 0; i < 20; ++i) {
        scene.camera->transform()->setPosition({0.05f * float(i), 2.2f, -2.5f});
        hand->transform()->setLocalEulerAngles({float(i), float(i) * 2, 0});
        scene.healthBar->setFillAmount(1.f - 0.03f * float(i));
        fade->alpha = 1.f - 0.02f * float(i);
        renderer->render(world, t);
    }
    EXPECT_EQ(allocations - before, 0u);
    EXPECT_GT(renderer->stats().meshesDrawn, 0u);
}

}  // namespace
}  // namespace render_test
