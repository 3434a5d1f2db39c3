/*
 * Runs the chain of full-screen passes that takes the scene to the target. bloom() builds a glow
 * from a stack of ever smaller images, the composite merges it with the scene into ldr_[0], the
 * optional blur goes through ldr_[1] and back, and the last pass reads ldr_[0] and writes the
 * target. Uniforms belong to a program, so each pass calls use() and sets them before fullscreen()
 * draws. The images are resized to follow the scene's size.
 */
#include "platform/render/gl/PostProcessPass.h"

#include <algorithm>
#include <cmath>

#include "platform/render/gl/ShaderSources.h"

namespace platform {
namespace {
// Half floats keep light brighter than 1 through the bloom levels; the composite's output is
// already within 0 to 1.
const TextureFormat kHdr{GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
const TextureFormat kLdr{GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
const unsigned char kBlack[4] = {0, 0, 0, 255};
}  // namespace

PostProcessPass::PostProcessPass() {
    // A core profile draws nothing without a bound vertex array, even though the vertex shader
    // works out its corners from gl_VertexID alone.
    glGenVertexArrays(1, &emptyVao_);
    const char* vs = shaders::kFullscreenVertex;
    prefilter_.build("bloom bright pass", vs, shaders::kBloomPrefilterFragment);
    down_.build("bloom downsample", vs, shaders::kBloomDownFragment);
    up_.build("bloom upsample", vs, shaders::kBloomUpFragment);
    composite_.build("post-processing composite", vs, shaders::kCompositeFragment);
    blur_.build("panel blur", vs, shaders::kBlurFragment);
    fxaa_.build("FXAA", vs, shaders::kFxaaFragment);
    copy_.build("copy", vs, shaders::kCopyFragment);
    for (const GlProgram* p : {&prefilter_, &down_, &up_, &blur_, &fxaa_, &copy_}) p->bindSampler("uSource", 0);
    composite_.bindSampler("uScene", 0);
    composite_.bindSampler("uBloom", 1);
    prefilterTexel_ = prefilter_.uniform("uTexel");
    prefilterThreshold_ = prefilter_.uniform("uThreshold");
    downTexel_ = down_.uniform("uTexel");
    upTexel_ = up_.uniform("uTexel");
    bloomIntensity_ = composite_.uniform("uBloomIntensity");
    grading_ = composite_.uniform("uGrading");
    vignette_ = composite_.uniform("uVignette");
    aspect_ = composite_.uniform("uAspect");
    grain_ = composite_.uniform("uGrain");
    blurStep_ = blur_.uniform("uStep");
    fxaaTexel_ = fxaa_.uniform("uTexel");
    // The size is a placeholder, since bloom() and run() resize before drawing, but the pixel
    // format is chosen here.
    for (GlFramebuffer& level : bloom_) level.create(8, 8, kHdr, DepthAttachment::None);
    for (GlFramebuffer& ldr : ldr_) ldr.create(8, 8, kLdr, DepthAttachment::None);
    // Bound as the glow when bloom is off, so the composite's second sampler has a texture to
    // read.
    black_.create(1, 1, {}, kBlack, false);
}

PostProcessPass::~PostProcessPass() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

void PostProcessPass::fullscreen(const GlProgram& program, GLuint framebuffer, int width, int height,
                                 const GlTexture& source, RenderStats& stats) {
    // A program that isn't valid skips its pass and leaves the framebuffer's contents as they
    // were.
    if (!program.valid()) return;
    program.use();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    source.bind(0);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
}

// Returns the largest level, half the scene's size, holding the sum of all levels. Halving stops
// after kBloomLevels or once a side is 8 or less: 1920x1080 gives 960x540, 480x270, 240x135,
// 120x67 and 60x33, while 64x64 stops after 32, 16 and 8.
const GlTexture& PostProcessPass::bloom(const GlTexture& scene, const BloomSettings& settings, RenderStats& stats) {
    int w = std::max(scene.width() / 2, 1), h = std::max(scene.height() / 2, 1);
    int levels = 0;
    while (levels < kBloomLevels) {
        bloom_[std::size_t(levels++)].resize(w, h);
        if (w <= 8 || h <= 8) break;
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
    }
    prefilter_.use();
    // Half a scene texel, so the four taps around each half-size pixel land on the centres of the
    // four scene texels it covers.
    glUniform2f(prefilterTexel_, 0.5f / float(scene.width()), 0.5f / float(scene.height()));
    glUniform1f(prefilterThreshold_, std::max(settings.threshold, 0.f));
    fullscreen(prefilter_, bloom_[0].id(), bloom_[0].width(), bloom_[0].height(), scene, stats);
    down_.use();
    for (int i = 1; i < levels; ++i) {
        const GlTexture& source = bloom_[std::size_t(i - 1)].color();
        glUniform2f(downTexel_, 1.f / float(source.width()), 1.f / float(source.height()));
        fullscreen(down_, bloom_[std::size_t(i)].id(), bloom_[std::size_t(i)].width(), bloom_[std::size_t(i)].height(),
                   source, stats);
    }
    // Each smaller level spreads into the next larger one, so the glow has a wide soft tail.
    up_.use();
    glEnable(GL_BLEND);
    // Added to what the downsampling left in the larger level. Going from the smallest up carries
    // each sum into the next.
    glBlendFunc(GL_ONE, GL_ONE);
    for (int i = levels - 1; i > 0; --i) {
        const GlTexture& source = bloom_[std::size_t(i)].color();
        glUniform2f(upTexel_, 1.f / float(source.width()), 1.f / float(source.height()));
        GlFramebuffer& into = bloom_[std::size_t(i - 1)];
        fullscreen(up_, into.id(), into.width(), into.height(), source, stats);
    }
    glDisable(GL_BLEND);
    return bloom_[0].color();
}

void PostProcessPass::run(const GlTexture& scene, const FramePostProcess& settings, const RenderTarget& target,
                          std::int64_t frame, RenderStats& stats) {
    // The passes cover the whole image and have no depth or facing. These states stay off on
    // return.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    const int w = scene.width(), h = scene.height();
    ldr_[0].resize(w, h);
    ldr_[1].resize(w, h);

    const bool bloomOn = settings.layerEnabled && settings.bloom.enabled && settings.bloom.intensity > 0;
    const GlTexture& glow = bloomOn ? bloom(scene, settings.bloom, stats) : black_;
    composite_.use();
    glUniform1f(bloomIntensity_, bloomOn ? settings.bloom.intensity : 0.f);
    const ColorGradingSettings& g = settings.colorGrading;
    const bool grading = settings.layerEnabled && g.enabled;
    // Exposure is in stops, so 1 doubles the light; contrast 50 becomes a factor of 1.5, and
    // saturation -100 becomes 0, which is grey. The last component tells the shader whether to use
    // the rest.
    glUniform4f(grading_, std::exp2(g.postExposure), 1.f + std::clamp(g.contrast, -100.f, 100.f) / 100.f,
                1.f + std::clamp(g.saturation, -100.f, 100.f) / 100.f, grading ? 1.f : 0.f);
    const bool vignetteOn = settings.layerEnabled && settings.vignette.enabled;
    glUniform1f(vignette_, vignetteOn ? std::clamp(settings.vignette.intensity, 0.f, 1.f) : 0.f);
    // Keeps the vignette round on wide images: 1920x1080 gives 1.78 across and 1 down. Portrait
    // images stay at 1.
    glUniform2f(aspect_, std::max(float(w) / float(std::max(h, 1)), 1.f), 1.f);
    const bool grainOn = settings.layerEnabled && settings.grain.enabled;
    // The wrap keeps the seed small enough for a float to hold exactly, however long the program
    // runs.
    glUniform2f(grain_, grainOn ? std::clamp(settings.grain.intensity, 0.f, 1.f) : 0.f, float(frame % 1024));
    glow.bind(1);
    fullscreen(composite_, ldr_[0].id(), w, h, scene, stats);

    // At strength 8 and height 1080 the taps are 6 pixels apart, so the fourth and farthest one is
    // 24 pixels away.
    if (settings.blurStrength > 0) {
        // Strength is in pixels of a 720-line image; the taps spread over about twice that.
        const float spread = settings.blurStrength * float(h) / 720.f * 0.5f;
        blur_.use();
        glUniform2f(blurStep_, spread / float(w), 0.f);
        fullscreen(blur_, ldr_[1].id(), w, h, ldr_[0].color(), stats);
        glUniform2f(blurStep_, 0.f, spread / float(h));
        // The second pass returns to ldr_[0], so the final pass reads the same image with or
        // without blur.
        fullscreen(blur_, ldr_[0].id(), w, h, ldr_[1].color(), stats);
    }

    const bool fxaa = settings.layerEnabled && settings.antialiasing == AntialiasingMode::FastApproximate;
    if (fxaa) {
        fxaa_.use();
        // Texels of the image being read, not of the target, which may have another size.
        glUniform2f(fxaaTexel_, 1.f / float(w), 1.f / float(h));
    }
    fullscreen(fxaa ? fxaa_ : copy_, target.framebuffer, target.width, target.height, ldr_[0].color(), stats);
}

}  // namespace platform
