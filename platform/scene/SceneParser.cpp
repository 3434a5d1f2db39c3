/*
 * Turns the JSON text of a scene or template file into a flat SceneDescription and reports what is
 * wrong with it as SceneIssues. SceneParser::parse sets up a PlacementContext and one FileParser;
 * a placed template goes through parseFile to a FileParser of its own that shares the context, and
 * its objects are then copied into the placing file under the instance's id. Objects are read
 * first; parents, references, event calls and exports are checked once they are all there. Most
 * problems do not stop the parse, so one run can list many, and the caller judges the result by
 * its issues.
 */
#include "platform/scene/SceneParser.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "platform/core/Transform.h"
#include "platform/scene/IssueSink.h"
#include "platform/scene/JsonDocument.h"
#include "platform/scene/SceneIds.h"
#include "platform/scene/SceneValueReader.h"
#include "platform/scene/TextFile.h"

namespace platform {
namespace {

// What the parses of one file and the templates it places share: the templates parsed so far
// (null when they have errors) and the chain of templates being placed, to refuse cycles.
struct PlacementContext {
    const ProjectSettings& settings;
    std::vector<SceneIssue>& issues;
    // Keyed by the resolved path. A template with errors is kept as null, so its problems are
    // listed once however many placements use it; each placement then adds just its own error.
    std::unordered_map<std::string, std::shared_ptr<const SceneDescription>> parsed;
    // Files open right now, outermost first. A template leaves the chain when its parse ends, so
    // placing one template twice side by side is no cycle.
    std::vector<std::string> chain;
};

// Declared ahead because FileParser and parseFile call each other: placing a template parses its
// file, which may place further templates.
std::shared_ptr<const SceneDescription> parseFile(std::string_view text, const std::string& file, bool asTemplate,
                                                  const ContentRoots& roots, PlacementContext& context);

// One parse of one file.
class FileParser {
public:
    FileParser(const JsonDocument& doc, IssueSink& sink, PlacementContext& context, const ContentRoots& roots,
               SceneDescription& out)
        : doc_(doc), sink_(sink), settings_(context.settings), context_(context), roots_(roots),
          reader_(doc, sink, roots, context.settings), out_(out) {}

    // Reads all objects first and checks afterwards, since a parent or reference may name an
    // object written further down. A wrong format is reported and the parse goes on; without an
    // 'objects' array there is nothing to go on with. link comes before checkTemplateShape, which
    // needs its roots, and checkRefs covers the unknown call targets that checkCalls passes over.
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
        // Room for the objects written here. Placed templates add more, so the vector can still
        // move, and code that may place one has to hold indexes, not references.
        out_.objects.reserve(objects.size());
        out_.byId.reserve(objects.size());
        for (std::size_t i = 0; i < objects.size(); ++i) parseObject(objects[i], "objects[" + std::to_string(i) + "]", {});
        sink_.clearObject();
        link();
        checkRefs();
        checkCalls();
        checkExports();
        // Skipped after errors because link turns an object with a refused parent into a root,
        // which would then be reported a second time as an extra root.
        if (asTemplate && !sink_.hasErrors()) checkTemplateShape();
        for (TemplateUse& t : reader_.templates()) addTemplateUse(std::move(t));
    }

private:
    // Added objects of a placed template: ids and parents inside the instance.
    struct Scope {
        std::string prefix;         // "<instance id>/"
        std::string defaultParent;  // the instance root
    };

    int lineOf(const Json& v, int fallback) const {
        const int l = doc_.lineOf(v);
        return l > 0 ? l : fallback;
    }

    // For the checks that run after the objects are read, when the sink no longer points at the
    // object a problem belongs to.
    void nameObject(std::size_t index) {
        const SceneObjectDesc& o = out_.objects[index];
        sink_.setObject(o.name, o.id);
    }

    void addTemplateUse(TemplateUse t) {
        for (const TemplateUse& u : out_.templates)
            if (u.key == t.key) return;
        out_.templates.push_back(std::move(t));
    }

    // The id as written: a positive integer (the older form) or a string of [A-Za-z0-9_.-].
    bool readOwnId(const Json& id, int line, std::string& out) {
        // Numbers become text, so 7 and "7" are the same id and clash as duplicates. 0, negative
        // and fractional numbers are refused.
        if (id.is_number_unsigned() && id.get<std::uint64_t>() > 0) {
            out = std::to_string(id.get<std::uint64_t>());
            return true;
        }
        if (id.is_string() && isSceneId(id.get_ref<const std::string&>())) {
            out = id.get<std::string>();
            return true;
        }
        sink_.error(lineOf(id, line), "id",
                    (id.is_string() ? "'" + id.get<std::string>() + "'" : std::string(jsonKindName(id))) +
                        " is not an id (a non-empty string of letters, digits, '_', '.' and '-')");
        return false;
    }

    // Claims `id` for the object at `index`; false (reported) when another object has it.
    void claimId(const std::string& id, std::size_t index, int line) {
        // emplace leaves the first owner in place, so later lookups of the id lead to the first
        // object. An empty file means the other object is written in this file; one copied from a
        // template carries the template's file.
        auto [it, inserted] = out_.byId.emplace(id, index);
        if (!inserted)
            sink_.error(line, "id",
                        "duplicate id " + id + " (also object '" + out_.objects[it->second].name + "' on line " +
                            std::to_string(out_.objects[it->second].line) +
                            (out_.objects[it->second].file.empty() ? "" : " of " + out_.objects[it->second].file) + ")");
    }

    // Adds the entry before checking anything, so a broken object still takes its index. An object
    // with a missing or refused id is kept with an empty id, and its other keys are still read so
    // that their problems are reported too.
    void parseObject(const Json& j, const std::string& where, const Scope& scope) {
        const std::size_t index = out_.objects.size();
        out_.objects.emplace_back();
        reader_.setObject(index);
        SceneObjectDesc& o = out_.objects[index];
        o.line = lineOf(j, 1);
        sink_.clearObject();
        if (!j.is_object()) {
            sink_.error(o.line, where, std::string(jsonKindName(j)) + " where an object belongs");
            return;
        }
        // Name and id are read ahead of the other keys so that messages about those keys can carry
        // them, whatever order the keys come in.
        if (j.contains("name") && j["name"].is_string()) o.name = j["name"].get<std::string>();
        sink_.setObject(o.name, "");
        if (!j.contains("id")) {
            sink_.error(o.line, "id", "missing; every object needs an id, unique in the file");
        } else if (std::string id; readOwnId(j["id"], o.line, id)) {
            o.id = scope.prefix + id;
            sink_.setObject(o.name, o.id);
            claimId(o.id, index, lineOf(j["id"], o.line));
        }
        o.parent = scope.defaultParent;
        // The default parent is already set, and copyTemplate saves and restores it. o must not be
        // used after this call, as copying the template can move the vector.
        if (j.contains("template")) return parsePlacement(j, index, scope);
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            const Json& v = it.value();
            const int line = lineOf(v, o.line);
            if (k == "id") continue;
            if (k == "parent") {
                parseParent(v, line, scope, out_.objects[index]);
            } else if (k == "components") {
                parseComponents(v, line, index);
            } else if (!parseCommon(k, v, line, out_.objects[index])) {
                sink_.error(line, k,
                            "unknown key of an object (it has id, name, tag, layer, active, parent, transform, export, "
                            "components; or template, overrides, add to place a template)");
            }
        }
    }

    // Keys an object, a placed template and an override share. False for another key.
    bool parseCommon(const std::string& k, const Json& v, int line, SceneObjectDesc& o) {
        // True means the key is known, even when its value was refused and reported, so the caller
        // does not add an 'unknown key' message. A refused value leaves the field as it was: for a
        // placement or an override, as the template has it.
        if (k == "name") {
            if (v.is_string()) o.name = v.get<std::string>();
            else sink_.error(line, "name", std::string(jsonKindName(v)) + " where a string belongs");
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
        } else if (k == "transform") {
            parseTransform(v, line, o);
        } else if (k == "export") {
            // null matters for placements and overrides: it drops the export name copied from the
            // template. Without that, a template with an exported object, placed twice, would
            // declare the name twice and fail in checkExports.
            if (v.is_string() && isSceneId(v.get_ref<const std::string&>())) o.exportName = v.get<std::string>();
            else if (v.is_null()) o.exportName.clear();
            else sink_.error(line, "export", "an export is a name of letters, digits, '_', '.' and '-' (or null for none)");
        } else {
            return false;
        }
        return true;
    }

    void parseParent(const Json& v, int line, const Scope& scope, SceneObjectDesc& o) {
        // Only the spelling is settled here; link looks the id up once all objects are read.
        // Inside the instance 'hud' the prefix is 'hud/', so 7 becomes 'hud/7', 'panel/icon'
        // becomes 'hud/panel/icon', and null means 'hud' itself. At file level null means a root.
        if (v.is_null()) {
            o.parent = scope.defaultParent;
        } else if (v.is_number_unsigned() && v.get<std::uint64_t>() > 0) {
            o.parent = scope.prefix + std::to_string(v.get<std::uint64_t>());
        } else if (v.is_string() && isScenePath(v.get_ref<const std::string&>())) {
            o.parent = scope.prefix + v.get<std::string>();
        } else {
            sink_.error(line, "parent", std::string(jsonKindName(v)) + " where a parent id or null belongs");
        }
    }

    void parseComponents(const Json& v, int line, std::size_t index) {
        if (!v.is_array()) {
            sink_.error(line, "components", std::string(jsonKindName(v)) + " where an array belongs");
            return;
        }
        // Set again because parsing other objects may have moved the reader on; it records
        // references under this index. Components are appended, so those a template brought stay.
        reader_.setObject(index);
        out_.objects[index].components.reserve(out_.objects[index].components.size() + v.size());
        for (std::size_t c = 0; c < v.size(); ++c) parseComponent(v[c], c, line, index);
    }

    void parseLayer(const Json& v, int line, SceneObjectDesc& o) {
        if (v.is_number_integer()) {
            // Read as 64 bits before the range test, so a number such as 4294967297 is refused and
            // not cut down to layer 1.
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
        // Keys that are absent or refused leave their part alone, so a placement that gives just a
        // position keeps the template's rotation and scale.
        for (auto it = v.begin(); it != v.end(); ++it) {
            const FieldPath transform("transform");
            const FieldPath field(transform, it.key());
            SceneValue value;
            if (it.key() == "position" || it.key() == "scale") {
                if (!reader_.read(it.value(), valueTypeOf<glm::vec3>(), field, line, value)) continue;
                (it.key() == "position" ? o.position : o.scale) = glm::vec3(value.v);
            } else if (it.key() == "rotation") {
                if (!reader_.read(it.value(), valueTypeOf<glm::quat>(), field, line, value)) continue;
                // value.v holds x, y, z, w while glm::quat takes w first: (0, 0, 0, 1) gives the
                // identity rotation.
                o.rotation = glm::quat(value.v.w, value.v.x, value.v.y, value.v.z);
            } else {
                sink_.error(lineOf(it.value(), line), field.str(), "unknown key (a transform has position, rotation, scale)");
            }
        }
    }

    void parseComponent(const Json& j, std::size_t index, int line, std::size_t object) {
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
        // Built aside and added only when all its keys were good, so a component with a refused
        // field is left out whole. The loops go on after a problem to report the others as well.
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
        if (ok) out_.objects[object].components.push_back(std::move(c));
    }

    // {"id": "hud", "template": "templates/Hud.json", ...}: the template's objects, copied in
    // with their ids under "hud/", then the instance's own settings and overrides on top.
    void parsePlacement(const Json& j, std::size_t index, const Scope& scope) {
        // The template is copied in first and the instance's keys are applied to the copy, so they
        // win whatever their order in the file. With no usable template the object stays as
        // parseObject left it, id and parent included, so objects that name it as their parent
        // cause no further errors.
        const int line = out_.objects[index].line;
        // A copy, since copyTemplate resizes the vector that owns the string.
        const std::string instance = out_.objects[index].id;
        const Json& path = j["template"];
        std::shared_ptr<const SceneDescription> t = placedTemplate(path, lineOf(path, line));
        if (!t) return;
        placed_ = path.get<std::string>();
        // Without a written name, anything here is the default of SceneObjectDesc. Clearing it
        // makes copyTemplate keep the name of the template's root.
        if (!out_.objects[index].name.empty() && !j.contains("name")) out_.objects[index].name.clear();
        copyTemplate(*t, index, instance);
        // Made before the keys are read, because an 'add' entry that places another template
        // overwrites copied_. A template that parsed without errors has one root, and its id maps
        // to the placement itself, as copied_ holds no index for it.
        std::unordered_map<std::string, std::size_t> inside;  // template id -> index here
        for (std::size_t k = 0; k < t->objects.size(); ++k)
            inside.emplace(t->objects[k].id, k == t->roots.front() ? index : copied_[k]);
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            const Json& v = it.value();
            const int at = lineOf(v, line);
            if (k == "id" || k == "template") continue;
            // Reset for each key: overrides and added objects point the sink elsewhere, and 'name'
            // may have changed the name.
            sink_.setObject(out_.objects[index].name, instance);
            if (k == "parent") {
                parseParent(v, at, scope, out_.objects[index]);
            } else if (k == "components") {
                parseComponents(v, at, index);
            } else if (k == "overrides") {
                parseOverrides(v, at, *t, inside, instance);
            } else if (k == "add") {
                if (!v.is_array()) {
                    sink_.error(at, "add", std::string(jsonKindName(v)) + " where an array of objects belongs");
                    continue;
                }
                // For the instance 'hud', an added 'clock' gets the id 'hud/clock' and hangs under
                // 'hud' unless it names a parent. Reusing an id of the template, say 'icon', is
                // reported as a duplicate of 'hud/icon'.
                const Scope scope{instance + "/", instance};
                for (std::size_t a = 0; a < v.size(); ++a) parseObject(v[a], "add[" + std::to_string(a) + "]", scope);
            } else if (!parseCommon(k, v, at, out_.objects[index])) {
                sink_.error(at, k,
                            "unknown key of a placed template (it has id, template, name, tag, layer, active, parent, "
                            "transform, export, components, overrides, add)");
            }
        }
        sink_.clearObject();
    }

    std::shared_ptr<const SceneDescription> placedTemplate(const Json& path, int line) {
        if (!path.is_string()) {
            sink_.error(line, "template", std::string(jsonKindName(path)) + " where a template path belongs");
            return nullptr;
        }
        const std::string& written = path.get_ref<const std::string&>();
        std::string problem;
        const std::optional<ResolvedPath> p = roots_.resolve(written, problem);
        if (!p) {
            sink_.error(line, "template", problem);
            return nullptr;
        }
        if (!p->exists) {
            sink_.error(line, "template", "template '" + written + "' does not exist");
            return nullptr;
        }
        // Has to come before the lookup in parsed: a template still being parsed is not in there
        // yet, so a cycle would recurse without end. With the chain A, B, C and C placing B, the
        // match is at 1 and the message ends in 'B -> C -> B'.
        for (std::size_t i = 0; i < context_.chain.size(); ++i) {
            if (context_.chain[i] != p->key) continue;
            std::string chain;
            for (std::size_t c = i; c < context_.chain.size(); ++c) chain += context_.chain[c] + " -> ";
            sink_.error(line, "template", "templates place each other in a cycle: " + chain + p->key);
            return nullptr;
        }
        auto known = context_.parsed.find(p->key);
        if (known == context_.parsed.end()) {
            std::string text;
            std::shared_ptr<const SceneDescription> parsed;
            if (const TextFileStatus read = readTextFile(p->file, text, kMaxSceneFileBytes); read != TextFileStatus::Read) {
                sink_.error(line, "template", describeTextFileProblem(read, "the template file", p->file, kMaxSceneFileBytes));
            } else {
                // The game's own templates resolve their paths in the game's folder, never a package's.
                const ContentRoots roots = p->package.empty() ? roots_.gameOnly() : roots_;
                context_.chain.push_back(p->key);
                parsed = parseFile(text, p->key, true, roots, context_);
                context_.chain.pop_back();
            }
            // Assigned anew because parseFile may have added nested templates to the map, and a
            // rehash invalidates the iterator found before.
            known = context_.parsed.emplace(p->key, std::move(parsed)).first;
        }
        if (!known->second) sink_.error(line, "template", "template '" + written + "' has errors (listed with its file)");
        return known->second;
    }

    static std::string inInstance(const std::string& instance, const std::string& rootId, const std::string& id) {
        // Gives a template's id as seen from the placing file. With the instance 'hud' and the
        // root 'panel', 'panel' becomes 'hud', 'icon' becomes 'hud/icon', and 'box/lid' from a
        // nested placement becomes 'hud/box/lid'. Empty ids and '@Name' references name nothing
        // inside the template and stay.
        if (id.empty() || id[0] == '@') return id;
        return id == rootId ? instance : instance + "/" + id;
    }

    // Goes down through list items, nested fields and event calls, as a reference can sit at any
    // depth. One left unrenamed would keep the template's own id, which here names no object or a
    // different one.
    static void renameRefs(SceneValue& v, const std::string& instance, const std::string& rootId) {
        v.ref = inInstance(instance, rootId, v.ref);
        for (SceneValue& item : v.items) renameRefs(item, instance, rootId);
        for (SceneFieldDesc& f : v.fields) renameRefs(f.value, instance, rootId);
        for (SceneCallDesc& c : v.calls) {
            c.target = inInstance(instance, rootId, c.target);
            c.fixedObject = inInstance(instance, rootId, c.fixedObject);
        }
    }

    // The root goes to `index` (the placement), its descendants after it in the template's order.
    void copyTemplate(const SceneDescription& t, std::size_t index, const std::string& instance) {
        const std::size_t rootIndex = t.roots.front();
        const std::string& rootId = t.objects[rootIndex].id;
        // Works out the target indexes and makes room before copying, so the references taken
        // below stay valid. A template of 4 objects with its root at 1, copied when 10 objects
        // exist, gives 10, 0, 11, 12 and a new size of 13; the 0 is the root's unused slot, since
        // the root goes to index.
        copied_.assign(t.objects.size(), 0);
        const std::size_t base = out_.objects.size();
        for (std::size_t k = 0, n = 0; k < t.objects.size(); ++k)
            if (k != rootIndex) copied_[k] = base + n++;
        out_.objects.resize(base + t.objects.size() - 1);
        for (std::size_t k = 0; k < t.objects.size(); ++k) {
            const std::size_t at = k == rootIndex ? index : copied_[k];
            SceneObjectDesc& o = out_.objects[at];
            // Saved because the assignment below overwrites the whole entry, and for the root
            // these values come from the placement.
            const std::string id = o.id, parent = o.parent, name = o.name;
            const int line = o.line;
            o = t.objects[k];
            // Children are indexes into the template's list and mean nothing here; link fills them
            // again from the parents.
            o.children.clear();
            // Set only when empty, so an object from a nested template keeps the file it was
            // written in.
            if (o.file.empty()) o.file = t.file;
            for (SceneComponentDesc& c : o.components)
                for (SceneFieldDesc& f : c.fields) {
                    renameRefs(f.value, instance, rootId);
                    f.inherited = true;
                }
            if (k == rootIndex) {
                o.id = id;
                o.parent = parent;
                o.line = line;
                // Replaces the path brought along by a template root that is itself a placement,
                // so the outermost template is the one named.
                o.placed = placed_;
                if (!name.empty()) o.name = name;
                continue;
            }
            o.id = inInstance(instance, rootId, o.id);
            o.parent = inInstance(instance, rootId, o.parent);
            claimId(o.id, at, line);
        }
        // Imports hold object indexes, so they are mapped like the objects. Carrying over the
        // template's imports and template uses makes the outer description complete through all
        // levels of nesting.
        for (const SceneImport& i : t.imports)
            out_.imports.push_back({i.name, i.object == rootIndex ? index : copied_[i.object], i.field, i.line});
        for (const TemplateUse& u : t.templates) addTemplateUse(u);
    }

    // "overrides": {"<id inside the template>" (or "" for the root): {name, tag, layer, active,
    // transform, export, fields: {"Type": {field: value}}, components: [added components]}}
    void parseOverrides(const Json& v, int line, const SceneDescription& t,
                        const std::unordered_map<std::string, std::size_t>& inside, const std::string& instance) {
        if (!v.is_object()) {
            sink_.error(line, "overrides", std::string(jsonKindName(v)) + " where an object belongs");
            return;
        }
        for (auto it = v.begin(); it != v.end(); ++it) {
            const int at = lineOf(it.value(), line);
            const std::string place = "overrides." + (it.key().empty() ? std::string("\"\"") : it.key());
            // The root can be named by "" or by its own id. inside holds just the template's
            // objects, nested ones under keys such as 'box/lid', so an object from 'add' cannot be
            // overridden here.
            const auto target = it.key().empty() ? inside.find(t.objects[t.roots.front()].id) : inside.find(it.key());
            if (target == inside.end()) {
                sink_.error(at, place, "template " + t.file + " has no object with id '" + it.key() + "'");
                continue;
            }
            if (!it.value().is_object()) {
                sink_.error(at, place, std::string(jsonKindName(it.value())) + " where an object belongs");
                continue;
            }
            const std::size_t index = target->second;
            for (auto o = it.value().begin(); o != it.value().end(); ++o) {
                const int oline = lineOf(o.value(), at);
                sink_.setObject(out_.objects[index].name, out_.objects[index].id);
                // 'parent' and 'id' are not accepted: an override changes an object of the
                // template but cannot move it or give it another id.
                if (o.key() == "fields") overrideFields(o.value(), oline, index, t, place);
                else if (o.key() == "components") parseComponents(o.value(), oline, index);
                else if (!parseCommon(o.key(), o.value(), oline, out_.objects[index]))
                    sink_.error(oline, place + "." + o.key(),
                                "unknown key of an override (it has name, tag, layer, active, transform, export, fields, "
                                "components)");
            }
        }
        sink_.setObject(out_.objects[inside.at(t.objects[t.roots.front()].id)].name, instance);
    }

    void overrideFields(const Json& v, int line, std::size_t index, const SceneDescription& t, const std::string& place) {
        if (!v.is_object()) {
            sink_.error(line, place + ".fields", std::string(jsonKindName(v)) + " where {\"ComponentType\": {field: value}} belongs");
            return;
        }
        reader_.setObject(index);
        for (auto c = v.begin(); c != v.end(); ++c) {
            const int at = lineOf(c.value(), line);
            const TypeInfo* type = TypeRegistry::instance().find(c.key());
            SceneComponentDesc* component = nullptr;
            // Matches the exact type and takes the first component of it; a base type does not
            // match, and a second component of the same type cannot be reached.
            for (SceneComponentDesc& d : out_.objects[index].components)
                if (type && d.type == type) {
                    component = &d;
                    break;
                }
            if (!component) {
                sink_.error(at, place + ".fields." + c.key(),
                            type ? "object '" + out_.objects[index].name + "' of template " + t.file + " has no " + c.key()
                                 : "unknown component type '" + c.key() + "'");
                continue;
            }
            if (!c.value().is_object()) {
                sink_.error(at, place + ".fields." + c.key(), std::string(jsonKindName(c.value())) + " where an object belongs");
                continue;
            }
            for (auto f = c.value().begin(); f != c.value().end(); ++f) {
                const FieldPath componentPath(c.key());
                const FieldPath field(componentPath, f.key());
                const FieldInfo* info = type->findField(f.key());
                if (!info) {
                    sink_.error(lineOf(f.value(), at), field.str(), "unknown field of " + c.key());
                    continue;
                }
                SceneFieldDesc fd{info, {}};
                if (!reader_.read(f.value(), *info->type, field, at, fd.value)) continue;
                // Fields are told apart by the address of their FieldInfo. A value already there
                // is replaced whole, lists included, and not merged, so the field is held once.
                auto same = std::find_if(component->fields.begin(), component->fields.end(),
                                         [&](const SceneFieldDesc& d) { return d.field == info; });
                if (same == component->fields.end()) component->fields.push_back(std::move(fd));
                else *same = std::move(fd);
            }
        }
    }

    // Parents, children in file order, roots; refuses unknown parents and parent loops.
    void link() {
        auto& objects = out_.objects;
        std::vector<std::uint8_t> state(objects.size(), 0);  // 0 unseen, 1 on the walk, 2 done
        // Clears parents that lead nowhere, which makes those objects roots, so the walk below can
        // use the result of indexOf without testing it.
        for (std::size_t i = 0; i < objects.size(); ++i) {
            SceneObjectDesc& o = objects[i];
            if (o.parent.empty()) continue;
            if (out_.indexOf(o.parent) == objects.size()) {
                nameObject(i);
                sink_.error(o.line, "parent", "no object with id " + o.parent + " in this file");
                o.parent.clear();
            } else if (o.parent == o.id) {
                nameObject(i);
                sink_.error(o.line, "parent", "an object cannot be its own parent");
                o.parent.clear();
            }
        }
        std::vector<std::size_t> walk;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            walk.clear();
            std::size_t at = i;
            // Follows parents until a root or an object seen before. Meeting one marked 2 is fine;
            // meeting one marked 1 that has a parent means the walk ran into itself. With the
            // parents 0 -> 1, 1 -> 2 and 2 -> 1 the walk is 0, 1, 2, stops at 1 and reports object
            // 1; all three lose their parent, object 0 too.
            while (state[at] == 0) {
                state[at] = 1;
                walk.push_back(at);
                if (objects[at].parent.empty()) break;
                at = out_.indexOf(objects[at].parent);
            }
            if (state[at] == 1 && !objects[at].parent.empty()) {
                nameObject(at);
                sink_.error(objects[at].line, "parent", "the parents form a loop");
                for (std::size_t w : walk) objects[w].parent.clear();
            }
            for (std::size_t w : walk) state[w] = 2;
        }
        sink_.clearObject();
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (objects[i].parent.empty()) out_.roots.push_back(i);
            else objects[out_.indexOf(objects[i].parent)].children.push_back(i);
        }
    }

    bool hasComponentFor(const SceneObjectDesc& target, const TypeInfo& wanted) const {
        // Transform and Component fit any object, so no search is needed; for other types a
        // derived component counts as its base.
        if (&wanted == &typeOf<Transform>() || &wanted == &typeOf<Component>()) return true;
        for (const SceneComponentDesc& c : target.components)
            if (c.type->isA(wanted)) return true;
        return false;
    }

    void checkRefs() {
        for (const RefUse& r : reader_.refs()) {
            // A name another scene exports cannot be checked in this file, so it goes to the
            // imports without its '@'. The reader's list holds what was read from this file's
            // text; references copied from a template were checked when that was parsed.
            if (r.id[0] == '@') {
                out_.imports.push_back({r.id.substr(1), r.object, r.field, r.line});
                continue;
            }
            const std::size_t t = out_.indexOf(r.id);
            if (t == out_.objects.size()) {
                nameObject(r.object);
                sink_.error(r.line, r.field, "refers to id " + r.id + ", which no object of this file has");
                continue;
            }
            const SceneObjectDesc& target = out_.objects[t];
            std::string wantedName = r.component;
            // The target name of the field's type, if it has one, wins over r.component. No name
            // or 'GameObject' accepts any object.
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
                sink_.error(r.line, r.field, "object '" + target.name + "' (id " + target.id + ") has no " + wantedName);
            }
        }
        sink_.clearObject();
    }

    // The same checks binding makes at build time, here with every problem of the file at once.
    void checkCalls() {
        for (const CallUse& use : reader_.calls()) {
            // Problems here are warnings and not errors, so a bad call alone does not refuse the
            // file. For an '@' target t is set to the size of the list, and the method and a fixed
            // argument are checked but not the target's components.
            const SceneCallDesc& c = use.call;
            const bool elsewhere = c.target[0] == '@';
            const std::size_t t = elsewhere ? out_.objects.size() : out_.indexOf(c.target);
            if (t == out_.objects.size() && !elsewhere) continue;  // reported with the references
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
            if (c.mode == EventArgMode::Fixed && !argFits(m->arg, c.fixed.kind)) {
                sink_.eventCallWarning(c.line, use.field,
                                       call + " takes " + argKindName(m->arg) + " but the event gives " +
                                           argKindName(c.fixed.kind) + "; the call will be skipped");
                continue;
            }
            if (elsewhere) continue;  // its target is checked when the other scene is there
            const SceneObjectDesc& target = out_.objects[t];
            if (c.component != "GameObject" && !hasComponentFor(target, *type))
                sink_.eventCallWarning(c.line, use.field,
                                       "event call " + call + " targets '" + target.name + "' (id " + target.id +
                                           "), which has no " + c.component + "; the call will be skipped");
        }
        sink_.clearObject();
    }

    void checkExports() {
        // Looks at objects copied from templates as well. seen keeps the first object with a name,
        // so a third use is reported against the first too.
        std::unordered_map<std::string, std::size_t> seen;
        for (std::size_t i = 0; i < out_.objects.size(); ++i) {
            const SceneObjectDesc& o = out_.objects[i];
            if (o.exportName.empty()) continue;
            auto [it, inserted] = seen.emplace(o.exportName, i);
            if (inserted) continue;
            nameObject(i);
            const SceneObjectDesc& first = out_.objects[it->second];
            sink_.error(o.line, "export",
                        "export '" + o.exportName + "' is declared twice in this file (also object '" + first.name +
                            "' (id " + first.id + ") on line " + std::to_string(first.line) + ")");
        }
        sink_.clearObject();
    }

    void checkTemplateShape() {
        // Placements use roots.front() without a test and treat it as the top of the whole tree,
        // so a template with no root or with several is refused here.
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
    PlacementContext& context_;
    const ContentRoots& roots_;
    SceneValueReader reader_;
    SceneDescription& out_;
    std::vector<std::size_t> copied_;  // the last placement: template index -> index here
    std::string placed_;               // the last placement: its template's path
};

std::shared_ptr<const SceneDescription> parseFile(std::string_view text, const std::string& file, bool asTemplate,
                                                  const ContentRoots& roots, PlacementContext& context) {
    // The result is null when the file has an error, while warnings let it pass. The issues land
    // in the list shared with the placing file, but under this file's name. The description is
    // const because all placements of the template copy from the same one.
    auto out = std::make_shared<SceneDescription>();
    out->file = file;
    IssueSink sink(file, context.issues);
    JsonDocument doc;
    if (!doc.parse(text)) {
        std::string message = doc.error();
        if (doc.errorColumn() > 0) message += " (column " + std::to_string(doc.errorColumn()) + ")";
        sink.error(doc.errorLine(), "", "invalid JSON: " + message);
        return nullptr;
    }
    FileParser(doc, sink, context, roots, *out).run(asTemplate);
    if (sink.hasErrors()) return nullptr;
    return out;
}

}  // namespace

SceneParser::SceneParser(const ProjectSettings& settings, const ContentRoots& roots)
    : settings_(settings), roots_(roots) {}

SceneDescription SceneParser::parse(std::string_view text, const std::string& file, bool asTemplate,
                                    std::vector<SceneIssue>& issues) const {
    // Unlike parseFile this returns a description in any case: with just file set for invalid
    // JSON, or with refused parts left out. The caller has to look at issues before using it.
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
    // Parsed templates are shared within this one call and read again in the next. The chain
    // starts with the file itself, so a template that places it back under the same key is refused
    // as a cycle.
    PlacementContext context{settings_, issues, {}, {file}};
    FileParser(doc, sink, context, roots_, out).run(asTemplate);
    return out;
}

}  // namespace platform
