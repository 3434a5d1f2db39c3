#pragma once
// A scene's fog and ambient light. A level's content scene carries one; when several scenes are
// loaded, the active scene's settings apply.

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Value.h"

namespace platform {

// Linear fog thickens from the start to the end distance; the exponential kinds by density.
enum class FogMode { Linear, Exponential, ExponentialSquared };
inline EnumNames describeEnum(FogMode*) { return {{"Linear", 0}, {"Exponential", 1}, {"ExponentialSquared", 2}}; }

class RenderSettings : public Component {
public:
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    float fogDensity = 0.01f;
    float fogStartDistance = 0.f;
    float fogEndDistance = 300.f;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1.f};

    // The enabled settings of the active scene, else the first enabled ones of any scene;
    // nullptr when no scene has any.
    static RenderSettings* current(const World& world);

    void onEnable() override;
    void onDisable() override;
};

}  // namespace platform
