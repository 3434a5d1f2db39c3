/*
 * Draws what one camera sees with a single shader program, whose uniform locations and texture
 * units are fixed once at construction. A draw builds the visible batches, uploads their instances
 * into one buffer, sets camera, lights, shadow maps, joint matrices and fog, then walks the
 * batches in order. The shadow pass must already have run for the same camera, because its
 * matrices and cascade split are read here. The caller's framebuffer and viewport are used as they
 * are.
 */
#include "platform/render/gl/ScenePass.h"

#include <algorithm>
#include <string>

#include "platform/render/RenderSettings.h"
#include "platform/render/gl/ShaderSources.h"

namespace platform {
namespace {

constexpr int kAlbedoUnit = 0;
constexpr int kShadowUnit = 1;  // then one unit per shadow map
constexpr int kPaletteUnit = kShadowUnit + kShadowMapCount;
// The order must follow ShadowMap, since entry i is given the unit to which draw binds map i.
constexpr const char* kShadowSamplers[kShadowMapCount] = {"uShadowSunNear", "uShadowSunFar", "uShadowSpot"};

// Without any render settings in the scene the world is lit as by a dim night sky.
constexpr Color kDefaultAmbient{0.2f, 0.2f, 0.2f, 1.f};

}  // namespace

ScenePass::ScenePass() {
    // The common part comes first because it opens with the #version line, and skinning comes
    // before the vertex stage that calls it.
    const std::string vs = std::string(shaders::kSceneCommon) + shaders::kSkinning + shaders::kSceneVertex;
    const std::string fs = std::string(shaders::kSceneCommon) + shaders::kSceneFragment;
    program_.build("scene", vs.c_str(), fs.c_str());
    program_.bindSampler("uAlbedo", kAlbedoUnit);
    program_.bindSampler("uPalette", kPaletteUnit);
    for (int i = 0; i < kShadowMapCount; ++i) program_.bindSampler(kShadowSamplers[i], kShadowUnit + i);
    pixelLights_ = {program_.uniform("uPixelLightCount"), program_.uniform("uLightPosition"),
                    program_.uniform("uLightDirection"), program_.uniform("uLightColor"),
                    program_.uniform("uLightCone")};
    simpleLights_ = {program_.uniform("uSimpleLightCount"), program_.uniform("uSimpleLightPosition"),
                     program_.uniform("uSimpleLightDirection"), program_.uniform("uSimpleLightColor"),
                     program_.uniform("uSimpleLightCone")};
    viewProjection_ = program_.uniform("uViewProjection");
    cameraPosition_ = program_.uniform("uCameraPosition");
    ambient_ = program_.uniform("uAmbient");
    shadowMatrix_ = program_.uniform("uShadowMatrix");
    shadowParams_ = program_.uniform("uShadowParams");
    cameraForward_ = program_.uniform("uCameraForward");
    cascadeSplit_ = program_.uniform("uCascadeSplit");
    fogMode_ = program_.uniform("uFogMode");
    fogColor_ = program_.uniform("uFogColor");
    fogParams_ = program_.uniform("uFogParams");
}

// Packs the lights into vec4 arrays laid out as lightAttenuation reads them: a light of type 2
// arrives with position.w = 2, which is above 1.5 and so gets the cone test. Lights beyond the
// eight array slots are dropped.
void ScenePass::uploadLights(const std::vector<FrameLight>& lights, const LightUniforms& where) {
    const std::size_t n = std::min(lights.size(), arrays_.position.size());
    for (std::size_t i = 0; i < n; ++i) {
        const FrameLight& l = lights[i];
        arrays_.position[i] = {l.position, float(int(l.type))};
        arrays_.direction[i] = {l.direction, l.range};
        arrays_.color[i] = {l.color, 1.f};
        arrays_.cone[i] = {l.cosOuter, l.cosInner, float(int(l.shadow)), l.shadowStrength};
    }
    // The count is sent even when it is zero; the program would otherwise keep the lights of the
    // previous draw.
    glUniform1i(where.count, GLint(n));
    if (n == 0) return;
    glUniform4fv(where.position, GLsizei(n), &arrays_.position[0][0]);
    glUniform4fv(where.direction, GLsizei(n), &arrays_.direction[0][0]);
    glUniform4fv(where.color, GLsizei(n), &arrays_.color[0][0]);
    glUniform4fv(where.cone, GLsizei(n), &arrays_.cone[0][0]);
}

// Looks a texture up once and keeps its GL id for later frames, so an index must go on meaning the
// same texture and that texture must stay alive.
GLuint ScenePass::textureFor(std::uint32_t index, MeshLibrary& meshes, TextureCache& textures) {
    if (index == 0) return textures.white().id();
    if (textures_.size() <= index) textures_.resize(view_.textures().size(), 0);
    if (!textures_[index]) {
        const DrawTexture& t = view_.textures()[index];
        textures_[index] = t.model ? meshes.image(*t.model, t.image).id()
                                   : textures.get(t.path, TextureUse::Material).texture.id();
    }
    return textures_[index];
}

void ScenePass::draw(const World& world, const CameraView& camera, const FrameLights& lights,
                     const ShadowPass& shadows, const RenderSettings* settings, const SkinPalettes& palettes,
                     MeshLibrary& meshes, TextureCache& textures, RenderStats& stats) {
    view_.build(world, camera.frustum, camera.eye, DrawList::Purpose::View, &palettes);
    stats.meshesCulled += view_.culled();
    // Overwritten rather than added, so a second camera does not count the frame's lights twice.
    stats.pixelLights = lights.pixel().size();
    stats.simpleLights = lights.simple().size();
    if (!program_.valid() || view_.batches().empty()) return;

    const auto& instances = view_.instances();
    instances_.upload(instances.data(), instances.size() * sizeof(MeshInstance));
    program_.use();
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, &camera.viewProjection[0][0]);
    glUniform3fv(cameraPosition_, 1, &camera.eye[0]);
    const Color ambient = settings ? settings->ambientLight : kDefaultAmbient;
    glUniform3f(ambient_, ambient.r, ambient.g, ambient.b);
    uploadLights(lights.pixel(), pixelLights_);
    uploadLights(lights.simple(), simpleLights_);

    glm::mat4 matrices[kShadowMapCount];
    glm::vec4 params[kShadowMapCount];
    // All three samplers get a map even when no light casts shadows, as map() then hands out its
    // 1x1 texture.
    for (int i = 0; i < kShadowMapCount; ++i) {
        const ShadowMapInfo& info = shadows.info(ShadowMap(i));
        matrices[i] = info.worldToMap;
        params[i] = info.params;
        shadows.map(ShadowMap(i)).bind(kShadowUnit + i);
    }
    glUniformMatrix4fv(shadowMatrix_, kShadowMapCount, GL_FALSE, &matrices[0][0][0]);
    glUniform4fv(shadowParams_, kShadowMapCount, &params[0][0]);
    glUniform3fv(cameraForward_, 1, &camera.forward[0]);
    glUniform1f(cascadeSplit_, shadows.cascadeSplit());
    palettes.bind(kPaletteUnit);

    int fog = 0;
    // Zero is kept for no fog, so the mode moves up by one: mode 0 reaches the shader as 1,
    // linear.
    if (settings && settings->fog) fog = 1 + int(settings->fogMode);
    glUniform1i(fogMode_, fog);
    if (settings) {
        glUniform3f(fogColor_, settings->fogColor.r, settings->fogColor.g, settings->fogColor.b);
        glUniform3f(fogParams_, settings->fogDensity, settings->fogStartDistance, settings->fogEndDistance);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Views flip z (see CameraView), so faces wound counter-clockwise in the world turn clockwise.
    glFrontFace(GL_CW);
    bool blending = false;
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const DrawBatch& b : view_.batches()) {
        // Blending is switched on once and not back off inside the loop, so the opaque batches
        // must come first. See-through surfaces are tested against depth but do not write it, so
        // they do not hide one another.
        if (b.transparent != blending) {
            blending = b.transparent;
            if (blending) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            }
        }
        glActiveTexture(GL_TEXTURE0 + kAlbedoUnit);
        glBindTexture(GL_TEXTURE_2D, textureFor(b.texture, meshes, textures));
        const GlMesh& mesh = b.model ? meshes.part(*b.model, b.part) : meshes.get(b.mesh);
        mesh.drawInstanced(instances_.id(), b.first, b.count);
        ++stats.drawCalls;
        ++stats.meshBatches;
        // A batch of three objects adds one draw call and three meshes.
        stats.meshesDrawn += b.count;
    }
    // Depth writes must come back on, since glClear leaves the depth buffer alone while they are
    // off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

}  // namespace platform
