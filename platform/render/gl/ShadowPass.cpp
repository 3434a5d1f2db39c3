/*
 * Renders the depth maps that the scene's shading compares against, and keeps for each the matrix
 * and parameters needed to sample it. render resets that record, fits a view for each cascade and
 * for the spot light, and sends each through draw, which culls casters against the light's own
 * view. map and info describe the latest render call only, so it must run before a camera's view
 * is shaded. Afterwards the framebuffer and viewport may be those of a shadow map, and the caller
 * must set its own.
 */
#include "platform/render/gl/ShadowPass.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Math.h"
#include "platform/render/gl/ShaderSources.h"

namespace platform {
namespace {

// Clip space (-1..1) to map space (0..1).
const glm::mat4 kToMap = glm::translate(glm::mat4(1.f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.f), glm::vec3(0.5f));
const TextureFormat kDepthOnly{0, 0, 0};
constexpr int kPaletteUnit = 0;

}  // namespace

ShadowPass::ShadowPass() {
    const std::string vs = std::string(shaders::kSceneCommon) + shaders::kSkinning + shaders::kShadowVertex;
    const std::string fs = std::string(shaders::kSceneCommon) + shaders::kShadowFragment;
    program_.build("shadow depth", vs.c_str(), fs.c_str());
    viewProjection_ = program_.uniform("uViewProjection");
    program_.bindSampler("uPalette", kPaletteUnit);
    for (GlFramebuffer& m : maps_) m.create(64, 64, kDepthOnly, DepthAttachment::ShadowTexture);
    none_.create(1, 1, kDepthOnly, DepthAttachment::ShadowTexture);
    glBindFramebuffer(GL_FRAMEBUFFER, none_.id());
    // Cleared to the farthest depth, so comparisons against it come out lit.
    glClear(GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

const GlTexture& ShadowPass::map(ShadowMap which) const {
    return info(which).rendered ? maps_[std::size_t(which)].depth() : none_.depth();
}

void ShadowPass::render(const World& world, const FrameLights& lights, const CameraView& camera,
                        const QualityLevel& quality, const SkinPalettes& palettes, MeshLibrary& meshes,
                        RenderStats& stats) {
    // Without this reset a map from an earlier call would still count as rendered after its light
    // had gone.
    info_ = {};
    const int size = std::clamp(quality.shadowResolution, 64, 8192);
    const float distance = std::min(quality.shadowDistance, camera.farPlane);
    // With a shadow distance of 40 and a far plane at 100, the split is 10: one cascade covers the
    // near plane to 10, the other 10 to 40. A near plane beyond the quarter becomes the split
    // itself.
    split_ = std::max(camera.nearPlane, distance * 0.25f);

    if (const FrameLight* sun = lights.shadowed(ShadowSlot::Directional)) {
        renderSun(world, *sun, camera, camera.nearPlane, split_, size, ShadowMap::SunNear, palettes, meshes, stats);
        renderSun(world, *sun, camera, split_, distance, size, ShadowMap::SunFar, palettes, meshes, stats);
    }

    if (const FrameLight* spot = lights.shadowed(ShadowSlot::Spot)) {
        const int spotSize = std::max(size / 2, 64);
        // cosOuter belongs to half the cone: 0.866 gives 30 degrees, doubled to 60, plus 2 as a
        // margin. The clamp keeps acos from returning NaN, and the cap of 3 radians below keeps
        // the projection under a half turn.
        const float angle = std::acos(std::clamp(spot->cosOuter, -1.f, 1.f)) * 2.f + 2.f * kDegToRad;
        const float nearPlane = std::max(0.05f, spot->range * 0.002f);
        const glm::mat4 projection = glm::perspective(std::min(angle, 3.f), 1.f, nearPlane, spot->range);
        const glm::mat4 viewProjection = projection * viewMatrix(spot->position, lookRotation(spot->direction));
        GlFramebuffer& target = maps_[std::size_t(ShadowMap::Spot)];
        target.resize(spotSize, spotSize);
        draw(world, target, viewProjection, spot->position, palettes, meshes, stats);
        info_[std::size_t(ShadowMap::Spot)] = {
            true, kToMap * viewProjection, {1.f / float(spotSize), spot->softShadows ? 1.f : 0.f, 0.02f, 1e9f}};
    }
}

void ShadowPass::renderSun(const World& world, const FrameLight& sun, const CameraView& camera, float from, float to,
                           int size, ShadowMap which, const SkinPalettes& palettes, MeshLibrary& meshes,
                           RenderStats& stats) {
    // The box, in the light's axes, around this slice of the view; its corner moves in whole
    // texels so that the shadows of still objects do not crawl as the camera moves.
    const float tanY = std::tan(camera.fovY * 0.5f * kDegToRad), tanX = tanY * camera.aspect;
    const glm::quat rotation = lookRotation(sun.direction);
    const glm::quat toLight = glm::conjugate(rotation);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const float d : {from, to})
        for (const float sx : {-1.f, 1.f})
            for (const float sy : {-1.f, 1.f}) {
                const glm::vec3 corner =
                    camera.eye + camera.forward * d + camera.right * (sx * tanX * d) + camera.up * (sy * tanY * d);
                const glm::vec3 p = toLight * corner;
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
    // The larger side makes the box square, so texels are square too; the minimum keeps texel from
    // being zero.
    const float extent = std::max(std::max(hi.x - lo.x, hi.y - lo.y), 0.01f);
    const float texel = extent / float(size);
    lo.x = std::floor(lo.x / texel) * texel;
    lo.y = std::floor(lo.y / texel) * texel;
    const float behind = 100.f;  // casters between the light and the view still shadow it
    const float half = extent * 0.5f;
    // In the light's axes the eye sits over the middle of the box and 100 units before its nearest
    // corner, then is turned back into world space. The depth range ends at the farthest corner.
    const glm::vec3 eye = rotation * glm::vec3(lo.x + half, lo.y + half, lo.z - behind);
    const glm::mat4 projection = glm::ortho(-half, half, -half, half, 0.f, hi.z - lo.z + behind);
    const glm::mat4 viewProjection = projection * viewMatrix(eye, rotation);
    GlFramebuffer& target = maps_[std::size_t(which)];
    target.resize(size, size);
    draw(world, target, viewProjection, eye, palettes, meshes, stats);
    // The normal offset is 1.5 texels, so it grows with the coarser cascade: an extent of 20 over
    // 2048 texels gives about 0.015.
    info_[std::size_t(which)] = {true, kToMap * viewProjection,
                                 {1.f / float(size), sun.softShadows ? 1.f : 0.f, texel * 1.5f, to}};
}

void ShadowPass::draw(const World& world, GlFramebuffer& target, const glm::mat4& viewProjection,
                      const glm::vec3& eye, const SkinPalettes& palettes, MeshLibrary& meshes, RenderStats& stats) {
    ++stats.shadowMaps;
    casters_.build(world, Frustum::fromMatrix(viewProjection), eye, DrawList::Purpose::ShadowCasters, &palettes);
    glBindFramebuffer(GL_FRAMEBUFFER, target.id());
    glViewport(0, 0, target.width(), target.height());
    // glClear obeys the depth mask, so writes must be on before it.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // A map without casters is still cleared first, and so shadows nothing instead of keeping its
    // old contents.
    if (!program_.valid() || casters_.batches().empty()) return;
    const auto& instances = casters_.instances();
    instances_.upload(instances.data(), instances.size() * sizeof(MeshInstance));
    program_.use();
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, &viewProjection[0][0]);
    palettes.bind(kPaletteUnit);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // Both faces: single-sided planes must cast too. The offset keeps lit surfaces off themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.f);
    for (const DrawBatch& b : casters_.batches()) {
        const GlMesh& mesh = b.model ? meshes.part(*b.model, b.part) : meshes.get(b.mesh);
        mesh.drawInstanced(instances_.id(), b.first, b.count);
        ++stats.drawCalls;
    }
    // Left on, the offset would shift the depths of meshes drawn later.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace platform
