/*
 * Works out one frame's effect settings from the camera's components and the global volumes.
 * resolve() resets its results, sorts the volumes by priority and folds them in one at a time
 * through apply(). For each effect apply() calls enter() while the result is still switched off
 * and blend() afterwards, so the outcome depends on the order of the volumes. volumes_ is working
 * storage for resolve() and carries nothing from one call to the next.
 */
#include "platform/render/gl/FramePostProcess.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBlur.h"
#include "platform/render/EnabledComponents.h"
#include "platform/render/PostProcessVolume.h"

namespace platform {
namespace {

// Does not clamp t; resolve() passes weights above 0 and at most 1.
float mix(float a, float b, float t) { return a + (b - a) * t; }

// The first volume to switch an effect on brings it in scaled by its weight.
void enter(BloomSettings& out, const BloomSettings& in, float w) {
    // The whole struct is copied, including enabled, which is what sends the next volume to
    // blend() instead. Only the strength is scaled; the other fields arrive at full value.
    out = in;
    out.intensity *= w;
}
void enter(VignetteSettings& out, const VignetteSettings& in, float w) {
    out = in;
    out.intensity *= w;
}
void enter(GrainSettings& out, const GrainSettings& in, float w) {
    out = in;
    out.intensity *= w;
}
void enter(ColorGradingSettings& out, const ColorGradingSettings& in, float w) {
    out = in;
    out.saturation *= w;
    out.contrast *= w;
    out.postExposure *= w;
}

// Only these two fields move towards the later volume; whatever else the settings hold stays as
// the first volume set it. Going from intensity 0.4 to 0.8 at weight 0.5 gives 0.6.
void blend(BloomSettings& out, const BloomSettings& in, float w) {
    out.intensity = mix(out.intensity, in.intensity, w);
    out.threshold = mix(out.threshold, in.threshold, w);
}
void blend(VignetteSettings& out, const VignetteSettings& in, float w) { out.intensity = mix(out.intensity, in.intensity, w); }
void blend(GrainSettings& out, const GrainSettings& in, float w) { out.intensity = mix(out.intensity, in.intensity, w); }
void blend(ColorGradingSettings& out, const ColorGradingSettings& in, float w) {
    out.saturation = mix(out.saturation, in.saturation, w);
    out.contrast = mix(out.contrast, in.contrast, w);
    out.postExposure = mix(out.postExposure, in.postExposure, w);
}

// A volume with the effect switched off leaves the result alone; it cannot turn off what a lower
// priority brought in.
template <class E>
void apply(E& out, const E& in, float w) {
    if (!in.enabled) return;
    if (!out.enabled) enter(out, in, w);
    else blend(out, in, w);
}

}  // namespace

void FramePostProcess::resolve(const World& world, const Camera& camera) {
    const GameObject& owner = *camera.gameObject();
    const auto* layer = owner.getComponent<PostProcessLayer>();
    // The camera's own layer must be enabled before its settingsFrom is followed, and only one
    // step is taken. The enabled test below then applies to the layer found there, so a disabled
    // source switches the effects off too.
    if (layer && layer->enabled())
        if (const PostProcessLayer* source = layer->settingsFrom.get()) layer = source;
    const auto* blur = owner.getComponent<CameraBlur>();
    layerEnabled = layer && layer->enabled();
    antialiasing = layerEnabled ? layer->antialiasingMode : AntialiasingMode::None;
    blurStrength = blur && blur->enabled() ? std::max(blur->strength, 0.f) : 0.f;
    // Cleared before the early return, so a camera without a layer does not show the last frame's
    // effects, and so the fold below does not start from them.
    bloom = {};
    vignette = {};
    grain = {};
    colorGrading = {};
    if (!layerEnabled) return;

    volumes_.clear();
    if (const auto* all = world.findService<EnabledComponents<PostProcessVolume>>())
        for (const Ref<PostProcessVolume>& ref : all->items())
            if (const PostProcessVolume* v = ref.get(); v && v->isGlobal && v->weight > 0)
                volumes_.push_back({v, volumes_.size()});
    // Equal priorities keep the order the volumes were switched on in.
    std::sort(volumes_.begin(), volumes_.end(), [](const Entry& a, const Entry& b) {
        // std::sort may reorder equal elements, so the collected position has to settle ties
        // explicitly.
        return a.volume->priority != b.volume->priority ? a.volume->priority < b.volume->priority : a.order < b.order;
    });
    for (const auto& [v, order] : volumes_) {
        // Weights above 1 count as 1. A volume with bloom intensity 2 at weight 0.5 brings in 1; a
        // later one with intensity 3 at weight 1 then replaces that with 3.
        const float w = std::min(v->weight, 1.f);
        apply(bloom, v->profile.bloom, w);
        apply(vignette, v->profile.vignette, w);
        apply(grain, v->profile.grain, w);
        apply(colorGrading, v->profile.colorGrading, w);
    }
}

}  // namespace platform
