/*
 * Brings up SDL video, a window and a GL 3.3 core context, and takes them down again in reverse.
 * create() is the only way in: it checks the video driver, sets the GL attributes, then makes the
 * window and the context, and a failure at any step logs the reason and returns nullptr. The other
 * methods are thin calls on the window or on the current context.
 */
#include "platform/render/gl/GlContext.h"

#include <cstring>

#include <epoxy/gl.h>

#include "platform/core/Log.h"

namespace platform {

std::unique_ptr<GlContext> GlContext::create(const GlContextOptions& options) {
    if (options.offscreen) {
        // SDL picks its video driver when video starts, so the hint below would come too late once
        // another driver runs.
        if (SDL_WasInit(SDL_INIT_VIDEO) && std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") != 0) {
            logError("GL context: an offscreen surface was asked for, but SDL video already runs on the '",
                     SDL_GetCurrentVideoDriver(), "' driver; no context is made");
            return nullptr;
        }
        // Override priority makes this win over a driver named in the environment.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    // SDL counts these starts, and the destructor gives this one back. If it fails there is no
    // GlContext yet, so nothing is left to undo.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError("GL context: SDL video could not start (", SDL_GetError(),
                 "); without a display, run with --offscreen WxH or --headless");
        return nullptr;
    }
    // From here on the early returns destroy this object, and its destructor releases whatever has
    // been made so far. The constructor is private, which rules out std::make_unique.
    std::unique_ptr<GlContext> c(new GlContext());
    c->offscreen_ = options.offscreen;
    // Without a display SDL falls back to drivers that show nothing; a window there would run
    // unseen for ever.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!options.offscreen && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        logError("GL context: there is no display (SDL video runs on its '", driver,
                 "' driver), so no window is opened; run with --offscreen WxH or --headless");
        return nullptr;
    }
    // These must be set before SDL_CreateWindow, since the window's pixel format is chosen from
    // them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    // An offscreen window is hidden, and the resizable and fullscreen options are ignored for it.
    if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
    if (options.resizable && !options.offscreen) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen && !options.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    c->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (!c->window_) {
        logError("GL context: the ", options.width, "x", options.height, " window could not be made (", SDL_GetError(),
                 "); no context is made");
        return nullptr;
    }
    c->context_ = SDL_GL_CreateContext(c->window_);
    if (!c->context_) {
        logError("GL context: no GL 3.3 core context (", SDL_GetError(),
                 "); the drivers in libgl1-mesa-dri and libegl-mesa0 (tools/setup) provide one");
        return nullptr;
    }
    // epoxy packs the version as major times 10 plus minor, so 3.3 is 33. It asks the current
    // context, which SDL_GL_CreateContext has just set.
    if (epoxy_gl_version() < 33) {
        logError("GL context: the driver offers GL ", epoxy_gl_version() / 10, ".", epoxy_gl_version() % 10,
                 ", the renderer needs 3.3; no context is made");
        return nullptr;
    }
    logInfo("GL context: ", c->description(), options.offscreen ? " (offscreen)" : "");
    return c;
}

GlContext::~GlContext() {
    // The context goes before its window and both before SDL video. The null checks cover an
    // object that create() gave up on halfway.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 GlContext::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 GlContext::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

std::string GlContext::description() const {
    // glGetString can return null, which std::string must not be built from.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "?") + " on " + (renderer ? renderer : "?");
}

void GlContext::swap() { SDL_GL_SwapWindow(window_); }

// SDL reports success as 0. The interval belongs to the current context, so that has to be this
// one.
bool GlContext::setSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

}  // namespace platform
