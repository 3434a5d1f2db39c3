#pragma once
// Puts the renderer at its place in the world's frame (after late update, before the routines
// that wait for the end of the frame), so what is drawn is exactly the frame's final state.
// Whoever owns the GL context attaches the renderer and detaches it before the context goes.

#include "platform/core/WorldService.h"
#include "platform/render/gl/RenderTarget.h"

namespace platform {

class GlRenderer;

class RenderService : public WorldService {
public:
    static constexpr ServiceKind kKind = ServiceKind::Render;
    explicit RenderService(World&) {}

    void attach(GlRenderer* renderer, const RenderTarget& target);
    void setTarget(const RenderTarget& target) { target_ = target; }
    void detach() { renderer_ = nullptr; }
    GlRenderer* renderer() const { return renderer_; }
    const RenderTarget& target() const { return target_; }
    // Frames drawn since the renderer was attached.
    long framesRendered() const { return frames_; }

    void render(World& world) override;

private:
    GlRenderer* renderer_ = nullptr;
    RenderTarget target_;
    long frames_ = 0;
};

}  // namespace platform
