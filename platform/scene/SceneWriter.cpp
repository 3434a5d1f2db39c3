/*
 * Turns the live objects of one scene back into scene JSON text. Writer collects the scene's
 * objects from its roots down, looks for placements that still match their template (for
 * Ids::Kept), gives the objects their ids and then emits them in tree order. That order of steps
 * matters: whether a placement covers an object decides which id it gets, and references can be
 * written only once the ids exist. A placement is written as the difference between two runs of
 * object(), one over the template and one over the copy, with templateIds_ giving both sides the
 * same ids to compare.
 */
#include "platform/scene/SceneWriter.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Log.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/scene/JsonDocument.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/SceneIds.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Templates.h"

namespace platform {
namespace {

// The shortest decimal that reads back as the same float, so files stay readable.
Json number(float f) {
    char buf[32];
    // to_chars does not write a terminator, and strtod needs one. 32 bytes leave room for it after
    // the shortest form of a float.
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    *r.ptr = '\0';
    // JSON numbers are doubles, and widening 0.1f directly would print 0.10000000149011612. Going
    // through the text "0.1" gives the double that prints as 0.1.
    return Json(std::strtod(buf, nullptr));
}

// Indented like the hand-written files: arrays of plain values stay on one line.
void print(const Json& j, int depth, std::string& out) {
    // Flat means that no element is an array or object itself. A position such as [0, 1.5, 0]
    // stays on one line, while a list of objects gets a line per element.
    const auto flat = [](const Json& a) {
        for (const Json& e : a)
            if (e.is_structured()) return false;
        return true;
    };
    // Padding for the children, one level deeper than the value itself. The closing bracket is
    // indented by `depth` alone so that it lines up with the line that opened it.
    const std::string pad(std::size_t(depth + 1) * 2, ' ');
    if (j.is_object() && !j.empty()) {
        out += "{\n";
        for (auto it = j.begin(); it != j.end(); ++it) {
            // The key goes through Json so that it is quoted and its special characters are
            // escaped.
            out += pad + Json(it.key()).dump() + ": ";
            print(it.value(), depth + 1, out);
            out += std::next(it) == j.end() ? "\n" : ",\n";
        }
        out += std::string(std::size_t(depth) * 2, ' ') + "}";
    } else if (j.is_array() && !j.empty() && !flat(j)) {
        out += "[\n";
        for (std::size_t i = 0; i < j.size(); ++i) {
            out += pad;
            print(j[i], depth + 1, out);
            out += i + 1 == j.size() ? "\n" : ",\n";
        }
        out += std::string(std::size_t(depth) * 2, ' ') + "]";
    } else if (j.is_array()) {
        // Empty arrays come here too and print as [].
        out += "[";
        for (std::size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + j[i].dump();
        out += "]";
    } else {
        // Plain values and empty objects need no layout, so the library's compact form is used.
        out += j.dump();
    }
}

// Takes the first n components of a vector type; n must not exceed the number V has.
template <class V>
Json numbers(const V& v, int n) {
    Json a = Json::array();
    for (int i = 0; i < n; ++i) a.push_back(number(v[i]));
    return a;
}

// Serves a single run(): ids_, covered_ and placements_ are filled along the way and not cleared
// afterwards. World, scene and settings are held by reference or pointer and must outlive the
// writer.
class Writer {
public:
    Writer(const World& world, const Scene& scene, const ProjectSettings* settings, SceneWriter::Ids ids)
        : world_(world), scene_(scene), settings_(settings), idMode_(ids) {
        // Without a SceneManager there are no exports. exports_ then stays null, and a reference
        // to an object outside the scene is saved as null.
        if (const SceneManager* m = world.findService<SceneManager>()) exports_ = &m->exports();
    }

    // The result ends with a newline, which print() does not add itself.
    std::string run() {
        std::vector<const GameObject*> order;
        // Starts from roots only, because collect() brings in their descendants. Parents therefore
        // come before their children in `order`, and in the file.
        for (const GameObject* g : world_.objects())
            if (g->scene() == &scene_ && !g->transform()->parent()) collect(*g, order);
        if (idMode_ == SceneWriter::Ids::Kept)
            for (const GameObject* g : order)
                if (!covered_.count(g)) findPlacement(*g);
        // Has to follow the search for placements, because covered_ decides whether an id may keep
        // its '/'.
        assignIds(order);
        Json objects = Json::array();
        for (const GameObject* g : order) {
            auto p = placements_.find(g);
            // A placement takes the position of its root, and the other objects it covers are
            // skipped. Objects that were added beneath it are not covered, so they are written as
            // ordinary entries.
            if (p != placements_.end()) objects.push_back(placement(*g, p->second));
            else if (!covered_.count(g)) objects.push_back(object(*g));
        }
        Json root = Json::object();
        root["format"] = 1;
        root["objects"] = std::move(objects);
        std::string out;
        print(root, 0, out);
        return out + "\n";
    }

private:
    // Visits an object before its children. A child that is not to be saved drops out together
    // with its whole subtree, even if objects inside that subtree are marked as saved.
    static void collect(const GameObject& g, std::vector<const GameObject*>& out) {
        out.push_back(&g);
        for (const Transform* c : g.transform()->children())
            if (c->gameObject()->saved()) collect(*c->gameObject(), out);
    }

    void assignIds(const std::vector<const GameObject*>& order) {
        if (idMode_ == SceneWriter::Ids::Numbered) {
            // Ids follow the tree order and start at 1, so the third object becomes "3" whatever
            // it was loaded with.
            for (std::size_t i = 0; i < order.size(); ++i) ids_[order[i]] = std::to_string(i + 1);
            return;
        }
        std::unordered_set<std::string> taken;
        const auto claim = [&](const GameObject* g, const std::string& base) {
            std::string id = base;
            // insert() fails while the id is in use, so the loop counts on until one is free: if
            // "crate" is taken, the next one is "crate-2" and then "crate-3".
            for (int n = 2; !taken.insert(id).second; ++n) id = base + "-" + std::to_string(n);
            ids_[g] = std::move(id);
        };
        // Ids the objects were loaded with first, so that a new object never takes one of them.
        // Objects of a placement keep their paths while the placement is written as one.
        for (const GameObject* g : order) {
            std::string id = g->sceneId();
            // A '/' leads into a placed template. Once the object is written on its own there is
            // no placement for the path to lead into, so "house/door" becomes "house.door".
            if (!covered_.count(g)) std::replace(id.begin(), id.end(), '/', '.');
            // If two objects carry the same id, the first in tree order keeps it and the other
            // gets one made from its name in the second loop.
            if (isScenePath(id) && !taken.count(id)) claim(g, id);
        }
        for (const GameObject* g : order)
            if (!ids_.count(g)) claim(g, idFromName(g->name()));
    }

    // Null when the object is not exported or when there is no export table.
    const std::string* exportOf(const GameObject* g) const { return exports_ ? exports_->nameOf(g) : nullptr; }

    // The two lists run in parallel: copies[i] is the copy of templated[i]. placement() depends on
    // that, and on the component order findPlacement() has verified.
    struct Placed {
        const GameObject* root = nullptr;          // the template's root
        std::vector<const GameObject*> templated;  // the template's objects, tree order
        std::vector<const GameObject*> copies;     // their copies, in the same order
    };

    // Whether `g` is the root of a placement that still fits its template: every object of the
    // template has its copy under the same parent, with the template's components first, none
    // switched on or off and no type twice (overrides reach the first component of a type).
    // Such a copy is written as its placement; any other is written out object by object.
    void findPlacement(const GameObject& g) {
        auto placed = scene_.placements.find(g.sceneId());
        // A root needs a plain id that scene_.placements knows. An id that is a path belongs to an
        // object inside another placement.
        if (placed == scene_.placements.end() || !isSceneId(g.sceneId())) return;
        Placed p;
        // load() wants a mutable World while the writer holds a const one, hence the cast. If no
        // root comes back, the object is simply written out in full.
        p.root = Templates::load(const_cast<World&>(world_), placed->second);
        if (!p.root) return;
        std::vector<const GameObject*> inCopy;
        collect(*p.root, p.templated);
        collect(g, inCopy);
        std::unordered_map<std::string, const GameObject*> copyById;
        // Copies are matched by id and not by position, so objects added to the placement do not
        // shift the pairing.
        for (const GameObject* c : inCopy) copyById[c->sceneId()] = c;
        std::unordered_map<const GameObject*, const GameObject*> copyOf;
        for (const GameObject* t : p.templated) {
            // The copy's root carries the instance id itself, and the objects below it carry the
            // instance id plus their template id: "door" in the instance "house" is looked up as
            // "house/door".
            auto c = copyById.find(t == p.root ? g.sceneId() : g.sceneId() + "/" + t->sceneId());
            if (c == copyById.end()) return;
            // The template is walked parents first, so the parent's entry in copyOf is already
            // there. The root is exempt because a placement may hang under any parent.
            if (t != p.root && copyOf[t->parentObject()] != c->second->parentObject()) return;
            const auto& was = t->components();
            const auto& now = c->second->components();
            // Extra components at the end are fine and are written as additions. A missing one
            // rules the placement out.
            if (now.size() < was.size()) return;
            for (std::size_t k = 0; k < was.size(); ++k) {
                // Compares component types by the address of their description, slot by slot.
                // placement() later pairs components by index on the strength of this.
                if (&was[k]->type() != &now[k]->type() || was[k]->enabled() != now[k]->enabled()) return;
                for (std::size_t e = 0; e < k; ++e)
                    if (&was[e]->type() == &was[k]->type()) return;
            }
            copyOf[t] = c->second;
            p.copies.push_back(c->second);
        }
        // Reached only when every object of the template has matched. The early returns above
        // leave covered_ untouched, so a failed candidate is written object by object. This line
        // must also come before the move empties p.copies.
        covered_.insert(p.copies.begin(), p.copies.end());
        placements_[&g] = std::move(p);
    }

    // A placement that fits: what differs from the template becomes the placement's keys and
    // its overrides; objects added under it are written on their own, with a parent inside it.
    Json placement(const GameObject& g, const Placed& p) {
        const std::string& instance = g.sceneId();
        templateIds_.clear();
        // Gives each template object the id of its copy. A reference from one template object to
        // another then prints the same on both sides, for example "house/handle", and does not
        // show up as a difference.
        for (std::size_t i = 0; i < p.templated.size(); ++i) templateIds_[p.templated[i]] = ids_.at(p.copies[i]);
        Json out = Json::object();
        out["id"] = instance;
        out["template"] = scene_.placements.at(instance);
        if (const GameObject* parent = g.parentObject()) out["parent"] = ids_.at(parent);
        Json overrides = Json::object();
        for (std::size_t i = 0; i < p.templated.size(); ++i) {
            const GameObject* t = p.templated[i];
            // Switches object() and idOf() over to templateIds_. It is on for the template's side
            // only; the copy is written with the normal ids.
            inTemplateMode_ = true;
            Json was = object(*t);
            inTemplateMode_ = false;
            Json now = object(*p.copies[i]);
            Json o = Json::object();
            // The parent is not compared here: the root's parent was written above, and
            // findPlacement() has confirmed the others.
            for (const char* key : {"name", "tag", "layer", "active", "transform", "export"}) {
                const std::string k = key;
                // object() leaves out default values, so an absent key has to be compared as its
                // default. If the template has layer 3 and the copy layer 0, `now` has no "layer",
                // b becomes 0, and the override is written as 0 instead of being lost.
                const Json none = k == "tag" ? Json("Untagged") : k == "layer" ? Json(0) : k == "active" ? Json(true) : Json();
                const Json a = was.contains(k) ? was[k] : none;
                const Json b = now.contains(k) ? now[k] : none;
                // Differences on the root become keys of the placement itself, and those on other
                // objects go to their override entry. The transform is compared as a whole, so a
                // moved object writes its rotation and scale as well.
                if (a != b) (t == p.root ? out : o)[k] = b;
            }
            const Json none = Json::array();
            const Json& wasC = was.contains("components") ? was["components"] : none;
            const Json& nowC = now.contains("components") ? now["components"] : none;
            Json fields = Json::object(), added = Json::array();
            for (std::size_t k = 0; k < nowC.size(); ++k) {
                // Slots past the template's list were added to the copy, so they are written in
                // full.
                if (k >= wasC.size()) {
                    added.push_back(nowC[k]);
                    continue;
                }
                // Both components have the same type and so list the same fields. Each value is
                // compared whole: changing one element of a list writes the entire list.
                for (auto f = nowC[k]["fields"].begin(); f != nowC[k]["fields"].end(); ++f)
                    if (wasC[k]["fields"][f.key()] != f.value()) fields[nowC[k]["type"].get<std::string>()][f.key()] = f.value();
            }
            if (!fields.empty()) o["fields"] = std::move(fields);
            if (!added.empty()) o["components"] = std::move(added);
            // Overrides are keyed by the id inside the template, not by the full path, and the
            // empty key stands for the root.
            if (!o.empty()) overrides[t == p.root ? "" : t->sceneId()] = std::move(o);
        }
        if (!overrides.empty()) out["overrides"] = std::move(overrides);
        return out;
    }

    // A component is written as the id of its game object, because files name objects. `where`
    // serves the warning only.
    Json idOf(const Object* o, const std::string& where) const {
        if (!o) return nullptr;
        const GameObject* g = dynamic_cast<const GameObject*>(o);
        if (!g)
            if (auto* c = dynamic_cast<const Component*>(o)) g = c->gameObject();
        // While the template is written, a reference that leaves it becomes null without a
        // warning.
        if (inTemplateMode_) {
            auto t = templateIds_.find(g);
            return t == templateIds_.end() ? Json(nullptr) : Json(t->second);
        }
        auto it = ids_.find(g);
        if (it != ids_.end()) return it->second;
        // An object of another scene can be named only through its export, in the form "@Name".
        // The scene's own ids are tried first, so an exported object of this scene is still
        // referred to by its id.
        if (const std::string* name = exportOf(g)) return "@" + *name;
        logWarning("scene writer: ", where, " refers to an object outside scene '", scene_.name,
                   "' that no scene exports; it is saved as null");
        return nullptr;
    }

    Json object(const GameObject& g) {
        // The object must already have an entry in the chosen map, because at() throws otherwise.
        // The same code serves both sides of the comparison in placement().
        const auto& ids = inTemplateMode_ ? templateIds_ : ids_;
        Json o = Json::object();
        o["id"] = ids.at(&g);
        o["name"] = g.name();
        if (g.tag() != "Untagged") o["tag"] = g.tag();
        if (g.layer() != 0) {
            const std::string& name = settings_ ? settings_->layerName(g.layer()) : std::string();
            // An unnamed layer, or any layer when there are no settings, is written as its number.
            o["layer"] = name.empty() ? Json(g.layer()) : Json(name);
        }
        if (!g.activeSelf()) o["active"] = false;
        // A parent without an id in the current map is left out, as happens with a parent that
        // lies outside the template being compared.
        if (const GameObject* p = g.parentObject(); p && ids.count(p)) o["parent"] = ids.at(p);
        if (const std::string* name = exportOf(&g)) o["export"] = *name;
        const Transform& t = *g.transform();
        const glm::quat& q = t.localRotation();
        o["transform"] = {{"position", numbers(t.localPosition(), 3)},
                          {"rotation", numbers(glm::vec4(q.x, q.y, q.z, q.w), 4)},
                          {"scale", numbers(t.localScale(), 3)}};
        Json components = Json::array();
        for (const auto& c : g.components()) {
            // The transform already has its own key above.
            if (c.get() == g.transform()) continue;
            Json cj = Json::object();
            cj["type"] = c->type().name;
            if (!c->enabled()) cj["enabled"] = false;
            Json fields = Json::object();
            for (const FieldInfo* f : c->type().allFields()) {
                // "enabled" is a key of the component itself, written above when it is false, so
                // it is not repeated among the fields.
                if (f->name == "enabled") continue;
                fields[f->name] = value(*f->type, f->access(c.get()), g.name() + "." + c->type().name + "." + f->name);
            }
            cj["fields"] = std::move(fields);
            components.push_back(std::move(cj));
        }
        if (!components.empty()) o["components"] = std::move(components);
        return o;
    }

    // `p` must point at a field of exactly the C++ type that type.kind stands for; the casts from
    // void* check nothing. `where` grows with each level, as in "Door.Hinge.targets[2]", so that a
    // warning can name the spot.
    Json value(const ValueType& type, const void* p, const std::string& where) {
        switch (type.kind) {
            case ValueKind::Int: return *static_cast<const int*>(p);
            case ValueKind::Float: return number(*static_cast<const float*>(p));
            case ValueKind::Bool: return *static_cast<const bool*>(p);
            case ValueKind::String: return *static_cast<const std::string*>(p);
            case ValueKind::Enum: {
                const int v = type.getEnum(p);
                for (const auto& [name, value] : type.enumerators)
                    if (value == v) return name;
                // A value that matches no enumerator is saved as its number.
                return v;
            }
            case ValueKind::Vec2: return numbers(*static_cast<const glm::vec2*>(p), 2);
            case ValueKind::Vec3: return numbers(*static_cast<const glm::vec3*>(p), 3);
            case ValueKind::Vec4: return numbers(*static_cast<const glm::vec4*>(p), 4);
            case ValueKind::Quat: {
                const auto& q = *static_cast<const glm::quat*>(p);
                return numbers(glm::vec4(q.x, q.y, q.z, q.w), 4);
            }
            case ValueKind::Color: {
                const auto& c = *static_cast<const Color*>(p);
                return numbers(glm::vec4(c.r, c.g, c.b, c.a), 4);
            }
            case ValueKind::Ref: return idOf(static_cast<const RefBase*>(p)->object(), where);
            case ValueKind::List: {
                Json a = Json::array();
                // type.at() takes a mutable pointer, but the list is only read here.
                void* list = const_cast<void*>(p);
                for (std::size_t i = 0, n = type.size(p); i < n; ++i)
                    a.push_back(value(*type.element, type.at(list, i), where + "[" + std::to_string(i) + "]"));
                return a;
            }
            case ValueKind::Record: {
                Json r = Json::object();
                for (const FieldInfo& f : type.fields)
                    r[f.name] = value(*f.type, f.access(const_cast<void*>(p)), where + "." + f.name);
                return r;
            }
            case ValueKind::Event: return event(*static_cast<const SceneEvent*>(p), where);
            case ValueKind::Prefab: {
                const auto& r = *static_cast<const PrefabRef*>(p);
                // An empty path is written as null, which readPath() accepts as no template.
                return r.path.empty() ? Json(nullptr) : Json(r.path);
            }
            case ValueKind::Asset: {
                const auto& a = *static_cast<const AssetRef*>(p);
                return a.path.empty() ? Json(nullptr) : Json(a.path);
            }
            case ValueKind::LayerMask: return layerMask(*static_cast<const LayerMask*>(p));
        }
        return nullptr;
    }

    // Names when the project names every layer of the mask; otherwise the number.
    Json layerMask(LayerMask mask) const {
        // readLayerMask() takes -1 as every layer, which spares the file a long list of names.
        if (mask.bits == LayerMask::kAll) return -1;
        Json names = Json::array();
        for (int layer = 0; layer < ProjectSettings::kLayerCount; ++layer) {
            if (!mask.contains(layer)) continue;
            const std::string& name = settings_ ? settings_->layerName(layer) : std::string();
            // One unnamed layer discards the names collected so far: the mask 9 with layer 3
            // unnamed is written as 9. An empty mask never gets here and is written as [], which
            // reads back as 0.
            if (name.empty()) return mask.bits;
            names.push_back(name);
        }
        return names;
    }

    Json event(const SceneEvent& e, const std::string& where) {
        Json calls = Json::array();
        for (const SceneEventCall& c : e.calls) {
            const Json target = idOf(c.target.get(), where);
            // A call whose target cannot be named is left out, because readCall() treats a null
            // target as an error and the saved file would not load.
            if (target.is_null()) continue;
            Json call = {{"target", target}, {"component", c.component}, {"method", c.method}};
            if (c.mode == EventArgMode::Passed) {
                call["argument"] = "passed";
            } else if (c.mode == EventArgMode::Fixed) {
                switch (c.fixed.kind) {
                    case ArgKind::Int: call["argument"] = {{"int", c.fixed.i}}; break;
                    case ArgKind::Float: call["argument"] = {{"float", number(c.fixed.f)}}; break;
                    case ArgKind::Bool: call["argument"] = {{"bool", c.fixed.b}}; break;
                    case ArgKind::String:
                        call["argument"] = {{"string", c.fixed.s}};
                        // Written only when set, since readArgument() rejects an empty stringKey.
                        if (!c.stringKey.empty()) call["argument"]["stringKey"] = c.stringKey;
                        break;
                    case ArgKind::Object: {
                        const Object* o = c.fixedObject.object();
                        Json arg = {{"object", idOf(o, where)}};
                        // idOf() reduces a component to its object, so the type name is saved next
                        // to it to tell which component was meant.
                        if (auto* comp = dynamic_cast<const Component*>(o)) arg["component"] = comp->type().name;
                        call["argument"] = std::move(arg);
                        break;
                    }
                    case ArgKind::None: break;
                }
            }
            calls.push_back(std::move(call));
        }
        return calls;
    }

    const World& world_;
    const Scene& scene_;
    const ProjectSettings* settings_;
    SceneWriter::Ids idMode_;
    const SceneExports* exports_ = nullptr;
    std::unordered_map<const GameObject*, std::string> ids_;
    std::unordered_map<const GameObject*, std::string> templateIds_;  // the template being compared
    // True only while placement() writes the template's side.
    bool inTemplateMode_ = false;
    std::unordered_map<const GameObject*, Placed> placements_;  // by the copy's root
    std::unordered_set<const GameObject*> covered_;            // objects written by a placement
};

}  // namespace

// Each call builds a fresh Writer, so ids and placements never carry over from one save to the
// next. `settings` may be null, in which case layers are saved as numbers.
std::string SceneWriter::write(const World& world, const Scene& scene, const ProjectSettings* settings, Ids ids) {
    return Writer(world, scene, settings, ids).run();
}

}  // namespace platform
