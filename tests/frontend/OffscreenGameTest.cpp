#include "tests/frontend/OffscreenGameTest.h"

#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/RenderService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace game_test {

using namespace platform;

void OffscreenGameTest::SetUp() {
    WindowOptions options;
    options.width = kShotWidth;
    options.height = kShotHeight;
    options.offscreen = true;
    runner = std::make_unique<WindowRunner>(options);
    ASSERT_TRUE(runner->open(world)) << "no offscreen GL 3.3 context; tools/setup installs Mesa's EGL and llvmpipe";
    // The world is drawn when a test takes its picture, not every tick: on the software
    // rasterizer the frames in between cost most of these tests' time.
    world.service<RenderService>().detach();
}

void OffscreenGameTest::TearDown() {
    runner.reset();
    for (const LogLine& l : log.lines())
        EXPECT_LT(l.level, LogLevel::Warning) << logLevelName(l.level) << " logged while the game was drawn: " << l.text;
}

RgbaImage OffscreenGameTest::shot() {
    runner->renderer()->render(world, runner->target());
    return readPixels(runner->target());
}

RgbaImage OffscreenGameTest::redraw() { return shot(); }

UiRect OffscreenGameTest::pixelRect(const std::string& graphicObject) {
    const Graphic* graphic = component<Graphic>(graphicObject);
    if (!graphic || !graphic->canvas()) return {};
    const float scale = graphic->canvas()->pixelsPerUnit();
    return {graphic->rect().min * scale, graphic->rect().size * scale};
}

}  // namespace game_test
