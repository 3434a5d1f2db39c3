#pragma once
// Forward shading of one camera's view: every visible mesh batch in one instanced draw, lit by
// the frame's full and simple lights with their shadow maps, in the scene's ambient
// light and fog. Opaque batches first, then see-through ones blended over them.

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/gl/CameraView.h"
#include "platform/render/gl/DrawList.h"
#include "platform/render/gl/FrameLights.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/MeshLibrary.h"
#include "platform/render/gl/RenderStats.h"
#include "platform/render/gl/ShadowPass.h"
#include "platform/render/gl/SkinPalettes.h"
#include "platform/render/gl/StreamBuffer.h"
#include "platform/render/gl/TextureCache.h"

namespace platform {

class RenderSettings;
class World;

class ScenePass {
public:
    ScenePass();

    // Draws into the bound framebuffer; `settings` may be null (no fog, default ambient light).
    void draw(const World& world, const CameraView& camera, const FrameLights& lights, const ShadowPass& shadows,
              const RenderSettings* settings, const SkinPalettes& palettes, MeshLibrary& meshes,
              TextureCache& textures, RenderStats& stats);

private:
    struct LightUniforms {
        GLint count = -1, position = -1, direction = -1, color = -1, cone = -1;
    };
    struct LightArrays {
        std::array<glm::vec4, 8> position, direction, color, cone;
    };
    void uploadLights(const std::vector<FrameLight>& lights, const LightUniforms& where);
    GLuint textureFor(std::uint32_t index, MeshLibrary& meshes, TextureCache& textures);

    GlProgram program_;
    LightUniforms pixelLights_;
    LightUniforms simpleLights_;
    GLint viewProjection_ = -1, cameraPosition_ = -1, ambient_ = -1;
    GLint shadowMatrix_ = -1, shadowParams_ = -1, cameraForward_ = -1, cascadeSplit_ = -1;
    GLint fogMode_ = -1, fogColor_ = -1, fogParams_ = -1;
    LightArrays arrays_;
    DrawList view_;
    StreamBuffer instances_;
    std::vector<GLuint> textures_;  // by DrawList texture index; 0 not looked up yet
};

}  // namespace platform
