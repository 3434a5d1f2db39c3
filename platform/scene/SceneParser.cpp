#include "platform/scene/SceneParser.h"

#include "platform/core/Transform.h"
#include "platform/scene/IssueSink.h"
#include "platform/scene/JsonDocument.h"
#include "platform/scene/SceneValueReader.h"

namespace platform {
namespace {

// One parse of one file.
class FileParser {
public:
    FileParser(const JsonDocument& doc, IssueSink& sink, const ProjectSettings& settings, const ContentRoots& roots,
               SceneDescription& out)
        : doc_(doc), sink_(sink), settings_(settings), reader_(doc, sink, roots), out_(out) {}

    void run(bool asTemplate) {
        const Json& root = doc_.root();
        if (!root.is_object()) {
            sink_.error(1, "", "a scene file is a JSON object {\"format\": 1, \"objects\": [...]}");
            return;
        }
        for (auto it = root.begin(); it != root.end(); ++it)
            if (it.key() != "format" && it.key() != "objects")
                sink_.error(doc_.lineOf(it.value()), it.key(), "unknown key (a scene file holds 'format' and 'objects')");
        if (!root.contains("format")) {
            sink_.error(1, "format", "missing; this loader reads format " + std::to_string(SceneParser::kFormat));
        } else if (const Json& f = root["format"]; !f.is_number_unsigned() || f.get<std::uint64_t>() != SceneParser::kFormat) {
            sink_.error(doc_.lineOf(f), "format",
                        "format " + f.dump() + " is not supported; this loader reads format " +
                            std::to_string(SceneParser::kFormat));
        }
        if (!root.contains("objects") || !root["objects"].is_array()) {
            sink_.error(root.contains("objects") ? doc_.lineOf(root["objects"]) : 1, "objects",
                        "a scene file needs an array 'objects'");
            return;
        }
        const Json& objects = root["objects"];
        out_.objects.resize(objects.size());
        out_.byId.reserve(objects.size());
        for (std::size_t i = 0; i < objects.size(); ++i) {
            reader_.setObject(i);
            parseObject(objects[i], i);
        }
        sink_.clearObject();
        link();
        checkRefs();
        checkCalls();
        if (asTemplate && !sink_.hasErrors()) checkTemplateShape();
        out_.templates = std::move(reader_.templates());
    }

private:
    int lineOf(const Json& v, int fallback) const {
        const int l = doc_.lineOf(v);
        return l > 0 ? l : fallback;
    }

    void nameObject(std::size_t index) {
        const SceneObjectDesc& o = out_.objects[index];
        sink_.setObject(o.name, o.id);
    }

    void parseObject(const Json& j, std::size_t index) {
        SceneObjectDesc& o = out_.objects[index];
        const std::string where = "objects[" + std::to_string(index) + "]";
        o.line = lineOf(j, 1);
        sink_.clearObject();
        if (!j.is_object()) {
            sink_.error(o.line, where, std::string(jsonKindName(j)) + " where an object belongs");
            return;
        }
        if (j.contains("name")) {
            if (j["name"].is_string()) o.name = j["name"].get<std::string>();
        }
        if (!j.contains("id")) {
            sink_.setObject(o.name, 0);
            sink_.error(o.line, "id", "missing; every object needs a positive integer id, unique in the file");
        } else if (const Json& id = j["id"]; id.is_number_unsigned() && id.get<std::uint64_t>() > 0) {
            o.id = id.get<std::uint64_t>();
            sink_.setObject(o.name, o.id);
            auto [it, inserted] = out_.byId.emplace(o.id, index);
            if (!inserted)
                sink_.error(lineOf(id, o.line), "id",
                            "duplicate id " + std::to_string(o.id) + " (also object '" + out_.objects[it->second].name +
                                "' on line " + std::to_string(out_.objects[it->second].line) + ")");
        } else {
            sink_.setObject(o.name, 0);
            sink_.error(lineOf(id, o.line), "id", std::string(jsonKindName(id)) + " where a positive integer id belongs");
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            const Json& v = it.value();
            const int line = lineOf(v, o.line);
            if (k == "id") continue;
            if (k == "name") {
                if (!v.is_string()) sink_.error(line, "name", std::string(jsonKindName(v)) + " where a string belongs");
            } else if (k == "tag") {
                if (!v.is_string()) {
                    sink_.error(line, "tag", std::string(jsonKindName(v)) + " where a tag name belongs");
                } else if (!settings_.hasTag(v.get_ref<const std::string&>())) {
                    sink_.error(line, "tag", "unknown tag '" + v.get<std::string>() + "' (add it to project.json)");
                } else {
                    o.tag = v.get<std::string>();
                }
            } else if (k == "layer") {
                parseLayer(v, line, o);
            } else if (k == "active") {
                if (v.is_boolean()) o.active = v.get<bool>();
                else sink_.error(line, "active", std::string(jsonKindName(v)) + " where a bool belongs");
            } else if (k == "parent") {
                if (v.is_number_unsigned() && v.get<std::uint64_t>() > 0) o.parent = v.get<std::uint64_t>();
                else if (!v.is_null())
                    sink_.error(line, "parent", std::string(jsonKindName(v)) + " where a parent id or null belongs");
            } else if (k == "transform") {
                parseTransform(v, line, o);
            } else if (k == "components") {
                if (!v.is_array()) {
                    sink_.error(line, "components", std::string(jsonKindName(v)) + " where an array belongs");
                    continue;
                }
                o.components.reserve(v.size());
                for (std::size_t c = 0; c < v.size(); ++c) parseComponent(v[c], c, line, o);
            } else {
                sink_.error(line, k,
                            "unknown key of an object (it has id, name, tag, layer, active, parent, transform, components)");
            }
        }
    }

    void parseLayer(const Json& v, int line, SceneObjectDesc& o) {
        if (v.is_number_integer()) {
            const auto n = v.get<std::int64_t>();
            if (n >= 0 && n < ProjectSettings::kLayerCount) {
                o.layer = int(n);
                return;
            }
            sink_.error(line, "layer", "layer " + v.dump() + " is outside 0..31");
        } else if (v.is_string()) {
            const int n = settings_.layerNamed(v.get_ref<const std::string&>());
            if (n >= 0) {
                o.layer = n;
                return;
            }
            sink_.error(line, "layer", "unknown layer '" + v.get<std::string>() + "' (add it to project.json)");
        } else {
            sink_.error(line, "layer", std::string(jsonKindName(v)) + " where a layer name or number belongs");
        }
    }

    void parseTransform(const Json& v, int line, SceneObjectDesc& o) {
        if (!v.is_object()) {
            sink_.error(line, "transform", std::string(jsonKindName(v)) + " where an object belongs");
            return;
        }
        for (auto it = v.begin(); it != v.end(); ++it) {
            const FieldPath transform("transform");
            const FieldPath field(transform, it.key());
            SceneValue value;
            if (it.key() == "position" || it.key() == "scale") {
                if (!reader_.read(it.value(), valueTypeOf<glm::vec3>(), field, line, value)) continue;
                (it.key() == "position" ? o.position : o.scale) = glm::vec3(value.v);
            } else if (it.key() == "rotation") {
                if (!reader_.read(it.value(), valueTypeOf<glm::quat>(), field, line, value)) continue;
                o.rotation = glm::quat(value.v.w, value.v.x, value.v.y, value.v.z);
            } else {
                sink_.error(lineOf(it.value(), line), field.str(), "unknown key (a transform has position, rotation, scale)");
            }
        }
    }

    void parseComponent(const Json& j, std::size_t index, int line, SceneObjectDesc& o) {
        line = lineOf(j, line);
        const std::string where = "components[" + std::to_string(index) + "]";
        if (!j.is_object()) {
            sink_.error(line, where, std::string(jsonKindName(j)) + " where a component belongs");
            return;
        }
        if (!j.contains("type") || !j["type"].is_string()) {
            sink_.error(line, where + ".type", "every component needs its type name");
            return;
        }
        const std::string& typeName = j["type"].get_ref<const std::string&>();
        const TypeInfo* type = TypeRegistry::instance().find(typeName);
        if (!type) {
            sink_.error(line, where + ".type", "unknown component type '" + typeName + "'");
            return;
        }
        if (type == &typeOf<Transform>()) {
            sink_.error(line, where + ".type", "the Transform is set by the object's 'transform' block");
            return;
        }
        if (!type->factory || !type->isA(typeOf<Component>())) {
            sink_.error(line, where + ".type", "type '" + typeName + "' cannot be added from data (it is abstract or not a component)");
            return;
        }
        SceneComponentDesc c;
        c.type = type;
        c.line = line;
        bool ok = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            const Json& v = it.value();
            const int at = lineOf(v, line);
            if (k == "type") continue;
            if (k == "enabled") {
                if (v.is_boolean()) {
                    c.enabled = v.get<bool>();
                } else {
                    sink_.error(at, typeName + ".enabled", std::string(jsonKindName(v)) + " where a bool belongs");
                    ok = false;
                }
            } else if (k == "fields") {
                if (!v.is_object()) {
                    sink_.error(at, typeName + ".fields", std::string(jsonKindName(v)) + " where an object belongs");
                    ok = false;
                    continue;
                }
                c.fields.reserve(v.size());
                for (auto f = v.begin(); f != v.end(); ++f) {
                    const FieldPath component(typeName);
                    const FieldPath field(component, f.key());
                    const FieldInfo* info = type->findField(f.key());
                    if (!info) {
                        sink_.error(lineOf(f.value(), at), field.str(), "unknown field of " + typeName);
                        ok = false;
                        continue;
                    }
                    SceneFieldDesc fd{info, {}};
                    if (reader_.read(f.value(), *info->type, field, at, fd.value)) c.fields.push_back(std::move(fd));
                    else ok = false;
                }
            } else {
                sink_.error(at, where + "." + k, "unknown key of a component (it has type, enabled, fields)");
                ok = false;
            }
        }
        if (ok) o.components.push_back(std::move(c));
    }

    // Parents, children in file order, roots; refuses unknown parents and parent loops.
    void link() {
        auto& objects = out_.objects;
        std::vector<std::uint8_t> state(objects.size(), 0);  // 0 unseen, 1 on the walk, 2 done
        for (std::size_t i = 0; i < objects.size(); ++i) {
            SceneObjectDesc& o = objects[i];
            if (o.parent == 0) continue;
            if (out_.indexOf(o.parent) == objects.size()) {
                nameObject(i);
                sink_.error(o.line, "parent", "no object with id " + std::to_string(o.parent) + " in this file");
                o.parent = 0;
            } else if (o.parent == o.id) {
                nameObject(i);
                sink_.error(o.line, "parent", "an object cannot be its own parent");
                o.parent = 0;
            }
        }
        std::vector<std::size_t> walk;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            walk.clear();
            std::size_t at = i;
            while (state[at] == 0) {
                state[at] = 1;
                walk.push_back(at);
                if (objects[at].parent == 0) break;
                at = out_.indexOf(objects[at].parent);
            }
            if (state[at] == 1 && objects[at].parent != 0) {
                nameObject(at);
                sink_.error(objects[at].line, "parent", "the parents form a loop");
                for (std::size_t w : walk) objects[w].parent = 0;
            }
            for (std::size_t w : walk) state[w] = 2;
        }
        sink_.clearObject();
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (objects[i].parent == 0) out_.roots.push_back(i);
            else objects[out_.indexOf(objects[i].parent)].children.push_back(i);
        }
    }

    bool hasComponentFor(const SceneObjectDesc& target, const TypeInfo& wanted) const {
        if (&wanted == &typeOf<Transform>() || &wanted == &typeOf<Component>()) return true;
        for (const SceneComponentDesc& c : target.components)
            if (c.type->isA(wanted)) return true;
        return false;
    }

    void checkRefs() {
        for (const RefUse& r : reader_.refs()) {
            const std::size_t t = out_.indexOf(r.id);
            if (t == out_.objects.size()) {
                nameObject(r.object);
                sink_.error(r.line, r.field, "refers to id " + std::to_string(r.id) + ", which no object of this file has");
                continue;
            }
            const SceneObjectDesc& target = out_.objects[t];
            std::string wantedName = r.component;
            if (r.type && r.type->refTargetName) wantedName = r.type->refTargetName();
            if (wantedName.empty() || wantedName == "GameObject") continue;
            const TypeInfo* wanted = TypeRegistry::instance().find(wantedName);
            if (!wanted) {
                // A ref to a C++ type that is not registered is checked when the scene is built.
                if (r.type) continue;
                nameObject(r.object);
                sink_.error(r.line, r.field, "unknown component type '" + wantedName + "'");
                continue;
            }
            if (!hasComponentFor(target, *wanted)) {
                nameObject(r.object);
                sink_.error(r.line, r.field,
                            "object '" + target.name + "' (id " + std::to_string(target.id) + ") has no " + wantedName);
            }
        }
        sink_.clearObject();
    }

    // The same checks binding makes at build time, here with every problem of the file at once.
    void checkCalls() {
        for (const CallUse& use : reader_.calls()) {
            const SceneCallDesc& c = use.call;
            const std::size_t t = out_.indexOf(c.target);
            if (t == out_.objects.size()) continue;  // reported with the references
            nameObject(use.object);
            const std::string call = c.component + "." + c.method;
            const TypeInfo* type = TypeRegistry::instance().find(c.component);
            if (!type) {
                sink_.eventCallWarning(c.line, use.field, "event call to unknown component type '" + c.component +
                                                              "' (method '" + c.method + "'); the call will be skipped");
                continue;
            }
            const MethodInfo* m = type->findMethod(c.method);
            if (!m) {
                sink_.eventCallWarning(c.line, use.field, "component type '" + c.component + "' has no method '" +
                                                              c.method + "' that data may call; the call will be skipped");
                continue;
            }
            if (c.mode == EventArgMode::Fixed && m->arg != ArgKind::None && m->arg != c.fixed.kind) {
                sink_.eventCallWarning(c.line, use.field,
                                       call + " takes " + argKindName(m->arg) + " but the event gives " +
                                           argKindName(c.fixed.kind) + "; the call will be skipped");
                continue;
            }
            const SceneObjectDesc& target = out_.objects[t];
            if (c.component != "GameObject" && !hasComponentFor(target, *type))
                sink_.eventCallWarning(c.line, use.field,
                                       "event call " + call + " targets '" + target.name + "' (id " +
                                           std::to_string(target.id) + "), which has no " + c.component +
                                           "; the call will be skipped");
        }
        sink_.clearObject();
    }

    void checkTemplateShape() {
        if (out_.roots.empty()) {
            sink_.error(1, "objects", "a template file needs one root object");
            return;
        }
        for (std::size_t i = 1; i < out_.roots.size(); ++i) {
            nameObject(out_.roots[i]);
            sink_.error(out_.objects[out_.roots[i]].line, "parent",
                        "a template file holds one tree; this is a second root object");
        }
        sink_.clearObject();
    }

    const JsonDocument& doc_;
    IssueSink& sink_;
    const ProjectSettings& settings_;
    SceneValueReader reader_;
    SceneDescription& out_;
};

}  // namespace

SceneParser::SceneParser(const ProjectSettings& settings, const ContentRoots& roots)
    : settings_(settings), roots_(roots) {}

SceneDescription SceneParser::parse(std::string_view text, const std::string& file, bool asTemplate,
                                    std::vector<SceneIssue>& issues) const {
    SceneDescription out;
    out.file = file;
    IssueSink sink(file, issues);
    JsonDocument doc;
    if (!doc.parse(text)) {
        std::string message = doc.error();
        if (doc.errorColumn() > 0) message += " (column " + std::to_string(doc.errorColumn()) + ")";
        sink.error(doc.errorLine(), "", "invalid JSON: " + message);
        return out;
    }
    FileParser(doc, sink, settings_, roots_, out).run(asTemplate);
    return out;
}

}  // namespace platform
