#pragma once
// The World owns every game object, scene and engine service and runs the frame:
//  1 finished scene loads are applied (services' beginFrame)
//  2 start for components not yet started
//  3 input
//  4 fixed steps of scaled time: fixedUpdate, then services' fixedStep (physics, contacts)
//  5 start for components made since step 2, then update
//  6 delayed calls that fell due, in due order
//  7 routines waiting for the next frame, game or real seconds, or a condition
//  8 navigation   9 animation   10 lateUpdate   11 render
// 12 routines waiting for the end of the frame   13 deferred destruction
// A component made during update gets its start at the next frame's step 2. Inside steps 1, 3,
// 4, 8, 9 and 11 the services run in the order ServiceOrder.h declares.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Clock.h"
#include "platform/core/DelayedCalls.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/WorldService.h"

namespace platform {

class World {
public:
    explicit World(std::uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- objects
    // A new active object in `parent`'s scene, or in the active scene for a root.
    GameObject* createObject(std::string name = "GameObject", Transform* parent = nullptr);
    // Copies `original` and its subtree: fresh objects and components whose fields are copies,
    // with references into the copied tree pointing at the copy. Placement is the original's
    // local one under `parent` unless a position and rotation are given (world space).
    GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    // Told of every copy once its fields are set and before it wakes up, with each copied
    // object and component by the key of its original's handle (templates link names with it).
    using CopyObserver = std::function<void(const std::unordered_map<std::uint64_t, Object*>& copies)>;
    void setCopyObserver(CopyObserver observer) { copyObserver_ = std::move(observer); }
    // Removes the object (and its subtree) at the end of this frame, or `delay` seconds of game
    // time from now; it is gone, and refs to it read null, from then on.
    void destroy(GameObject* object, float delay = 0);
    void destroy(Component* component, float delay = 0);
    // Moves a root object into the scene that survives scene loads.
    void dontDestroyOnLoad(GameObject* object);

    // ---- finding (active objects only unless asked)
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    GameObject* find(std::string_view name) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (GameObject* g : objects_) {
            if (!includeInactive ? !g->activeInHierarchy() : g->scene()->hidden) continue;
            if (T* t = g->getComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* g : objects_) {
            if (!includeInactive ? !g->activeInHierarchy() : g->scene()->hidden) continue;
            for (T* t : g->getComponents<T>()) out.push_back(t);
        }
        return out;
    }
    const std::vector<GameObject*>& objects() const { return objects_; }

    // ---- scenes
    Scene* createScene(std::string name, int buildIndex = -1, std::string path = {});
    Scene* activeScene() const { return activeScene_; }
    void setActiveScene(Scene* scene) { activeScene_ = scene; }
    Scene* persistentScene() const { return persistent_; }
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    // Destroys every object of the scene at once and forgets the scene. Only for the start of a
    // frame (scene loads), never from inside a component's hook.
    void unloadScene(Scene* scene);
    void moveToScene(GameObject* root, Scene* scene);

    // ---- time, calls, randomness
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Clocks& clocks() { return clocks_; }
    const Clocks& clocks() const { return clocks_; }
    Random& random() { return random_; }
    DelayedCalls& delayedCalls() { return calls_; }
    RoutineScheduler& routines() { return routines_; }

    // ---- services, called in each phase of the frame at their kind's place in ServiceOrder.h
    template <class S>
    S& service() {
        if (S* s = findService<S>()) return *s;
        return addService(std::type_index(typeid(S)), std::make_unique<S>(*this));
    }
    template <class S>
    S* findService() const {
        auto it = serviceIndex_.find(std::type_index(typeid(S)));
        return it == serviceIndex_.end() ? nullptr : static_cast<S*>(it->second);
    }
    // Registers `service` under `key`. One added while the services of a phase are being called
    // joins from that phase's next pass.
    template <class S>
    S& addService(std::type_index key, std::unique_ptr<S> service) {
        static_assert(std::is_base_of_v<WorldService, S>, "a world service derives from WorldService");
        static_assert(fitsServiceOrder<S>(),
                      "this service overrides a phase of the frame in which ServiceOrder.h gives its kind (kKind) "
                      "no place: declare the kind that runs there, or give the kind a place in that phase");
        S& ref = *service;
        registerService(key, std::move(service), S::kKind, servicePhaseMask<S>());
        return ref;
    }

    // ---- the frame
    // One frame of `dt` seconds of real time.
    void tick(float dt);
    void runFrames(int frames, float dt) {
        for (int i = 0; i < frames; ++i) tick(dt);
    }
    bool inFrame() const { return inFrame_; }

    // Engine plumbing for GameObject, Component and Transform.
    void onReparented(GameObject& object);
    void attachComponent(GameObject& owner, std::unique_ptr<Component> c, const TypeInfo& type);
    void refreshActive(GameObject& object);
    void setComponentEnabled(Component& c, bool enabled);
    // True the first time `key` is noted in this world: a dropped message is logged once.
    bool noteFirst(std::string key) { return notedOnce_.insert(std::move(key)).second; }

private:
    enum ListId { FixedList = 0, UpdateList = 1, LateList = 2 };
    struct HookList {
        std::vector<Component*> items;
        int iterating = 0;
        bool dirty = false;
    };
    struct PlacedService {
        WorldService* service;
        int place;  // the kind's place in the phase's order
    };
    struct PendingService {
        WorldService* service;
        ServiceKind kind;
        unsigned phases;
    };
    struct DelayedDestroy {
        RefBase target;
        double due;
    };

    void registerService(std::type_index key, std::unique_ptr<WorldService> service, ServiceKind kind, unsigned phases);
    void placeService(WorldService* service, ServiceKind kind, unsigned phases);
    template <class... A>
    void runServices(ServicePhase phase, void (WorldService::*hook)(World&, A...), A... args);
    void activateComponent(Component& c);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void addToLists(Component& c);
    void removeFromLists(Component& c);
    void queueStart(Component& c);
    void runStarts();
    void runList(ListId id, void (Component::*hook)());
    void compactList(ListId id);
    void flushDestroyed();
    void destroyNow(GameObject& object);
    void destroyComponentNow(Component& c);
    void teardown(GameObject& object, std::vector<GameObject*>& order);
    void setSceneRecursive(GameObject& object, Scene* scene);
    GameObject* cloneDetached(const GameObject& original, GameObject*& holder);
    GameObject* placeAndActivate(GameObject* copy, GameObject* holder, Transform* parent, const glm::vec3* position,
                                 const glm::quat* rotation);
    GameObject* cloneTree(const GameObject& src, Transform* parent, std::unordered_map<std::uint64_t, Object*>& map);

    Time time_;
    Clocks clocks_;
    Random random_;
    DelayedCalls calls_;
    RoutineScheduler routines_;
    std::vector<GameObject*> objects_;  // owned; deleted by destroyNow
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistent_ = nullptr;
    std::uint32_t nextSceneId_ = 1;
    HookList lists_[3];
    std::vector<Handle> startQueue_;
    std::vector<RefBase> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroy_;
    std::vector<std::unique_ptr<WorldService>> services_;
    std::unordered_map<std::type_index, WorldService*> serviceIndex_;
    std::vector<PlacedService> phaseServices_[kServicePhaseCount];
    std::vector<PendingService> pendingServices_;
    int servicePasses_ = 0;
    std::unordered_set<std::string> notedOnce_;
    bool inFrame_ = false;
    CopyObserver copyObserver_;
};

}  // namespace platform
