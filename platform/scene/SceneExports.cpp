/*
 * Keeps exported objects by name and a list of links that want them. add and wait only record;
 * resolve looks up each link's name and link writes the object into the owner's field. Links stay
 * listed after they are written, so resolve can run after every load and repoint them.
 */
#include "platform/scene/SceneExports.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

void SceneExports::add(Scene& scene, const std::string& file, const std::string& name, GameObject* object,
                       const std::string& place) {
    std::vector<Export>& all = exports_[name];
    // Dead exports go first: a destroyed object no longer blocks its name, and the loop can
    // dereference every entry. Exports of other scenes are kept, in the order they were added.
    std::erase_if(all, [](const Export& e) { return !e.object; });
    for (const Export& e : all) {
        if (e.object->scene() != &scene) continue;
        logWarning(place, ": export '", name, "' of scene '", scene.name, "' (", file,
                   ") is already exported by that scene (", e.place, "); references to it keep that object");
        return;
    }
    all.push_back({Ref<GameObject>(object), scene.name, place});
}

// Skips dead entries, since add sweeps only the name it adds. If A and then B export "Controller",
// a reference in B gets B's object and one in C gets A's.
GameObject* SceneExports::find(const std::string& name, const Scene* from) const {
    auto it = exports_.find(name);
    if (it == exports_.end()) return nullptr;
    GameObject* first = nullptr;
    for (const Export& e : it->second) {
        GameObject* g = e.object.get();
        if (!g) continue;
        if (from && g->scene() == from) return g;
        if (!first) first = g;
    }
    return first;
}

const std::string* SceneExports::nameOf(const GameObject* object) const {
    // The returned pointer is to the map's key and stays valid until clear(). The null test
    // matters because a dead export would otherwise match a null object.
    for (const auto& [name, all] : exports_)
        for (const Export& e : all)
            if (object && e.object.get() == object) return &name;
    return nullptr;
}

// Walks from the live owner each time instead of keeping an address, because a list may have been
// reallocated since. `type` advances together with `p`, as the next step and the final check
// depend on it.
void SceneExports::link(ExportLink& l, GameObject* target) const {
    Component* owner = l.owner.get();
    void* p = l.field->access(owner);
    const ValueType* type = l.field->type;
    for (const ExportLink::Step& s : l.steps) {
        if (s.member) {
            p = s.member->access(p);
            type = s.member->type;
        } else {
            if (s.index >= type->size(p)) return;  // game code shortened the list
            p = type->at(p, s.index);
            type = type->element;
        }
    }
    if (l.kind == ExportLink::Kind::Ref) {
        Object* o = type->fromGameObject ? type->fromGameObject(target) : nullptr;
        if (!o || (type->accepts && !type->accepts(o))) {
            logWarning(l.place, ": '@", l.name, "' (in scene '", target->scene()->name, "') has no ",
                       type->refTargetName ? type->refTargetName() : std::string("fitting component"),
                       "; the reference stays empty");
            return;
        }
        static_cast<RefBase*>(p)->reset(o);
        return;
    }
    auto& event = *static_cast<SceneEvent*>(p);
    // The event may hold fewer calls now than when it was built.
    if (l.call >= event.calls.size()) return;
    SceneEventCall& call = event.calls[l.call];
    if (l.kind == ExportLink::Kind::CallTarget) {
        call.target.reset(target);
        if (call.type && call.bound && call.component != "GameObject" && !target->getComponent(*call.type))
            logWarning(l.place, ": event call ", call.component, ".", call.method, " targets '@", l.name, "' ('",
                       target->name(), "'), which has no ", call.component, "; the call will be skipped");
        return;
    }
    Object* o = target;
    if (!l.callComponent.empty()) {
        const TypeInfo* t = TypeRegistry::instance().find(l.callComponent);
        o = t ? target->getComponent(*t) : nullptr;
    }
    call.fixedObject.reset(o);
    return;
}

void SceneExports::resolve() {
    // Sweeping first lets the loop dereference each owner.
    std::erase_if(links_, [](const ExportLink& l) { return !l.owner; });
    for (ExportLink& l : links_) {
        // Uses the owner's present scene, not the scene name stored in the link.
        GameObject* target = find(l.name, l.owner->gameObject()->scene());
        if (!target || target == l.linkedTo.get()) continue;
        link(l, target);
        // Recorded even if link() rejected the target, so the same warning isn't logged on each
        // resolve.
        l.linkedTo.reset(target);
        l.linked = true;
    }
}

bool SceneExports::waiting() const {
    // Links of destroyed owners remain until the next resolve, so they are passed over here.
    for (const ExportLink& l : links_)
        if (l.owner && !l.linked) return true;
    return false;
}

void SceneExports::warnUnresolved(const std::string& loaded) {
    for (ExportLink& l : links_) {
        if (l.warned || !l.owner || l.linked) continue;
        l.warned = true;
        logWarning(l.place, ": scene '", l.scene, "' refers to '@", l.name, "', which no loaded scene (", loaded,
                   ") exports; the reference stays empty");
    }
}

// Forgets the bookkeeping only; references already written into fields are not reset.
void SceneExports::clear() {
    exports_.clear();
    links_.clear();
}

}  // namespace platform
