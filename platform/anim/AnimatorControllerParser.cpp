/*
 * Turns the JSON text of an animator controller into its parameters, bone map, layers, states,
 * transitions and events, checking them on the way. A problem is logged and counted and reading
 * goes on where it can, so one run reports many of them; parse succeeds only when the count is
 * zero. Order matters: parameters are read before layers, and a layer's states before its
 * transitions, because names become indices as they are met. The read helpers return true only
 * when they stored a value, which lets callers tell a given field from an absent one. Results go
 * straight into out_, so after a failure it holds partial data that the caller has to drop.
 */
#include "platform/anim/AnimatorControllerParser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace platform {
namespace {

// A state may not take this name: transitions use it as their source to mean "from any state".
constexpr std::string_view kAnyState = "AnyState";

// Numbers are stored as floats, so a value beyond a float's range is as wrong as a negative length.
constexpr double kUnbounded = std::numeric_limits<float>::max();

std::string inQuotes(std::string_view s) { return "'" + std::string(s) + "'"; }

// Messages count from 1: what "layer" with index 0 gives "layer 1".
std::string numbered(const char* what, std::size_t index) { return std::string(what) + " " + std::to_string(index + 1); }

// Builds the path shown in messages from the outside in, such as "layer 'Base', state 'Run', event
// 2".
std::string joined(const std::string& place, const std::string& part) { return place.empty() ? part : place + ", " + part; }

// Compares with the names animatorParameterKindName gives, so the words accepted here and the
// words printed in messages cannot drift apart. The match is exact in case, and kind is left alone
// when nothing matches.
bool parseKind(std::string_view s, AnimatorParameterKind& kind) {
    for (auto k : {AnimatorParameterKind::Bool, AnimatorParameterKind::Int, AnimatorParameterKind::Float,
                   AnimatorParameterKind::Trigger}) {
        if (s == animatorParameterKindName(k)) {
            kind = k;
            return true;
        }
    }
    return false;
}

// Pairs a condition mode with its spelling in the file.
struct ModeName {
    AnimatorConditionMode mode;
    std::string_view name;
};
// readCondition searches this table, so a new mode needs an entry here and a case in modeAccepts
// before a file can use it.
constexpr ModeName kModes[] = {
    {AnimatorConditionMode::If, "if"},           {AnimatorConditionMode::IfNot, "ifNot"},
    {AnimatorConditionMode::Greater, "greater"}, {AnimatorConditionMode::Less, "less"},
    {AnimatorConditionMode::Equals, "equals"},   {AnimatorConditionMode::NotEqual, "notEqual"},
};

// A value as it appears in the file, cut short so a wrong list does not flood the log.
std::string shown(const nlohmann::json& j) {
    // The replace handler puts a substitute character where text is not valid UTF-8; the default
    // handler would throw while a message is being built.
    std::string s = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The limit includes the dots: 61 characters or more become the first 57 plus "...", which
    // makes 60.
    return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

// The JSON library keeps non-negative whole numbers as unsigned, and is_number_integer is true for
// those too. The unsigned case therefore comes first: a value above the signed 64-bit range would
// otherwise be converted before its range is checked. A number written as 3.0 is stored as
// floating point and refused. out changes only on success.
bool wholeNumber(const nlohmann::json& j, int& out) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > std::uint64_t(std::numeric_limits<int>::max())) return false;
        out = int(u);
        return true;
    }
    if (!j.is_number_integer()) return false;
    const auto i = j.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
    out = int(i);
    return true;
}

// The comparison is negated so that NaN, which fails every ordered comparison, is refused along
// with values too large for a float. out changes only on success.
bool floatNumber(const nlohmann::json& j, float& out) {
    if (!j.is_number() || !(std::fabs(j.get<double>()) <= kUnbounded)) return false;
    out = float(j.get<double>());
    return true;
}

// Bool and trigger parameters are handled alike here: both take true or false as default, and both
// are tested with if and ifNot, without a threshold.
bool isFlag(AnimatorParameterKind k) { return k == AnimatorParameterKind::Bool || k == AnimatorParameterKind::Trigger; }

// Which parameter kinds each condition mode can test, in words for messages.
bool modeAccepts(AnimatorConditionMode mode, AnimatorParameterKind kind, const char*& needs) {
    // needs is filled in whatever the answer is. It completes the sentence in readCondition, as in
    // "'greater' needs an int or float parameter".
    switch (mode) {
        case AnimatorConditionMode::If:
        case AnimatorConditionMode::IfNot: needs = "a bool or trigger"; return isFlag(kind);
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less: needs = "an int or float"; return !isFlag(kind);
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual: needs = "an int"; return kind == AnimatorParameterKind::Int;
    }
    // Reached only with a value that is none of the enumerators; needs is still set so that a
    // message can be built from it.
    needs = "?";
    return false;
}

}  // namespace

// The controller must outlive the parser and should arrive empty, because parsing appends to its
// lists and goes on counting from its eventCount_.
AnimatorControllerParser::AnimatorControllerParser(AnimatorController& out) : out_(out) {}

bool AnimatorControllerParser::parse(std::string_view text) {
    Json root;
    try {
        // A syntax error is turned into a counted problem like the others. It is logged without a
        // place, since nothing has been read that could name one.
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        error("", std::string("not valid JSON: ") + e.what());
    }
    // After a syntax error root is still null. Testing errors_ first avoids a second message
    // saying that the top level is not an object.
    if (errors_ == 0 && isObject(root, "top level")) {
        checkFields(root, {"model", "parameters", "humanoidBones", "layers"}, "top level");
        if (readString(root, "model", "top level", false, out_.model_) && out_.model_.empty())
            error("top level", "field 'model' must name a model file");
        // Must come before the layers: speed parameters, blend trees and conditions look their
        // names up in out_ while the layers are read. The order of the fields in the file makes no
        // difference. A parameter refused here can cause further "unknown parameter" messages
        // below.
        if (const auto it = root.find("parameters"); it != root.end()) readParameters(*it);
        if (const auto it = root.find("humanoidBones"); it != root.end()) readHumanoidBones(*it);
        const auto layers = root.find("layers");
        if (layers == root.end() || !layers->is_array() || layers->empty()) {
            error("top level", "field 'layers' must be a non-empty list of layers");
        } else {
            for (std::size_t i = 0; i < layers->size(); ++i) readLayer((*layers)[i], i);
        }
    }
    // One problem of any sort, even an unknown field, refuses the whole controller. The detailed
    // messages have been logged by now; this line adds the total.
    if (errors_ > 0) {
        logError(out_.name_, ": animator controller refused (", errors_, errors_ == 1 ? " error)" : " errors)");
        return false;
    }
    return true;
}

// A parameter's index is its position in parameters_, and the rest of the controller refers to it
// by that index. Entries without a usable name or type, and repeated names, are skipped and take
// no index.
void AnimatorControllerParser::readParameters(const Json& list) {
    if (!list.is_array()) {
        error("top level", "field 'parameters' must be a list");
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& j = list[i];
        // Messages use the position until the name is known, then the name, which is easier to
        // find in the file.
        std::string place = numbered("parameter", i);
        if (!isObject(j, place)) continue;
        AnimatorParameter p;
        if (!readName(j, place, p.name)) continue;
        place = "parameter " + inQuotes(p.name);
        checkFields(j, {"name", "type", "default"}, place);
        std::string kind;
        if (!readString(j, "type", place, true, kind)) continue;
        if (!parseKind(kind, p.kind)) {
            error(place, "field 'type' must be bool, int, float or trigger (got " + inQuotes(kind) + ")");
            continue;
        }
        // A wrong default is reported but does not skip the parameter, so later uses of its name
        // are not reported as unknown as well.
        if (const auto d = j.find("default"); d != j.end()) {
            bool ok = false;
            if (isFlag(p.kind)) {
                ok = d->is_boolean();
                if (ok) p.defaultBool = d->get<bool>();
            } else if (p.kind == AnimatorParameterKind::Int) {
                ok = wholeNumber(*d, p.defaultInt);
            } else {
                ok = floatNumber(*d, p.defaultFloat);
            }
            if (!ok) {
                error(place, "field 'default' must be " +
                                 std::string(isFlag(p.kind) ? "true or false"
                                             : p.kind == AnimatorParameterKind::Int ? "a whole number"
                                                                                    : "a number") +
                                 " for " + animatorParameterKindArticle(p.kind) + " " + kind + " parameter (got " + shown(*d) + ")");
            }
        }
        if (out_.parameterByName_.count(p.name) != 0) {
            error(place, "field 'name': a parameter of that name already exists");
            continue;
        }
        // The index is the size before the push: with two parameters stored, the third gets 2. The
        // name must be copied into the map before p is moved away.
        out_.parameterByName_.emplace(p.name, int(out_.parameters_.size()));
        out_.parameters_.push_back(std::move(p));
    }
}

// Bones that the file leaves out keep an empty name, which means "not mapped". That is why an
// empty child name is refused instead of stored.
void AnimatorControllerParser::readHumanoidBones(const Json& map) {
    const std::string place = "humanoidBones";
    if (!isObject(map, place)) return;
    for (const auto& [bone, child] : map.items()) {
        const auto id = humanBoneFromName(bone);
        if (!id) {
            error(place, "unknown humanoid bone " + inQuotes(bone) + " (Hips, Spine, Chest, Head, LeftHand, ...)");
        } else if (!child.is_string() || child.get_ref<const std::string&>().empty()) {
            error(place, "field " + inQuotes(bone) + " must name a child object (got " + shown(child) + ")");
        } else {
            out_.humanoidBones_[std::size_t(*id)] = child.get<std::string>();
        }
    }
}

// The layer is built on its own and appended as the last step, so one without a usable name or
// without any usable state is never added. Most other problems leave it in place, which keeps
// follow-up messages down.
void AnimatorControllerParser::readLayer(const Json& j, std::size_t index) {
    std::string place = numbered("layer", index);
    AnimatorLayer layer;
    if (!isObject(j, place) || !readName(j, place, layer.name)) return;
    place = "layer " + inQuotes(layer.name);
    checkFields(j, {"name", "weight", "defaultState", "states", "transitions", "mask"}, place);
    // This layer is not in out_ yet, so the search sees only the earlier ones and cannot match the
    // layer itself.
    if (out_.layerIndex(layer.name) >= 0) error(place, "field 'name': a layer of that name already exists");
    readFloat(j, "weight", place, false, 0.0, 1.0, layer.defaultWeight);
    if (const auto mask = j.find("mask"); mask != j.end()) readMask(*mask, place, layer);

    const auto states = j.find("states");
    if (states == j.end() || !states->is_array() || states->empty()) {
        error(place, "field 'states' must be a non-empty list of states");
        return;
    }
    for (std::size_t i = 0; i < states->size(); ++i) {
        AnimatorState state;
        readState((*states)[i], place, i, state);
        // The name is empty only when readState gave up on the entry, and the reason has been
        // logged by then.
        if (state.name.empty()) continue;
        const bool duplicate = std::any_of(layer.states.begin(), layer.states.end(),
                                           [&](const AnimatorState& s) { return s.name == state.name; });
        // Transitions and defaultState find states by name, so names must be unique within a
        // layer. The first state of a name is kept; another layer may use the same name.
        if (duplicate) {
            error(joined(place, "state " + inQuotes(state.name)), "field 'name': a state of that name already exists in the layer");
            continue;
        }
        layer.states.push_back(std::move(state));
    }
    // The entries have all failed and been reported. Going on would only add messages about a
    // default state and transitions that cannot be found.
    if (layer.states.empty()) return;

    std::string defaultState;
    // Without this field the layer keeps the defaultState it was constructed with.
    if (readString(j, "defaultState", place, false, defaultState)) {
        const auto it = std::find_if(layer.states.begin(), layer.states.end(),
                                     [&](const AnimatorState& s) { return s.name == defaultState; });
        if (it == layer.states.end()) {
            error(place, "field 'defaultState': no state " + inQuotes(defaultState) + " in this layer");
        } else {
            layer.defaultState = int(it - layer.states.begin());
        }
    }
    // Transitions wait until all states are stored, because they hold indices into layer.states
    // and may lead to a state listed further down.
    if (const auto t = j.find("transitions"); t != j.end()) {
        if (!t->is_array()) {
            error(place, "field 'transitions' must be a list");
        } else {
            for (std::size_t i = 0; i < t->size(); ++i) readTransition((*t)[i], joined(place, numbered("transition", i)), layer);
        }
    }
    out_.layers_.push_back(std::move(layer));
}

// Only a missing or unusable name makes this return with state unnamed. Later problems are counted
// but leave the name set, so readLayer still stores the state and transitions that mention it do
// not fail as well.
void AnimatorControllerParser::readState(const Json& j, const std::string& layerPlace, std::size_t index, AnimatorState& state) {
    const std::string numberedPlace = joined(layerPlace, numbered("state", index));
    if (!isObject(j, numberedPlace) || !readName(j, numberedPlace, state.name)) return;
    const std::string place = joined(layerPlace, "state " + inQuotes(state.name));
    checkFields(j, {"name", "length", "loop", "speed", "speedParameter", "tag", "events", "clip", "blendTree"}, place);
    if (state.name == kAnyState) error(place, "field 'name': " + inQuotes(kAnyState) + " is reserved for any-state transitions");
    if (readString(j, "clip", place, false, state.clip) && state.clip.empty()) error(place, "field 'clip' must name a clip");
    if (const auto tree = j.find("blendTree"); tree != j.end()) {
        // contains is asked, not whether reading the clip succeeded, so a malformed clip next to a
        // blend tree is reported as a conflict too.
        if (j.contains("clip")) error(place, "give either 'clip' or 'blendTree', not both");
        else readBlendTree(*tree, place, state);
    }
    // A state that plays something takes its length from what it plays unless told otherwise.
    const bool plays = j.contains("clip") || j.contains("blendTree");
    // A state that plays nothing has to give its length. The result is true only when the file
    // holds a valid number, so explicitLength marks a length that was written out, as opposed to
    // one left to the clips.
    if (readFloat(j, "length", place, !plays, 0.0, kUnbounded, state.length)) {
        state.explicitLength = true;
        // readFloat's range includes its lower end, so 0 is refused here. The test is on the
        // float: 1e-60 is above 0 as a double but becomes 0 when stored, and is caught as well.
        if (state.length <= 0.0f) error(place, "field 'length' must be above 0 seconds");
    }
    readBool(j, "loop", place, state.loop);
    readFloat(j, "speed", place, false, 0.0, kUnbounded, state.speed);
    readString(j, "tag", place, false, state.tag);
    std::string speedParameter;
    if (readString(j, "speedParameter", place, false, speedParameter)) {
        // Needs the parameters to be in out_ already. The kind is looked up only in the branch
        // where the index is not -1.
        state.speedParameter = out_.parameterIndex(speedParameter);
        if (state.speedParameter < 0) {
            error(place, "field 'speedParameter': unknown parameter " + inQuotes(speedParameter));
        } else if (out_.parameters_[std::size_t(state.speedParameter)].kind != AnimatorParameterKind::Float) {
            const AnimatorParameterKind kind = out_.parameters_[std::size_t(state.speedParameter)].kind;
            error(place, "field 'speedParameter': " + inQuotes(speedParameter) + " is " + animatorParameterKindArticle(kind) +
                             " " + animatorParameterKindName(kind) + " parameter; a speed parameter must be a float");
        }
    }
    if (const auto events = j.find("events"); events != j.end()) {
        if (!events->is_array()) {
            error(place, "field 'events' must be a list");
            return;
        }
        for (std::size_t i = 0; i < events->size(); ++i) {
            AnimationEvent e;
            readEvent((*events)[i], joined(place, numbered("event", i)), e);
            // Indices run on across all states and layers in reading order and are given before
            // the sort, so they say nothing about time. If the first state lists events at 0.8 and
            // 0.2, they get 0 and 1 and are then stored as 1, 0.
            e.index = out_.eventCount_++;
            state.events.push_back(std::move(e));
        }
        // Leaves the events in rising time. The sort is stable, so events at the same time keep
        // their order in the file.
        std::stable_sort(state.events.begin(), state.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
}

// Reads the float parameter to follow and the clips with their thresholds. A bad child is reported
// and left out, and the remaining ones are still checked.
void AnimatorControllerParser::readBlendTree(const Json& j, const std::string& statePlace, AnimatorState& state) {
    const std::string place = joined(statePlace, "blend tree");
    if (!isObject(j, place)) return;
    checkFields(j, {"parameter", "children"}, place);
    std::string parameter;
    if (readString(j, "parameter", place, true, parameter)) {
        state.blendParameter = out_.parameterIndex(parameter);
        if (state.blendParameter < 0) {
            // The kind is fetched only when the branch above was not taken, so the index is known
            // to be valid here.
            error(place, "field 'parameter': unknown parameter " + inQuotes(parameter));
        } else if (const AnimatorParameterKind kind = out_.parameters_[std::size_t(state.blendParameter)].kind;
                   kind != AnimatorParameterKind::Float) {
            error(place, "field 'parameter': " + inQuotes(parameter) + " is " + animatorParameterKindArticle(kind) + " " +
                             animatorParameterKindName(kind) + " parameter; a blend tree follows a float");
        }
    }
    const auto children = j.find("children");
    if (children == j.end() || !children->is_array() || children->empty()) {
        error(place, "field 'children' must be a non-empty list of {\"clip\", \"threshold\"}");
        return;
    }
    for (std::size_t i = 0; i < children->size(); ++i) {
        const Json& c = (*children)[i];
        const std::string childPlace = joined(place, numbered("child", i));
        if (!isObject(c, childPlace)) continue;
        checkFields(c, {"clip", "threshold"}, childPlace);
        AnimatorBlendChild child;
        // The result is kept instead of acted on at once, so that a child lacking both fields has
        // both reported.
        const bool hasClip = readString(c, "clip", childPlace, true, child.clip);
        if (!readFloat(c, "threshold", childPlace, true, -kUnbounded, kUnbounded, child.threshold) || !hasClip) continue;
        // Each threshold must lie strictly above the last accepted one, so 0, 1.5, 1.5 refuses the
        // third child. Neighbours then always have a gap above zero between them. The values
        // compared are floats, so two numbers that round to the same float count as equal.
        if (!state.blendTree.empty() && !(child.threshold > state.blendTree.back().threshold)) {
            error(childPlace, "field 'threshold' must be above the previous child's");
            continue;
        }
        state.blendTree.push_back(std::move(child));
    }
}

// Only collects the names. Which joints they stand for depends on the model, so a name that is
// well formed but unknown passes here. A layer without a mask leaves the field out; an empty list
// is refused.
void AnimatorControllerParser::readMask(const Json& j, const std::string& place, AnimatorLayer& layer) {
    if (!j.is_array() || j.empty()) {
        error(place, "field 'mask' must be a non-empty list of bone or joint names");
        return;
    }
    for (const Json& name : j) {
        if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
            error(place, "field 'mask': each entry must name a bone or joint (got " + shown(name) + ")");
            continue;
        }
        layer.mask.push_back(name.get<std::string>());
    }
}

// An event may carry no argument or exactly one. event.argument is set only after the value has
// been stored, so the two agree; without an argument it keeps its initial value.
void AnimatorControllerParser::readEvent(const Json& j, const std::string& place, AnimationEvent& event) {
    if (!isObject(j, place)) return;
    checkFields(j, {"time", "method", "int", "float", "string"}, place);
    readFloat(j, "time", place, true, 0.0, 1.0, event.time);
    if (readString(j, "method", place, true, event.method) && event.method.empty()) {
        error(place, "field 'method' must name a method");
    }
    // Each contains adds 0 or 1, so an event with both 'int' and 'string' gives 2 and is refused
    // without picking one of them.
    const int arguments = int(j.contains("int")) + int(j.contains("float")) + int(j.contains("string"));
    if (arguments > 1) {
        error(place, "an event takes one argument at most: give only one of 'int', 'float' and 'string'");
        return;
    }
    if (const auto a = j.find("int"); a != j.end()) {
        // Read as a whole number and not through a float, so 2.5 is refused and large values stay
        // exact.
        if (wholeNumber(*a, event.intArg)) {
            event.argument = AnimationEventArgument::Int;
        } else {
            error(place, "field 'int' must be a whole number (got " + shown(*a) + ")");
        }
    } else if (j.contains("float")) {
        if (readFloat(j, "float", place, true, -kUnbounded, kUnbounded, event.floatArg)) event.argument = AnimationEventArgument::Float;
    } else if (j.contains("string")) {
        if (readString(j, "string", place, true, event.stringArg)) event.argument = AnimationEventArgument::String;
    }
}

// Turns the two state names into indices and files the transition under its source state, or in
// the layer's any-state list. ok gathers problems so that one entry can report several before it
// is dropped. A bad duration or exit time leaves ok set, but it has been counted and still refuses
// the controller.
void AnimatorControllerParser::readTransition(const Json& j, const std::string& numberedPlace, AnimatorLayer& layer) {
    if (!isObject(j, numberedPlace)) return;
    std::string from;
    std::string to;
    const bool hasFrom = readString(j, "from", numberedPlace, true, from);
    const bool hasTo = readString(j, "to", numberedPlace, true, to);
    if (!hasFrom || !hasTo) return;
    const std::string place = numberedPlace + " (from " + inQuotes(from) + " to " + inQuotes(to) + ")";
    checkFields(j, {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "canTransitionToSelf"}, place);

    AnimatorTransition t;
    bool ok = true;
    // No state of an accepted controller can bear this name, since readState reports it, so the
    // meaning is never in doubt.
    const bool fromAny = from == kAnyState;
    int source = -1;
    // One pass finds both ends. State names are unique within the layer, so each can match once at
    // most; a transition from a state to itself sets both to the same index.
    for (std::size_t i = 0; i < layer.states.size(); ++i) {
        if (layer.states[i].name == from) source = int(i);
        if (layer.states[i].name == to) t.to = int(i);
    }
    if (!fromAny && source < 0) {
        error(place, "field 'from': no state " + inQuotes(from) + " in this layer (use " + inQuotes(kAnyState) + " for any state)");
        ok = false;
    }
    // Searches again by name because t.to simply keeps its initial value when nothing matched.
    if (std::none_of(layer.states.begin(), layer.states.end(), [&](const AnimatorState& s) { return s.name == to; })) {
        error(place, "field 'to': no state " + inQuotes(to) + " in this layer");
        ok = false;
    }

    const bool hasExitTimeField = readBool(j, "hasExitTime", place, t.hasExitTime);
    // An exit time alone switches hasExitTime on, but an explicit hasExitTime wins: "exitTime":
    // 0.9 with "hasExitTime": false leaves it off.
    if (readFloat(j, "exitTime", place, false, 0.0, kUnbounded, t.exitTime) && !hasExitTimeField) t.hasExitTime = true;
    readFloat(j, "duration", place, false, 0.0, kUnbounded, t.duration);
    // What counts is that the field is present: even false is refused on a transition from a named
    // state.
    if (readBool(j, "canTransitionToSelf", place, t.canTransitionToSelf) && !fromAny) {
        error(place, "field 'canTransitionToSelf' applies to transitions from " + inQuotes(kAnyState) + " only");
        ok = false;
    }
    if (const auto conditions = j.find("conditions"); conditions != j.end()) {
        if (!conditions->is_array()) {
            error(place, "field 'conditions' must be a list");
            ok = false;
        } else {
            for (std::size_t i = 0; i < conditions->size(); ++i) {
                AnimatorCondition c;
                // readCondition has already logged the reason, so a failure only needs to clear ok
                // here.
                if (readCondition((*conditions)[i], joined(place, numbered("condition", i)), c)) {
                    t.conditions.push_back(c);
                } else {
                    ok = false;
                }
            }
        }
    }
    // Asked only while ok holds. A condition dropped for an error could otherwise leave the list
    // empty and bring up this message for the wrong reason.
    if (ok && t.conditions.empty() && !t.hasExitTime) {
        error(place, "has neither conditions nor an exit time, so it would fire in every update");
        ok = false;
    }
    // Past this point source is a valid index unless fromAny is set, because a source that was not
    // found has cleared ok.
    if (!ok) return;
    if (fromAny) {
        layer.anyStateTransitions.push_back(std::move(t));
    } else {
        layer.states[std::size_t(source)].transitions.push_back(std::move(t));
    }
}

// c is complete only when this returns true; on failure it may be partly filled and must not be
// stored. The parameter's kind decides which modes are allowed and whether a threshold is required
// or forbidden.
bool AnimatorControllerParser::readCondition(const Json& j, const std::string& place, AnimatorCondition& c) {
    if (!isObject(j, place)) return false;
    checkFields(j, {"parameter", "mode", "threshold"}, place);
    std::string parameter;
    std::string mode;
    const bool hasParameter = readString(j, "parameter", place, true, parameter);
    const bool hasMode = readString(j, "mode", place, true, mode);
    if (!hasParameter || !hasMode) return false;

    const auto* m = std::find_if(std::begin(kModes), std::end(kModes), [&](const ModeName& n) { return n.name == mode; });
    if (m == std::end(kModes)) {
        error(place, "field 'mode' must be if, ifNot, greater, less, equals or notEqual (got " + inQuotes(mode) + ")");
        return false;
    }
    c.mode = m->mode;
    c.parameter = out_.parameterIndex(parameter);
    if (c.parameter < 0) {
        error(place, "field 'parameter': unknown parameter " + inQuotes(parameter));
        return false;
    }
    const AnimatorParameterKind kind = out_.parameters_[std::size_t(c.parameter)].kind;
    const char* needs = nullptr;
    if (!modeAccepts(c.mode, kind, needs)) {
        error(place, "field 'mode': " + inQuotes(mode) + " needs " + needs + " parameter, but " + inQuotes(parameter) +
                         " is " + animatorParameterKindArticle(kind) + " " + animatorParameterKindName(kind));
        return false;
    }
    // if and ifNot compare with no number. A threshold given with them is refused, not ignored, so
    // a mix-up of modes shows.
    if (isFlag(kind)) {
        if (j.contains("threshold")) {
            error(place, "field 'threshold' has no meaning for mode " + inQuotes(mode));
            return false;
        }
        return true;
    }
    // Read as a double and not through readFloat, so thresholds for int parameters stay exact: a
    // double holds 16777217, which a float rounds to 16777216.
    if (!readNumber(j, "threshold", place, true, -kUnbounded, kUnbounded, c.threshold)) return false;
    // Only equality needs a whole number. An int can sensibly be greater than 2.5, as 3 is and 2
    // is not, but it can never equal 2.5.
    if (kind == AnimatorParameterKind::Int && (c.mode == AnimatorConditionMode::Equals || c.mode == AnimatorConditionMode::NotEqual) &&
        c.threshold != std::floor(c.threshold)) {
        error(place, "field 'threshold' must be a whole number to compare with the int " + inQuotes(parameter));
        return false;
    }
    return true;
}

bool AnimatorControllerParser::isObject(const Json& j, const std::string& place) {
    if (j.is_object()) return true;
    error(place, "must be a JSON object (got " + shown(j) + ")");
    return false;
}

// Catches misspelt optional fields, which would otherwise leave a default in force without a word.
// A reader that learns a new field must add it to the list it passes here.
void AnimatorControllerParser::checkFields(const Json& obj, std::initializer_list<std::string_view> known, const std::string& place) {
    for (const auto& item : obj.items()) {
        if (std::find(known.begin(), known.end(), item.key()) == known.end()) {
            error(place, "unknown field " + inQuotes(item.key()));
        }
    }
}

// Returns false for an absent field as well as for a wrong type, and out then keeps its value, so
// a caller's default stands. Absence is a problem only when required is set. An empty string
// counts as read; callers that need text check for that themselves.
bool AnimatorControllerParser::readString(const Json& obj, const char* key, const std::string& place, bool required, std::string& out) {
    const auto it = obj.find(key);
    if (it == obj.end()) {
        if (required) error(place, std::string("field '") + key + "' is missing");
        return false;
    }
    if (!it->is_string()) {
        error(place, std::string("field '") + key + "' must be a string (got " + shown(*it) + ")");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// An empty name leaves out empty, just as a missing one leaves a fresh string, so readLayer can
// recognise both by the empty state name.
bool AnimatorControllerParser::readName(const Json& obj, const std::string& place, std::string& out) {
    if (!readString(obj, "name", place, true, out)) return false;
    if (!out.empty()) return true;
    error(place, "field 'name' must not be empty");
    return false;
}

// The result says whether a value was read, not what it is: a field set to false returns true.
// Absence is not a problem here.
bool AnimatorControllerParser::readBool(const Json& obj, const char* key, const std::string& place, bool& out) {
    const auto it = obj.find(key);
    if (it == obj.end()) return false;
    if (!it->is_boolean()) {
        error(place, std::string("field '") + key + "' must be true or false (got " + shown(*it) + ")");
        return false;
    }
    out = it->get<bool>();
    return true;
}

// Both bounds are included. out is written only on success.
bool AnimatorControllerParser::readNumber(const Json& obj, const char* key, const std::string& place, bool required,
                                          double min, double max, double& out) {
    const auto it = obj.find(key);
    if (it == obj.end()) {
        if (required) error(place, std::string("field '") + key + "' is missing");
        return false;
    }
    // NaN stands in for anything that is not a number, so the one range check below refuses both
    // cases. That check must stay negated: value < min || value > max is false for NaN and would
    // let it through.
    const double value = it->is_number() ? it->get<double>() : std::nan("");
    if (!(value >= min && value <= max)) {
        std::string range = "a number";
        // Bounds at kUnbounded count as no bound in the wording: 0 and 1 give "a number from 0.0
        // to 1.0", 0 and kUnbounded give "a number of at least 0.0", and no bounds at all just "a
        // number".
        if (min > -kUnbounded && max < kUnbounded) {
            range += " from " + Json(min).dump() + " to " + Json(max).dump();
        } else if (min > -kUnbounded) {
            range += " of at least " + Json(min).dump();
        }
        error(place, std::string("field '") + key + "' must be " + range + " (got " + shown(*it) + ")");
        return false;
    }
    out = value;
    return true;
}

// The bounds passed in must stay within kUnbounded, so that narrowing cannot overflow. Rounding
// still happens after the range check, so a tiny positive value can end up as 0.
bool AnimatorControllerParser::readFloat(const Json& obj, const char* key, const std::string& place, bool required,
                                         double min, double max, float& out) {
    double value = 0.0;
    if (!readNumber(obj, key, place, required, min, max, value)) return false;
    out = float(value);
    return true;
}

// Counting is what makes parse fail, so a refusal has to go through here; a message logged
// directly would leave the controller accepted.
void AnimatorControllerParser::error(const std::string& place, const std::string& problem) {
    ++errors_;
    if (place.empty()) {
        logError(out_.name_, ": ", problem);
    } else {
        logError(out_.name_, ": ", place, ": ", problem);
    }
}

}  // namespace platform
