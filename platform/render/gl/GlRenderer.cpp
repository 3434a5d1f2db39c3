/*
 * Draws a whole frame: the enabled cameras, lowest depth first, into one shared scene image, then
 * post-processing from that image to the target, then the UI over it. For each camera the lights
 * are chosen first, because the shadow pass takes them, and the scene pass takes both. Joint
 * palettes are gathered once, before the first camera. Camera pointers are collected anew in each
 * render() and used only within it.
 */
#include "platform/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/EnabledComponents.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/CameraView.h"
#include "platform/ui/UiService.h"

namespace platform {
namespace {
// What a sky-box camera shows where nothing is drawn: the fog when there is fog, otherwise a
// night sky (the game has no daylight level).
constexpr Color kNightSky{0.02f, 0.025f, 0.04f, 1.f};
}  // namespace

GlRenderer::GlRenderer() {
    // The size is a placeholder until render() sets the real one. Half-float colour holds values
    // above 1 for post-processing. Creating it calls GL, so a context must be current when the
    // renderer is constructed.
    sceneImage_.create(8, 8, {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT}, DepthAttachment::Buffer);
    cameras_.reserve(8);
}

GlRenderer::~GlRenderer() = default;

void GlRenderer::clearFor(const Camera& camera, const RenderSettings* settings, bool first) {
    GLbitfield bits = GL_DEPTH_BUFFER_BIT;
    Color c = Color::black();
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            c = settings && settings->fog ? settings->fogColor : kNightSky;
            bits |= GL_COLOR_BUFFER_BIT;
            break;
        case CameraClearFlags::SolidColor:
            c = camera.clearColor;
            bits |= GL_COLOR_BUFFER_BIT;
            break;
        // Keeps the colour drawn by earlier cameras, so this one draws over their image with fresh
        // depth. As the first camera it clears to black instead.
        case CameraClearFlags::DepthOnly: break;
        case CameraClearFlags::Nothing: bits = 0; break;
    }
    // The first camera has last frame's image under it, which nobody wants to see.
    if (first) bits |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    if (!bits) return;
    glClearColor(c.r, c.g, c.b, 1.f);
    // glClear obeys the depth mask, so with depth writes left off by an earlier pass the old depth
    // would survive.
    glDepthMask(GL_TRUE);
    glClear(bits);
}

void GlRenderer::render(World& world, const RenderTarget& target) {
    // Reset before the size check, so an empty target reports zeros and not the last frame's
    // numbers.
    stats_ = {};
    if (target.width <= 0 || target.height <= 0) return;
    // The UI is laid out in full target pixels, whatever the scene's render scale.
    world.service<UiService>().setScreenSize({float(target.width), float(target.height)});

    cameras_.clear();
    if (const auto* all = world.findService<EnabledComponents<Camera>>())
        for (const Ref<Camera>& ref : all->items())
            if (const Camera* c = ref.get()) cameras_.push_back(c);
    // Insertion order breaks ties, as the order cameras were switched on in.
    for (std::size_t i = 1; i < cameras_.size(); ++i)
        for (std::size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
            std::swap(cameras_[j], cameras_[j - 1]);

    // Without a camera the target is still cleared to black, so the UI below has a clean
    // background.
    if (cameras_.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glViewport(0, 0, target.width, target.height);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        const QualityLevel& quality = world.service<QualitySettings>().current();
        // A 1280 by 720 target at scale 0.5 gives a 640 by 360 scene image. The limits stop it
        // from shrinking below a quarter per side or growing past the target.
        const float scale = std::clamp(quality.renderScale, 0.25f, 1.f);
        const int w = std::max(1, int(std::lround(float(target.width) * scale)));
        const int h = std::max(1, int(std::lround(float(target.height) * scale)));
        sceneImage_.resize(w, h);
        stats_.sceneWidth = w;
        stats_.sceneHeight = h;
        const RenderSettings* settings = RenderSettings::current(world);
        palettes_.collect(world);
        palettes_.upload();
        for (std::size_t i = 0; i < cameras_.size(); ++i) {
            // The aspect ratio comes from the target, so rounding of the scaled size does not
            // stretch the picture.
            const CameraView view = CameraView::of(*cameras_[i], float(target.width) / float(target.height));
            lights_.select(world, view.eye, view.farPlane, quality);
            shadows_.render(world, lights_, view, quality, palettes_, meshes_, stats_);
            // Bound anew for each camera, after the shadow pass, so that the clear and the scene
            // draw land in the scene image.
            glBindFramebuffer(GL_FRAMEBUFFER, sceneImage_.id());
            glViewport(0, 0, w, h);
            clearFor(*cameras_[i], settings, i == 0);
            scene_.draw(world, view, lights_, shadows_, settings, palettes_, meshes_, textures_, stats_);
        }
        // One post-processing pass covers the combined image, with the settings of the last camera
        // drawn, the one with the highest depth.
        postSettings_.resolve(world, *cameras_.back());
        post_.run(sceneImage_.color(), postSettings_, target, world.time().frameCount(), stats_);
    }
    ui_.draw(world, target, stats_);
    // Leaves the target bound for the caller, whatever the UI pass had bound.
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
}

}  // namespace platform
