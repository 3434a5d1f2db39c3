#pragma once
// The main loop of a game that is looked at: opens an SDL window with a GL 3.3 context (or an
// offscreen surface), puts the renderer at its place in the world's frame, and runs frames until
// the window closes or the game quits. It paces frames to the game's target frame rate, toggles
// full screen on F11, follows resizes, stops ticking (and pauses the sound) while the window
// has no focus, feeds the mouse to the interface, and hands every SDL event to listeners (the
// input layer plugs in there). Offscreen, or with a screenshot asked for, it runs a set number
// of frames of a fixed time and can save the last one as a PNG.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <SDL.h>

#include "platform/app/window/FramePacer.h"
#include "platform/app/window/PointerBridge.h"
#include "platform/app/window/WindowOptions.h"
#include "platform/render/gl/RenderTarget.h"

namespace platform {

class GlContext;
class GlFramebuffer;
class GlRenderer;
class World;

class WindowRunner {
public:
    using EventListener = std::function<void(const SDL_Event&)>;

    explicit WindowRunner(WindowOptions options);
    ~WindowRunner();
    WindowRunner(const WindowRunner&) = delete;
    WindowRunner& operator=(const WindowRunner&) = delete;

    // Opens the window (or offscreen surface) and its renderer; false, logged, when no GL 3.3
    // context can be had.
    bool open(World& world);
    // Runs until the window closes or the game quits. Offscreen, or with a screenshot asked for,
    // it runs `frames` frames of `fixedDt` seconds instead; a visible window otherwise runs on
    // real time. Returns the exit status: 0, or 1 when the screenshot could not be saved.
    int run(World& world, int frames, float fixedDt);
    // One pass of the loop: events, then a frame of `dt` unless paused. False once the window
    // was closed.
    bool step(World& world, float dt);

    // Listeners see every SDL event before the runner handles it. Ids start at 1.
    int addEventListener(EventListener listener);
    void removeEventListener(int id);

    // Whether the runner turns the mouse into interface pointer 0 itself. An input layer that
    // routes touches and the mouse to the interface turns this off, so no click arrives twice.
    void setRoutesPointer(bool routes) { routesPointer_ = routes; }

    bool paused() const { return paused_; }
    // Whether the last step ran a frame.
    bool ticked() const { return ticked_; }
    bool fullscreen() const { return fullscreen_; }
    const RenderTarget& target() const { return target_; }
    GlRenderer* renderer() const { return renderer_.get(); }

private:
    bool pollEvents(World& world);
    void handleWindowEvent(World& world, const SDL_WindowEvent& event);
    void setPaused(World& world, bool paused);
    void toggleFullscreen();
    void resize(World& world);
    void present();

    WindowOptions options_;
    std::unique_ptr<GlContext> context_;
    std::unique_ptr<GlFramebuffer> offscreen_;
    std::unique_ptr<GlRenderer> renderer_;
    World* world_ = nullptr;
    RenderTarget target_;
    PointerBridge pointer_;
    bool routesPointer_ = true;
    FramePacer pacer_;
    std::vector<std::pair<int, EventListener>> listeners_;
    int nextListener_ = 1;
    bool paused_ = false;
    bool ticked_ = false;
    bool audioWasPaused_ = false;
    bool fullscreen_ = false;
    int swapInterval_ = -1;
};

}  // namespace platform
