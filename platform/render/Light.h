#pragma once
// A light source: the sun or moon through a window, a lamp, the player's flashlight.
// Switching the component off puts the light out.

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Value.h"

namespace platform {

enum class LightType { Directional, Point, Spot };
inline EnumNames describeEnum(LightType*) { return {{"Directional", 0}, {"Point", 1}, {"Spot", 2}}; }

enum class LightShadows { None, Hard, Soft };
inline EnumNames describeEnum(LightShadows*) { return {{"None", 0}, {"Hard", 1}, {"Soft", 2}}; }

class Light : public Component {
public:
    LightType lightType = LightType::Point;  // "type" in scene files
    Color color = Color::white();
    float intensity = 1.f;
    float range = 10.f;       // metres; point and spot lights
    float spotAngle = 30.f;   // full cone angle in degrees; spot lights
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.f;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace platform
