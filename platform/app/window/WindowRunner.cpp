/*
 * run opens the window if that is still to be done and then repeats step, which drains the SDL
 * queue and, unless the game is paused, ticks the world; present then shows the result. Window
 * events change shared state between ticks: target_ is what the renderer draws to and what pointer
 * positions are scaled to, and paused_ stops ticking and pointer input. A run is either counted,
 * with fixed time steps and no pacing, or open-ended on real time. world_ is a plain pointer, so
 * the world must outlive an opened runner.
 */
#include "platform/app/window/WindowRunner.h"

#include <algorithm>
#include <utility>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/gl/GlContext.h"
#include "platform/render/gl/GlFramebuffer.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/RenderService.h"
#include "platform/render/gl/RgbaImage.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiService.h"

namespace platform {

WindowRunner::WindowRunner(WindowOptions options) : options_(std::move(options)), fullscreen_(options_.fullscreen) {}

WindowRunner::~WindowRunner() {
    // Detaching first keeps the world's render service from holding a renderer that is about to be
    // destroyed. world_ is set only once open has a renderer, so a failed open skips this.
    if (world_)
        if (auto* service = world_->findService<RenderService>()) service->detach();
    // GL objects go while their context is still current.
    renderer_.reset();
    offscreen_.reset();
    context_.reset();
}

bool WindowRunner::open(World& world) {
    GlContextOptions o;
    o.width = options_.width;
    o.height = options_.height;
    o.offscreen = options_.offscreen;
    o.fullscreen = options_.fullscreen;
    context_ = GlContext::create(o);
    if (!context_) return false;
    // Framebuffer 0 is the window itself, so only an offscreen run needs one of its own. A
    // window's target takes the drawable size, which on a high-density screen can exceed the size
    // asked for.
    if (options_.offscreen) {
        offscreen_ = std::make_unique<GlFramebuffer>();
        if (!offscreen_->create(options_.width, options_.height, {}, DepthAttachment::None)) return false;
        target_ = {offscreen_->id(), options_.width, options_.height};
    } else {
        const glm::ivec2 size = context_->drawableSize();
        target_ = {0, size.x, size.y};
    }
    renderer_ = std::make_unique<GlRenderer>();
    world_ = &world;
    world.service<RenderService>().attach(renderer_.get(), target_);
    world.service<UiService>().setScreenSize({float(target_.width), float(target_.height)});
    return true;
}

int WindowRunner::addEventListener(EventListener listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void WindowRunner::removeEventListener(int id) {
    // Emptied, not erased: a listener may remove itself (or another) while events are handed out.
    for (auto& [key, listener] : listeners_)
        if (key == id) listener = nullptr;
}

void WindowRunner::setPaused(World& world, bool paused) {
    // Without this a second focus loss would store our own pause in audioWasPaused_, and the sound
    // would stay off after the focus returns.
    if (paused == paused_) return;
    paused_ = paused;
    auto& app = world.service<Application>();
    if (paused) {
        audioWasPaused_ = app.audioPaused();
        app.setAudioPaused(true);
        pointer_.release(world.service<EventSystem>());
        logInfo("window: focus lost; the game waits");
    } else {
        // The game's own sound switch decides again once the window is back.
        app.setAudioPaused(audioWasPaused_);
        logInfo("window: focus back; the game goes on");
    }
}

void WindowRunner::toggleFullscreen() {
    if (!context_ || context_->offscreen()) return;
    // Flipped first because the call and the warning both read the new state; a refusal flips it
    // back. The new size arrives later as a SIZE_CHANGED event, which resizes the target.
    fullscreen_ = !fullscreen_;
    if (SDL_SetWindowFullscreen(context_->window(), fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        logWarning("window: full screen could not be ", fullscreen_ ? "entered" : "left", " (", SDL_GetError(), ")");
        fullscreen_ = !fullscreen_;
    }
}

void WindowRunner::resize(World& world) {
    if (!context_ || context_->offscreen()) return;
    const glm::ivec2 size = context_->drawableSize();
    // A minimised window can report no area; the old target stays until a real size comes.
    if (size.x <= 0 || size.y <= 0) return;
    target_ = {0, size.x, size.y};
    world.service<RenderService>().setTarget(target_);
    world.service<UiService>().setScreenSize({float(size.x), float(size.y)});
}

void WindowRunner::handleWindowEvent(World& world, const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: resize(world); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: setPaused(world, true); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: setPaused(world, false); break;
        case SDL_WINDOWEVENT_EXPOSED:
            // A paused game does not tick, but an uncovered window still shows its last frame.
            if (paused_ && renderer_) {
                renderer_->render(world, target_);
                present();
            }
            break;
        default: break;
    }
}

bool WindowRunner::pollEvents(World& world) {
    // A close request does not end the loop: the rest of the queue is still handed out before step
    // learns of it.
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        for (std::size_t i = 0; i < listeners_.size(); ++i)
            if (listeners_[i].second) listeners_[i].second(e);
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) open = false;
        else if (e.type == SDL_WINDOWEVENT) handleWindowEvent(world, e.window);
        else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullscreen();
        // Focus events above take effect at once, so a click queued behind a focus loss is not
        // passed on. Offscreen, both sizes are the target's and the scale is 1.
        if (!paused_ && context_ && routesPointer_) {
            const glm::ivec2 window = context_->offscreen() ? glm::ivec2(target_.width, target_.height)
                                                             : context_->windowSize();
            pointer_.handle(e, world.service<EventSystem>(), glm::vec2(window),
                            glm::vec2(float(target_.width), float(target_.height)));
        }
    }
    // The emptied entries go here, once the queue is drained and the list is no longer being
    // walked.
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](const auto& l) { return !l.second; }),
                     listeners_.end());
    return open;
}

void WindowRunner::present() {
    if (context_ && !context_->offscreen()) context_->swap();
}

bool WindowRunner::step(World& world, float dt) {
    ticked_ = false;
    if (!pollEvents(world)) return false;
    if (paused_) return true;
    const Application& app = world.service<Application>();
    // Waiting for the display when the game asks for it, otherwise the pacer keeps the rate.
    const int interval = app.vSyncCount() > 0 ? 1 : 0;
    // swapInterval_ starts at -1, so the first windowed step sets it. It is stored even after a
    // refusal, which limits the warning to one per change.
    if (context_ && !context_->offscreen() && interval != swapInterval_) {
        if (!context_->setSwapInterval(interval))
            logWarning("window: the driver does not let vsync be ", interval ? "on" : "off", "; frames are paced by time");
        swapInterval_ = interval;
    }
    world.tick(dt);
    ticked_ = true;
    return true;
}

int WindowRunner::run(World& world, int frames, float fixedDt) {
    if (!renderer_ && !open(world)) return 1;
    const bool counted = options_.offscreen || !options_.screenshot.empty();
    auto& app = world.service<Application>();
    std::uint64_t last = SDL_GetPerformanceCounter();
    int done = 0;
    while (!counted || done < frames) {
        const std::uint64_t now = SDL_GetPerformanceCounter();
        const float realDt = float(double(now - last) / double(SDL_GetPerformanceFrequency()));
        last = now;
        if (!step(world, counted ? fixedDt : realDt)) break;
        // A paused pass does not raise done, so a counted run also waits for the focus.
        if (!ticked_) {
            // Waiting for events keeps an unfocused game off the processor.
            SDL_WaitEventTimeout(nullptr, 100);
            // Restarts the clock, or the next tick would get the time spent waiting as its dt.
            last = SDL_GetPerformanceCounter();
            continue;
        }
        ++done;
        if (counted && done == frames && !options_.screenshot.empty()) {
            // Pixels are read before the swap, after which the back buffer's contents are
            // undefined.
            const bool saved = writePng(options_.screenshot, readPixels(target_));
            if (saved) logInfo("window: frame ", done, " saved to ", options_.screenshot);
            present();
            return saved ? 0 : 1;
        }
        present();
        if (app.quitRequested()) break;
        if (!counted) pacer_.wait(app.frameRate().frameInterval());
    }
    return 0;
}

}  // namespace platform
