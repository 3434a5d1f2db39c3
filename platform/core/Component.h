#pragma once
// A Component is one behaviour or piece of data on a GameObject. The engine calls a hook only
// for types that override it: registration records which hooks a type overrides, and the World
// keeps per-hook lists of just those components.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;
struct TypeInfo;
class Routine;

enum Hook : std::uint32_t {
    HookAwake = 1u << 0,
    HookOnEnable = 1u << 1,
    HookOnDisable = 1u << 2,
    HookStart = 1u << 3,
    HookFixedUpdate = 1u << 4,
    HookUpdate = 1u << 5,
    HookLateUpdate = 1u << 6,
    HookTriggerEnter = 1u << 7,
    HookTriggerStay = 1u << 8,
    HookTriggerExit = 1u << 9,
    HookCollisionEnter = 1u << 10,
    HookCollisionExit = 1u << 11,
    HookAnimatorIK = 1u << 12,
    HookOnDestroy = 1u << 13,
};

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;
    World& world() const;
    const TypeInfo& type() const { return *type_; }
    std::uint32_t hooks() const { return hooks_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // Delayed calls by method name (the method must be registered and take no argument).
    // They run on game time; disabling this component or deactivating its object does not stop
    // them, only cancelling or destroying the component does.
    void invoke(std::string_view method, float delay);
    void invokeRepeating(std::string_view method, float firstDelay, float period);
    void cancelInvoke(std::string_view method);
    void cancelInvoke();
    bool isInvoking(std::string_view method) const;

    // Runs the routine at once up to its first wait. It stops when this component is
    // destroyed or its object is deactivated, and does not resume on reactivation.
    std::uint64_t startRoutine(Routine routine);
    void stopRoutine(std::uint64_t id);
    void stopAllRoutines();

    // Hooks: override the ones a type needs, publicly.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onTriggerEnter(Collider*) {}
    virtual void onTriggerStay(Collider*) {}
    virtual void onTriggerExit(Collider*) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onAnimatorIK(int) {}
    virtual void onDestroy() {}

protected:
    Component() = default;

private:
    friend class World;
    friend class GameObject;
    friend class RoutineScheduler;
    friend class DelayedCalls;
    friend struct ComponentFields;

    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    std::uint32_t hooks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledHooksCalled_ = false;  // onEnable has run and onDisable has not
    bool destroyRequested_ = false;
    std::int32_t listIndex_[3] = {-1, -1, -1};  // fixed update, update, late update
    std::vector<std::uint64_t> routines_;
    std::uint32_t pendingCalls_ = 0;
};

}  // namespace platform
