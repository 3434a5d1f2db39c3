#pragma once
// Draws a world: every enabled camera in increasing depth into one scene image (at the quality
// level's render scale), the post-processing of the topmost camera, then the interface at the
// target's full size. It needs a current GL 3.3 context for its whole life, and keeps every
// buffer between frames so a steady frame allocates nothing.

#include <vector>

#include "platform/render/gl/FrameLights.h"
#include "platform/render/gl/FramePostProcess.h"
#include "platform/render/gl/GlFramebuffer.h"
#include "platform/render/gl/MeshLibrary.h"
#include "platform/render/gl/PostProcessPass.h"
#include "platform/render/gl/RenderStats.h"
#include "platform/render/gl/RenderTarget.h"
#include "platform/render/gl/ScenePass.h"
#include "platform/render/gl/ShadowPass.h"
#include "platform/render/gl/SkinPalettes.h"
#include "platform/render/gl/TextureCache.h"
#include "platform/render/gl/UiPass.h"

namespace platform {

class Camera;
class World;

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws one frame into `target`, and tells the interface the target's size first so
    // canvases scale to it.
    void render(World& world, const RenderTarget& target);

    const RenderStats& stats() const { return stats_; }
    // False when the default fonts could not be loaded (texts then fall back or go missing).
    bool fontsReady() const { return ui_.fontsReady(); }

private:
    void clearFor(const Camera& camera, const RenderSettings* settings, bool first);

    TextureCache textures_;
    MeshLibrary meshes_;
    SkinPalettes palettes_;
    ShadowPass shadows_;
    ScenePass scene_;
    PostProcessPass post_;
    UiPass ui_{textures_};
    GlFramebuffer sceneImage_;
    FrameLights lights_;
    FramePostProcess postSettings_;
    std::vector<const Camera*> cameras_;
    RenderStats stats_;
};

}  // namespace platform
