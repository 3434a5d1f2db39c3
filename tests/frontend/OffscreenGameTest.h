#pragma once
// The real game drawn offscreen at 1280x720 on Mesa's software rasterizer, through the window
// runner the executable uses. Any warning or error logged while it runs fails the test.

#include <memory>
#include <string>

#include "platform/app/window/WindowRunner.h"
#include "platform/render/gl/RgbaImage.h"
#include "platform/ui/UiRect.h"
#include "tests/frontend/GameTestWorld.h"

namespace game_test {

// The size the game is drawn at.
constexpr int kShotWidth = 1280;
constexpr int kShotHeight = 720;

class OffscreenGameTest : public GameTestWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    // The world drawn as it stands after the last tick.
    platform::RgbaImage shot();
    // The same, after a change made by hand.
    platform::RgbaImage redraw();
    // Where a text label or picture lands on the target, in pixels.
    platform::UiRect pixelRect(const std::string& graphicObject);

    std::unique_ptr<platform::WindowRunner> runner;
};

}  // namespace game_test
