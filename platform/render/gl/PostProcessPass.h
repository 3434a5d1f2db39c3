#pragma once
// Turns the lit scene (linear, may exceed 1) into the picture on the target: bloom, colour
// grading, vignette and grain in one composite pass that also encodes to sRGB, then the blur
// behind panels, then FXAA or a plain copy that scales the image to the target's size.

#include <array>
#include <cstdint>

#include "platform/render/gl/FramePostProcess.h"
#include "platform/render/gl/GlFramebuffer.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/RenderStats.h"
#include "platform/render/gl/RenderTarget.h"

namespace platform {

class PostProcessPass {
public:
    static constexpr int kBloomLevels = 5;

    PostProcessPass();
    ~PostProcessPass();
    PostProcessPass(const PostProcessPass&) = delete;
    PostProcessPass& operator=(const PostProcessPass&) = delete;

    void run(const GlTexture& scene, const FramePostProcess& settings, const RenderTarget& target,
             std::int64_t frame, RenderStats& stats);

private:
    // Draws one full-screen triangle with `program` into `framebuffer`, reading `source` on unit 0.
    void fullscreen(const GlProgram& program, GLuint framebuffer, int width, int height, const GlTexture& source,
                    RenderStats& stats);
    const GlTexture& bloom(const GlTexture& scene, const BloomSettings& settings, RenderStats& stats);

    GLuint emptyVao_ = 0;
    GlProgram prefilter_, down_, up_, composite_, blur_, fxaa_, copy_;
    GLint prefilterTexel_ = -1, prefilterThreshold_ = -1, downTexel_ = -1, upTexel_ = -1;
    GLint bloomIntensity_ = -1, grading_ = -1, vignette_ = -1, aspect_ = -1, grain_ = -1;
    GLint blurStep_ = -1, fxaaTexel_ = -1;
    std::array<GlFramebuffer, kBloomLevels> bloom_;
    GlFramebuffer ldr_[2];
    GlTexture black_;
};

}  // namespace platform
