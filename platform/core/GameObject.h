#pragma once
// A GameObject is a named, tagged node of the scene with a Transform and components.
// It is active in the hierarchy when it and every ancestor are active.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

class Scene;
class Transform;
class World;

// Whether a message by name must find a receiver. Optional is for calls that by design go to
// whatever was hit (a touch, a blast, a swing) and usually find nothing.
enum class MessageReceiver { Required, Optional };

class GameObject : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    // True once destroy() was asked for this object or an ancestor (it goes at the frame's end).
    bool destroyRequested() const { return destroyRequested_; }

    // Which content the object was made from (0: the game's own); copies keep it, so a
    // downloaded package can be unloaded together with everything made from it.
    std::uint32_t origin() const { return origin_; }
    void setOrigin(std::uint32_t origin) { origin_ = origin; }
    // The id the object has in the scene file it was built from (empty for objects made at run
    // time), so that saving the scene again keeps every id and reference line as it was.
    const std::string& sceneId() const { return sceneId_; }
    void setSceneId(std::string id) { sceneId_ = std::move(id); }
    // False for objects the engine makes to show something of another (the joints of a posed
    // character): they are made again when needed, so the scene writer leaves them out.
    bool saved() const { return saved_; }
    void setSaved(bool saved) { saved_ = saved; }

    Transform* transform() const { return transform_; }
    World& world() const { return *world_; }
    Scene* scene() const { return scene_; }

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto c = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T* raw = c.get();
        attach(std::move(c), typeOf<T>());
        return raw;
    }
    // Adds a component of a registered type through its factory; nullptr (logged) when the
    // type cannot be made.
    Component* addComponent(const TypeInfo& type);

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Searches this object and then its descendants depth-first; inactive ones only on request.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        visitSubtree(includeInactive, [&](const GameObject& g) {
            if (!found) found = g.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        forEachComponentInChildren<T>(includeInactive, [&](T* t) { out.push_back(t); });
        return out;
    }
    // The same search handing each component to `f`, allocating nothing: for per-frame work.
    template <class T, class F>
    void forEachComponentInChildren(bool includeInactive, F&& f) const {
        visitSubtree(includeInactive, [&](const GameObject& g) {
            for (auto& c : g.components_)
                if (auto* t = dynamic_cast<T*>(c.get())) f(t);
            return true;
        });
    }
    // Searches this object and then its ancestors.
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parentObject())
            if (T* t = g->getComponent<T>()) return t;
        return nullptr;
    }
    Component* getComponent(const TypeInfo& type) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component is added or removed, so that a table of pointers into
    // components() can tell it is stale without comparing the list.
    std::uint32_t componentSetVersion() const { return componentSetVersion_; }
    GameObject* parentObject() const;

    // Calls `method` on every component of this object that has it (disabled ones too).
    // An inactive object receives no messages. A required message that nothing on the object
    // answers is logged once per method and set of component types, so a misspelt or misrouted
    // call shows without flooding the log.
    void sendMessage(std::string_view method, const Arg& arg = {},
                     MessageReceiver receiver = MessageReceiver::Required);

private:
    friend class World;
    GameObject(World& world, std::string name);
    void attach(std::unique_ptr<Component> c, const TypeInfo& type);
    template <class F>
    void visitSubtree(bool includeInactive, F&& f) const;

    World* world_ = nullptr;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    std::string sceneId_;
    int layer_ = 0;
    std::uint32_t origin_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
    bool saved_ = true;
    std::size_t worldIndex_ = 0;
    std::uint32_t componentSetVersion_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

namespace detail {
// Children of a game object, without pulling Transform's header into every user of this one.
const std::vector<Transform*>& childrenOf(const GameObject& g);
GameObject* objectOf(const Transform* t);
}  // namespace detail

template <class F>
void GameObject::visitSubtree(bool includeInactive, F&& f) const {
    if (!includeInactive && !activeInHierarchy_) return;
    if (!f(*this)) return;
    for (Transform* t : detail::childrenOf(*this)) {
        const GameObject* child = detail::objectOf(t);
        if (!includeInactive && !child->activeInHierarchy_) continue;
        child->visitSubtree(includeInactive, f);
    }
}

// Field descriptions of Ref<T>: a reference to a game object, or to its first component of type T.
template <class T>
struct ValueTypeTraits<Ref<T>> {
    static ValueType make() {
        ValueType t = detail::basicType<Ref<T>>(ValueKind::Ref, "ref");
        t.refTargetName = [] {
            if constexpr (std::is_same_v<T, GameObject>) return std::string("GameObject");
            else return typeOf<T>().name;
        };
        t.accepts = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
        t.fromGameObject = [](Object* o) -> Object* {
            auto* g = dynamic_cast<GameObject*>(o);
            if (!g) return nullptr;
            if constexpr (std::is_same_v<T, GameObject>) return g;
            else return g->template getComponent<T>();
        };
        return t;
    }
};

}  // namespace platform
