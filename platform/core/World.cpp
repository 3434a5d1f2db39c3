/*
 * Owns the objects, scenes and services of a running game and advances them one frame at a time in
 * tick. New components pass through attachComponent and activateComponent into awake, onEnable and
 * the hook lists, while start waits in a queue for runStarts. destroy only marks and queues;
 * flushDestroyed does the work at the end of the frame, whereas unloadScene and the destructor
 * destroy at once. Hooks may call back into these methods, so state flags are set before a hook
 * runs, and lists being walked get empty slots instead of shifting.
 */
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/TypeRegistry.h"

namespace platform {
namespace {

std::uint64_t key(Handle h) { return h.key(); }

// Indexed by the same number as lists_ and each component's listIndex_, so the order here has to
// match ListId.
constexpr std::uint32_t kListHooks[3] = {HookFixedUpdate, HookUpdate, HookLateUpdate};

// Points references into a copied tree at the copy; references elsewhere stay as they are.
void remapValue(const ValueType& type, void* value, const std::unordered_map<std::uint64_t, Object*>& map) {
    auto remapRef = [&](RefBase& r) {
        auto it = map.find(key(r.handle()));
        if (it != map.end()) r.reset(it->second);
    };
    switch (type.kind) {
        case ValueKind::Ref: remapRef(*static_cast<RefBase*>(value)); break;
        case ValueKind::List:
            // Recursion reaches nested references: for a list of records that each hold a Ref, the
            // calls go List, Record, Ref.
            for (std::size_t i = 0, n = type.size(value); i < n; ++i) remapValue(*type.element, type.at(value, i), map);
            break;
        case ValueKind::Record:
            for (const FieldInfo& f : type.fields) remapValue(*f.type, f.access(value), map);
            break;
        case ValueKind::Event:
            for (SceneEventCall& c : static_cast<SceneEvent*>(value)->calls) {
                remapRef(c.target);
                remapRef(c.fixedObject);
            }
            break;
        default: break;
    }
}

}  // namespace

// Both scenes must exist before the first object, since createObject puts an object without a
// parent into the active scene.
World::World(std::uint64_t seed) : random_(seed), routines_(*this) {
    persistent_ = createScene("DontDestroyOnLoad");
    activeScene_ = createScene("Untitled");
}

World::~World() {
    // Services shut down first, while the objects they may refer to still exist.
    runServices(ServicePhase::Shutdown, &WorldService::shutdown);
    // onDestroy hooks may still make objects; keep going until none is left.
    while (!objects_.empty()) {
        // Only roots are collected, because destroyNow frees a whole subtree and a child listed as
        // well would be freed twice.
        std::vector<GameObject*> roots;
        for (GameObject* g : objects_)
            if (!g->transform()->parent()) roots.push_back(g);
        for (GameObject* g : roots) destroyNow(*g);
    }
    // Lookups are emptied before the services go, so the index never holds a freed pointer. The
    // services are then freed last registered first.
    serviceIndex_.clear();
    while (!services_.empty()) services_.pop_back();
}

void World::registerService(std::type_index k, std::unique_ptr<WorldService> service, ServiceKind kind,
                            unsigned phases) {
    WorldService* raw = service.get();
    // The service can be looked up from here on, even if its place in the phase lists has to wait.
    // services_ owns it; the index and the phase lists only borrow the pointer.
    serviceIndex_[k] = raw;
    services_.push_back(std::move(service));
    // Inserting into a list that is being walked would shift the services after the new one.
    if (servicePasses_ > 0) pendingServices_.push_back({raw, kind, phases});
    else placeService(raw, kind, phases);
}

void World::placeService(WorldService* service, ServiceKind kind, unsigned phases) {
    for (std::size_t p = 0; p < kServicePhaseCount; ++p) {
        // Bit p of the mask selects phase p: a mask of 5 has bits 0 and 2 set and puts the service
        // into the first and third lists.
        if (!(phases & (1u << p))) continue;
        const int place = servicePlace(ServicePhase(p), kind);
        // Each list stays sorted by place. With places 0, 1, 1, 2 a new service of place 1 goes in
        // at index 3, before the 2.
        auto& list = phaseServices_[p];
        // After every service of the same place: one kind keeps the order its services came in.
        auto at = std::find_if(list.begin(), list.end(), [place](const PlacedService& s) { return s.place > place; });
        list.insert(at, {service, place});
    }
}

// A hook may add a service (a component's awake during a scene load, say); the new one is placed
// once the pass is over.
template <class... A>
void World::runServices(ServicePhase phase, void (WorldService::*hook)(World&, A...), A... args) {
    const auto& list = phaseServices_[std::size_t(phase)];
    // Counts nested passes, since a hook may start another phase. Only the outermost pass places
    // waiting services, so no list changes under a loop that is still running.
    ++servicePasses_;
    for (std::size_t i = 0; i < list.size(); ++i) (list[i].service->*hook)(*this, args...);
    if (--servicePasses_ > 0 || pendingServices_.empty()) return;
    for (const PendingService& s : pendingServices_) placeService(s.service, s.kind, s.phases);
    pendingServices_.clear();
}

// ---------------------------------------------------------------- objects

GameObject* World::createObject(std::string name, Transform* parent) {
    auto* g = new GameObject(*this, std::move(name));
    // The object remembers its slot in objects_, which lets destroyNow remove it without a search.
    g->worldIndex_ = objects_.size();
    objects_.push_back(g);
    auto t = std::make_unique<Transform>();
    g->transform_ = t.get();
    attachComponent(*g, std::move(t), typeOf<Transform>());
    // A child joins its parent's scene. The parent link is written directly below, and
    // refreshActive comes last because it reads that link to decide whether the object is active.
    g->scene_ = parent ? parent->gameObject()->scene_ : activeScene_;
    if (parent) {
        g->transform_->parent_ = parent;
        parent->children_.push_back(g->transform_);
    }
    refreshActive(*g);
    return g;
}

// Owner, type and hook mask are set before activation because activateComponent reads them. On an
// inactive object the component just waits, and refreshActive wakes it later.
void World::attachComponent(GameObject& owner, std::unique_ptr<Component> c, const TypeInfo& type) {
    c->owner_ = &owner;
    c->type_ = &type;
    c->hooks_ = type.hooks;
    // Taken before the move, which leaves c empty.
    Component& ref = *c;
    owner.components_.push_back(std::move(c));
    ++owner.componentSetVersion_;
    if (owner.activeInHierarchy_) activateComponent(ref);
}

// Copies one object and then its children, recording in map the original's handle key against the
// copy for each object, transform and component. References still point at the originals
// afterwards; cloneDetached corrects them.
GameObject* World::cloneTree(const GameObject& src, Transform* parent, std::unordered_map<std::uint64_t, Object*>& map) {
    GameObject* g = createObject(src.name_, parent);
    g->activeSelf_ = src.activeSelf_;
    g->tag_ = src.tag_;
    g->layer_ = src.layer_;
    g->origin_ = src.origin_;
    map[key(src.handle())] = g;
    map[key(src.transform_->handle())] = g->transform_;
    g->transform_->localPosition_ = src.transform_->localPosition_;
    g->transform_->localRotation_ = src.transform_->localRotation_;
    g->transform_->localScale_ = src.transform_->localScale_;
    // The local fields were written past the setters, so the cached world placement has to be
    // marked stale by hand.
    g->transform_->invalidate();
    for (const auto& sc : src.components_) {
        // createObject has already given the copy its Transform.
        if (sc.get() == src.transform_) continue;
        const TypeInfo& type = sc->type();
        if (!type.factory) {
            logError("copying '", src.name_, "': component type '", type.name,
                     "' has no registered factory; the copy is made without it");
            continue;
        }
        std::unique_ptr<Component> c = type.factory();
        // Only registered fields travel, bases included. Other members keep what the factory's
        // constructor gave them.
        for (const FieldInfo* f : type.allFields()) f->type->copy(f->access(c.get()), f->access(sc.get()));
        c->enabled_ = sc->enabled_;
        map[key(sc->handle())] = c.get();
        attachComponent(*g, std::move(c), type);
    }
    for (Transform* child : src.transform_->children_) cloneTree(*child->gameObject(), g->transform_, map);
    return g;
}

GameObject* World::cloneDetached(const GameObject& original, GameObject*& holder) {
    // The copy is built under an inactive holder so that no hook runs before every field is set
    // and every reference into the copied tree points at the copy.
    holder = createObject("(instantiate)", nullptr);
    holder->activeSelf_ = false;
    refreshActive(*holder);
    std::unordered_map<std::uint64_t, Object*> map;
    GameObject* copy = cloneTree(original, holder->transform_, map);
    // Remapping waits until the whole tree exists: a component on the first child may refer to the
    // last child, which has no copy yet while the first is being filled.
    for (auto& [k, obj] : map) {
        auto* c = dynamic_cast<Component*>(obj);
        if (!c) continue;
        for (const FieldInfo* f : c->type().allFields()) remapValue(*f->type, f->access(c), map);
    }
    // Only the root of the copy is renamed: "Door" becomes "Door(Clone)" and its children keep
    // their names.
    copy->name_ = original.name_ + "(Clone)";
    if (copyObserver_) copyObserver_(map);
    return copy;
}

// Moves the finished copy out of its holder to its final place and only then lets its hooks run,
// so that awake and onEnable already see the right parent, scene and position.
GameObject* World::placeAndActivate(GameObject* copy, GameObject* holder, Transform* parent, const glm::vec3* position,
                                    const glm::quat* rotation) {
    // The copy's own flag is held off during the move; otherwise landing under an active parent
    // could wake it before its position is set.
    const bool active = copy->activeSelf_;
    copy->activeSelf_ = false;
    // Keeps the local placement, so the copied local values now count relative to the new parent.
    copy->transform_->setParent(parent, false);
    if (!parent) setSceneRecursive(*copy, activeScene_);
    if (position) copy->transform_->setPosition(*position);
    if (rotation) copy->transform_->setRotation(*rotation);
    // The holder goes only after the copy has left it, since destroyNow takes children along.
    destroyNow(*holder);
    copy->activeSelf_ = active;
    refreshActive(*copy);
    return copy;
}

GameObject* World::instantiate(const GameObject& original, Transform* parent) {
    GameObject* holder = nullptr;
    GameObject* copy = cloneDetached(original, holder);
    return placeAndActivate(copy, holder, parent, nullptr, nullptr);
}

// Position and rotation are world values, even with a parent, and are applied after parenting.
GameObject* World::instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
    GameObject* holder = nullptr;
    GameObject* copy = cloneDetached(original, holder);
    return placeAndActivate(copy, holder, parent, &position, &rotation);
}

// An immediate request only marks and queues, so the object stays usable until flushDestroyed. A
// delayed one is not marked until it falls due; it is held through a RefBase, because the object
// may be gone by then.
void World::destroy(GameObject* object, float delay) {
    if (!object) return;
    if (delay > 0) {
        delayedDestroy_.push_back({RefBase(object), time_.time() + delay});
        return;
    }
    if (object->destroyRequested_) return;
    // The whole subtree is marked, but only its top is queued: destroyNow takes the descendants
    // along, and a separate request for one of them returns early.
    std::vector<Transform*> stack{object->transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject()->destroyRequested_ = true;
        for (Transform* c : t->children_) stack.push_back(c);
    }
    destroyQueue_.push_back(RefBase(object));
}

void World::destroy(Component* component, float delay) {
    if (!component) return;
    // Other code uses transform_ without a null check, so an object must keep its Transform for
    // its whole life. The test precedes the delay, so a refused request is never queued.
    if (component == component->owner_->transform_) {
        logError("GameObject '", component->owner_->name_,
                 "': a Transform cannot be removed on its own; destroy the object instead");
        return;
    }
    if (delay > 0) {
        delayedDestroy_.push_back({RefBase(component), time_.time() + delay});
        return;
    }
    if (component->destroyRequested_) return;
    component->destroyRequested_ = true;
    destroyQueue_.push_back(RefBase(component));
}

void World::dontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The whole tree moves, starting from the root, because unloadScene picks what to destroy by
    // the scene of the roots.
    Transform* root = object->transform_->root();
    setSceneRecursive(*root->gameObject(), persistent_);
}

void World::flushDestroyed() {
    if (!delayedDestroy_.empty()) {
        // The epsilon lets an entry whose due time is missed only by rounding go in this flush.
        const double now = time_.time() + kTimeEpsilon;
        // Entries not yet due slide down in place and keep their order: if the second of three is
        // due, the third moves to slot 1 and the size becomes 2. A due entry whose target is
        // already gone is simply dropped.
        std::size_t out = 0;
        for (auto& d : delayedDestroy_) {
            if (d.due <= now) {
                if (Object* o = d.target.object()) {
                    if (auto* g = dynamic_cast<GameObject*>(o)) destroy(g);
                    else destroy(static_cast<Component*>(o));
                }
            } else {
                delayedDestroy_[out++] = d;
            }
        }
        delayedDestroy_.resize(out);
    }
    // onDestroy may destroy more; those go in this same flush.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        // Read by index because the queue can grow during the loop. An entry resolves to null if
        // an earlier one destroyed it, as when a component and then its object were both queued in
        // reverse order.
        Object* o = destroyQueue_[i].object();
        if (!o) continue;
        if (auto* g = dynamic_cast<GameObject*>(o)) destroyNow(*g);
        else destroyComponentNow(*static_cast<Component*>(o));
    }
    destroyQueue_.clear();
}

// Records the tree, parents before children, and stops routines and runs onDisable on the way.
// destroyNow relies on this being complete for the whole tree before the first onDestroy.
void World::teardown(GameObject& object, std::vector<GameObject*>& order) {
    order.push_back(&object);
    for (auto& c : object.components_) {
        routines_.stopAll(*c);
        disableComponent(*c);
    }
    // A copy, since an onDisable hook may change the list of children.
    const std::vector<Transform*> children = object.transform_->children_;
    for (Transform* child : children) teardown(*child->gameObject(), order);
}

// Works in stages: disable the tree, call onDestroy throughout, unlink from the parent, then free.
// No object of the tree is freed in this call before its hooks have run, so an onDestroy can still
// reach its parent and siblings.
void World::destroyNow(GameObject& object) {
    std::vector<GameObject*> order;
    teardown(object, order);
    for (GameObject* g : order)
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component& c = *g->components_[i];
            // A component that never woke gets no onDestroy, so the hook can count on awake having
            // been due first.
            if (c.awoken_ && (c.hooks_ & HookOnDestroy)) c.onDestroy();
        }
    if (Transform* p = object.transform_->parent_) {
        auto& sib = p->children_;
        // Relies on parent_ and children_ mirroring each other: the transform has to be in its
        // parent's list.
        sib.erase(std::find(sib.begin(), sib.end(), object.transform_));
        object.transform_->parent_ = nullptr;
    }
    // Collect again: a teardown hook may have parented something new under the object.
    order.clear();
    std::vector<Transform*> stack{object.transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        order.push_back(t->gameObject());
        for (Transform* c : t->children_) stack.push_back(c);
    }
    for (GameObject* g : order) {
        for (auto& c : g->components_) {
            // Repeated after teardown because an onDestroy hook may have started a routine or
            // enabled a component again.
            routines_.stopAll(*c);
            removeFromLists(*c);
        }
        while (!g->components_.empty()) g->components_.pop_back();
        // Fills the gap with the last object. Removing A from A, B, C leaves C, B with C at index
        // 0, so objects_ does not keep creation order.
        objects_.back()->worldIndex_ = g->worldIndex_;
        objects_[g->worldIndex_] = objects_.back();
        objects_.pop_back();
        delete g;
    }
}

void World::destroyComponentNow(Component& c) {
    GameObject& owner = *c.owner_;
    routines_.stopAll(c);
    disableComponent(c);
    if (c.awoken_ && (c.hooks_ & HookOnDestroy)) c.onDestroy();
    removeFromLists(c);
    auto& comps = owner.components_;
    // Searched only now, by address, because the hooks above may have changed the component list.
    auto it = std::find_if(comps.begin(), comps.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != comps.end()) {
        comps.erase(it);
        ++owner.componentSetVersion_;
    }
}

// ---------------------------------------------------------------- activation

void World::refreshActive(GameObject& object) {
    GameObject* parent = object.parentObject();
    const bool active = object.activeSelf_ && (!parent || parent->activeInHierarchy_);
    // Nothing changed, so the subtree is not visited. This is also what makes a repeated or nested
    // call cheap.
    if (active == object.activeInHierarchy_) return;
    // Set before the hooks run, so that a hook sees the new state and a nested refreshActive
    // compares against it.
    object.activeInHierarchy_ = active;
    if (active) {
        // Goes by index and rereads the size, as awake may add components.
        for (std::size_t i = 0; i < object.components_.size(); ++i) {
            activateComponent(*object.components_[i]);
            if (!object.activeInHierarchy_) return;  // a hook deactivated it again
        }
    } else {
        for (std::size_t i = 0; i < object.components_.size(); ++i) {
            Component& c = *object.components_[i];
            routines_.stopAll(c);
            disableComponent(c);
        }
    }
    const std::vector<Transform*> children = object.transform_->children_;
    for (Transform* child : children) {
        if (child->parent_ != object.transform_) continue;  // moved away by a hook
        refreshActive(*child->gameObject());
        // A hook flipped the object back; that nested call has already dealt with the children, so
        // going on would apply an outdated state.
        if (object.activeInHierarchy_ != active) return;
    }
}

// awake runs once in a component's life, when its object first becomes active, even if the
// component is disabled; onEnable needs enabled_ as well.
void World::activateComponent(Component& c) {
    if (!c.awoken_) {
        c.awoken_ = true;
        if (c.hooks_ & HookAwake) {
            c.awake();
            // awake may have deactivated its own object, and then onEnable must not follow.
            if (!c.owner_->activeInHierarchy_) return;
        }
    }
    if (c.enabled_) enableComponent(c);
}

void World::enableComponent(Component& c) {
    if (c.enabledHooksCalled_) return;
    // This flag keeps onEnable and onDisable alternating: a second enable or disable in a row
    // returns without calling the hook.
    c.enabledHooksCalled_ = true;
    // Being listed does not mean being updated yet: runList skips the component until started_ is
    // set.
    addToLists(c);
    if (c.hooks_ & HookOnEnable) c.onEnable();
    queueStart(c);
}

void World::disableComponent(Component& c) {
    if (!c.enabledHooksCalled_) return;
    c.enabledHooksCalled_ = false;
    removeFromLists(c);
    if (c.hooks_ & HookOnDisable) c.onDisable();
}

void World::setComponentEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    // On an inactive object only the flag changes; refreshActive acts on it later.
    if (!c.owner_->activeInHierarchy_) return;
    if (enabled) activateComponent(c);
    else disableComponent(c);
}

void World::onReparented(GameObject& object) {
    GameObject* parent = object.parentObject();
    // A child always takes its new parent's scene, while an object that became a root keeps the
    // one it had.
    if (parent && parent->scene_ != object.scene_) setSceneRecursive(object, parent->scene_);
    refreshActive(object);
}

void World::setSceneRecursive(GameObject& object, Scene* scene) {
    object.scene_ = scene;
    for (Transform* c : object.transform_->children_) setSceneRecursive(*c->gameObject(), scene);
}

// ---------------------------------------------------------------- hook lists

void World::addToLists(Component& c) {
    for (int id = 0; id < 3; ++id) {
        // A negative index means the component is not in that list, which also prevents a second
        // entry.
        if (!(c.hooks_ & kListHooks[id]) || c.listIndex_[id] >= 0) continue;
        c.listIndex_[id] = std::int32_t(lists_[id].items.size());
        lists_[id].items.push_back(&c);
    }
}

void World::removeFromLists(Component& c) {
    for (int id = 0; id < 3; ++id) {
        if (c.listIndex_[id] < 0) continue;
        // The slot is emptied rather than erased, so other components' indices stay right and a
        // running pass just skips it. Compaction happens at once if the list is idle, otherwise at
        // the end of runList.
        lists_[id].items[std::size_t(c.listIndex_[id])] = nullptr;
        c.listIndex_[id] = -1;
        lists_[id].dirty = true;
        if (lists_[id].iterating == 0) compactList(ListId(id));
    }
}

void World::compactList(ListId id) {
    HookList& l = lists_[id];
    // Keeps the order: A, empty, B becomes A, B, and B's index changes from 2 to 1.
    std::size_t out = 0;
    for (Component* c : l.items) {
        if (!c) continue;
        c->listIndex_[id] = std::int32_t(out);
        l.items[out++] = c;
    }
    l.items.resize(out);
    l.dirty = false;
}

void World::runList(ListId id, void (Component::*hook)()) {
    HookList& l = lists_[id];
    ++l.iterating;
    // Components added during the pass wait for the next one.
    const std::size_t n = l.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Fetched by index each time because a hook may add entries, which can reallocate the
        // list, or empty a slot further on.
        Component* c = l.items[i];
        if (c && c->started_) (c->*hook)();
    }
    --l.iterating;
    if (l.iterating == 0 && l.dirty) compactList(id);
}

void World::queueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    // Without a start hook there is nothing to wait for, so the component may be updated straight
    // away.
    if (!(c.hooks_ & HookStart)) {
        c.started_ = true;
        return;
    }
    c.startQueued_ = true;
    // A handle instead of a pointer, as the component may be destroyed before its turn.
    startQueue_.push_back(c.handle());
}

void World::runStarts() {
    // Starts may create components; those start in this same pass.
    while (!startQueue_.empty()) {
        // The batch is swapped out, so starts queued by these hooks collect in an empty queue that
        // the outer loop takes next.
        std::vector<Handle> queue;
        queue.swap(startQueue_);
        for (Handle h : queue) {
            auto* c = static_cast<Component*>(Object::resolve(h));
            if (!c) continue;
            c->startQueued_ = false;
            // A component disabled before its turn is dropped without being marked as started;
            // enabling it later queues it again.
            if (c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->start();
        }
    }
}

// ---------------------------------------------------------------- finding and scenes

GameObject* World::findWithTag(std::string_view tag) const {
    // With several matches the first in objects_ wins, and that order shifts when objects are
    // destroyed.
    for (GameObject* g : objects_)
        if (g->activeInHierarchy_ && g->tag_ == tag) return g;
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* g : objects_)
        if (g->activeInHierarchy_ && g->tag_ == tag) out.push_back(g);
    return out;
}

GameObject* World::find(std::string_view name) const {
    for (GameObject* g : objects_)
        if (g->activeInHierarchy_ && g->name_ == name) return g;
    return nullptr;
}

Scene* World::createScene(std::string name, int buildIndex, std::string path) {
    auto s = std::make_unique<Scene>();
    s->name = std::move(name);
    s->buildIndex = buildIndex;
    s->path = std::move(path);
    s->id = nextSceneId_++;
    Scene* raw = s.get();
    // Scenes are held by unique_ptr, so the returned pointer stays valid while scenes_ grows.
    scenes_.push_back(std::move(s));
    return raw;
}

void World::moveToScene(GameObject* root, Scene* scene) {
    if (!root || !scene) return;
    // Detached first, since a child belongs to its parent's scene; its world placement is kept.
    if (root->transform_->parent_) root->transform_->setParent(nullptr, true);
    setSceneRecursive(*root, scene);
}

void World::unloadScene(Scene* scene) {
    if (!scene || scene == persistent_) return;
    // Collected first because destroyNow reorders objects_.
    std::vector<GameObject*> roots;
    for (GameObject* g : objects_)
        if (g->scene_ == scene && !g->transform_->parent_) roots.push_back(g);
    for (GameObject* g : roots) destroyNow(*g);
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& p) { return p.get() == scene; });
    if (activeScene_ == scene) activeScene_ = nullptr;
    if (it != scenes_.end()) scenes_.erase(it);
    // The last remaining scene other than the persistent one takes over: with A, B and C loaded,
    // unloading an active A makes C active. If none remains, it stays null.
    if (!activeScene_)
        for (auto& s : scenes_)
            if (s.get() != persistent_) activeScene_ = s.get();
}

// ---------------------------------------------------------------- the frame

void World::tick(float dt) {
    if (dt < 0) dt = 0;
    inFrame_ = true;
    ++time_.frameCount_;
    time_.unscaledDeltaTime_ = dt;
    time_.unscaledTime_ += dt;
    time_.realtime_ += dt;
    // Clamped before scaling: a dt of 0.5 with a maximum of 0.1 and a time scale of 2 gives 0.2,
    // while the unscaled times still advance by 0.5.
    time_.deltaTime_ = std::min(dt, time_.maximumDeltaTime_) * time_.timeScale_;
    time_.time_ += time_.deltaTime_;
    const float frameDt = time_.deltaTime_;

    runServices(ServicePhase::BeginFrame, &WorldService::beginFrame);  // 1
    runStarts();                                                       // 2
    runServices(ServicePhase::Input, &WorldService::input);            // 3
    const double fixedDt = time_.fixedDeltaTime_;                   // 4
    time_.fixedAccumulator_ += frameDt;
    // Runs as many whole steps as fit and carries the rest over: a 0.05 frame with steps of 0.02
    // runs two and leaves 0.01. The step length must be above zero for the loop to end.
    while (time_.fixedAccumulator_ + kTimeEpsilon >= fixedDt) {
        time_.fixedAccumulator_ -= fixedDt;
        time_.fixedTime_ += fixedDt;
        time_.inFixedStep_ = true;
        runList(FixedList, &Component::fixedUpdate);
        runServices(ServicePhase::FixedStep, &WorldService::fixedStep, float(fixedDt));
        time_.inFixedStep_ = false;
    }
    // Components created during input or the fixed steps get their start here, before their first
    // update.
    runStarts();                                                    // 5
    runList(UpdateList, &Component::update);
    calls_.run(time_.time_);                                        // 6
    routines_.resumeFrameWaits();                                   // 7
    runServices(ServicePhase::Navigation, &WorldService::navigation, frameDt);  // 8
    runServices(ServicePhase::Animation, &WorldService::animation, frameDt);    // 9
    runList(LateList, &Component::lateUpdate);                                  // 10
    runServices(ServicePhase::Render, &WorldService::render);                   // 11
    routines_.resumeEndOfFrame();                                   // 12
    // Last, so that objects destroyed during the frame stay valid through rendering and the
    // end-of-frame routines.
    flushDestroyed();                                               // 13
    inFrame_ = false;
}

}  // namespace platform
