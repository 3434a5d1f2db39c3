#pragma once
// A scene event: a list of calls wired in scene data (target object, component type, method,
// and a fixed argument from data or the argument the raiser passes), plus listeners added from
// code. The raiser knows nothing of its targets. A call whose target is gone is skipped and
// logged; nothing it does can crash the raiser.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"

namespace platform {

class GameObject;
struct MethodInfo;
struct TypeInfo;

enum class EventArgMode : std::uint8_t { None, Fixed, Passed };

struct SceneEventCall {
    Ref<GameObject> target;
    std::string component;  // registered type name, or "GameObject" for the object itself
    std::string method;
    EventArgMode mode = EventArgMode::None;
    Arg fixed;             // kind and value of a fixed argument (its object is `fixedObject`)
    RefBase fixedObject;

    // Resolved by bind() when the scene loads.
    const TypeInfo* type = nullptr;
    const MethodInfo* bound = nullptr;

    // A fixed string argument that names a string-table entry: the call passes that entry in the
    // player's language at the moment it runs, or `fixed` when the table has no such entry.
    std::string stringKey{};
};

class SceneEvent {
public:
    std::vector<SceneEventCall> calls;

    // Resolves each call's component type and method; returns false (and logs, naming
    // `context`) for calls that do not resolve or whose argument does not fit.
    bool bind(std::string_view context);

    void raise() const { raise(Arg{}); }
    void raise(int v) const { raise(Arg::ofInt(v)); }
    void raise(float v) const { raise(Arg::ofFloat(v)); }
    void raise(bool v) const { raise(Arg::ofBool(v)); }
    void raise(const char* v) const { raise(Arg::ofString(v)); }
    void raise(std::string v) const { raise(Arg::ofString(std::move(v))); }
    void raise(Object* v) const { raise(Arg::ofObject(v)); }
    void raise(const Arg& passed) const;

    void addListener(std::function<void(const Arg&)> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    bool empty() const { return calls.empty() && listeners_.empty(); }

    SceneEvent() = default;
    // Copies carry the wired calls; code listeners belong to the instance that added them.
    SceneEvent(const SceneEvent& o) : calls(o.calls) {}
    SceneEvent& operator=(const SceneEvent& o) {
        calls = o.calls;
        return *this;
    }

private:
    std::vector<std::function<void(const Arg&)>> listeners_;
};

template <> struct ValueTypeTraits<SceneEvent> {
    static ValueType make() { return detail::basicType<SceneEvent>(ValueKind::Event, "event"); }
};

}  // namespace platform
