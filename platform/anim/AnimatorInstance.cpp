/*
 * Runs the layers of one animator over a shared, read-only controller. An update clears the fired
 * list, advances the layers in index order while gathering the events they cross, lets a layer
 * that is not mid-blend take a transition, and then hands the events to the sink. Code and data
 * enter a new state through startState, which either replaces the current playback or sets up a
 * blend. The layers share one set of parameters, so a trigger consumed by one layer is already
 * clear for the layers after it. Bad names, ids and layers are caught by find, check, layerAt and
 * findState, which log through firstReport.
 */
#include "platform/anim/AnimatorInstance.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace platform {
namespace {

// A looping state whose update covers more loops than this fires the events of the last ones
// only, so a wild speed cannot stall a frame.
constexpr int kMaxLoopsPerUpdate = 100;

// Turns negative values, NaN and infinities into 0. That includes kContinue, which is negative
// infinity and gets here when the requested state is not already playing.
double startTime(float normalizedTime) { return normalizedTime > 0.0f && std::isfinite(normalizedTime) ? normalizedTime : 0.0; }

}  // namespace

// The null case installs an empty controller, so the other methods can dereference controller_
// without testing it. reset() sizes the parameter and layer arrays and so has to run after
// controller_ is settled.
AnimatorInstance::AnimatorInstance(std::shared_ptr<const AnimatorController> controller) : controller_(std::move(controller)) {
    if (!controller_) {
        logError("AnimatorInstance: created without a controller; it has no layers and ignores every call");
        controller_ = std::make_shared<const AnimatorController>();
    }
    fired_.reserve(8);
    reset();
}

// The arrays follow the controller's order, so a parameter id or layer index is valid for both.
// The controller does not change after construction, so later resets keep the sizes and ids held
// by callers stay good. Events already in fired_ are left alone, which lets a sink call this
// during delivery.
void AnimatorInstance::reset() {
    const auto& defs = controller_->parameters();
    parameters_.resize(defs.size());
    for (std::size_t i = 0; i < defs.size(); ++i) {
        parameters_[i] = {defs[i].kind, defs[i].defaultBool, defs[i].defaultInt, defs[i].defaultFloat};
    }
    const auto& layers = controller_->layers();
    layers_.resize(layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i) {
        layers_[i] = LayerRuntime{};
        layers_[i].current.state = layers[i].defaultState;
        layers_[i].weight = layers[i].defaultWeight;
    }
    ik_ = AnimatorIK{};
}

// --- parameters -------------------------------------------------------------------------------

void AnimatorInstance::setBool(std::string_view name, bool value) { setBool(find(name, "setBool"), value); }
// check() returns the id itself or a negative value, and setFlag drops the negative ones, so a
// failed lookup falls through without a branch here.
void AnimatorInstance::setBool(int id, bool value) { setFlag(check(id, AnimatorParameterKind::Bool, "setBool"), value); }
void AnimatorInstance::setTrigger(std::string_view name) { setTrigger(find(name, "setTrigger")); }
void AnimatorInstance::setTrigger(int id) { setFlag(check(id, AnimatorParameterKind::Trigger, "setTrigger"), true); }
void AnimatorInstance::resetTrigger(std::string_view name) { resetTrigger(find(name, "resetTrigger")); }
void AnimatorInstance::resetTrigger(int id) { setFlag(check(id, AnimatorParameterKind::Trigger, "resetTrigger"), false); }

void AnimatorInstance::setInt(std::string_view name, int value) { setInt(find(name, "setInt"), value); }
void AnimatorInstance::setInt(int id, int value) {
    // On success check() returns the same id it was given, so indexing with id after the test is
    // within range.
    if (check(id, AnimatorParameterKind::Int, "setInt") >= 0) parameters_[std::size_t(id)].integer = value;
}
void AnimatorInstance::setFloat(std::string_view name, float value) { setFloat(find(name, "setFloat"), value); }
void AnimatorInstance::setFloat(int id, float value) {
    if (check(id, AnimatorParameterKind::Float, "setFloat") >= 0) parameters_[std::size_t(id)].number = value;
}

// Reading a trigger as a bool tells whether it is still set.
bool AnimatorInstance::getBool(std::string_view name) const { return getBool(find(name, "getBool")); }
bool AnimatorInstance::getBool(int id) const {
    // The last argument lets a trigger pass the kind check; the setters leave it off, so setBool
    // on a trigger is refused.
    return check(id, AnimatorParameterKind::Bool, "getBool", true) >= 0 && parameters_[std::size_t(id)].flag;
}
int AnimatorInstance::getInt(std::string_view name) const { return getInt(find(name, "getInt")); }
int AnimatorInstance::getInt(int id) const {
    return check(id, AnimatorParameterKind::Int, "getInt") >= 0 ? parameters_[std::size_t(id)].integer : 0;
}
float AnimatorInstance::getFloat(std::string_view name) const { return getFloat(find(name, "getFloat")); }
float AnimatorInstance::getFloat(int id) const {
    return check(id, AnimatorParameterKind::Float, "getFloat") >= 0 ? parameters_[std::size_t(id)].number : 0.0f;
}

void AnimatorInstance::setFlag(int id, bool value) {
    if (id >= 0) parameters_[std::size_t(id)].flag = value;
}

// Returns kReported rather than -1 on failure. A caller may pass -1 itself, having got it from
// parameterId, and check() must still report that, while a name already reported here must not
// produce a second message about a bad id.
int AnimatorInstance::find(std::string_view name, const char* operation) const {
    const int id = controller_->parameterIndex(name);
    if (id >= 0) return id;
    if (firstReport(Problem::UnknownParameter, name)) {
        logWarning("animator '", controller_->name(), "': ", operation, ": no parameter '", name, "'; the call is ignored (reported once)");
    }
    return kReported;
}

// Tests run from cheapest to most specific: already reported, out of range, wrong kind. The range
// test must come before the kind is read from parameters_. Bad ids share one report per animator
// because they have no name, while wrong kinds are reported per parameter.
int AnimatorInstance::check(int id, AnimatorParameterKind kind, const char* operation, bool readsTriggers) const {
    if (id == kReported) return -1;
    if (id < 0 || id >= int(parameters_.size())) {
        if (firstReport(Problem::BadParameterId, {})) {
            logWarning("animator '", controller_->name(), "': ", operation, ": parameter id ", id, " is not one of its ",
                       parameters_.size(), " parameters; the call is ignored (bad ids are reported once)");
        }
        return -1;
    }
    const AnimatorParameterKind actual = parameters_[std::size_t(id)].kind;
    if (actual == kind || (readsTriggers && actual == AnimatorParameterKind::Trigger)) return id;
    const std::string& name = controller_->parameters()[std::size_t(id)].name;
    if (firstReport(Problem::WrongKind, name)) {
        logWarning("animator '", controller_->name(), "': ", operation, ": parameter '", name, "' is ",
                   animatorParameterKindArticle(actual), " ", animatorParameterKindName(actual), ", not ",
                   animatorParameterKindArticle(kind), " ", animatorParameterKindName(kind),
                   "; the call is ignored (reported once)");
    }
    return -1;
}

// --- playback control -------------------------------------------------------------------------

bool AnimatorInstance::play(std::string_view state, int layer, float normalizedTime) {
    int l = 0;
    int s = 0;
    if (!findState(state, layer, "play", l, s)) return false;
    LayerRuntime& L = layers_[std::size_t(l)];
    // With kContinue, playing the state that is being left drops the blend and keeps that state's
    // time. Playing the state being entered ends the blend at once and keeps the time it has
    // reached. With any other time the state starts over, even if it is already current.
    if (normalizedTime == kContinue) {
        if (L.current.state == s) {
            L.inTransition = false;
            return true;
        }
        if (L.inTransition && L.next.state == s) {
            L.current = L.next;
            L.inTransition = false;
            return true;
        }
    }
    startState(std::size_t(l), s, startTime(normalizedTime), 0.0);
    return true;
}

bool AnimatorInstance::crossFade(std::string_view state, float durationSeconds, int layer, float normalizedTime) {
    int l = 0;
    int s = 0;
    if (!findState(state, layer, "crossFade", l, s)) return false;
    const LayerRuntime& L = layers_[std::size_t(l)];
    // During a blend only the state being entered counts as already requested. While A blends to
    // B, crossFade to B changes nothing, but crossFade to A starts a new blend from B to A, with A
    // starting from 0.
    if (normalizedTime == kContinue && (L.inTransition ? L.next.state : L.current.state) == s) return true;
    startState(std::size_t(l), s, startTime(normalizedTime), durationSeconds > 0.0f ? durationSeconds : 0.0);
    return true;
}

// Both times of the new playback are equal and it is marked fresh, so no exit point counts as
// crossed yet and events at its start time are still due. A blend is set up only for a positive
// duration, so fadeDuration is above 0 whenever inTransition is set.
void AnimatorInstance::startState(std::size_t layer, int state, double time, double fadeSeconds) {
    LayerRuntime& L = layers_[layer];
    const Playback target{state, time, time, true};
    if (!(fadeSeconds > 0.0)) {
        L.current = target;
        L.inTransition = false;
        return;
    }
    // Only two playbacks are kept, so interrupting a blend makes the state being entered the one
    // to leave, and the old outgoing state is dropped. Interrupting A to B with C gives B to C.
    if (L.inTransition) L.current = L.next;
    L.next = target;
    L.inTransition = true;
    L.fadeElapsed = 0.0;
    L.fadeDuration = fadeSeconds;
}

// NaN and infinity also become 0. At speed 0 an enabled animator still checks transitions in
// update(); only time stands still.
void AnimatorInstance::setSpeed(float speed) { speed_ = speed > 0.0f && std::isfinite(speed) ? speed : 0.0f; }

void AnimatorInstance::setLayerWeight(int layer, float weight) {
    if (!layerAt(layer, "setLayerWeight")) return;
    // NaN fails the comparison and gives weight 0.
    layers_[std::size_t(layer)].weight = weight > 0.0f ? std::min(weight, 1.0f) : 0.0f;
}

// --- update -----------------------------------------------------------------------------------

void AnimatorInstance::update(float deltaTime) {
    // This return comes before fired_ is cleared, because the outer update may be delivering from
    // that list at this moment.
    if (updating_) {
        if (firstReport(Problem::NestedUpdate, {})) {
            logWarning("animator '", controller_->name(), "': update called from its own event sink; the nested update is ignored");
        }
        return;
    }
    // Cleared before the enabled test, so a disabled update leaves an empty list and owners
    // reading firedEvents() do not see old events again.
    fired_.clear();
    if (!enabled_) return;
    if (deltaTime < 0.0f && firstReport(Problem::NegativeTime, {})) {
        logWarning("animator '", controller_->name(), "': update with a negative frame time (", deltaTime,
                   "); time does not advance in such updates (reported once)");
    }
    // A NaN frame time also gives a step of 0. The layers are still updated then, so transitions
    // that depend on parameters can be taken without time passing.
    const double step = deltaTime > 0.0f ? double(deltaTime) * speed_ : 0.0;
    updating_ = true;
    for (std::size_t l = 0; l < layers_.size(); ++l) updateLayer(l, step);
    // By index: the sink may call anything but update, and nothing else touches fired_.
    if (sink_) {
        for (std::size_t i = 0; i < fired_.size(); ++i) sink_(fired_[i]);
    }
    updating_ = false;
    // A separate flag is needed because an empty function is a valid replacement, one that removes
    // the sink. Testing replacementSink_ itself would miss that case.
    if (replacingSink_) {
        sink_ = std::move(replacementSink_);
        replacementSink_ = nullptr;
        replacingSink_ = false;
    }
}

void AnimatorInstance::setEventSink(EventSink sink) {
    // A sink cannot be destroyed while it runs.
    if (updating_) {
        // If the running sink sets several sinks, the last one wins.
        replacementSink_ = std::move(sink);
        replacingSink_ = true;
    } else {
        sink_ = std::move(sink);
    }
}

// A layer still blending returns before transitions are looked at. When the blend ends, the
// entered playback is copied whole, with its previousTime, so the transition check that follows in
// the same update can still see an exit point it crossed. For a 0.3 s blend at 0.25 s and a step
// of 0.1 s, the outgoing state advances 0.05 s, the incoming one 0.1 s, and the blend is over.
void AnimatorInstance::updateLayer(std::size_t layer, double step) {
    LayerRuntime& L = layers_[layer];
    if (L.inTransition) {
        // The state being left plays only until the blend ends, even when the frame goes on.
        advance(layer, L.current, std::min(step, L.fadeDuration - L.fadeElapsed), true);
        advance(layer, L.next, step, false);
        L.fadeElapsed += step;
        if (L.fadeElapsed < L.fadeDuration) return;
        L.current = L.next;
        L.inTransition = false;
    } else {
        advance(layer, L.current, step, false);
    }
    // A state entered here begins at time 0 and first advances in the next update; the rest of
    // this step is not carried over.
    if (const AnimatorTransition* t = chooseTransition(layer)) takeTransition(layer, *t);
}

void AnimatorInstance::advance(std::size_t layer, Playback& playback, double step, bool fadingOut) {
    // Set before the early return, so an update in which time stands still covers an empty
    // interval and an old exit crossing is not seen again.
    playback.previousTime = playback.time;
    const AnimatorState& state = stateOf(layer, playback.state);
    double speed = state.speed;
    if (state.speedParameter >= 0) speed *= parameters_[std::size_t(state.speedParameter)].number;
    const float length = state.blendParameter >= 0 ? state.lengthAt(parameters_[std::size_t(state.blendParameter)].number) : state.length;
    // Seconds become normalized time: a step of 0.1 s at state speed 2 on a 0.5 s clip adds 0.4. A
    // blend state takes its length from the current blend parameter, so its rate can change
    // between updates.
    const double delta = step * speed / length;
    // Rejects zero, negative, NaN and infinite steps, including those from a length of 0. The
    // playback stays fresh in that case, so events at its start remain due until time really
    // moves.
    if (!(delta > 0.0) || !std::isfinite(delta)) return;
    playback.time += delta;
    if (!state.events.empty()) collectEvents(layer, playback, state, fadingOut);
    playback.fresh = false;
}

// Must run after time has moved and before fresh is cleared, since it tests the interval from
// previousTime to time. Fired entries point at events inside the controller, which controller_
// keeps alive.
void AnimatorInstance::collectEvents(std::size_t layer, const Playback& p, const AnimatorState& state, bool fadingOut) {
    const auto crossed = [&](double t) { return (t > p.previousTime || (p.fresh && t == p.previousTime)) && t <= p.time; };
    const auto fire = [&](const AnimationEvent& e) { fired_.push_back({&e, int(layer), p.state, fadingOut}); };
    if (!state.loop) {
        // The test is strict, so a fresh playback that starts exactly at 1 can still fire an event
        // placed at 1.
        if (p.previousTime > 1.0) return;
        for (const AnimationEvent& e : state.events) {
            if (crossed(e.time)) fire(e);
        }
        return;
    }
    // Visits the loops touched by the update, oldest first, and shifts the event times into each.
    // Going from 0.5 to 2.25 gives loop starts 0, 1 and 2: an event at 0.25 fires at 1.25 and
    // 2.25, one at 0.75 fires at 0.75 and 1.75. The cap is applied before the conversion to int,
    // so a huge loop count cannot overflow it, and the loops dropped are the earliest.
    const double lastLoop = std::floor(p.time);
    const int loops = int(std::min(lastLoop - std::floor(p.previousTime), double(kMaxLoopsPerUpdate)));
    for (int n = 0; n <= loops; ++n) {
        const double loopStart = lastLoop - loops + n;
        for (const AnimationEvent& e : state.events) {
            if (crossed(loopStart + e.time)) fire(e);
        }
    }
}

// Called only when no blend is running, so current is the one state to test. An any-state
// transition to the current state is skipped unless it allows self-transitions; without that, one
// whose condition stays true would restart the state again and again. The result points into the
// controller.
const AnimatorTransition* AnimatorInstance::chooseTransition(std::size_t layer) const {
    const AnimatorLayer& def = controller_->layers()[layer];
    const Playback& p = layers_[layer].current;
    const AnimatorState& state = def.states[std::size_t(p.state)];
    for (const AnimatorTransition& t : def.anyStateTransitions) {
        if (t.to == p.state && !t.canTransitionToSelf) continue;
        if (transitionPasses(t, p, state)) return &t;
    }
    for (const AnimatorTransition& t : state.transitions) {
        if (transitionPasses(t, p, state)) return &t;
    }
    return nullptr;
}

bool AnimatorInstance::transitionPasses(const AnimatorTransition& t, const Playback& p, const AnimatorState& state) const {
    // Exit times of 1 or more on a looping state are compared with the unwrapped time, so 2.5 is
    // reached once, in the third loop, and stays reached. The same plain comparison serves states
    // that do not loop.
    if (t.hasExitTime) {
        const double exit = t.exitTime;
        bool reached = p.time >= exit;
        if (state.loop && exit < 1.0) {
            // Recurs in every loop: reached from the exit point to the loop's end, or passed
            // during this update on the way into the next loop.
            const double loop = std::floor(p.time);
            // With an exit time of 0.9, an update from 0.85 to 1.05 ends at 0.05 of the new loop,
            // before the exit point. The second test catches it, because 0.9 in the loop just
            // finished lies after previousTime.
            reached = p.time - loop >= exit || (loop >= 1.0 && loop - 1.0 + exit > p.previousTime);
        }
        if (!reached) return false;
    }
    // An empty condition list passes, so a transition without conditions depends on its exit time
    // alone, or is taken at once if it has none.
    return std::all_of(t.conditions.begin(), t.conditions.end(), [&](const AnimatorCondition& c) { return conditionHolds(c); });
}

bool AnimatorInstance::conditionHolds(const AnimatorCondition& c) const {
    const ParameterValue& v = parameters_[std::size_t(c.parameter)];
    // Floats compare at float precision, so 0.1 set in code is not "greater than 0.1" in data.
    const double value = v.kind == AnimatorParameterKind::Float ? double(v.number) : double(v.integer);
    // For Int parameters the threshold stays unrounded, since a double holds a 32-bit integer
    // exactly. If and IfNot read only the flag and ignore both numbers.
    const double threshold = v.kind == AnimatorParameterKind::Float ? double(float(c.threshold)) : c.threshold;
    switch (c.mode) {
        case AnimatorConditionMode::If: return v.flag;
        case AnimatorConditionMode::IfNot: return !v.flag;
        case AnimatorConditionMode::Greater: return value > threshold;
        case AnimatorConditionMode::Less: return value < threshold;
        case AnimatorConditionMode::Equals: return value == threshold;
        case AnimatorConditionMode::NotEqual: return value != threshold;
    }
    return false;
}

// Triggers tested with IfNot are left as they are. Clearing happens at once, in the shared
// parameters, so when two layers wait for the same trigger in one update, the layer with the lower
// index gets it.
void AnimatorInstance::takeTransition(std::size_t layer, const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        ParameterValue& v = parameters_[std::size_t(c.parameter)];
        if (c.mode == AnimatorConditionMode::If && v.kind == AnimatorParameterKind::Trigger) v.flag = false;
    }
    startState(layer, t.to, 0.0, t.duration);
}

// Outside a blend, next keeps its -1 and fade its 0. A blend 0.1 s into 0.4 s gives a fade of
// 0.25. Times are narrowed to float only in this copy; the stored ones stay double, so small steps
// still add up after many loops.
AnimatorInstance::LayerPlayback AnimatorInstance::playback(std::size_t layer) const {
    const LayerRuntime& L = layers_[layer];
    LayerPlayback p;
    p.state = L.current.state;
    p.time = float(L.current.time);
    p.weight = L.weight;
    if (L.inTransition) {
        p.next = L.next.state;
        p.nextTime = float(L.next.time);
        p.fade = L.fadeDuration > 0.0 ? float(std::clamp(L.fadeElapsed / L.fadeDuration, 0.0, 1.0)) : 1.0f;
    }
    return p;
}

// --- queries ----------------------------------------------------------------------------------

std::string_view AnimatorInstance::currentState(int layer) const {
    const LayerRuntime* L = layerAt(layer, "currentState");
    // The view points at the name inside the controller, so it is good only as long as the
    // controller lives. A bad layer gives an empty view.
    return L ? std::string_view(stateOf(std::size_t(layer), L->current.state).name) : std::string_view();
}

int AnimatorInstance::currentStateIndex(int layer) const {
    const LayerRuntime* L = layerAt(layer, "currentStateIndex");
    return L ? L->current.state : -1;
}

bool AnimatorInstance::isInState(int layer, std::string_view state) const {
    const LayerRuntime* L = layerAt(layer, "isInState");
    // Only the state being left matches during a blend; the one being entered starts to match once
    // the blend ends.
    return L && stateOf(std::size_t(layer), L->current.state).name == state;
}

bool AnimatorInstance::hasTag(int layer, std::string_view tag) const {
    const LayerRuntime* L = layerAt(layer, "hasTag");
    return L && stateOf(std::size_t(layer), L->current.state).tag == tag;
}

float AnimatorInstance::normalizedTime(int layer) const {
    const LayerRuntime* L = layerAt(layer, "normalizedTime");
    return L ? float(L->current.time) : 0.0f;
}

bool AnimatorInstance::isInTransition(int layer) const {
    const LayerRuntime* L = layerAt(layer, "isInTransition");
    return L && L->inTransition;
}

std::string_view AnimatorInstance::nextState(int layer) const {
    const LayerRuntime* L = layerAt(layer, "nextState");
    return L && L->inTransition ? std::string_view(stateOf(std::size_t(layer), L->next.state).name) : std::string_view();
}

float AnimatorInstance::nextNormalizedTime(int layer) const {
    const LayerRuntime* L = layerAt(layer, "nextNormalizedTime");
    return L && L->inTransition ? float(L->next.time) : 0.0f;
}

float AnimatorInstance::layerWeight(int layer) const {
    const LayerRuntime* L = layerAt(layer, "layerWeight");
    return L ? L->weight : 0.0f;
}

// The shared layer check of the public calls. Bad layers are reported once per animator whatever
// their number, so a second wrong index stays silent.
const AnimatorInstance::LayerRuntime* AnimatorInstance::layerAt(int layer, const char* operation) const {
    if (layer >= 0 && layer < int(layers_.size())) return &layers_[std::size_t(layer)];
    if (firstReport(Problem::BadLayer, {})) {
        logWarning("animator '", controller_->name(), "': ", operation, ": layer ", layer, " does not exist (",
                   layers_.size(), " layers); the call is ignored (bad layers are reported once)");
    }
    return nullptr;
}

bool AnimatorInstance::findState(std::string_view name, int layer, const char* operation, int& layerOut, int& stateOut) const {
    if (layer >= 0 && !layerAt(layer, operation)) return false;
    // Any negative layer searches them all, lowest index first. With no layers the range is 0 to
    // -1, the loop is skipped, and the state is reported as unknown. The outputs are written only
    // on success.
    const int first = layer >= 0 ? layer : 0;
    const int last = layer >= 0 ? layer : layerCount() - 1;
    for (int l = first; l <= last; ++l) {
        const int s = controller_->stateIndex(l, name);
        if (s >= 0) {
            layerOut = l;
            stateOut = s;
            return true;
        }
    }
    if (firstReport(Problem::UnknownState, name)) {
        if (layer >= 0) {
            logWarning("animator '", controller_->name(), "': ", operation, ": no state '", name, "' in layer '",
                       controller_->layers()[std::size_t(layer)].name, "'; the call is ignored (reported once)");
        } else {
            logWarning("animator '", controller_->name(), "': ", operation, ": no state '", name,
                       "' in any layer; the call is ignored (reported once)");
        }
    }
    return false;
}

// The key is the problem and the name; the operation and layer are not part of it, so a state name
// missing in two layers is logged for the first only. Problems without a name pass an empty one
// and so come up once per animator. The list is mutable because const getters report too.
bool AnimatorInstance::firstReport(Problem problem, std::string_view name) const {
    for (const Reported& r : reported_) {
        if (r.problem == problem && r.name == name) return false;
    }
    reported_.push_back({problem, std::string(name)});
    return true;
}

}  // namespace platform
