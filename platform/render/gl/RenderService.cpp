/*
 * Passes each frame to the attached renderer with the stored target and counts it; without a
 * renderer nothing is drawn or counted.
 */
#include "platform/render/gl/RenderService.h"

#include "platform/render/gl/GlRenderer.h"

namespace platform {

void RenderService::attach(GlRenderer* renderer, const RenderTarget& target) {
    renderer_ = renderer;
    target_ = target;
    frames_ = 0;
}

void RenderService::render(World& world) {
    if (!renderer_) return;
    renderer_->render(world, target_);
    ++frames_;
}

}  // namespace platform
