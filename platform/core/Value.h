#pragma once
// Descriptions of the value kinds a component field may hold, so that scene loading, template
// copying and validation can read and write fields without knowing the component's class.
// Every C++ type used as a field maps to one ValueType through valueTypeOf<T>().

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Color.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"

namespace platform {

enum class ValueKind : std::uint8_t {
    Int, Float, Bool, String, Enum, Vec2, Vec3, Vec4, Quat, Color,
    Ref,     // a Ref<T> to a game object or a component
    List,    // std::vector of another kind
    Record,  // a plain struct with described fields (a damage record, say)
    Event,   // a SceneEvent
    Prefab,  // a PrefabRef: a template by path
    Asset,   // an AssetRef: a sound, an animator controller, a mesh... by path
    LayerMask,  // a LayerMask: layer names or a number
};

const char* valueKindName(ValueKind kind);

struct ValueType;

struct FieldInfo {
    std::string name;
    const ValueType* type = nullptr;
    // Address of the field inside its owner (a Component* for component fields, the record
    // itself for record fields).
    std::function<void*(void*)> access;
};

using EnumNames = std::vector<std::pair<std::string, int>>;

struct ValueType {
    ValueKind kind = ValueKind::Int;
    std::string name;
    void (*copy)(void* dst, const void* src) = nullptr;

    // Enum
    EnumNames enumerators;
    int (*getEnum)(const void*) = nullptr;
    void (*setEnum)(void*, int) = nullptr;

    // Ref: whether an object fits, and which object a reference to a game object means
    // (the object itself, or its first component of the referenced type).
    std::string (*refTargetName)() = nullptr;
    bool (*accepts)(const Object*) = nullptr;
    Object* (*fromGameObject)(Object* gameObject) = nullptr;

    // List
    const ValueType* element = nullptr;
    std::size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, std::size_t) = nullptr;
    void* (*at)(void*, std::size_t) = nullptr;

    // Record
    std::vector<FieldInfo> fields;
    const FieldInfo* findField(std::string_view n) const;

    // Asset: the category that names what the path points at ("audio", "animator"...)
    std::string assetCategory;
};

// A template (prefab) named by its path; the scene loader fills `root` with the loaded template.
struct PrefabRef {
    std::string path;
    Ref<class GameObject> root;
};

// An asset named by its path inside content/; services load and cache what it points at.
struct AssetRef {
    std::string path;
    bool empty() const { return path.empty(); }
};

template <class T> struct ValueTypeTraits;
template <class T> const ValueType& valueTypeOf();

// Records describe their fields with a RecordBuilder in an ADL-found function:
//   inline void describeRecord(platform::RecordBuilder<DamageInfo>& r) { r.field("damageValue", &DamageInfo::damageValue); }
template <class R>
class RecordBuilder {
public:
    explicit RecordBuilder(ValueType& t) : type_(t) {}
    template <class M, class C>
    RecordBuilder& field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, R>);
        type_.fields.push_back({name, &valueTypeOf<M>(), [member](void* o) -> void* {
                                    return &(static_cast<R*>(o)->*member);
                                }});
        return *this;
    }

private:
    ValueType& type_;
};

// Enums describe their names in an ADL-found function:
//   inline platform::EnumNames describeEnum(ItemClass*) { return {{"Key", 0}, ...}; }
template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires(E* e) {
    { describeEnum(e) } -> std::convertible_to<EnumNames>;
};

template <class R>
concept DescribedRecord = std::is_class_v<R> && requires(RecordBuilder<R>& b) { describeRecord(b); };

namespace detail {
template <class T>
void copyValue(void* dst, const void* src) { *static_cast<T*>(dst) = *static_cast<const T*>(src); }

template <class T>
ValueType basicType(ValueKind kind, const char* name) {
    ValueType t;
    t.kind = kind;
    t.name = name;
    t.copy = &copyValue<T>;
    return t;
}
}  // namespace detail

template <> struct ValueTypeTraits<int> { static ValueType make() { return detail::basicType<int>(ValueKind::Int, "int"); } };
template <> struct ValueTypeTraits<float> { static ValueType make() { return detail::basicType<float>(ValueKind::Float, "float"); } };
template <> struct ValueTypeTraits<bool> { static ValueType make() { return detail::basicType<bool>(ValueKind::Bool, "bool"); } };
template <> struct ValueTypeTraits<std::string> { static ValueType make() { return detail::basicType<std::string>(ValueKind::String, "string"); } };
template <> struct ValueTypeTraits<glm::vec2> { static ValueType make() { return detail::basicType<glm::vec2>(ValueKind::Vec2, "vec2"); } };
template <> struct ValueTypeTraits<glm::vec3> { static ValueType make() { return detail::basicType<glm::vec3>(ValueKind::Vec3, "vec3"); } };
template <> struct ValueTypeTraits<glm::vec4> { static ValueType make() { return detail::basicType<glm::vec4>(ValueKind::Vec4, "vec4"); } };
template <> struct ValueTypeTraits<glm::quat> { static ValueType make() { return detail::basicType<glm::quat>(ValueKind::Quat, "rotation"); } };
template <> struct ValueTypeTraits<Color> { static ValueType make() { return detail::basicType<Color>(ValueKind::Color, "color"); } };
template <> struct ValueTypeTraits<PrefabRef> { static ValueType make() { return detail::basicType<PrefabRef>(ValueKind::Prefab, "template"); } };
template <> struct ValueTypeTraits<AssetRef> { static ValueType make() { return detail::basicType<AssetRef>(ValueKind::Asset, "asset"); } };
template <> struct ValueTypeTraits<LayerMask> { static ValueType make() { return detail::basicType<LayerMask>(ValueKind::LayerMask, "layer mask"); } };

template <DescribedEnum E>
struct ValueTypeTraits<E> {
    static ValueType make() {
        ValueType t = detail::basicType<E>(ValueKind::Enum, "enum");
        t.enumerators = describeEnum(static_cast<E*>(nullptr));
        t.getEnum = [](const void* p) { return int(*static_cast<const E*>(p)); };
        t.setEnum = [](void* p, int v) { *static_cast<E*>(p) = E(v); };
        return t;
    }
};

template <DescribedRecord R>
struct ValueTypeTraits<R> {
    static ValueType make() {
        ValueType t = detail::basicType<R>(ValueKind::Record, "record");
        RecordBuilder<R> b(t);
        describeRecord(b);
        return t;
    }
};

template <class T>
struct ValueTypeTraits<std::vector<T>> {
    static ValueType make() {
        ValueType t = detail::basicType<std::vector<T>>(ValueKind::List, "list");
        t.element = &valueTypeOf<T>();
        t.name = "list of " + t.element->name;
        t.size = [](const void* p) { return static_cast<const std::vector<T>*>(p)->size(); };
        t.resize = [](void* p, std::size_t n) { static_cast<std::vector<T>*>(p)->resize(n); };
        t.at = [](void* p, std::size_t i) -> void* { return &(*static_cast<std::vector<T>*>(p))[i]; };
        return t;
    }
};

template <class T>
const ValueType& valueTypeOf() {
    static const ValueType type = ValueTypeTraits<T>::make();
    return type;
}

}  // namespace platform
