/*
 * Feeds controller JSON to AnimatorController::parse and checks both what it keeps and what it
 * refuses. controllerJson wraps loose pieces into a file with one layer, so a case needs to spell
 * out only the piece it changes. One test reads the parsed parts of a good file back; the BadCase
 * table then sends broken files through one shared check: parse fails, the controller ends up
 * empty, and a single error line names the file, the place and the trouble. The last tests cover a
 * file with several errors and a path that cannot be opened.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Log.h"
#include "tests/platform/anim/AnimTestSupport.h"

namespace platform {
namespace {

// A valid controller; each bad case below breaks one thing in a copy of its pieces.
std::string controllerJson(const std::string& parameters, const std::string& states, const std::string& transitions,
                           const std::string& extra = "") {
    // The extra text is pasted between two top-level fields, so it must bring its own trailing
    // comma, as in "model": "", with the comma after the value. The other pieces go inside square
    // brackets and must not end in one. An empty piece gives an empty list, which is how a case
    // drops all transitions.
    return R"({ "parameters": [)" + parameters + R"(], )" + extra +
           R"( "layers": [ { "name": "Base", "states": [)" + states + R"(], "transitions": [)" + transitions + "] } ] }";
}

// Holds one parameter of each type, so a case can pick one whose type does not suit the condition
// mode, blend tree or speed it is used for.
const std::string kParams = R"({ "name": "Dead", "type": "bool" }, { "name": "Speed", "type": "float" },
                               { "name": "Kind", "type": "int" }, { "name": "Attack", "type": "trigger" })";
// Both names are used by kTransition. A case that replaces these states with a set lacking Idle or
// Attack must replace the transition too, or a second error about a missing state would join the
// one it wants.
const std::string kStates = R"({ "name": "Idle", "length": 1, "loop": true },
                               { "name": "Attack", "length": 1.2, "events": [ { "time": 0.4, "method": "Blow" } ] })";
// Attack is here both a state and a trigger parameter. The two are looked up separately, so the
// shared name is no conflict.
const std::string kTransition = R"({ "from": "Idle", "to": "Attack", "conditions": [ { "parameter": "Attack", "mode": "if" } ] })";

TEST(AnimatorController, ParsesStatesTransitionsEventsAndBones) {
    // The events stand in the file out of time order, 0.95 before 0.4, so that sorting has
    // something to do. The transitions cover three forms: a trigger condition, an AnyState source
    // with an integer comparison, and an exit time alone with no hasExitTime beside it.
    const std::string json = controllerJson(kParams,
        R"({ "name": "Idle", "length": 2, "loop": true, "speed": 0.5, "speedParameter": "Speed", "tag": "Calm" },
           { "name": "Attack", "length": 1.2, "events": [ { "time": 0.95, "method": "EndAttack", "string": "x" },
                                                          { "time": 0.4, "method": "Blow", "int": 3 } ] })",
        kTransition + R"(, { "from": "AnyState", "to": "Idle", "canTransitionToSelf": true, "duration": 0.25,
                              "conditions": [ { "parameter": "Kind", "mode": "equals", "threshold": 2 } ] },
                          { "from": "Attack", "to": "Idle", "exitTime": 0.9 })",
        R"("humanoidBones": { "Head": "Skull", "RightHand": "HandR" },)");
    AnimatorController c;
    // Stops the test on failure, because a refused controller is left empty and the element
    // accesses below would have nothing to reach.
    ASSERT_TRUE(c.parse(json, "ok.json"));

    const AnimatorLayer& base = c.layers().at(0);
    const AnimatorState& idle = base.states.at(0);
    // The state holds the parameter's index, not its name, so the expected value is looked up
    // through the same controller.
    EXPECT_EQ(idle.speedParameter, c.parameterIndex("Speed"));
    EXPECT_EQ(idle.tag, "Calm");
    const AnimatorState& attack = base.states.at(1);
    // Fatal for the same reason: the next checks index both events directly.
    ASSERT_EQ(attack.events.size(), 2u);
    EXPECT_EQ(attack.events[0].method, "Blow");  // sorted by time, indices kept from the file
    EXPECT_EQ(attack.events[0].argument, AnimationEventArgument::Int);
    EXPECT_EQ(attack.events[0].intArg, 3);
    // Blow is the second event in the file, so it keeps index 1 although sorting puts it at
    // position 0. Position gives the firing order, while index leads back to the file.
    EXPECT_EQ(attack.events[0].index, 1u);
    EXPECT_EQ(attack.events[1].stringArg, "x");
    EXPECT_EQ(c.eventCount(), 2u);

    // Transitions from AnyState are kept on the layer and not under any one state, while an
    // ordinary transition sits in the list of its source state. That is why the file's three
    // transitions are read from different places.
    ASSERT_EQ(base.anyStateTransitions.size(), 1u);
    EXPECT_TRUE(base.anyStateTransitions[0].canTransitionToSelf);
    EXPECT_FLOAT_EQ(base.anyStateTransitions[0].duration, 0.25f);
    ASSERT_EQ(attack.transitions.size(), 1u);
    EXPECT_TRUE(attack.transitions[0].hasExitTime);  // implied by exitTime
    EXPECT_FLOAT_EQ(attack.transitions[0].exitTime, 0.9f);

    EXPECT_TRUE(c.isHuman());
    EXPECT_EQ(c.humanoidBone(HumanBone::Head), "Skull");
    EXPECT_EQ(c.humanoidBone(HumanBone::RightHand), "HandR");
    // A bone the file does not map gives an empty name, not an error, so callers must test for
    // empty before they look for a child.
    EXPECT_EQ(c.humanoidBone(HumanBone::Chest), "");
}

// One refused file. The name doubles as the test's name, so it may hold only letters, digits and
// underscores, and must be unique within the table.
struct BadCase {
    const char* name;
    std::string json;
    std::vector<std::string> fragments;  // all must appear in one logged error
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter. Without
// it a failure would show the raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class AnimatorControllerRefuses : public testing::TestWithParam<BadCase> {};

// The checks run in a fixed order: fill the controller, start capturing, parse the bad text, then
// search the captured lines. Capturing begins after the good parse so that only messages of the
// bad one are searched.
TEST_P(AnimatorControllerRefuses, WithAMessageNamingFileAndPlace) {
    const BadCase& bad = GetParam();
    AnimatorController c;
    // A good parse comes first so that empty() below proves the old content was cleared. On a
    // fresh controller it would be true even if parse had left everything alone.
    ASSERT_TRUE(c.parse(controllerJson(kParams, kStates, kTransition), "good.json"));

    LogCapture log;
    EXPECT_FALSE(c.parse(bad.json, "bad.json"));
    EXPECT_TRUE(c.empty()) << "a refused controller keeps nothing, not even what it held before";
    EXPECT_TRUE(log.contains("bad.json: animator controller refused", LogLevel::Error));

    // The fragments must meet in one line. If each were looked for in the whole log, a place named
    // in one message and a problem named in another would pass together, though neither message
    // would help the reader find the error.
    bool found = false;
    for (const LogLine& line : log.lines()) {
        // rfind with position 0 can match only at the start, which makes it a prefix test: the
        // line must open with the file name. The closing refusal line has that prefix too, but
        // lacks the fragments.
        bool all = line.level == LogLevel::Error && line.text.rfind("bad.json: ", 0) == 0;
        for (const std::string& f : bad.fragments) all = all && line.text.find(f) != std::string::npos;
        found = found || all;
    }
    // Joins the captured lines for the failure message, so a reworded error can be compared with
    // its fragments without running the test again.
    std::string logged;
    for (const LogLine& line : log.lines()) logged += line.text + "\n";
    EXPECT_TRUE(found) << "no error line holds every fragment; logged:\n" << logged;
}

// Places in the messages count from 1: the first condition of the first transition is "transition
// 1 ... condition 1", and the second child of a blend tree is "child 2". Fragments quote the wrong
// value where there is one, such as 'Atack', so a message that names only the field does not pass.
// Cases that change the states mostly pass no transitions, which keeps the error under test the
// only one. A new case needs fragments narrow enough that no other error could satisfy them.
INSTANTIATE_TEST_SUITE_P(
    BadFiles, AnimatorControllerRefuses,
    testing::Values(
        BadCase{"SyntaxError", R"({ "layers": [ { "name": "Base", )", {"not valid JSON", "parse error"}},
        BadCase{"NotAnObject", "[1, 2]", {"top level", "must be a JSON object"}},
        BadCase{"NoLayers", R"({ "parameters": [] })", {"top level", "'layers'"}},
        BadCase{"UnknownTopField", controllerJson(kParams, kStates, kTransition, R"("layer": [],)"),
                {"top level", "unknown field 'layer'"}},
        BadCase{"UnknownConditionParameter",
                controllerJson(kParams, kStates, R"({ "from": "Idle", "to": "Attack", "conditions": [ { "parameter": "Atack", "mode": "if" } ] })"),
                {"layer 'Base'", "transition 1 (from 'Idle' to 'Attack')", "condition 1", "field 'parameter'", "'Atack'"}},
        BadCase{"UnknownTargetState",
                controllerJson(kParams, kStates, R"({ "from": "Idle", "to": "Atack", "exitTime": 1 })"),
                {"layer 'Base'", "transition 1", "field 'to'", "no state 'Atack'"}},
        BadCase{"UnknownSourceState",
                controllerJson(kParams, kStates, R"({ "from": "Idel", "to": "Attack", "exitTime": 1 })"),
                {"field 'from'", "no state 'Idel'"}},
        BadCase{"GreaterOnBool",
                controllerJson(kParams, kStates, R"({ "from": "Idle", "to": "Attack", "conditions": [ { "parameter": "Dead", "mode": "greater", "threshold": 0 } ] })"),
                {"condition 1", "field 'mode'", "'greater' needs an int or float", "'Dead' is a bool"}},
        BadCase{"IfOnFloat",
                controllerJson(kParams, kStates, R"({ "from": "Idle", "to": "Attack", "conditions": [ { "parameter": "Speed", "mode": "if" } ] })"),
                {"field 'mode'", "needs a bool or trigger", "'Speed' is a float"}},
        BadCase{"EqualsOnFloat",
                controllerJson(kParams, kStates, R"({ "from": "Idle", "to": "Attack", "conditions": [ { "parameter": "Speed", "mode": "equals", "threshold": 1 } ] })"),
                {"field 'mode'", "needs an int", "'Speed' is a float"}},
        BadCase{"FractionalIntEquals",
                controllerJson(kParams, kStates, R"({ "from": "Idle", "to": "Attack", "conditions": [ { "parameter": "Kind", "mode": "equals", "threshold": 1.5 } ] })"),
                {"field 'threshold'", "whole number"}},
        BadCase{"MissingThreshold",
                controllerJson(kParams, kStates, R"({ "from": "Idle", "to": "Attack", "conditions": [ { "parameter": "Speed", "mode": "less" } ] })"),
                {"condition 1", "field 'threshold' is missing"}},
        BadCase{"UnknownMode",
                controllerJson(kParams, kStates, R"({ "from": "Idle", "to": "Attack", "conditions": [ { "parameter": "Speed", "mode": "above", "threshold": 1 } ] })"),
                {"field 'mode'", "'above'"}},
        BadCase{"TransitionThatAlwaysFires",
                controllerJson(kParams, kStates, R"({ "from": "Idle", "to": "Attack" })"),
                {"transition 1 (from 'Idle' to 'Attack')", "neither conditions nor an exit time"}},
        BadCase{"SelfTransitionFlagOutsideAnyState",
                controllerJson(kParams, kStates, R"({ "from": "Idle", "to": "Attack", "exitTime": 1, "canTransitionToSelf": true })"),
                {"field 'canTransitionToSelf'", "'AnyState'"}},
        BadCase{"EventTimeOutOfRange",
                controllerJson(kParams, R"({ "name": "Idle", "length": 1 }, { "name": "Attack", "length": 1, "events": [ { "time": 1.5, "method": "Blow" } ] })", ""),
                {"layer 'Base', state 'Attack', event 1", "field 'time'", "1.5"}},
        BadCase{"EventWithTwoArguments",
                controllerJson(kParams, R"({ "name": "Idle", "length": 1, "events": [ { "time": 0.5, "method": "Step", "int": 1, "string": "a" } ] })", ""),
                {"state 'Idle', event 1", "one argument at most"}},
        BadCase{"EventWithoutMethod",
                controllerJson(kParams, R"({ "name": "Idle", "length": 1, "events": [ { "time": 0.5 } ] })", ""),
                {"state 'Idle', event 1", "field 'method' is missing"}},
        BadCase{"MissingLength", controllerJson(kParams, R"({ "name": "Idle", "loop": true })", ""),
                {"state 'Idle'", "field 'length' is missing"}},
        BadCase{"ZeroLength", controllerJson(kParams, R"({ "name": "Idle", "length": 0 })", ""),
                {"state 'Idle'", "field 'length'", "above 0"}},
        BadCase{"MisspelledStateField", controllerJson(kParams, R"({ "name": "Idle", "length": 1, "lop": true })", ""),
                {"state 'Idle'", "unknown field 'lop'"}},
        BadCase{"LoopNotABool", controllerJson(kParams, R"({ "name": "Idle", "length": 1, "loop": "yes" })", ""),
                {"state 'Idle'", "field 'loop'", "true or false"}},
        BadCase{"SpeedParameterNotFloat", controllerJson(kParams, R"({ "name": "Idle", "length": 1, "speedParameter": "Kind" })", ""),
                {"state 'Idle'", "field 'speedParameter'", "'Kind' is an int", "must be a float"}},
        BadCase{"DuplicateState", controllerJson(kParams, R"({ "name": "Idle", "length": 1 }, { "name": "Idle", "length": 2 })", ""),
                {"state 'Idle'", "already exists"}},
        BadCase{"EmptyStateName", controllerJson(kParams, R"({ "name": "", "length": 1 })", ""),
                {"layer 'Base', state 1", "field 'name' must not be empty"}},
        BadCase{"ReservedStateName", controllerJson(kParams, R"({ "name": "AnyState", "length": 1 })", ""),
                {"state 'AnyState'", "reserved"}},
        BadCase{"UnknownDefaultState",
                R"({ "layers": [ { "name": "Base", "defaultState": "Walk", "states": [ { "name": "Idle", "length": 1 } ] } ] })",
                {"layer 'Base'", "field 'defaultState'", "'Walk'"}},
        BadCase{"WrongDefaultKind", controllerJson(R"({ "name": "Kind", "type": "int", "default": 0.5 })", kStates, ""),
                {"parameter 'Kind'", "field 'default'", "whole number"}},
        BadCase{"UnknownParameterType", controllerJson(R"({ "name": "Speed", "type": "double" })", kStates, ""),
                {"parameter 'Speed'", "field 'type'", "'double'"}},
        BadCase{"DuplicateParameter", controllerJson(kParams + R"(, { "name": "Dead", "type": "bool" })", kStates, kTransition),
                {"parameter 'Dead'", "already exists"}},
        BadCase{"UnknownBone", controllerJson(kParams, kStates, kTransition, R"("humanoidBones": { "Haed": "Head" },)"),
                {"humanoidBones", "unknown humanoid bone 'Haed'"}},
        BadCase{"BoneWithoutChild", controllerJson(kParams, kStates, kTransition, R"("humanoidBones": { "Head": 3 },)"),
                {"humanoidBones", "field 'Head'", "child object"}},
        BadCase{"BlendTreeOnAnInt",
                controllerJson(kParams, R"({ "name": "Move", "blendTree": { "parameter": "Kind", "children": [ { "clip": "Walk", "threshold": 0 } ] } })", ""),
                {"state 'Move', blend tree", "field 'parameter'", "'Kind'", "float"}},
        BadCase{"BlendTreeThresholdsNotRising",
                controllerJson(kParams, R"({ "name": "Move", "blendTree": { "parameter": "Speed", "children": [ { "clip": "Walk", "threshold": 1 }, { "clip": "Run", "threshold": 1 } ] } })", ""),
                {"state 'Move', blend tree, child 2", "field 'threshold'"}},
        BadCase{"BlendTreeWithoutChildren",
                controllerJson(kParams, R"({ "name": "Move", "blendTree": { "parameter": "Speed", "children": [] } })", ""),
                {"state 'Move', blend tree", "field 'children'"}},
        BadCase{"ClipAndBlendTree",
                controllerJson(kParams, R"({ "name": "Move", "clip": "Walk", "blendTree": { "parameter": "Speed", "children": [ { "clip": "Walk", "threshold": 0 } ] } })", ""),
                {"state 'Move'", "either 'clip' or 'blendTree'"}},
        BadCase{"EmptyModel", controllerJson(kParams, kStates, kTransition, R"("model": "",)"), {"top level", "field 'model'"}},
        BadCase{"MaskNotAList",
                R"({ "layers": [ { "name": "Arms", "mask": "LeftHand", "states": [ { "name": "Idle", "length": 1 } ] } ] })",
                {"layer 'Arms'", "field 'mask'"}},
        BadCase{"LayerWeightAboveOne",
                R"({ "layers": [ { "name": "Base", "weight": 2, "states": [ { "name": "Idle", "length": 1 } ] } ] })",
                {"layer 'Base'", "field 'weight'", "from 0.0 to 1.0"}}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// Parsing must go on after an error, both within one state and from the states to the transitions,
// so that an author can mend a file in one go.
TEST(AnimatorController, ReportsEveryProblemOfAFileNotJustTheFirst) {
    LogCapture log;
    AnimatorController c;
    // Three errors in all: length is -1, lop is not a known field, and the transition leads to
    // Nowhere. The source state Idle is still found although it has errors of its own; otherwise a
    // fourth error would appear and the count below would not match.
    EXPECT_FALSE(c.parse(controllerJson(kParams, R"({ "name": "Idle", "length": -1, "lop": true })",
                                        R"({ "from": "Idle", "to": "Nowhere", "exitTime": 1 })"),
                         "bad.json"));
    EXPECT_TRUE(log.contains("field 'length'", LogLevel::Error));
    EXPECT_TRUE(log.contains("unknown field 'lop'", LogLevel::Error));
    EXPECT_TRUE(log.contains("no state 'Nowhere'", LogLevel::Error));
    EXPECT_TRUE(log.contains("bad.json: animator controller refused (3 errors)", LogLevel::Error));
}

// load gives the same outcome as a refused parse: false, an empty controller and an error that
// starts with the path.
TEST(AnimatorController, MissingFileIsRefusedWithItsPath) {
    LogCapture log;
    AnimatorController c;
    EXPECT_FALSE(c.load("content/animators/no_such_controller.json"));
    EXPECT_TRUE(c.empty());
    EXPECT_TRUE(log.contains("content/animators/no_such_controller.json: cannot open", LogLevel::Error));
}

}  // namespace
}  // namespace platform
