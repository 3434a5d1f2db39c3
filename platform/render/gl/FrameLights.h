#pragma once
// The lights one frame shades with, chosen the way the quality level allows: the brightest
// directional light always in full, then the point and spot lights nearest the camera (the
// flashlight first of all), up to the level's count of full lights, a few more as simple lights
// (diffuse only, no highlight or shadow), and the rest left out. At most one directional light
// and one spot light get a shadow map.

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Light.h"
#include "platform/render/QualityLevel.h"

namespace platform {

class World;

enum class ShadowSlot { None = -1, Directional = 0, Spot = 1 };

struct FrameLight {
    const Light* light = nullptr;
    LightType type = LightType::Point;
    glm::vec3 position{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};  // where the light shines, for directional and spot lights
    glm::vec3 color{1.f};                // colour times intensity
    float range = 10.f;
    float cosOuter = 0.f;  // spot cone: full light inside cosInner, none outside cosOuter
    float cosInner = 0.f;
    ShadowSlot shadow = ShadowSlot::None;
    bool softShadows = false;
    float shadowStrength = 1.f;
};

class FrameLights {
public:
    static constexpr int kMaxPixelLights = 8;
    static constexpr int kMaxSimpleLights = 4;

    // Picks this frame's lights for a camera at `eye` seeing `viewDistance` metres.
    void select(const World& world, const glm::vec3& eye, float viewDistance, const QualityLevel& quality);

    const std::vector<FrameLight>& pixel() const { return pixel_; }
    const std::vector<FrameLight>& simple() const { return simple_; }
    const FrameLight* shadowed(ShadowSlot slot) const;

private:
    struct Candidate {
        FrameLight light;
        float distance = 0;  // from the camera to the nearest point the light reaches
        std::size_t order = 0;
    };

    std::vector<Candidate> candidates_;
    std::vector<FrameLight> pixel_;
    std::vector<FrameLight> simple_;
};

}  // namespace platform
