#pragma once
// How a surface looks: a colour (its alpha below 1 makes it see-through), a glow, a picture,
// and how far it has dissolved. Each MeshRenderer holds its own copy, so changing one corpse's
// dissolve never touches another's. Game code reaches the properties by their shader names:
// "_Color", "_EmissionColor", "_DissolveAmount" and "_MainTex".

#include <string>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Value.h"

namespace platform {

struct Material {
    Color color = Color::white();
    Color emissionColor = Color::black();  // added on top of the lit colour; may exceed 1 to bloom
    AssetRef texture;                      // a picture under content/, multiplied by the colour
    float dissolveAmount = 1.f;            // 1 whole, 0 gone

    bool hasProperty(std::string_view name) const;
    // Unknown names are logged; getters then answer black or 0, setters change nothing.
    Color getColor(std::string_view name) const;
    bool setColor(std::string_view name, const Color& value);
    float getFloat(std::string_view name) const;
    bool setFloat(std::string_view name, float value);
    bool setTexture(std::string_view name, const std::string& path);
};

inline void describeRecord(RecordBuilder<Material>& r) {
    r.field("color", &Material::color);
    r.field("emissionColor", &Material::emissionColor);
    r.field("texture", &Material::texture);
    r.field("dissolveAmount", &Material::dissolveAmount);
}

}  // namespace platform
