#pragma once
// The settings of each effect a post-processing profile holds. Every effect is in every
// profile; one that is not enabled is skipped. Scene files set them as records by field name.

#include "platform/core/Value.h"

namespace platform {

struct BloomSettings {
    bool enabled = false;
    float intensity = 1.f;
    float threshold = 1.f;  // brightness above which pixels glow
};

struct VignetteSettings {
    bool enabled = false;
    float intensity = 0.45f;
};

struct GrainSettings {
    bool enabled = false;
    float intensity = 0.3f;
};

// Saturation and contrast run from -100 to 100 around the image as drawn; post-exposure is in
// photographic stops.
struct ColorGradingSettings {
    bool enabled = false;
    float saturation = 0.f;
    float contrast = 0.f;
    float postExposure = 0.f;
};

// Ambient occlusion, screen-space reflections and motion blur: the game only switches them.
struct EffectToggle {
    bool enabled = false;
};

inline void describeRecord(RecordBuilder<BloomSettings>& r) {
    r.field("enabled", &BloomSettings::enabled);
    r.field("intensity", &BloomSettings::intensity);
    r.field("threshold", &BloomSettings::threshold);
}
inline void describeRecord(RecordBuilder<VignetteSettings>& r) {
    r.field("enabled", &VignetteSettings::enabled);
    r.field("intensity", &VignetteSettings::intensity);
}
inline void describeRecord(RecordBuilder<GrainSettings>& r) {
    r.field("enabled", &GrainSettings::enabled);
    r.field("intensity", &GrainSettings::intensity);
}
inline void describeRecord(RecordBuilder<ColorGradingSettings>& r) {
    r.field("enabled", &ColorGradingSettings::enabled);
    r.field("saturation", &ColorGradingSettings::saturation);
    r.field("contrast", &ColorGradingSettings::contrast);
    r.field("postExposure", &ColorGradingSettings::postExposure);
}
inline void describeRecord(RecordBuilder<EffectToggle>& r) { r.field("enabled", &EffectToggle::enabled); }

}  // namespace platform
