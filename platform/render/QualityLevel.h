#pragma once
// What one graphics quality level costs: shadows, resolution and per-pixel lights.

#include <string>

namespace platform {

enum class ShadowQuality { Disabled, HardOnly, All };

struct QualityLevel {
    std::string name;
    ShadowQuality shadows = ShadowQuality::HardOnly;
    int shadowResolution = 1024;  // shadow map size in pixels
    float shadowDistance = 40.f;  // metres from the camera beyond which nothing casts shadows
    float renderScale = 1.f;      // fraction of the window's resolution the scene is drawn at
    int pixelLightCount = 2;      // lights with highlights and shadows; a few more diffuse only
};

}  // namespace platform
