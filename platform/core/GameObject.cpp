/*
 * Implements the object that owns components and passes named messages to them. Changes of active
 * state and the attaching of components go through the World, while lookups and messages walk
 * components_ in order.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace platform {

GLOAM_REGISTER_TYPE_AS(GameObject, GameObject, "GameObject") { t.method("setActive", &GameObject::setActive); }

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        logError("GameObject '", name_, "': layer ", layer, " is outside 0..31; the layer stays ", layer_);
        return;
    }
    // Noted only for a real change, so setting the same layer again costs nothing.
    if (layer_ != layer) Transform::noteChange();
    layer_ = layer;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Stored before the World is told, since refreshActive receives only the object and no new
    // value.
    activeSelf_ = active;
    world_->refreshActive(*this);
}

// Gives null both for a root object and for one that has no Transform yet.
GameObject* GameObject::parentObject() const {
    Transform* p = transform_ ? transform_->parent() : nullptr;
    return p ? p->gameObject() : nullptr;
}

void GameObject::attach(std::unique_ptr<Component> c, const TypeInfo& type) {
    world_->attachComponent(*this, std::move(c), type);
}

Component* GameObject::addComponent(const TypeInfo& type) {
    if (!type.factory) {
        logError("GameObject '", name_, "': component type '", type.name,
                 "' cannot be created from data (abstract or not registered); it is not added");
        return nullptr;
    }
    std::unique_ptr<Component> c = type.factory();
    // Taken before ownership moves on; the caller gets a plain pointer that it must not delete.
    Component* raw = c.get();
    attach(std::move(c), type);
    return raw;
}

// Returns the first match. A component matches through its registered type or, where the requested
// type supplies isInstance, through that test.
Component* GameObject::getComponent(const TypeInfo& type) const {
    for (auto& c : components_)
        if (c->type().isA(type) || (type.isInstance && type.isInstance(c.get()))) return c.get();
    return nullptr;
}

// An inactive object drops the message silently, even when a receiver is required. Otherwise every
// component with a method of that name is called, not just the first.
void GameObject::sendMessage(std::string_view method, const Arg& arg, MessageReceiver receiver) {
    if (!activeInHierarchy_) return;
    bool answered = false;
    // Goes by index and reads the size anew each time, because a called method may add components
    // and so move the vector's storage.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (const MethodInfo* m = c->type().findMethod(method)) {
            invokeMethod(*c, *m, arg);
            answered = true;
        }
    }
    if (answered || receiver == MessageReceiver::Optional) return;
    std::string types;
    for (const auto& c : components_) types += (types.empty() ? "" : ", ") + c->type().name;
    // The key joins message and types, such as "hit|Mover, Health", so objects with the same
    // components in the same order share one warning.
    if (!world_->noteFirst(std::string(method) + '|' + types)) return;
    logWarning("GameObject '", name_, "' (", types, "): nothing answers the message '", method,
               "'; it is dropped (logged once for this message and these component types)");
}

namespace detail {
// Unlike parentObject, this needs an object that already has its Transform.
const std::vector<Transform*>& childrenOf(const GameObject& g) { return g.transform()->children(); }
GameObject* objectOf(const Transform* t) { return t->gameObject(); }
}  // namespace detail

}  // namespace platform
