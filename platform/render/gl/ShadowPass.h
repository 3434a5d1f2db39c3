#pragma once
// Depth maps for the frame's shadowed lights. The directional light gets two cascades, a
// detailed one over the camera's first quarter of the quality level's shadow distance and a
// coarse one over the rest, each an orthographic map fitted around that part of the view. The
// shadowed spot light (the flashlight) gets a perspective map along its cone. Sizes follow the
// quality level.

#include <array>

#include <glm/glm.hpp>

#include "platform/render/QualityLevel.h"
#include "platform/render/gl/CameraView.h"
#include "platform/render/gl/DrawList.h"
#include "platform/render/gl/FrameLights.h"
#include "platform/render/gl/GlFramebuffer.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/MeshLibrary.h"
#include "platform/render/gl/RenderStats.h"
#include "platform/render/gl/SkinPalettes.h"
#include "platform/render/gl/StreamBuffer.h"

namespace platform {

class World;

enum class ShadowMap { SunNear = 0, SunFar = 1, Spot = 2 };
constexpr int kShadowMapCount = 3;

struct ShadowMapInfo {
    bool rendered = false;
    glm::mat4 worldToMap{1.f};  // world position to map coordinates and depth, all 0..1
    glm::vec4 params{0.f};      // texel size, soft (0/1), normal offset in metres, farthest shadowed distance
};

class ShadowPass {
public:
    ShadowPass();

    void render(const World& world, const FrameLights& lights, const CameraView& camera, const QualityLevel& quality,
                const SkinPalettes& palettes, MeshLibrary& meshes, RenderStats& stats);
    // The map, or a 1x1 map that shadows nothing when it was not rendered this frame.
    const GlTexture& map(ShadowMap which) const;
    const ShadowMapInfo& info(ShadowMap which) const { return info_[std::size_t(which)]; }
    // View depth where the near cascade hands over to the far one.
    float cascadeSplit() const { return split_; }

private:
    void renderSun(const World& world, const FrameLight& sun, const CameraView& camera, float from, float to,
                   int size, ShadowMap which, const SkinPalettes& palettes, MeshLibrary& meshes, RenderStats& stats);
    void draw(const World& world, GlFramebuffer& target, const glm::mat4& viewProjection, const glm::vec3& eye,
              const SkinPalettes& palettes, MeshLibrary& meshes, RenderStats& stats);

    GlProgram program_;
    GLint viewProjection_ = -1;
    std::array<GlFramebuffer, kShadowMapCount> maps_;
    GlFramebuffer none_;
    std::array<ShadowMapInfo, kShadowMapCount> info_;
    float split_ = 0.f;
    DrawList casters_;
    StreamBuffer instances_;
};

}  // namespace platform
