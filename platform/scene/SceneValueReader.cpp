/*
 * Turns the JSON of one field into a typed SceneValue. read() switches on the kind of the
 * ValueType and calls itself for list elements and record fields, while events, paths and layer
 * masks go through helpers. References, templates and event calls are also gathered in refs_,
 * templates_ and calls_ along the way; references and calls carry the object index from
 * setObject(), so that index has to be set before an object's fields are read. A value that does
 * not fit is reported to the sink and yields false, but its siblings in a list, record or event
 * are still read, so one pass can report several problems.
 */
#include "platform/scene/SceneValueReader.h"

#include <climits>
#include <cmath>
#include <limits>

#include "platform/core/Math.h"
#include "platform/scene/SceneIds.h"

namespace platform {
namespace {

// Takes integers as well as decimals. The limit is float's range, not double's, because callers
// narrow the result with float(d): 1e39 is a valid double but is refused here. `out` may already
// be written when this returns false.
bool finiteNumber(const Json& j, double& out) {
    if (!j.is_number()) return false;
    out = j.get<double>();
    return std::isfinite(out) && std::fabs(out) <= double(std::numeric_limits<float>::max());
}

// An integer in int's range; a number like 3.0 counts as 3.
bool integerValue(const Json& j, int& out) {
    // The unsigned case has to come first, because the JSON library also counts unsigned numbers
    // as integers. Read as int64, 18446744073709551615 would turn into -1 and slip through the
    // range check below.
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > std::uint64_t(INT_MAX)) return false;
        out = int(v);
        return true;
    }
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v < INT_MIN || v > INT_MAX) return false;
        out = int(v);
        return true;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // The range is checked before the cast because converting an out-of-range double to int is
        // undefined. 3.0 passes, 3.5 fails the floor test and 2147483648.0 is one above INT_MAX.
        if (!std::isfinite(d) || d != std::floor(d) || d < INT_MIN || d > INT_MAX) return false;
        out = int(d);
        return true;
    }
    return false;
}

// Fills the first `count` components and leaves the others as the caller set them, which the
// colour case relies on for its alpha. maxCount must not exceed 4, the size of `out`. A bad
// element stops the loop with the earlier components already written.
bool numbers(const Json& j, std::size_t minCount, std::size_t maxCount, glm::vec4& out, std::size_t& count) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    count = j.size();
    for (std::size_t i = 0; i < count; ++i) {
        double d = 0;
        if (!finiteNumber(j[i], d)) return false;
        out[glm::length_t(i)] = float(d);
    }
    return true;
}

// Returns -1 for anything that is not a hex digit, so a caller has to test the sign before using
// the result.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads two digits per channel and scales them to 0..1: "#ff8000" gives 255/255, 128/255 and 0, or
// about (1, 0.502, 0), with alpha 1. The length test leaves an even number of digits after '#', so
// s[i + 1] stays inside the string.
bool hexColor(const std::string& s, glm::vec4& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Set before the loop so that the six-digit form is opaque; with eight digits the fourth pass
    // overwrites it.
    out.a = 1.f;
    for (std::size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
        const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out[glm::length_t(c)] = float(hi * 16 + lo) / 255.f;
    }
    return true;
}

// Joins the names in the order of the enumerators, for the error messages about a value that
// matches none of them.
std::string enumChoices(const ValueType& type) {
    std::string out;
    for (const auto& [name, value] : type.enumerators) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

}  // namespace

// Signed and unsigned integers share one wording, since the difference comes from how the number
// was parsed and means nothing to someone editing the file. A literal such as 3.0 is a float to
// the parser and is named "a number".
const char* jsonKindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "a value";
    }
}

SceneValueReader::SceneValueReader(const JsonDocument& doc, IssueSink& sink, const ContentRoots& roots,
                                   const ProjectSettings& settings)
    : doc_(doc), sink_(sink), roots_(roots), settings_(settings) {}

// A result of 0 or less from the document means it has no line for this value. The fallback is
// usually the line of the enclosing value, so a message still points close to the problem.
int SceneValueReader::lineOf(const Json& json, int fallback) const {
    const int line = doc_.lineOf(json);
    return line > 0 ? line : fallback;
}

// Returns false in every case, so that callers can report and fail in a single return statement.
bool SceneValueReader::mismatch(const Json& json, const char* expected, const FieldPath& field, int line) {
    sink_.error(line, field.str(), std::string(jsonKindName(json)) + " where " + expected + " belongs");
    return false;
}

// Null is not an id here, so callers that allow it test for it first: read() and readArgument()
// accept null as no object, while readCall() reports it. The numbers 0, -1 and 7.0 all end in the
// mismatch at the bottom, because just positive unsigned integers are taken as ids.
bool SceneValueReader::readId(const Json& json, const FieldPath& field, int line, std::string& id) {
    // Integer ids are the older spelling of the same ids: 7 and "7" name one object.
    if (json.is_number_unsigned() && json.get<std::uint64_t>() > 0) {
        // From here on the id is text, so the number 7 and the string "7" compare equal in later
        // lookups.
        id = std::to_string(json.get<std::uint64_t>());
        return true;
    }
    if (json.is_string()) {
        const std::string& s = json.get_ref<const std::string&>();
        if (isScenePath(s) || isExportRef(s)) {
            id = s;
            return true;
        }
        sink_.error(line, field.str(),
                    "'" + s + "' is not an object id ([A-Za-z0-9_.-], '/' into a placed template, '@' for another scene's name)");
        return false;
    }
    return mismatch(json, "an object id or null", field, line);
}

// `out` keeps a pointer to `type`, so the type description must outlive the value. After a false
// return `out` may be partly filled and should not be used as a complete value.
bool SceneValueReader::read(const Json& json, const ValueType& type, const FieldPath& field, int line,
                            SceneValue& out) {
    // The value's own line replaces the caller's, and nested reads inherit it as their fallback.
    // An element with no recorded line is therefore reported at its nearest enclosing value.
    line = lineOf(json, line);
    out.type = &type;
    out.line = line;
    std::size_t count = 0;
    switch (type.kind) {
        case ValueKind::Int:
            if (integerValue(json, out.i)) return true;
            // Separates a number that cannot be an int, such as 2.5 or 3000000000, from a value of
            // another kind, so that the message can quote the number.
            if (json.is_number()) {
                sink_.error(line, field.str(), "the number " + json.dump() + " is not an int");
                return false;
            }
            return mismatch(json, "an int", field, line);
        case ValueKind::Float: {
            double d = 0;
            if (finiteNumber(json, d)) {
                out.f = float(d);
                return true;
            }
            if (json.is_number()) {
                sink_.error(line, field.str(), "the number " + json.dump() + " is out of range for a float");
                return false;
            }
            return mismatch(json, "a float", field, line);
        }
        case ValueKind::Bool:
            if (!json.is_boolean()) return mismatch(json, "a bool", field, line);
            // Bools have no slot of their own in SceneValue here; they share the int member with
            // Int, Enum and LayerMask.
            out.i = json.get<bool>() ? 1 : 0;
            return true;
        case ValueKind::String:
            if (!json.is_string()) return mismatch(json, "a string", field, line);
            out.text = json.get<std::string>();
            return true;
        case ValueKind::Enum:
            // Names are compared exactly, including case. The stored result is the enumerator's
            // number, so a name and its number lead to the same SceneValue.
            if (json.is_string()) {
                const std::string& name = json.get_ref<const std::string&>();
                for (const auto& [n, v] : type.enumerators)
                    if (n == name) {
                        out.i = v;
                        return true;
                    }
                sink_.error(line, field.str(), "'" + name + "' is not one of " + enumChoices(type));
                return false;
            }
            // A number is accepted when some enumerator has that value. out.i is assigned before
            // the search, so it holds the rejected number when the search fails.
            if (integerValue(json, out.i)) {
                for (const auto& [n, v] : type.enumerators)
                    if (v == out.i) return true;
                sink_.error(line, field.str(), "no value " + std::to_string(out.i) + " among " + enumChoices(type));
                return false;
            }
            return mismatch(json, "an enum name", field, line);
        case ValueKind::Vec2:
            if (numbers(json, 2, 2, out.v, count)) return true;
            return mismatch(json, "an array of 2 numbers", field, line);
        case ValueKind::Vec3:
            if (numbers(json, 3, 3, out.v, count)) return true;
            return mismatch(json, "an array of 3 numbers", field, line);
        case ValueKind::Vec4:
            if (numbers(json, 4, 4, out.v, count)) return true;
            return mismatch(json, "an array of 4 numbers", field, line);
        case ValueKind::Quat: {
            if (!numbers(json, 3, 4, out.v, count))
                return mismatch(json, "a rotation ([x, y, z] degrees or a quaternion [x, y, z, w])", field, line);
            // Three numbers are Euler angles in degrees, four are a quaternion. The file stores x,
            // y, z, w but this constructor takes w first, so [0, 0, 0, 1] has to be passed as (1,
            // 0, 0, 0) to mean no rotation.
            glm::quat q = count == 3 ? eulerToQuat(glm::vec3(out.v)) : glm::quat(out.v.w, out.v.x, out.v.y, out.v.z);
            // Checked before normalising, because a quaternion of almost no length has no
            // direction to recover. [0, 0, 0, 0] is reported, while [0, 0, 0, 2] passes and is
            // stored as [0, 0, 0, 1].
            if (glm::length(q) < 1e-6f) {
                sink_.error(line, field.str(), "a quaternion of length 0 is not a rotation");
                return false;
            }
            q = glm::normalize(q);
            out.v = {q.x, q.y, q.z, q.w};
            return true;
        }
        case ValueKind::Color:
            if (json.is_string()) {
                if (hexColor(json.get_ref<const std::string&>(), out.v)) return true;
                sink_.error(line, field.str(), "colour '" + json.get<std::string>() + "' is not #rrggbb or #rrggbbaa");
                return false;
            }
            // Has to precede numbers(), which leaves the fourth component alone when the array has
            // three entries. Channels given as an array are not clamped, so a value above 1 is
            // kept as written.
            out.v.a = 1.f;
            if (numbers(json, 3, 4, out.v, count)) return true;
            return mismatch(json, "a colour ([r, g, b], [r, g, b, a] or \"#rrggbb\")", field, line);
        case ValueKind::Ref:
            // Null means no object. It succeeds without a RefUse, so nothing is left to check for
            // it later.
            if (json.is_null()) return true;
            if (!readId(json, field, line, out.ref)) return false;
            // At this point just the form of the id is known to be right; the object it names may
            // come later in the file. The entry keeps the field's type, the owning object and the
            // line so the later check can report on its own.
            refs_.push_back({out.ref, &type, {}, object_, field.str(), line});
            return true;
        case ValueKind::List: {
            if (!json.is_array()) return mismatch(json, "an array", field, line);
            // Sized up front so that each element lands at its own index even when an earlier one
            // fails.
            out.items.resize(json.size());
            bool ok = true;
            for (std::size_t i = 0; i < json.size(); ++i)
                ok = read(json[i], *type.element, FieldPath(field, i), line, out.items[i]) && ok;
            return ok;
        }
        case ValueKind::Record: {
            if (!json.is_object()) return mismatch(json, "an object of the record's fields", field, line);
            bool ok = true;
            for (auto it = json.begin(); it != json.end(); ++it) {
                const FieldPath sub(field, it.key());
                // An unknown key makes the record fail but does not end the loop, so further bad
                // keys are reported too. The message lists the known fields to make a misspelling
                // easy to spot.
                const FieldInfo* f = type.findField(it.key());
                if (!f) {
                    std::string known;
                    for (const FieldInfo& rf : type.fields) known += (known.empty() ? "" : ", ") + rf.name;
                    sink_.error(lineOf(it.value(), line), sub.str(), "unknown field of the record (it has " + known + ")");
                    ok = false;
                    continue;
                }
                SceneFieldDesc fd{f, {}};
                // A field is added only after it was read successfully. Fields missing from the
                // JSON get no entry and no error.
                if (read(it.value(), *f->type, sub, line, fd.value)) out.fields.push_back(std::move(fd));
                else ok = false;
            }
            return ok;
        }
        case ValueKind::Event: return readEvent(json, field, line, out);
        case ValueKind::Prefab:
        case ValueKind::Asset: return readPath(json, type, field, line, out);
        case ValueKind::LayerMask: return readLayerMask(json, field, line, out);
    }
    return false;
}

// Accepts a number or a list of layer names. An empty list gives the mask 0, and naming a layer
// twice changes nothing because the bits are or-ed together.
bool SceneValueReader::readLayerMask(const Json& json, const FieldPath& field, int line, SceneValue& out) {
    std::uint32_t bits = 0;
    if (json.is_number()) {
        if (json.is_number_unsigned() && json.get<std::uint64_t>() <= LayerMask::kAll) {
            bits = std::uint32_t(json.get<std::uint64_t>());
        } else if (json.is_number_integer() && json.get<std::int64_t>() == -1) {
            bits = LayerMask::kAll;
        } else {
            sink_.error(line, field.str(),
                        "the number " + json.dump() + " is not a layer mask (0..4294967295, or -1 for every layer)");
            return false;
        }
    } else if (json.is_array()) {
        bool ok = true;
        for (std::size_t i = 0; i < json.size(); ++i) {
            const FieldPath item(field, i);
            const int at = lineOf(json[i], line);
            if (!json[i].is_string()) {
                // mismatch() returns false, so this clears `ok` while the loop goes on to check
                // the remaining names.
                ok = mismatch(json[i], "a layer name", item, at) && ok;
                continue;
            }
            const std::string& name = json[i].get_ref<const std::string&>();
            const int layer = settings_.layerNamed(name);
            if (layer < 0) {
                sink_.error(at, item.str(), "unknown layer '" + name + "' (add it to project.json)");
                ok = false;
                continue;
            }
            // Layer n is bit n: the layers 0 and 3 give 1 | 8 = 9.
            bits |= 1u << layer;
        }
        if (!ok) return false;
    } else {
        return mismatch(json, "a list of layer names or a number", field, line);
    }
    // The int slot carries the bit pattern, not a quantity. A mask with all 32 bits set is held as
    // -1, so it has to be cast back to unsigned before it is used as a mask.
    out.i = int(bits);
    return true;
}

// Null and the empty string both mean that nothing is chosen, and neither reaches resolve(). A
// missing asset is a warning and the read succeeds, while a missing template is an error, since a
// template has to be read to build the scene.
bool SceneValueReader::readPath(const Json& json, const ValueType& type, const FieldPath& field, int line,
                                SceneValue& out) {
    const bool isTemplate = type.kind == ValueKind::Prefab;
    if (json.is_null()) return true;
    if (!json.is_string()) return mismatch(json, isTemplate ? "a template path" : "an asset path", field, line);
    out.text = json.get<std::string>();
    if (out.text.empty()) return true;
    std::string problem;
    const std::optional<ResolvedPath> p = roots_.resolve(out.text, problem);
    if (!p) {
        sink_.error(line, field.str(), problem);
        return false;
    }
    if (!isTemplate) {
        if (!p->exists) sink_.warning(line, field.str(), "asset '" + out.text + "' does not exist");
        return true;
    }
    if (!p->exists) {
        sink_.error(line, field.str(), "template '" + out.text + "' does not exist");
        return false;
    }
    // Assigned before the search below, so a second use of the same template still gets its key
    // even though nothing is queued for it.
    out.key = p->key;
    // Keeps one entry per key. Ten fields that name the same template ask for it to be read once.
    for (const TemplateUse& t : templates_)
        if (t.key == p->key) return true;
    templates_.push_back({p->key, p->file, p->package});
    return true;
}

// Calls that fail are left out of out.calls, so positions there can differ from the JSON array: if
// entry 0 is bad, entry 1 becomes out.calls[0]. The path saved in calls_ still carries the
// original index.
bool SceneValueReader::readEvent(const Json& json, const FieldPath& field, int line, SceneValue& out) {
    if (!json.is_array()) return mismatch(json, "an array of event calls", field, line);
    bool ok = true;
    for (std::size_t i = 0; i < json.size(); ++i) {
        SceneCallDesc call;
        const FieldPath at(field, i);
        if (readCall(json[i], at, lineOf(json[i], line), call)) {
            // The copy for the later checks has to be made before the next line moves `call` away.
            calls_.push_back({call, object_, at.str()});
            out.calls.push_back(std::move(call));
        } else {
            ok = false;
        }
    }
    return ok;
}

// Goes through all keys before failing, so that one bad call can yield several messages.
// 'argument' is optional; without it the call keeps the default mode of SceneCallDesc.
bool SceneValueReader::readCall(const Json& json, const FieldPath& field, int line, SceneCallDesc& call) {
    call.line = line;
    if (!json.is_object())
        return mismatch(json, "an event call {\"target\", \"component\", \"method\", \"argument\"}", field, line);
    bool ok = true;
    bool hasTarget = false;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        const int at = lineOf(v, line);
        if (k == "target") {
            // Set even when the target turns out to be null or malformed, so that the check after
            // the loop does not report the same target a second time as missing.
            hasTarget = true;
            if (v.is_null()) {
                sink_.error(at, FieldPath(field, "target").str(), "an event call needs a target object");
                ok = false;
            } else if (readId(v, FieldPath(field, "target"), at, call.target)) {
                // Event targets have no field type, hence the null. The reference stays recorded
                // even if another key makes the whole call fail.
                refs_.push_back({call.target, nullptr, {}, object_, FieldPath(field, "target").str(), at});
            } else {
                ok = false;
            }
        } else if (k == "component" || k == "method") {
            if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
                ok = mismatch(v, "a name", FieldPath(field, k), at) && ok;
                continue;
            }
            (k == "component" ? call.component : call.method) = v.get<std::string>();
        } else if (k == "argument") {
            ok = readArgument(v, FieldPath(field, "argument"), at, call) && ok;
        } else {
            sink_.error(at, FieldPath(field, k).str(), "unknown key of an event call (it has target, component, method, argument)");
            ok = false;
        }
    }
    if (!hasTarget) {
        sink_.error(line, field.str(), "an event call needs a 'target'");
        ok = false;
    }
    // Tests for the presence of the key and not for a stored name, because a key with a bad value
    // has already been reported in the loop.
    for (const char* k : {"component", "method"})
        if (!json.contains(k)) {
            sink_.error(line, field.str(), std::string("an event call needs a '") + k + "'");
            ok = false;
        }
    return ok;
}

// Accepts the string "passed" or an object that names one kind of value. The two-key forms are
// object with component and string with stringKey. call.mode and call.fixed may be set before a
// failure, which does no harm because readEvent() drops the call.
bool SceneValueReader::readArgument(const Json& json, const FieldPath& field, int line, SceneCallDesc& call) {
    if (json.is_string() && json.get_ref<const std::string&>() == "passed") {
        call.mode = EventArgMode::Passed;
        return true;
    }
    const char* expected =
        "an argument ({\"int\": ..}, {\"float\": ..}, {\"bool\": ..}, {\"string\": ..} with an optional "
        "\"stringKey\", {\"object\": id} or \"passed\")";
    if (!json.is_object()) return mismatch(json, expected, field, line);
    // Each companion key counts only next to its main key. {"component": "Door"} alone passes the
    // size test with one key and then reaches the error at the end, because "component" is not a
    // kind.
    const bool withComponent = json.contains("component") && json.contains("object");
    const bool withKey = json.contains("stringKey") && json.contains("string");
    if (withKey) {
        const Json& key = json["stringKey"];
        if (!key.is_string() || key.get_ref<const std::string&>().empty())
            return mismatch(key, "a string key", FieldPath(field, "stringKey"), line);
        call.stringKey = key.get<std::string>();
    }
    // Rejects mixtures such as {"int": 1, "float": 2}. It also rejects an empty object, which is
    // what makes it valid to dereference begin() below.
    if (json.size() != (withComponent || withKey ? 2u : 1u)) {
        sink_.error(line, field.str(), std::string("expected ") + expected);
        return false;
    }
    call.mode = EventArgMode::Fixed;
    const auto it = json.begin();
    // With two keys the first one may be the companion, for example "component" ahead of "object",
    // so the main key is looked up by name. Only the one-key forms may rely on begin().
    const Json& v = json.contains("object") ? json["object"] : withKey ? json["string"] : it.value();
    const std::string kind = json.contains("object") ? "object" : withKey ? "string" : it.key();
    const FieldPath sub(field, kind);
    if (kind == "int") {
        call.fixed.kind = ArgKind::Int;
        if (integerValue(v, call.fixed.i)) return true;
        return mismatch(v, "an int", sub, line);
    }
    if (kind == "float") {
        call.fixed.kind = ArgKind::Float;
        double d = 0;
        if (!finiteNumber(v, d)) return mismatch(v, "a float", sub, line);
        call.fixed.f = float(d);
        return true;
    }
    if (kind == "bool") {
        call.fixed.kind = ArgKind::Bool;
        if (!v.is_boolean()) return mismatch(v, "a bool", sub, line);
        call.fixed.b = v.get<bool>();
        return true;
    }
    if (kind == "string") {
        call.fixed.kind = ArgKind::String;
        if (!v.is_string()) return mismatch(v, "a string", sub, line);
        call.fixed.s = v.get<std::string>();
        return true;
    }
    if (kind == "object") {
        call.fixed.kind = ArgKind::Object;
        if (withComponent) {
            const Json& c = json["component"];
            if (!c.is_string() || c.get_ref<const std::string&>().empty())
                return mismatch(c, "a component type name", FieldPath(field, "component"), line);
            call.fixedComponent = c.get<std::string>();
        }
        // A null object is a valid argument, unlike a null target. A component name given with it
        // stays in fixedComponent.
        if (v.is_null()) return true;
        if (!readId(v, sub, line, call.fixedObject)) return false;
        // The component name travels with the reference, so the later check can look for that
        // component on the object once it is known.
        refs_.push_back({call.fixedObject, nullptr, call.fixedComponent, object_, sub.str(), line});
        return true;
    }
    sink_.error(line, field.str(), std::string("expected ") + expected);
    return false;
}

}  // namespace platform
