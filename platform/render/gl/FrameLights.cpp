/*
 * Ranks the enabled lights for one camera and splits them into a list shaded in full and a shorter
 * list of simple lights, then gives out the shadow slots. select() empties and refills both lists,
 * so a pointer from shadowed() is good only until the next select(). Entries are copies of a
 * light's values made by describe(), but they keep a pointer to the Light, which later steps read
 * again for its shadow mode.
 */
#include "platform/render/gl/FrameLights.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/EnabledComponents.h"

namespace platform {
namespace {

// Perceived brightness, with green counting most: at intensity 1, pure green gives 0.7152 and pure
// blue 0.0722.
float brightness(const Light& l) { return l.intensity * (0.2126f * l.color.r + 0.7152f * l.color.g + 0.0722f * l.color.b); }

FrameLight describe(const Light& l) {
    FrameLight f;
    f.light = &l;
    f.type = l.lightType;
    f.position = l.transform()->position();
    f.direction = glm::normalize(l.transform()->forward());
    // The clamp matters for the main directional light, which select() keeps even at zero or
    // negative intensity; it then shines black.
    f.color = glm::vec3(l.color.r, l.color.g, l.color.b) * std::max(l.intensity, 0.f);
    f.range = std::max(l.range, 0.01f);
    // spotAngle is the whole cone in degrees. An angle of 60 gives a half angle of 30, so cosOuter
    // is about 0.866 and cosInner, at 24 degrees, about 0.914. The clamp keeps the half angle
    // above zero, so cosInner stays larger than cosOuter.
    const float halfAngle = std::clamp(l.spotAngle, 1.f, 179.f) * 0.5f * kDegToRad;
    f.cosOuter = std::cos(halfAngle);
    // The edge of the cone fades over its outer fifth.
    f.cosInner = std::cos(halfAngle * 0.8f);
    f.shadowStrength = std::clamp(l.shadowStrength, 0.f, 1.f);
    return f;
}

}  // namespace

void FrameLights::select(const World& world, const glm::vec3& eye, float viewDistance, const QualityLevel& quality) {
    candidates_.clear();
    pixel_.clear();
    simple_.clear();
    const auto* lights = world.findService<EnabledComponents<Light>>();
    if (!lights) return;

    const Light* sun = nullptr;
    for (const Ref<Light>& ref : lights->items()) {
        const Light* l = ref.get();
        // The strict comparison keeps the earlier of two equally bright lights, so the choice does
        // not flicker between frames.
        if (l && l->lightType == LightType::Directional && (!sun || brightness(*l) > brightness(*sun))) sun = l;
    }
    std::size_t order = 0;
    for (const Ref<Light>& ref : lights->items()) {
        const Light* l = ref.get();
        if (!l || l == sun || l->intensity <= 0) continue;
        Candidate c{describe(*l), 0.f, order++};
        if (l->lightType != LightType::Directional) {
            // Measured to the edge of the light's reach: a light 12 away with range 10 counts as
            // 2, and one whose range covers the eye counts as 0. Further directional lights skip
            // this and stay at 0, so they compete with the nearest lights.
            c.distance = std::max(0.f, glm::length(c.light.position - eye) - c.light.range);
            if (c.distance > viewDistance) continue;
        }
        candidates_.push_back(c);
    }
    // Nearest first; among equals the brighter, then the one switched on first.
    std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        const float ba = brightness(*a.light.light), bb = brightness(*b.light.light);
        if (ba != bb) return ba > bb;
        return a.order < b.order;
    });

    if (sun) pixel_.push_back(describe(*sun));
    // One full slot is held back for the main directional light, which is not charged to the
    // budget. A count of 4 gives up to 5 full lights with it and 4 without; the list never exceeds
    // kMaxPixelLights.
    const auto pixelBudget = std::size_t(std::clamp(quality.pixelLightCount, 0, kMaxPixelLights - 1));
    for (const Candidate& c : candidates_) {
        if (pixel_.size() - (sun ? 1 : 0) < pixelBudget) pixel_.push_back(c.light);
        else if (simple_.size() < std::size_t(kMaxSimpleLights)) simple_.push_back(c.light);
        else break;
    }

    if (quality.shadows == ShadowQuality::Disabled || quality.shadowDistance <= 0) return;
    bool spotTaken = false;
    // pixel_ is already in nearest-first order, so the spot slot goes to the nearest spot light
    // that casts shadows. Simple lights are not looked at and keep ShadowSlot::None.
    for (FrameLight& f : pixel_) {
        if (f.light->shadows == LightShadows::None) continue;
        if (f.light == sun) f.shadow = ShadowSlot::Directional;
        else if (f.type == LightType::Spot && !spotTaken) {
            f.shadow = ShadowSlot::Spot;
            spotTaken = true;
        } else continue;
        f.softShadows = f.light->shadows == LightShadows::Soft && quality.shadows == ShadowQuality::All;
    }
}

// Returns nullptr when no light holds the slot, as when shadows are off.
const FrameLight* FrameLights::shadowed(ShadowSlot slot) const {
    for (const FrameLight& f : pixel_)
        if (f.shadow == slot) return &f;
    return nullptr;
}

}  // namespace platform
