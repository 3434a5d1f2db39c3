#pragma once
// The running state machine of one animated object: parameter values, the state and time of
// each layer, cross-fades, and the animation events crossed while time passes.
//
// Timing rules, all in seconds of animator time (frame time x speed()):
// - A state's normalized time grows by frame time x state speed / clip length and is not wrapped:
//   2.5 on a looping state is half-way through its third loop; a non-looping state past 1 holds
//   its last pose.
// - One update first advances time, then takes at most one transition per layer: any-state
//   transitions first, then the current state's own, each in file order. A transition with
//   conditions and an exit time needs both. Triggers stay set until a transition that tests them
//   with "if" is taken; that consumes them.
// - A running blend is not interrupted by data transitions; play and crossFade from code do
//   interrupt it. During a blend, currentState is the state being left and nextState the one
//   being entered; when the blend ends, the entered state becomes current.
// - An update that moves a state's time from a to b fires its events in (a, b], in time order;
//   the first update of a playback also fires events sitting exactly at its start. A looping
//   state fires its events once per loop, several times when one update covers several loops.
//   Both the state being left and the state being entered fire their events during a blend;
//   the state being left stops playing when the blend ends, even part-way through a frame.
// - Events are fired after all layers have been updated, so a sink that sets parameters or
//   plays states affects the next update, never the one that is running.

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationEvent.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorIK.h"
#include "platform/anim/AnimatorParameter.h"

namespace platform {

class AnimatorInstance {
public:
    using EventSink = std::function<void(const AnimationEventData&)>;

    // The default normalized time of play and crossFade: a state that already plays (or is being
    // faded to) goes on undisturbed, any other starts from 0. Code that asks for the same state in
    // every frame relies on this; pass 0 to restart a state and re-arm its events.
    static constexpr float kContinue = -std::numeric_limits<float>::infinity();

    // A null controller gives an animator with no layers that reports every call it ignores.
    explicit AnimatorInstance(std::shared_ptr<const AnimatorController> controller);

    const AnimatorController& controller() const { return *controller_; }

    // Parameters, by name or by the id from parameterId (-1 when unknown). A call naming an
    // unknown parameter or one of another kind is ignored and reported once per name; getters
    // then return false / 0. getBool reads triggers too.
    int parameterId(std::string_view name) const { return controller_->parameterIndex(name); }
    void setBool(std::string_view name, bool value);
    void setBool(int id, bool value);
    void setInt(std::string_view name, int value);
    void setInt(int id, int value);
    void setFloat(std::string_view name, float value);
    void setFloat(int id, float value);
    void setTrigger(std::string_view name);
    void setTrigger(int id);
    void resetTrigger(std::string_view name);
    void resetTrigger(int id);
    bool getBool(std::string_view name) const;
    bool getBool(int id) const;
    int getInt(std::string_view name) const;
    int getInt(int id) const;
    float getFloat(std::string_view name) const;
    float getFloat(int id) const;

    // Switch to a state now (play) or blend into it over `durationSeconds` (crossFade). Layer -1
    // means the first layer that has a state of that name. Either cancels or replaces a running
    // blend; an interrupted blend goes on from the state it was entering. False (reported once)
    // when there is no such state or layer.
    bool play(std::string_view state, int layer = -1, float normalizedTime = kContinue);
    bool crossFade(std::string_view state, float durationSeconds, int layer = -1, float normalizedTime = kContinue);

    // Advances by `deltaTime` x speed(), takes transitions and fires events. Does nothing while
    // disabled. The sink must not destroy this animator; a nested update from it is ignored, and
    // a sink it sets takes over after the current one has had all events of the update.
    void update(float deltaTime);

    // Parameters to their defaults, every layer to its default state at time 0 with its default
    // weight, IK cleared. Enabled flag, speed and sink are kept.
    void reset();

    int layerCount() const { return int(layers_.size()); }
    int layerIndex(std::string_view name) const { return controller_->layerIndex(name); }
    std::string_view currentState(int layer) const;
    int currentStateIndex(int layer) const;
    bool isInState(int layer, std::string_view state) const;
    bool hasTag(int layer, std::string_view tag) const;
    float normalizedTime(int layer) const;
    bool isInTransition(int layer) const;
    std::string_view nextState(int layer) const;  // empty when no blend runs
    float nextNormalizedTime(int layer) const;    // 0 when no blend runs
    float layerWeight(int layer) const;

    // What a layer plays, for posing: no checks, `layer` must be below layerCount().
    struct LayerPlayback {
        int state = 0;
        float time = 0.0f;  // normalized
        int next = -1;  // the state being faded to, or -1
        float nextTime = 0.0f;
        float fade = 0.0f;  // progress of the fade, 0..1
        float weight = 1.0f;
    };
    LayerPlayback playback(std::size_t layer) const;
    float floatAt(int id) const { return id >= 0 ? parameters_[std::size_t(id)].number : 0.0f; }
    void setLayerWeight(int layer, float weight);  // clamped to 0..1

    // Multiplies frame time; below 0 counts as 0 (clips do not play backwards).
    float speed() const { return speed_; }
    void setSpeed(float speed);

    // A disabled animator keeps its state and parameters, does not advance and fires nothing.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    // Called for each event of an update, in firing order.
    void setEventSink(EventSink sink);
    // The events of the last update, for owners that prefer reading them to a sink.
    const std::vector<AnimationEventData>& firedEvents() const { return fired_; }

    AnimatorIK& ik() { return ik_; }
    const AnimatorIK& ik() const { return ik_; }

private:
    struct Playback {
        int state = 0;
        double time = 0.0;
        double previousTime = 0.0;  // time before the last update, for exit-time crossings
        bool fresh = true;          // not advanced yet: events at the start time are still due
    };

    struct LayerRuntime {
        Playback current;
        Playback next;
        bool inTransition = false;
        double fadeElapsed = 0.0;
        double fadeDuration = 0.0;
        float weight = 1.0f;
    };

    struct ParameterValue {
        AnimatorParameterKind kind = AnimatorParameterKind::Float;
        bool flag = false;
        int integer = 0;
        float number = 0.0f;
    };

    enum class Problem { UnknownParameter, WrongKind, BadParameterId, BadLayer, UnknownState, NestedUpdate, NegativeTime };

    struct Reported {
        Problem problem;
        std::string name;
    };

    // Parameter lookups for the public setters and getters: the id, or a negative value after the
    // problem has been reported. check() passes on what find() already reported silently.
    static constexpr int kReported = std::numeric_limits<int>::min();
    int find(std::string_view name, const char* operation) const;
    int check(int id, AnimatorParameterKind kind, const char* operation, bool readsTriggers = false) const;
    void setFlag(int id, bool value);

    const LayerRuntime* layerAt(int layer, const char* operation) const;
    bool findState(std::string_view name, int layer, const char* operation, int& layerOut, int& stateOut) const;
    const AnimatorState& stateOf(std::size_t layer, int state) const { return controller_->layers()[layer].states[std::size_t(state)]; }

    void updateLayer(std::size_t layer, double step);
    void advance(std::size_t layer, Playback& playback, double step, bool fadingOut);
    void collectEvents(std::size_t layer, const Playback& playback, const AnimatorState& state, bool fadingOut);
    const AnimatorTransition* chooseTransition(std::size_t layer) const;
    bool transitionPasses(const AnimatorTransition& t, const Playback& playback, const AnimatorState& state) const;
    bool conditionHolds(const AnimatorCondition& c) const;
    void takeTransition(std::size_t layer, const AnimatorTransition& t);
    void startState(std::size_t layer, int state, double time, double fadeSeconds);

    // True the first time a problem of this kind and name comes up, so that a bad call repeated
    // in every frame is logged once. Allocates only when a new problem is recorded.
    bool firstReport(Problem problem, std::string_view name) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<ParameterValue> parameters_;
    std::vector<LayerRuntime> layers_;
    std::vector<AnimationEventData> fired_;
    EventSink sink_;
    EventSink replacementSink_;  // set from inside the sink; installed when it returns
    bool replacingSink_ = false;
    AnimatorIK ik_;
    float speed_ = 1.0f;
    bool enabled_ = true;
    bool updating_ = false;
    mutable std::vector<Reported> reported_;
};

}  // namespace platform
