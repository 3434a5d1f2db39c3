/*
 * Builds a description in two passes: createObjects makes every object with its components, then
 * fill writes the parsed values into them through FieldWriter. The split lets a reference find its
 * target wherever either one stands in the file. build makes the templates first, because prefab
 * fields are looked up by key in the Templates service, then the scene's own objects. When asked
 * to activate, it then registers exports, queues and resolves the references by "@Name", and
 * switches on the roots last.
 */
#include "platform/scene/SceneBuilder.h"

#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/scene/SceneExports.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Templates.h"

namespace platform {

// Carries the first pass's results to the second. objects[i] belongs to d.objects[i] and
// components[i][j] to its components[j], so both keep null entries instead of closing gaps.
struct SceneBuilder::Pending {
    std::vector<GameObject*> objects;
    std::vector<std::vector<Component*>> components;
};

namespace {

// Writes parsed values into the fields of one built object.
class FieldWriter {
public:
    // `links` receives the references by "@Name" (none are kept without it).
    FieldWriter(const SceneDescription& d, const std::vector<GameObject*>& objects, Templates& templates, bool bind,
                std::vector<ExportLink>* links)
        : d_(d), objects_(objects), templates_(templates), bind_(bind), links_(links) {}

    // Must be called before each top-level write: place() and waitFor() read what is stored here.
    // The names are kept as pointers into the type data, so nothing is copied unless a message is
    // needed.
    void setPlace(std::size_t object, Component* owner, const SceneFieldDesc& field) {
        object_ = object;
        owner_ = owner;
        info_ = field.field;
        component_ = &owner->type().name;
        field_ = &field.field->name;
        inherited_ = field.inherited;
    }

    // Here `p` must point at storage of exactly the C++ type that `type.kind` stands for, since
    // the casts check nothing. Lists and records recurse, and steps_ records the way down so that
    // a waiting reference can be found again later.
    void write(const SceneValue& v, const ValueType& type, void* p) {
        switch (type.kind) {
            case ValueKind::Int: *static_cast<int*>(p) = v.i; break;
            case ValueKind::Float: *static_cast<float*>(p) = v.f; break;
            case ValueKind::Bool: *static_cast<bool*>(p) = v.i != 0; break;
            case ValueKind::String: *static_cast<std::string*>(p) = v.text; break;
            case ValueKind::Enum: type.setEnum(p, v.i); break;
            case ValueKind::Vec2: *static_cast<glm::vec2*>(p) = glm::vec2(v.v); break;
            case ValueKind::Vec3: *static_cast<glm::vec3*>(p) = glm::vec3(v.v); break;
            case ValueKind::Vec4: *static_cast<glm::vec4*>(p) = v.v; break;
            // The quaternion constructor takes w first, while the parsed value holds x, y, z, w:
            // (0, 0, 0, 1) becomes quat(1, 0, 0, 0), no rotation.
            case ValueKind::Quat: *static_cast<glm::quat*>(p) = glm::quat(v.v.w, v.v.x, v.v.y, v.v.z); break;
            case ValueKind::Color: *static_cast<Color*>(p) = Color{v.v.r, v.v.g, v.v.b, v.v.a}; break;
            case ValueKind::Ref: writeRef(v, type, *static_cast<RefBase*>(p)); break;
            case ValueKind::List:
                // The list gets exactly the length the file gives, so entries set by the
                // component's constructor don't survive beyond it. Resizing comes before at(),
                // whose addresses could otherwise go stale.
                type.resize(p, v.items.size());
                for (std::size_t i = 0; i < v.items.size(); ++i) {
                    // A null member marks a list step. A ref in member m of entry 2 is recorded as
                    // {null, 2}, {m, 0}, the order in which SceneExports::link walks it.
                    steps_.push_back({nullptr, i});
                    write(v.items[i], *type.element, type.at(p, i));
                    steps_.pop_back();
                }
                break;
            case ValueKind::Record:
                // Only members the file sets are visited; the others keep their present values.
                for (const SceneFieldDesc& f : v.fields) {
                    steps_.push_back({f.field, 0});
                    write(f.value, *f.field->type, f.field->access(p));
                    steps_.pop_back();
                }
                break;
            case ValueKind::Event: writeEvent(v, *static_cast<SceneEvent*>(p)); break;
            case ValueKind::Prefab: {
                auto& ref = *static_cast<PrefabRef*>(p);
                ref.path = v.text;
                // An empty key means no template and gives a null root silently. With a key that
                // isn't found the root is null too, but the path is still kept.
                ref.root = v.key.empty() ? nullptr : templates_.find(v.key);
                if (!v.key.empty() && !ref.root)
                    logWarning(place(v.line), ": template '", v.text, "' is not loaded; the field stays empty");
                break;
            }
            case ValueKind::Asset: static_cast<AssetRef*>(p)->path = v.text; break;
            // The bits travel in a signed int. With layer 31 set the value is negative, and the
            // cast restores the pattern: -1 becomes 0xFFFFFFFF.
            case ValueKind::LayerMask: static_cast<LayerMask*>(p)->bits = std::uint32_t(v.i); break;
        }
    }

private:
    // Null for an empty id, for "@Name" and for an unknown id. For the last, indexOf returns
    // objects.size(), which the range check rejects because objects_ is as long as d.objects.
    GameObject* object(const std::string& id) const {
        if (id.empty() || id[0] == '@') return nullptr;
        const std::size_t i = d_.indexOf(id);
        return i < objects_.size() ? objects_[i] : nullptr;
    }

    // Copies the current path, so the link outlives this writer. `ref` must start with '@', which
    // is cut off: "@Controller" waits for "Controller". Without a link list the reference just
    // stays null.
    void waitFor(const std::string& ref, ExportLink::Kind kind, std::size_t call, const std::string& component, int line) {
        if (!links_) return;
        ExportLink l;
        l.owner = owner_;
        l.field = info_;
        l.steps = steps_;
        l.kind = kind;
        l.call = call;
        l.callComponent = component;
        l.name = ref.substr(1);
        l.place = place(line);
        links_->push_back(std::move(l));
    }

    std::string place(int line) const {
        const SceneObjectDesc& o = d_.objects[object_];
        SceneIssue at;
        // An inherited value's line number counts in the placed template's file, an override's in
        // the file being built.
        at.file = inherited_ ? o.file : d_.file;
        at.line = line;
        at.object = o.name;
        at.id = o.id;
        at.field = *component_ + "." + *field_;
        return at.place();
    }

    void writeRef(const SceneValue& v, const ValueType& type, RefBase& ref) {
        // Cleared first, so that each early return below leaves the reference null instead of
        // holding a default.
        ref.reset();
        if (v.ref.empty()) return;
        if (v.ref[0] == '@') return waitFor(v.ref, ExportLink::Kind::Ref, 0, {}, v.line);
        GameObject* g = object(v.ref);
        // An unknown id, an object without the wanted component and a type without a conversion
        // all end as a null target and share one warning.
        Object* target = g && type.fromGameObject ? type.fromGameObject(g) : nullptr;
        if (!target || (type.accepts && !type.accepts(target))) {
            logWarning(place(v.line), ": object id ", v.ref, " has no ",
                       type.refTargetName ? type.refTargetName() : std::string("fitting component"),
                       "; the reference stays empty");
            return;
        }
        ref.reset(target);
    }

    void writeEvent(const SceneValue& v, SceneEvent& event) {
        event.calls.clear();
        event.calls.reserve(v.calls.size());
        for (const SceneCallDesc& c : v.calls) {
            // The call is pushed only at the end of the loop body, so calls.size() is the index it
            // will get: 2 for the third call. Both links must be made before the push.
            if (!c.target.empty() && c.target[0] == '@')
                waitFor(c.target, ExportLink::Kind::CallTarget, event.calls.size(), {}, c.line);
            if (!c.fixedObject.empty() && c.fixedObject[0] == '@')
                waitFor(c.fixedObject, ExportLink::Kind::CallObject, event.calls.size(), c.fixedComponent, c.line);
            SceneEventCall call;
            // A target by "@Name" gives null here and is filled in by SceneExports::link.
            call.target = object(c.target);
            call.component = c.component;
            call.method = c.method;
            call.mode = c.mode;
            call.fixed = c.fixed;
            call.stringKey = c.stringKey;
            if (c.mode == EventArgMode::Fixed && c.fixed.kind == ArgKind::Object && !c.fixedObject.empty()) {
                GameObject* g = object(c.fixedObject);
                Object* o = g;
                // Without a component name the argument is the object itself. With one, an unknown
                // type or an object lacking that component makes the argument null.
                if (g && !c.fixedComponent.empty()) {
                    const TypeInfo* t = TypeRegistry::instance().find(c.fixedComponent);
                    o = t ? g->getComponent(*t) : nullptr;
                }
                call.fixedObject.reset(o);
            }
            event.calls.push_back(std::move(call));
        }
        if (!bind_) return;
        const std::string context = place(v.line);
        // Binding comes before the loop below, which reads each call's type and bound. Null
        // targets are skipped there, including those by "@Name", which link checks once it has the
        // object.
        event.bind(context);
        for (const SceneEventCall& call : event.calls) {
            GameObject* target = call.target.get();
            if (!call.type || !call.bound || call.component == "GameObject" || !target) continue;
            if (!target->getComponent(*call.type))
                logWarning(context, ": event call ", call.component, ".", call.method, " targets '", target->name(),
                           "', which has no ", call.component, "; the call will be skipped");
        }
    }

    const SceneDescription& d_;
    const std::vector<GameObject*>& objects_;
    Templates& templates_;
    bool bind_;
    std::vector<ExportLink>* links_;
    std::vector<ExportLink::Step> steps_;
    Component* owner_ = nullptr;
    const FieldInfo* info_ = nullptr;
    std::size_t object_ = 0;
    const std::string* component_ = nullptr;
    const std::string* field_ = nullptr;
    bool inherited_ = false;
};

}  // namespace

SceneBuilder::SceneBuilder(World& world) : world_(world) {}

// With a `holder` (templates) the roots become its children and `scene` is not used; without one
// they become roots of `scene`.
void SceneBuilder::createObjects(const SceneDescription& d, Scene* scene, GameObject* holder, std::uint32_t origin,
                                 Pending& out) {
    out.objects.assign(d.objects.size(), nullptr);
    out.components.assign(d.objects.size(), {});
    // Depth first in file order, so that parents exist before their children and siblings
    // keep the order of the file.
    std::vector<std::pair<std::size_t, Transform*>> stack;
    Transform* top = holder ? holder->transform() : nullptr;
    // Pushed in reverse because the stack pops the last entry first: for roots A, B it pushes B,
    // then A, and A is made first. Children are pushed the same way below.
    for (auto it = d.roots.rbegin(); it != d.roots.rend(); ++it) stack.emplace_back(*it, top);
    while (!stack.empty()) {
        const auto [index, parent] = stack.back();
        stack.pop_back();
        const SceneObjectDesc& o = d.objects[index];
        GameObject* g = world_.createObject(o.name, parent);
        if (parent) {
            g->setActive(o.active);
        } else {
            // A scene root waits inactive until everything of the file is built.
            g->setActive(false);
            world_.moveToScene(g, scene);
        }
        g->setTag(o.tag);
        g->setLayer(o.layer);
        g->setOrigin(origin);
        g->setSceneId(o.id);
        Transform* t = g->transform();
        t->setLocalPosition(o.position);
        t->setLocalRotation(o.rotation);
        t->setLocalScale(o.scale);
        auto& comps = out.components[index];
        comps.reserve(o.components.size());
        for (const SceneComponentDesc& cd : o.components) {
            Component* c = g->addComponent(*cd.type);
            if (c && !cd.enabled) c->setEnabled(false);
            // Pushed even when null, so that later components keep their index; fill skips the
            // gap.
            comps.push_back(c);
        }
        out.objects[index] = g;
        for (auto it = o.children.rbegin(); it != o.children.rend(); ++it) stack.emplace_back(*it, t);
    }
}

// Needs every object of the description to exist already, since a field may refer to a later one.
void SceneBuilder::fill(const SceneDescription& d, const Pending& built, std::vector<ExportLink>* links) {
    FieldWriter writer(d, built.objects, world_.service<Templates>(), bindEvents_, links);
    for (std::size_t i = 0; i < d.objects.size(); ++i) {
        const SceneObjectDesc& o = d.objects[i];
        if (!built.objects[i]) continue;
        for (std::size_t j = 0; j < o.components.size(); ++j) {
            Component* c = built.components[i][j];
            if (!c) continue;
            const SceneComponentDesc& cd = o.components[j];
            for (const SceneFieldDesc& f : cd.fields) {
                writer.setPlace(i, c, f);
                writer.write(f.value, *f.field->type, f.field->access(c));
            }
        }
    }
}

std::vector<BuiltScene> SceneBuilder::buildTemplates(const std::vector<TemplateSource>& templates,
                                                     std::uint32_t origin) {
    Templates& library = world_.service<Templates>();
    struct Made {
        const TemplateSource* source;
        Scene* scene;
        Pending objects;
    };
    std::vector<Made> made;
    for (const TemplateSource& t : templates) {
        // library.add below runs before the next round, so a key repeated within the batch is also
        // built just once. A description without roots is skipped because its first root is what
        // gets registered.
        if (library.find(t.key) || t.description.roots.empty()) continue;
        // The game's own templates have an empty package and get origin 0, whatever origin the
        // caller passes.
        const std::uint32_t o = t.package.empty() ? 0 : origin;
        GameObject* holder = library.holder(t.package, o);
        Made m{&t, holder->scene(), {}};
        createObjects(t.description, m.scene, holder, o, m.objects);
        library.add(t.key, m.objects.objects[t.description.roots.front()]);
        made.push_back(std::move(m));
    }
    // Fields last: a template may refer to any template of the batch, itself included.
    std::vector<BuiltScene> out;
    for (Made& m : made) {
        std::vector<ExportLink> links;
        // Links of a template go to the library under its key; they are not queued in SceneExports
        // here.
        fill(m.source->description, m.objects, &links);
        if (!links.empty()) library.addLinks(m.source->key, std::move(links));
        // The result points at the caller's description, so `templates` must outlive it.
        out.push_back({m.scene, &m.source->description, std::move(m.objects.objects)});
    }
    return out;
}

BuiltScene SceneBuilder::build(const ParsedScene& parsed, Scene* scene, std::uint32_t origin, bool activate) {
    buildTemplates(parsed.templates, origin);
    const SceneDescription& d = parsed.scene;
    Pending p;
    createObjects(d, scene, nullptr, origin, p);
    std::vector<ExportLink> links;
    // Without activation no links are collected, and references by "@Name" stay null.
    fill(d, p, activate ? &links : nullptr);
    if (activate) {
        for (const SceneObjectDesc& o : d.objects)
            if (!o.placed.empty()) scene->placements[o.id] = o.placed;
        // Names across scenes are linked before anything of this scene wakes up.
        SceneExports& exports = world_.service<SceneManager>().exports();
        // Exports are added before resolve(), so one pass links both this scene's references and
        // those of other scenes already waiting for its names.
        for (std::size_t i = 0; i < d.objects.size(); ++i) {
            const SceneObjectDesc& o = d.objects[i];
            if (o.exportName.empty() || !p.objects[i]) continue;
            SceneIssue at;
            at.file = d.file;
            at.line = o.line;
            at.object = o.name;
            at.id = o.id;
            exports.add(*scene, d.file, o.exportName, p.objects[i], at.place());
        }
        for (ExportLink& l : links) {
            l.scene = scene->name;
            exports.wait(std::move(l));
        }
        exports.resolve();
        // A hook may destroy or move what comes later, so later roots are held by reference.
        std::vector<Ref<GameObject>> roots;
        roots.reserve(d.roots.size());
        // A root the file marks inactive becomes a null entry, which the loop below passes over.
        for (std::size_t r : d.roots) roots.emplace_back(d.objects[r].active ? p.objects[r] : nullptr);
        for (const Ref<GameObject>& r : roots) {
            if (!scene->isLoaded) break;  // abandoned by a hook of an earlier root
            if (GameObject* g = r.get()) g->setActive(true);
        }
    }
    return {scene, &d, std::move(p.objects)};
}

}  // namespace platform
