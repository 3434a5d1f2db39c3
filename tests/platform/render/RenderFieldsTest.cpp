// The rendering components' fields, reached by name through the type registry the way a scene
// file sets them, land in the members the renderer and the game read.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBlur.h"
#include "platform/render/Light.h"
#include "platform/render/PostProcessLayer.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/ReflectionProbe.h"
#include "platform/render/RenderSettings.h"

namespace {

using namespace platform;

// A value as a scene file writes it: a number, a flag, or an enumerator's name.
using SceneValue = std::variant<float, int, bool, std::string>;

// One setting to check. The type and path are looked up by name in the registry, while `landed`
// reads the C++ member directly, so a name registered against the wrong member is caught. The
// alternative held by `value` has to match the field's kind, because assign reads it with
// std::get.
struct FieldRow {
    const char* type;
    const char* path;  // record fields joined by '.'
    SceneValue value;
    std::function<bool(Component&)> landed;
};

// Walks "profile.bloom.intensity" through the component's field and the nested records.
void* fieldAddress(const TypeInfo& type, Component& c, std::string_view path, const ValueType*& valueType) {
    // The first name is looked up in the component's own type; later names are looked up in record
    // types. A path without a dot, such as "weight", gives npos here, and substr then takes the
    // whole path.
    const std::size_t dot = path.find('.');
    const FieldInfo* field = type.findField(path.substr(0, dot));
    if (!field) return nullptr;
    void* at = field->access(&c);
    // Tracks the type of whatever `at` points to. If a later name fails, this is left at the
    // enclosing record's type, so callers must check the returned address before using it.
    valueType = field->type;
    std::string_view rest = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
    // For "profile.bloom.intensity", `rest` starts as "bloom.intensity". The first pass steps into
    // bloom and leaves "intensity"; the second steps into that and leaves nothing, ending the loop
    // with the address and type of the float.
    while (!rest.empty()) {
        // A path that goes on past a plain value, such as "weight.x", has nothing to step into and
        // is refused.
        if (valueType->kind != ValueKind::Record) return nullptr;
        const std::size_t next = rest.find('.');
        const FieldInfo* sub = valueType->findField(rest.substr(0, next));
        if (!sub) return nullptr;
        // Access is relative to the enclosing record, so each step starts from the address the
        // previous one reached.
        at = sub->access(at);
        valueType = sub->type;
        rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
    }
    return at;
}

// Writes the value through the raw address, so `type` must be the one fieldAddress found for that
// address. It returns false for an unknown enumerator or a kind not handled here. A value holding
// the wrong alternative, such as an int for a Float field, makes std::get throw before anything is
// written.
bool assign(const ValueType& type, void* at, const SceneValue& value) {
    switch (type.kind) {
        case ValueKind::Float: *static_cast<float*>(at) = std::get<float>(value); return true;
        case ValueKind::Int: *static_cast<int*>(at) = std::get<int>(value); return true;
        case ValueKind::Bool: *static_cast<bool*>(at) = std::get<bool>(value); return true;
        case ValueKind::Enum:
            // Enumerators are matched by exact name. The write goes through setEnum, so this code
            // need not know how wide the enum's storage is.
            for (const auto& [name, v] : type.enumerators)
                if (name == std::get<std::string>(value)) {
                    type.setEnum(at, v);
                    return true;
                }
            // An unknown name leaves the field as it was.
            return false;
        default: return false;
    }
}

// The cast is to a reference, so a component of another type throws std::bad_cast instead of
// yielding a null pointer.
template <class T>
T& as(Component& c) {
    return dynamic_cast<T&>(c);
}

// Each row goes through the same steps: find the type, make a component from it, resolve the path,
// write the value, then ask the row's lambda whether the member changed.
TEST(RenderFieldsTest, SceneDataReachesEveryRenderingSetting) {
    // The literal's type picks the variant alternative, so a float field needs 2.f rather than 2.
    // Enumerator names are wrapped in std::string because older variant rules would turn a bare
    // literal into a bool. Registered names may differ from the members: "type" on Light lands in
    // lightType.
    const FieldRow rows[] = {
        {"PostProcessVolume", "isGlobal", true, [](Component& c) { return as<PostProcessVolume>(c).isGlobal; }},
        {"PostProcessVolume", "weight", 0.5f, [](Component& c) { return as<PostProcessVolume>(c).weight == 0.5f; }},
        {"PostProcessVolume", "priority", 2.f, [](Component& c) { return as<PostProcessVolume>(c).priority == 2.f; }},
        {"PostProcessVolume", "profile.bloom.enabled", true,
         [](Component& c) { return as<PostProcessVolume>(c).profile.bloom.enabled; }},
        {"PostProcessVolume", "profile.bloom.intensity", 2.5f,
         [](Component& c) { return as<PostProcessVolume>(c).profile.bloom.intensity == 2.5f; }},
        {"PostProcessVolume", "profile.bloom.threshold", 0.8f,
         [](Component& c) { return as<PostProcessVolume>(c).profile.bloom.threshold == 0.8f; }},
        {"PostProcessVolume", "profile.vignette.enabled", true,
         [](Component& c) { return as<PostProcessVolume>(c).profile.vignette.enabled; }},
        {"PostProcessVolume", "profile.vignette.intensity", 0.6f,
         [](Component& c) { return as<PostProcessVolume>(c).profile.vignette.intensity == 0.6f; }},
        {"PostProcessVolume", "profile.grain.enabled", true,
         [](Component& c) { return as<PostProcessVolume>(c).profile.grain.enabled; }},
        {"PostProcessVolume", "profile.grain.intensity", 0.7f,
         [](Component& c) { return as<PostProcessVolume>(c).profile.grain.intensity == 0.7f; }},
        {"PostProcessVolume", "profile.colorGrading.enabled", true,
         [](Component& c) { return as<PostProcessVolume>(c).profile.colorGrading.enabled; }},
        {"PostProcessVolume", "profile.colorGrading.saturation", -30.f,
         [](Component& c) { return as<PostProcessVolume>(c).profile.colorGrading.saturation == -30.f; }},
        {"PostProcessVolume", "profile.colorGrading.contrast", 15.f,
         [](Component& c) { return as<PostProcessVolume>(c).profile.colorGrading.contrast == 15.f; }},
        {"PostProcessVolume", "profile.colorGrading.postExposure", -0.5f,
         [](Component& c) { return as<PostProcessVolume>(c).profile.colorGrading.postExposure == -0.5f; }},
        {"PostProcessVolume", "profile.ambientOcclusion.enabled", true,
         [](Component& c) { return as<PostProcessVolume>(c).profile.ambientOcclusion.enabled; }},
        {"PostProcessVolume", "profile.screenSpaceReflections.enabled", true,
         [](Component& c) { return as<PostProcessVolume>(c).profile.screenSpaceReflections.enabled; }},
        {"PostProcessVolume", "profile.motionBlur.enabled", true,
         [](Component& c) { return as<PostProcessVolume>(c).profile.motionBlur.enabled; }},
        {"PostProcessLayer", "antialiasingMode", std::string("FastApproximate"),
         [](Component& c) { return as<PostProcessLayer>(c).antialiasingMode == AntialiasingMode::FastApproximate; }},
        {"Camera", "farClipPlane", 35.f, [](Component& c) { return as<Camera>(c).farClipPlane == 35.f; }},
        {"Camera", "fieldOfView", 70.f, [](Component& c) { return as<Camera>(c).fieldOfView == 70.f; }},
        {"Camera", "clearFlags", std::string("SolidColor"),
         [](Component& c) { return as<Camera>(c).clearFlags == CameraClearFlags::SolidColor; }},
        {"CameraBlur", "strength", 5.f, [](Component& c) { return as<CameraBlur>(c).strength == 5.f; }},
        {"ReflectionProbe", "resolution", 256, [](Component& c) { return as<ReflectionProbe>(c).resolution == 256; }},
        {"Light", "type", std::string("Spot"), [](Component& c) { return as<Light>(c).lightType == LightType::Spot; }},
        {"Light", "spotAngle", 45.f, [](Component& c) { return as<Light>(c).spotAngle == 45.f; }},
        {"Light", "shadows", std::string("Soft"),
         [](Component& c) { return as<Light>(c).shadows == LightShadows::Soft; }},
        {"RenderSettings", "fog", true, [](Component& c) { return as<RenderSettings>(c).fog; }},
        {"RenderSettings", "fogMode", std::string("Linear"),
         [](Component& c) { return as<RenderSettings>(c).fogMode == FogMode::Linear; }},
        {"RenderSettings", "fogEndDistance", 40.f,
         [](Component& c) { return as<RenderSettings>(c).fogEndDistance == 40.f; }},
    };
    World world;
    for (const FieldRow& row : rows) {
        SCOPED_TRACE(std::string(row.type) + "." + row.path);
        const TypeInfo* type = TypeRegistry::instance().find(row.type);
        ASSERT_NE(type, nullptr);
        // A new object for each row keeps values written by earlier rows out of this one. The
        // component is made from its TypeInfo rather than by a template call, so creation by
        // registered type is tested too.
        Component* c = world.createObject(row.type)->addComponent(*type);
        ASSERT_NE(c, nullptr) << "the registry can make the type";
        // Stays null until fieldAddress finds the first field, so it is dereferenced only after
        // the address has been asserted.
        const ValueType* valueType = nullptr;
        void* at = fieldAddress(*type, *c, row.path, valueType);
        ASSERT_NE(at, nullptr) << "the field is registered";
        ASSERT_TRUE(assign(*valueType, at, row.value)) << "the value fits the field's kind";
        // A wrong member is only an EXPECT failure, so the remaining rows still run; the ASSERT
        // checks above end the test at the first bad row.
        EXPECT_TRUE(row.landed(*c));
    }
}

}  // namespace
