#pragma once
// A GL 3.3 core context on an SDL window: a real window for play, or a hidden surface on SDL's
// offscreen (EGL) driver for screenshots and tests, where no display exists. The context is
// current on the creating thread for as long as this object lives.

#include <memory>
#include <string>

#include <SDL.h>
#include <glm/glm.hpp>

namespace platform {

struct GlContextOptions {
    std::string title = "Gloam";
    int width = 1280;
    int height = 720;
    bool offscreen = false;
    bool resizable = true;
    bool fullscreen = false;
};

class GlContext {
public:
    // nullptr, with the reason logged, when the window or a GL 3.3 core context cannot be made.
    static std::unique_ptr<GlContext> create(const GlContextOptions& options);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    SDL_Window* window() const { return window_; }
    bool offscreen() const { return offscreen_; }
    // Pixels of the default framebuffer (larger than windowSize on high-density screens).
    glm::ivec2 drawableSize() const;
    glm::ivec2 windowSize() const;
    // "4.5 (Core Profile) Mesa 22.3.6 on llvmpipe ...", for the log.
    std::string description() const;

    void swap();
    // 1 waits for the display, 0 does not; false when the driver refuses.
    bool setSwapInterval(int interval);

private:
    GlContext() = default;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool offscreen_ = false;
};

}  // namespace platform
