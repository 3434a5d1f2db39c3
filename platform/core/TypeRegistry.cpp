/*
 * Resolves types, fields and methods by name at run time and calls methods on live objects. A
 * TypeInfo starts in declareType, is filled by the header's registration templates and enters the
 * name map through TypeRegistry::add. invokeByName goes from the object to its TypeInfo, finds the
 * method there or in a base, and leaves the argument check and the call to invokeMethod. Failed
 * calls are logged and reported as false, not thrown.
 */
#include "platform/core/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace platform {

const char* argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "no argument";
        case ArgKind::Int: return "an int";
        case ArgKind::Float: return "a float";
        case ArgKind::Bool: return "a bool";
        case ArgKind::String: return "a string";
        case ArgKind::Object: return "an object";
    }
    return "?";
}

// Int to Float is the one conversion allowed. A method taking an Int refuses a Float, and one
// taking a Float refuses a missing argument.
bool argFits(ArgKind takes, ArgKind given) {
    return takes == ArgKind::None || takes == given || (takes == ArgKind::Float && given == ArgKind::Int);
}

const char* valueKindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Int: return "int";
        case ValueKind::Float: return "float";
        case ValueKind::Bool: return "bool";
        case ValueKind::String: return "string";
        case ValueKind::Enum: return "enum";
        case ValueKind::Vec2: return "vec2";
        case ValueKind::Vec3: return "vec3";
        case ValueKind::Vec4: return "vec4";
        case ValueKind::Quat: return "rotation";
        case ValueKind::Color: return "color";
        case ValueKind::Ref: return "ref";
        case ValueKind::List: return "list";
        case ValueKind::Record: return "record";
        case ValueKind::Event: return "event";
        case ValueKind::Prefab: return "template";
        case ValueKind::Asset: return "asset";
        case ValueKind::LayerMask: return "layer mask";
    }
    return "?";
}

const FieldInfo* ValueType::findField(std::string_view n) const {
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

// The nearest type wins: a field registered again in a derived type hides the base's field of the
// same name.
const FieldInfo* TypeInfo::findField(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::findMethod(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        // The map is keyed by std::string, so the view needs a temporary string for the lookup.
        auto it = t->methods.find(std::string(n));
        if (it != t->methods.end()) return &it->second;
    }
    return nullptr;
}

// With C deriving from B and B from A, the chain is collected as C, B, A and walked backwards,
// giving the fields of A, B, C. A name registered at two levels appears twice here, although
// findField returns just one.
std::vector<const FieldInfo*> TypeInfo::allFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const FieldInfo& f : (*it)->fields) out.push_back(&f);
    return out;
}

// Comparing addresses is enough because typeOf hands out a single TypeInfo per C++ type. A type
// counts as being itself.
bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// Types register from static initialisers, whose order across source files is not fixed; the local
// static makes sure the map exists at the first registration.
TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry r;
    return r;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

void TypeRegistry::add(TypeInfo& type) {
    // emplace keeps the first entry, so a clash never redirects a name already in use. Adding the
    // same TypeInfo again is silent.
    auto [it, inserted] = byName_.emplace(type.name, &type);
    if (!inserted && it->second != &type)
        logError("type registry: two types registered as '", type.name, "'; the second one is ignored by name");
    type.registered = true;
}

// The order is that of the hash map, so it must not be relied on.
std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& [name, t] : byName_) out.push_back(t);
    return out;
}

namespace detail {
TypeInfo& declareType(const char* mangled) {
    static std::deque<TypeInfo> types;  // stable addresses
    TypeInfo& t = types.emplace_back();
    int status = 0;
    // Turns "N8platform9TransformE" into "platform::Transform". The result is allocated with
    // malloc, hence the free below, which does nothing when demangling fails and returns null.
    // registerType later replaces this name with the registered one.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    t.name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return t;
}
}  // namespace detail

const TypeInfo* typeInfoOfObject(const Object& o) {
    if (auto* c = dynamic_cast<const Component*>(&o)) return &c->type();
    if (dynamic_cast<const GameObject*>(&o)) return &typeOf<GameObject>();
    return nullptr;
}

namespace {
std::string describeTarget(const Object& target) {
    if (auto* c = dynamic_cast<const Component*>(&target)) return c->type().name + " on '" + c->gameObject()->name() + "'";
    if (auto* g = dynamic_cast<const GameObject*>(&target)) return "GameObject '" + g->name() + "'";
    return "object";
}
}  // namespace

// True means the call was made; a value returned by the method is dropped. The stored callable
// casts the target statically to the class that registered it, so the method must come from the
// target's own type or one of its bases.
bool invokeMethod(Object& target, const MethodInfo& method, const Arg& arg) {
    if (!argFits(method.arg, arg.kind)) {
        logError(describeTarget(target), ": method '", method.name, "' takes ", argKindName(method.arg),
                 " but was called with ", argKindName(arg.kind), "; the call is skipped");
        return false;
    }
    // Only a widened int gets an Arg of its own; copying the caller's would allocate for a text.
    if (method.arg == ArgKind::Float && arg.kind == ArgKind::Int) method.call(&target, Arg::ofFloat(float(arg.i)));
    else method.call(&target, arg);
    return true;
}

bool invokeByName(Object& target, std::string_view method, const Arg& arg) {
    const TypeInfo* type = typeInfoOfObject(target);
    const MethodInfo* m = type ? type->findMethod(method) : nullptr;
    if (!m) {
        logError(describeTarget(target), ": no method '", method, "' callable by name; the call is skipped");
        return false;
    }
    return invokeMethod(target, *m, arg);
}

}  // namespace platform
