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

namespace platform {
namespace {

// The shortest decimal that reads back as the same float, so files stay readable.
Json number(float f) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    *r.ptr = '\0';
    return Json(std::strtod(buf, nullptr));
}

// Indented like the hand-written files: arrays of plain values stay on one line.
void print(const Json& j, int depth, std::string& out) {
    const auto flat = [](const Json& a) {
        for (const Json& e : a)
            if (e.is_structured()) return false;
        return true;
    };
    const std::string pad(std::size_t(depth + 1) * 2, ' ');
    if (j.is_object() && !j.empty()) {
        out += "{\n";
        for (auto it = j.begin(); it != j.end(); ++it) {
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
        out += "[";
        for (std::size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + j[i].dump();
        out += "]";
    } else {
        out += j.dump();
    }
}

template <class V>
Json numbers(const V& v, int n) {
    Json a = Json::array();
    for (int i = 0; i < n; ++i) a.push_back(number(v[i]));
    return a;
}

class Writer {
public:
    Writer(const World& world, const Scene& scene, const ProjectSettings* settings, SceneWriter::Ids ids)
        : world_(world), scene_(scene), settings_(settings), idMode_(ids) {
        if (const SceneManager* m = world.findService<SceneManager>()) exports_ = &m->exports();
    }

    std::string run() {
        std::vector<const GameObject*> order;
        for (const GameObject* g : world_.objects())
            if (g->scene() == &scene_ && !g->transform()->parent()) collect(*g, order);
        assignIds(order);
        Json objects = Json::array();
        for (const GameObject* g : order) objects.push_back(object(*g));
        Json root = Json::object();
        root["format"] = 1;
        root["objects"] = std::move(objects);
        std::string out;
        print(root, 0, out);
        return out + "\n";
    }

private:
    static void collect(const GameObject& g, std::vector<const GameObject*>& out) {
        out.push_back(&g);
        for (const Transform* c : g.transform()->children()) collect(*c->gameObject(), out);
    }

    void assignIds(const std::vector<const GameObject*>& order) {
        if (idMode_ == SceneWriter::Ids::Numbered) {
            for (std::size_t i = 0; i < order.size(); ++i) ids_[order[i]] = std::to_string(i + 1);
            return;
        }
        std::unordered_set<std::string> taken;
        const auto claim = [&](const GameObject* g, const std::string& base) {
            std::string id = base;
            for (int n = 2; !taken.insert(id).second; ++n) id = base + "-" + std::to_string(n);
            ids_[g] = std::move(id);
        };
        // Ids the objects were loaded with first, so that a new object never takes one of them.
        for (const GameObject* g : order) {
            std::string id = g->sceneId();
            std::replace(id.begin(), id.end(), '/', '.');
            if (isSceneId(id) && !taken.count(id)) claim(g, id);
        }
        for (const GameObject* g : order)
            if (!ids_.count(g)) claim(g, idFromName(g->name()));
    }

    const std::string* exportOf(const GameObject* g) const { return exports_ ? exports_->nameOf(g) : nullptr; }

    Json idOf(const Object* o, const std::string& where) const {
        if (!o) return nullptr;
        const GameObject* g = dynamic_cast<const GameObject*>(o);
        if (!g)
            if (auto* c = dynamic_cast<const Component*>(o)) g = c->gameObject();
        auto it = ids_.find(g);
        if (it != ids_.end()) return it->second;
        if (const std::string* name = exportOf(g)) return "@" + *name;
        logWarning("scene writer: ", where, " refers to an object outside scene '", scene_.name,
                   "' that no scene exports; it is saved as null");
        return nullptr;
    }

    Json object(const GameObject& g) {
        Json o = Json::object();
        o["id"] = ids_.at(&g);
        o["name"] = g.name();
        if (g.tag() != "Untagged") o["tag"] = g.tag();
        if (g.layer() != 0) {
            const std::string& name = settings_ ? settings_->layerName(g.layer()) : std::string();
            o["layer"] = name.empty() ? Json(g.layer()) : Json(name);
        }
        if (!g.activeSelf()) o["active"] = false;
        if (const GameObject* p = g.parentObject()) o["parent"] = ids_.at(p);
        if (const std::string* name = exportOf(&g)) o["export"] = *name;
        const Transform& t = *g.transform();
        const glm::quat& q = t.localRotation();
        o["transform"] = {{"position", numbers(t.localPosition(), 3)},
                          {"rotation", numbers(glm::vec4(q.x, q.y, q.z, q.w), 4)},
                          {"scale", numbers(t.localScale(), 3)}};
        Json components = Json::array();
        for (const auto& c : g.components()) {
            if (c.get() == g.transform()) continue;
            Json cj = Json::object();
            cj["type"] = c->type().name;
            if (!c->enabled()) cj["enabled"] = false;
            Json fields = Json::object();
            for (const FieldInfo* f : c->type().allFields()) {
                if (f->name == "enabled") continue;
                fields[f->name] = value(*f->type, f->access(c.get()), g.name() + "." + c->type().name + "." + f->name);
            }
            cj["fields"] = std::move(fields);
            components.push_back(std::move(cj));
        }
        if (!components.empty()) o["components"] = std::move(components);
        return o;
    }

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
                return r.path.empty() ? Json(nullptr) : Json(r.path);
            }
            case ValueKind::Asset: {
                const auto& a = *static_cast<const AssetRef*>(p);
                return a.path.empty() ? Json(nullptr) : Json(a.path);
            }
        }
        return nullptr;
    }

    Json event(const SceneEvent& e, const std::string& where) {
        Json calls = Json::array();
        for (const SceneEventCall& c : e.calls) {
            const Json target = idOf(c.target.get(), where);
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
                        if (!c.stringKey.empty()) call["argument"]["stringKey"] = c.stringKey;
                        break;
                    case ArgKind::Object: {
                        const Object* o = c.fixedObject.object();
                        Json arg = {{"object", idOf(o, where)}};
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
};

}  // namespace

std::string SceneWriter::write(const World& world, const Scene& scene, const ProjectSettings* settings, Ids ids) {
    return Writer(world, scene, settings, ids).run();
}

}  // namespace platform
