// A frame of input takes nothing from the heap once the first ones have sized the input's lists:
// the stick and the look move every frame, a finger drags the touchpad, and a button pressed and
// let go in one frame has its release wait for the next.

#include <gtest/gtest.h>

#include "tests/platform/input/InputTestScene.h"
#include "tests/support/AllocationCounter.h"

namespace {

using input_test::InputTestScene;

TEST(InputAllocationTest, FramesOfChangingControlsAllocateNothing) {
    if (!test_support::allocationsCounted()) GTEST_SKIP() << "allocations are not counted in this build";
    InputTestScene s;
    s.touchpad({0, 0}, {400, 400});
    s.input.beginTouch(0, {100, 100});
    const auto frame = [&](int i) {
        s.input.setAxis("Horizontal", i % 2 ? 0.5f : -0.5f);
        s.input.addAxisDelta("Mouse X2", 0.1f);
        s.input.moveTouch(0, {100.f + float(i % 20), 100.f});
        if (i % 4 == 0) {
            s.input.pressButton("Fire");
            s.input.releaseButton("Fire");
        }
        s.frame();
    };
    for (int i = 0; i < 5; ++i) frame(i);
    const std::size_t before = test_support::allocationCount();
    for (int i = 0; i < 50; ++i) frame(i);
    EXPECT_EQ(test_support::allocationCount() - before, 0u);
    EXPECT_TRUE(s.input.getButtonUp("Fire")) << "the last release came a frame after its press";
    EXPECT_NE(s.input.getAxis("Mouse X2"), 0.f);
}

}  // namespace
