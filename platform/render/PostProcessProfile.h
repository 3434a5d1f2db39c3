/*
 * Groups the settings of the effects into one record that a volume holds as a single field.
 */
#pragma once
// The effects one post-processing volume applies.

#include "platform/core/Value.h"
#include "platform/render/PostProcessEffects.h"

namespace platform {

struct PostProcessProfile {
    BloomSettings bloom;
    VignetteSettings vignette;
    GrainSettings grain;
    ColorGradingSettings colorGrading;
    EffectToggle ambientOcclusion;
    EffectToggle screenSpaceReflections;
    EffectToggle motionBlur;
};

// Nested records are described by their own overloads in PostProcessEffects.h; an effect added to
// the struct needs a line here to be set by name.
inline void describeRecord(RecordBuilder<PostProcessProfile>& r) {
    r.field("bloom", &PostProcessProfile::bloom);
    r.field("vignette", &PostProcessProfile::vignette);
    r.field("grain", &PostProcessProfile::grain);
    r.field("colorGrading", &PostProcessProfile::colorGrading);
    r.field("ambientOcclusion", &PostProcessProfile::ambientOcclusion);
    r.field("screenSpaceReflections", &PostProcessProfile::screenSpaceReflections);
    r.field("motionBlur", &PostProcessProfile::motionBlur);
}

}  // namespace platform
