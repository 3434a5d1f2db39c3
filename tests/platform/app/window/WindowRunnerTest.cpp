// The main loop around a world: command-line flags, offscreen runs with screenshots, quitting,
// the mouse on the interface, event listeners and the pause while the window has no focus.
// Everything runs on SDL's offscreen driver (the test main selects it), so no display is needed.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "platform/app/Application.h"
#include "platform/app/window/PointerBridge.h"
#include "platform/app/window/WindowOptions.h"
#include "platform/app/window/WindowRunner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/RenderService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"

namespace {

using namespace platform;

// Feeds the words through the parser as a command line and stops at the first one not taken. It
// relies on the parser moving the index past a flag's value, since otherwise "640x360" would be
// looked up as a flag itself.
WindowFlag parseLine(std::vector<std::string> words, WindowOptions& o) {
    words.insert(words.begin(), "gloam");
    std::vector<char*> argv;
    // These pointers lead into the strings of the vector, so the program name has to be inserted
    // before this loop and the vector left alone after it.
    for (std::string& w : words) argv.push_back(w.data());
    WindowFlag last = WindowFlag::NotMine;
    for (int i = 1; i < int(argv.size()); ++i) {
        last = parseWindowFlag(int(argv.size()), argv.data(), i, o);
        if (last != WindowFlag::Taken) return last;
    }
    return last;
}

TEST(WindowOptionsTest, FlagsAndTheirValues) {
    WindowOptions o;
    EXPECT_EQ(parseLine({"--offscreen", "640x360", "--screenshot", "out/menu.png"}, o), WindowFlag::Taken);
    EXPECT_TRUE(o.offscreen);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 360);
    EXPECT_EQ(o.screenshot, "out/menu.png");
    WindowOptions w;
    EXPECT_EQ(parseLine({"--window", "1920x1080", "--fullscreen"}, w), WindowFlag::Taken);
    EXPECT_FALSE(w.offscreen);
    EXPECT_TRUE(w.fullscreen);
    EXPECT_EQ(w.width, 1920);
    WindowOptions other;
    EXPECT_EQ(parseLine({"--frames"}, other), WindowFlag::NotMine) << "left to the executable";
    // Each bad size is tried on fresh options: a zero, a missing side, a wrong separator, a side
    // too large and a negative one.
    for (const char* bad : {"0x720", "1280x", "x720", "1280*720", "99999x10", "-5x5"}) {
        WindowOptions b;
        EXPECT_EQ(parseLine({"--offscreen", bad}, b), WindowFlag::Bad) << bad;
    }
    // A flag that needs a value but ends the line is bad, not someone else's.
    WindowOptions missing;
    EXPECT_EQ(parseLine({"--screenshot"}, missing), WindowFlag::Bad);
}

// Quits the game from its update on a given frame.
class Quitter : public Component {
public:
    // Frames count from 1, because the counter is raised before the comparison. The default of 0
    // therefore never quits.
    int onFrame = 0;
    int frames = 0;
    void update() override {
        if (++frames == onFrame) world().service<Application>().quit();
    }
};

// Counts presses and clicks that reach it through the event system.
class ClickProbe : public Component, public PointerDownHandler, public PointerClickHandler {
public:
    // Downs and clicks are counted apart, so a test can tell a press that arrived from one that
    // also became a click.
    int downs = 0;
    int clicks = 0;
    void onPointerDown(const PointerEvent&) override { ++downs; }
    void onPointerClick(const PointerEvent&) override { ++clicks; }
};

std::string tempFile(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

TEST(WindowRunnerTest, AnOffscreenRunDrawsItsFramesAndSavesTheLast) {
    const std::string shot = tempFile("gloam_window_test_shot.png");
    // A picture left by an earlier run must go first, or the test could pass without saving
    // anything.
    std::remove(shot.c_str());
    World world;
    GameObject* camera = world.createObject("Main Camera");
    camera->addComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
    camera->getComponent<Camera>()->clearColor = {0.f, 1.f, 0.f, 1.f};
    // The options are width, height, offscreen on, fullscreen off and the screenshot path.
    WindowRunner runner({320, 180, true, false, shot});
    ASSERT_TRUE(runner.open(world)) << "no offscreen GL context (tools/setup installs Mesa's EGL and llvmpipe)";
    EXPECT_EQ(runner.run(world, 3, 0.02f), 0);
    EXPECT_EQ(world.time().frameCount(), 3);
    // Three frames of 0.02 s make 0.06 s, however long the drawing really took.
    EXPECT_NEAR(world.time().time(), 0.06, 1e-6) << "offscreen frames have the fixed time";
    EXPECT_EQ(world.service<RenderService>().framesRendered(), 3) << "drawn inside each frame";
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels per pixel, so index 1 is the green of the first
    // pixel.
    unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << "no screenshot at " << shot;
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 180);
    EXPECT_EQ(pixels[1], 255) << "the camera's green";
    stbi_image_free(pixels);
    std::remove(shot.c_str());
}

// The folder cannot be created under /proc, so the save fails. The run then returns 1 instead of 0
// and the error names the path.
TEST(WindowRunnerTest, AnUnwritableScreenshotFailsTheRun) {
    World world;
    LogCapture log;
    WindowRunner runner({64, 64, true, false, "/proc/no-such-folder/shot.png"});
    ASSERT_TRUE(runner.open(world));
    EXPECT_EQ(runner.run(world, 1, 0.02f), 1);
    EXPECT_TRUE(log.contains("screenshot /proc/no-such-folder/shot.png", LogLevel::Error));
}

// The quit comes during the second of 50 frames. That frame is still completed and counted, and no
// third one starts.
TEST(WindowRunnerTest, QuittingEndsTheLoopAfterThatFrame) {
    World world;
    world.createObject("game")->addComponent<Quitter>()->onFrame = 2;
    WindowRunner runner({64, 64, true, false, ""});
    ASSERT_TRUE(runner.open(world));
    EXPECT_EQ(runner.run(world, 50, 0.02f), 0);
    EXPECT_EQ(world.time().frameCount(), 2);
}

TEST(WindowRunnerTest, ListenersSeeEveryEventAndMayLeave) {
    World world;
    WindowRunner runner({64, 64, true, false, ""});
    ASSERT_TRUE(runner.open(world));
    // SDL hands out an event type of its own here, so the listeners can tell the test's events
    // from those the window produces.
    const Uint32 kind = SDL_RegisterEvents(1);
    int seen = 0, once = 0;
    runner.addEventListener([&](const SDL_Event& e) { seen += e.type == kind; });
    // The listener needs its own id, which is known only once it has been added. Capturing the
    // variable by reference lets it read the id later, when it removes itself in the middle of
    // being called.
    int onceId = 0;
    onceId = runner.addEventListener([&](const SDL_Event& e) {
        if (e.type != kind) return;
        ++once;
        runner.removeEventListener(onceId);
    });
    for (int i = 0; i < 2; ++i) {
        SDL_Event e{};
        e.type = kind;
        SDL_PushEvent(&e);
        // One event is pushed before each step, so the lasting listener counts 2 while the other
        // stops at 1.
        EXPECT_TRUE(runner.step(world, 0.02f));
    }
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(once, 1) << "a listener that removed itself hears nothing more";
}

TEST(WindowRunnerTest, WithoutFocusNothingTicksAndTheSoundWaits) {
    World world;
    WindowRunner runner({64, 64, true, false, ""});
    ASSERT_TRUE(runner.open(world));
    auto& app = world.service<Application>();
    // Queues a focus change and runs one step, so the change is handled in that same step.
    const auto focus = [&](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
        runner.step(world, 0.02f);
    };
    runner.step(world, 0.02f);
    EXPECT_EQ(world.time().frameCount(), 1);
    focus(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(runner.paused());
    EXPECT_FALSE(runner.ticked());
    EXPECT_TRUE(app.audioPaused());
    runner.step(world, 0.02f);
    // Both the step that lost the focus and the one after it leave the frame count at 1.
    EXPECT_EQ(world.time().frameCount(), 1);
    focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(runner.paused());
    // The step that brings the focus back already ticks, which takes the count from 1 to 2.
    EXPECT_EQ(world.time().frameCount(), 2);
    EXPECT_FALSE(app.audioPaused());

    app.setAudioPaused(true);  // the player switched the sound off
    focus(SDL_WINDOWEVENT_FOCUS_LOST);
    focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    // The pause from the lost focus and the game's own switch must be remembered apart. If
    // regaining focus simply turned the sound on, the player's choice would be lost.
    EXPECT_TRUE(app.audioPaused()) << "coming back keeps the game's own sound switch";
}

TEST(PointerBridgeTest, TheMouseIsPointerZeroWithYUpInTargetPixels) {
    World world;
    world.service<UiService>().setScreenSize({1280, 720});
    GameObject* canvas = world.createObject("Canvas");
    canvas->addComponent<RectTransform>();
    canvas->addComponent<Canvas>()->scaleMode = UiScaleMode::ConstantPixelSize;
    // A button in the top-left corner: 200 x 100 pixels.
    GameObject* button = world.createObject("Button", canvas->transform());
    auto* r = button->addComponent<RectTransform>();
    // Anchors and pivot sit at the bottom left with y pointing up. The button thus spans x from 0
    // to 200 and y from 620 to 720, which touches the top edge of the 720 pixel screen.
    r->anchorMin = r->anchorMax = r->pivot = {0.f, 0.f};
    r->anchoredPosition = {0, 620};
    r->sizeDelta = {200, 100};
    button->addComponent<Image>();
    auto* probe = button->addComponent<ClickProbe>();

    PointerBridge bridge;
    auto& events = world.service<EventSystem>();
    // A window of 640 x 360 points drawn at twice the density.
    const glm::vec2 window{640, 360}, pixels{1280, 720};
    // Sends one mouse event through the bridge with a position in window points, y down. Motion
    // and button events keep their positions in different members of the SDL union, so the type
    // decides which are filled. The last parameter hides the button object of the same name inside
    // this function.
    const auto send = [&](Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        bridge.handle(e, events, window, pixels);
    };
    // Point (50, 20) lands near pixel (101, 679) once it is doubled and y is flipped, which is
    // inside the button. The release comes 10 points further right, still over it, and so
    // completes a click.
    send(SDL_MOUSEBUTTONDOWN, 50, 20);
    send(SDL_MOUSEMOTION, 60, 22);
    send(SDL_MOUSEBUTTONUP, 60, 22);
    EXPECT_EQ(probe->downs, 1);
    EXPECT_EQ(probe->clicks, 1) << "top of the window is top of the screen";

    // Point y 340 is about 40 pixels above the bottom of the screen. If the flip were missing,
    // this press would hit the button and the one at the top would miss.
    send(SDL_MOUSEBUTTONDOWN, 50, 340);
    send(SDL_MOUSEBUTTONUP, 50, 340);
    send(SDL_MOUSEBUTTONDOWN, 50, 20, SDL_BUTTON_RIGHT);
    send(SDL_MOUSEBUTTONUP, 50, 20, SDL_BUTTON_RIGHT);
    send(SDL_MOUSEBUTTONDOWN, 110, 20);
    send(SDL_MOUSEBUTTONUP, 110, 20);
    EXPECT_EQ(probe->downs, 1) << "the bottom-left corner, the right button, and point 110 (pixel 221) miss it";
    EXPECT_EQ(probe->clicks, 1);

    // The button is held down here with no release sent, so letting go is left to the bridge.
    send(SDL_MOUSEBUTTONDOWN, 50, 20);
    bridge.release(events);
    EXPECT_FALSE(events.isPressed(0)) << "a lost window lets go of the button";

    // Moves with no button held hover, and the hover ends where the mouse leaves the window.
    EXPECT_FALSE(events.isPointerOver(*button));
    send(SDL_MOUSEMOTION, 50, 20);
    EXPECT_TRUE(events.isPointerOver(*button));
    EXPECT_FALSE(events.isPressed(0)) << "hovering presses nothing";
    send(SDL_MOUSEMOTION, 50, 340);
    EXPECT_FALSE(events.isPointerOver(*button));
    send(SDL_MOUSEMOTION, 50, 20);
    // The leave event is sent while the last known position is still over the button, so the hover
    // has to end because of the event itself and not because of a move.
    SDL_Event leave{};
    leave.type = SDL_WINDOWEVENT;
    leave.window.event = SDL_WINDOWEVENT_LEAVE;
    bridge.handle(leave, events, window, pixels);
    EXPECT_FALSE(events.isPointerOver(*button)) << "the mouse left the window";
}

}  // namespace
