/*
 * Resolves a property name by comparing it with four fixed strings, then reads or writes the
 * matching member. Each accessor accepts only names of its own kind: getFloat("_Color") warns and
 * returns 0 although hasProperty("_Color") is true. Setters return whether the value was stored.
 */
#include "platform/render/Material.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace platform {
namespace {
// A further property needs its name here, in hasProperty and in the accessor of its kind; the
// warnings also spell the names out by hand.
constexpr std::string_view kColor = "_Color";
constexpr std::string_view kEmission = "_EmissionColor";
constexpr std::string_view kDissolve = "_DissolveAmount";
constexpr std::string_view kMainTex = "_MainTex";
}  // namespace

bool Material::hasProperty(std::string_view name) const {
    return name == kColor || name == kEmission || name == kDissolve || name == kMainTex;
}

Color Material::getColor(std::string_view name) const {
    if (name == kColor) return color;
    if (name == kEmission) return emissionColor;
    logWarning("Material: no colour property '", name, "' (there are _Color and _EmissionColor); reading black");
    return Color::black();
}

bool Material::setColor(std::string_view name, const Color& value) {
    if (name == kColor) color = value;
    else if (name == kEmission) emissionColor = value;
    else {
        logWarning("Material: no colour property '", name, "' (there are _Color and _EmissionColor); the value is ignored");
        return false;
    }
    return true;
}

float Material::getFloat(std::string_view name) const {
    if (name == kDissolve) return dissolveAmount;
    logWarning("Material: no float property '", name, "' (there is _DissolveAmount); reading 0");
    return 0.f;
}

bool Material::setFloat(std::string_view name, float value) {
    if (name != kDissolve) {
        logWarning("Material: no float property '", name, "' (there is _DissolveAmount); the value is ignored");
        return false;
    }
    // Keeps the amount within 0 to 1, so 1.2 is stored as 1. Code that assigns the member directly
    // skips this.
    dissolveAmount = std::clamp(value, 0.f, 1.f);
    return true;
}

bool Material::setTexture(std::string_view name, const std::string& path) {
    if (name != kMainTex) {
        logWarning("Material: no texture property '", name, "' (there is _MainTex); the picture is ignored");
        return false;
    }
    // Only the path is stored; nothing is opened or checked here, so true does not mean that the
    // picture exists.
    texture.path = path;
    return true;
}

}  // namespace platform
