#pragma once
// The type registry: every component type registers, next to its class, its name, a factory,
// the fields scene data may set and the methods data may call by name. Registration goes
// through member pointers, so a name is written once and cannot drift from the member.
//
//   GLOAM_COMPONENT(Door, platform::Component) {
//       t.field("speed", &Door::speed);
//       t.method("Open", &Door::Open);
//   }

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/Component.h"
#include "platform/core/Value.h"

namespace platform {

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    const struct TypeInfo* owner = nullptr;
    std::function<void(Object*, const Arg&)> call;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    bool registered = false;
    std::uint32_t hooks = 0;
    std::function<std::unique_ptr<Component>()> factory;  // empty for abstract types
    std::vector<FieldInfo> fields;                         // own fields; bases hold theirs
    std::unordered_map<std::string, MethodInfo> methods;   // own methods
    // True for a component whose C++ object is of this type or derives from it.
    std::function<bool(const Object*)> isInstance;

    const FieldInfo* findField(std::string_view name) const;
    const MethodInfo* findMethod(std::string_view name) const;
    // Fields of the bases first, then this type's own.
    std::vector<const FieldInfo*> allFields() const;
    bool isA(const TypeInfo& other) const;
};

class TypeRegistry {
public:
    static TypeRegistry& instance();
    const TypeInfo* find(std::string_view name) const;
    void add(TypeInfo& type);
    std::vector<const TypeInfo*> all() const;

private:
    std::unordered_map<std::string, TypeInfo*> byName_;
};

// Calls a resolved method with an argument, checking its kind (argFits). A method that takes
// nothing ignores an argument; one taking a float gets an int as a float; a method that needs
// an argument refuses a missing or different one.
bool invokeMethod(Object& target, const MethodInfo& method, const Arg& arg);
// Finds `method` on the target's type (a component's registered type, or GameObject) and calls it.
// Unknown methods and wrong argument kinds are logged errors naming the type and the method.
bool invokeByName(Object& target, std::string_view method, const Arg& arg = {});
const TypeInfo* typeInfoOfObject(const Object& o);

template <class T>
constexpr std::uint32_t hookMaskOf() {
    std::uint32_t m = 0;
#define GLOAM_HOOK_BIT(fn, bit, sig) \
    if constexpr (!std::is_same_v<decltype(&T::fn), sig>) m |= bit;
    using V = void (Component::*)();
    GLOAM_HOOK_BIT(awake, HookAwake, V)
    GLOAM_HOOK_BIT(onEnable, HookOnEnable, V)
    GLOAM_HOOK_BIT(onDisable, HookOnDisable, V)
    GLOAM_HOOK_BIT(start, HookStart, V)
    GLOAM_HOOK_BIT(fixedUpdate, HookFixedUpdate, V)
    GLOAM_HOOK_BIT(update, HookUpdate, V)
    GLOAM_HOOK_BIT(lateUpdate, HookLateUpdate, V)
    GLOAM_HOOK_BIT(onTriggerEnter, HookTriggerEnter, void (Component::*)(Collider*))
    GLOAM_HOOK_BIT(onTriggerStay, HookTriggerStay, void (Component::*)(Collider*))
    GLOAM_HOOK_BIT(onTriggerExit, HookTriggerExit, void (Component::*)(Collider*))
    GLOAM_HOOK_BIT(onCollisionEnter, HookCollisionEnter, void (Component::*)(const Collision&))
    GLOAM_HOOK_BIT(onCollisionExit, HookCollisionExit, void (Component::*)(const Collision&))
    GLOAM_HOOK_BIT(onAnimatorIK, HookAnimatorIK, void (Component::*)(int))
    GLOAM_HOOK_BIT(onDestroy, HookOnDestroy, V)
#undef GLOAM_HOOK_BIT
    return m;
}

namespace detail {
TypeInfo& declareType(const char* fallbackName);

template <class A>
constexpr ArgKind argKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) return ArgKind::String;
    else {
        static_assert(std::is_pointer_v<D> && std::is_base_of_v<Object, std::remove_pointer_t<D>>,
                      "a method called by name takes nothing, an int, a float, a bool, a text or an object pointer");
        return ArgKind::Object;
    }
}

template <class A>
decltype(auto) argValue(const Arg& a) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, int>) return a.i;
    else if constexpr (std::is_same_v<D, float>) return a.f;
    else if constexpr (std::is_same_v<D, bool>) return a.b;
    else if constexpr (std::is_same_v<D, std::string>) return (a.s);
    else if constexpr (std::is_same_v<D, std::string_view>) return std::string_view(a.s);
    else return dynamic_cast<D>(a.o);
}
}  // namespace detail

template <class T>
TypeInfo& typeOf() {
    static TypeInfo& info = []() -> TypeInfo& {
        TypeInfo& t = detail::declareType(typeid(T).name());
        t.isInstance = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
        if constexpr (std::is_base_of_v<Component, T>) t.hooks = hookMaskOf<T>();
        return t;
    }();
    return info;
}

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& t) : type_(t) {}

    template <class M, class C>
    TypeBuilder& field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        type_.fields.push_back({name, &valueTypeOf<M>(), [member](void* o) -> void* {
                                    return &(static_cast<T*>(static_cast<Object*>(o))->*member);
                                }});
        return *this;
    }

    template <class R, class C>
    TypeBuilder& method(const char* name, R (C::*fn)()) { return method0(name, fn); }
    template <class R, class C>
    TypeBuilder& method(const char* name, R (C::*fn)() const) { return method0(name, fn); }
    template <class R, class C, class A>
    TypeBuilder& method(const char* name, R (C::*fn)(A)) { return method1<A>(name, fn); }
    template <class R, class C, class A>
    TypeBuilder& method(const char* name, R (C::*fn)(A) const) { return method1<A>(name, fn); }

private:
    template <class F>
    TypeBuilder& method0(const char* name, F fn) {
        MethodInfo m{name, ArgKind::None, &type_, [fn](Object* o, const Arg&) { (static_cast<T*>(o)->*fn)(); }};
        type_.methods[name] = std::move(m);
        return *this;
    }
    template <class A, class F>
    TypeBuilder& method1(const char* name, F fn) {
        MethodInfo m{name, detail::argKindOf<A>(), &type_,
                     [fn](Object* o, const Arg& a) { (static_cast<T*>(o)->*fn)(detail::argValue<A>(a)); }};
        type_.methods[name] = std::move(m);
        return *this;
    }

    TypeInfo& type_;
};

template <class T, class Base>
const TypeInfo* registerType(const char* name, void (*describe)(TypeBuilder<T>&)) {
    TypeInfo& t = typeOf<T>();
    t.name = name;
    if constexpr (!std::is_same_v<T, Base>) t.base = &typeOf<Base>();
    if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        t.factory = [] { return std::unique_ptr<Component>(new T()); };
    }
    TypeBuilder<T> b(t);
    describe(b);
    TypeRegistry::instance().add(t);
    return &t;
}

}  // namespace platform

#define GLOAM_REGISTER_TYPE_AS(T, Base, Name)                                                 \
    static void gloamDescribe_##T(::platform::TypeBuilder<T>& t);                          \
    [[maybe_unused]] static const ::platform::TypeInfo* const gloamType_##T =              \
        ::platform::registerType<T, Base>(Name, &gloamDescribe_##T);                       \
    static void gloamDescribe_##T([[maybe_unused]] ::platform::TypeBuilder<T>& t)

// Registers component type T (deriving from Base) under its class name.
#define GLOAM_COMPONENT(T, Base) GLOAM_REGISTER_TYPE_AS(T, Base, #T)
