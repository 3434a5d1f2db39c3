// `gloam validate` refuses broken animator controllers: each file under animators/, each
// controller a scene's Animator names, and events that reach no method of the animator's object
// (tests/fixtures/animcheck/).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Validator.h"
#include "platform/anim/ModelAsset.h"
#include "tests/platform/anim/AnimTestSupport.h"
#include "tests/platform/anim/RigTestSupport.h"

namespace platform {
namespace {

// Flattens the report to one string with a newline after each message, so a test can search for a
// message wherever it stands and print the whole report when a search fails.
std::string joined(const ValidationReport& r) {
    std::string out;
    for (const std::string& l : r.lines) out += l + "\n";
    return out;
}

// With an empty path list validateContent goes over the whole folder, which is why six files are
// counted; the calls at the end name one file each and get a report on that file alone. Expected
// messages are searched as substrings, so their order in the report is free, but their wording is
// fixed to the letter.
TEST(AnimatorValidation, EveryControllerFileAndEveryOneAnAnimatorNamesMustParse) {
    const std::string root = animtest::contentPath("tests/fixtures/animcheck");
    const ValidationReport r = validateContent(root, {});
    EXPECT_EQ(r.files, 6) << "build.json, Rig.json and the four controllers";
    const std::string text = joined(r);
    // The first three messages are the problems of Broken.json. The scene's message quotes only
    // the first of them and counts the others, so three problems read as one plus "and 2 more";
    // another fault put into that fixture would change this number too.
    for (const char* expected : {
             "animators/Broken.json: layer 'Base Layer', state 'Walk': field 'length' is missing",
             "animators/Broken.json: layer 'Base Layer', transition 1 (from 'Idle' to 'Run'): field 'to': no state 'Run'",
             "animators/Broken.json: layer 'Base Layer', transition 2 (from 'Idle' to 'Walk'), condition 1: field "
             "'parameter': unknown parameter 'Sped'",
             "animators/Cut.json: not valid JSON",
             "scenes/Rig.json:3: object 'Hunter' (id 1): field 'Animator.controller': animator controller "
             "'animators/Broken.json' is refused, so this animator would play nothing: layer 'Base Layer', state 'Walk': "
             "field 'length' is missing (and 2 more)",
         })
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // A bare file name is searched for, so a message about the file itself and one about a scene
    // object that uses it would both be caught. The two object names below carry single quotes
    // because the messages print them that way.
    EXPECT_EQ(text.find("Good.json"), std::string::npos) << text;
    EXPECT_EQ(text.find("'Cleaver'"), std::string::npos) << text;
    EXPECT_EQ(text.find("'Door'"), std::string::npos) << text;
    // The scene's own message says "is refused, so", which this search passes over because it
    // wants an opening parenthesis right after the word.
    EXPECT_EQ(text.find("refused ("), std::string::npos) << "the parser's summary is no problem of its own\n" << text;

    EXPECT_TRUE(validateContent(root, {"animators/Good.json"}).clean());
    // A file that is not valid JSON gives exactly one line: no complaints about missing fields
    // follow from text that could not be read.
    EXPECT_EQ(validateContent(root, {"animators/Cut.json"}).lines.size(), 1u);
}

// The Gate's controller calls Animator.Play with a text (resolves), a method no component has,
// and Animator.SetTrigger with an int where it takes a text.
TEST(AnimatorValidation, EventsMustReachAMethodOfAComponentOnTheObject) {
    // Only the scene is listed here, yet the controllers are still read, because its Animator
    // fields name them.
    const std::string root = animtest::contentPath("tests/fixtures/animcheck");
    const ValidationReport r = validateContent(root, {"scenes/Rig.json"});
    const std::string text = joined(r);
    // Both expected messages share this beginning. The state name and comma close it, so the text
    // about the event must follow directly.
    const std::string gate = "scenes/Rig.json:5: object 'Gate' (id 3): field 'Animator.controller': animator controller "
                             "'animators/Events.json': layer 'Base Layer', state 'Open', ";
    for (const std::string& expected : {
             gate + "event 'Slam' at 0.2: no component of the object has a method 'Slam' that data may call; it will "
                    "do nothing",
             gate + "event 'SetTrigger' at 0.9: Animator.SetTrigger takes a string but the event gives an int; it will "
                    "do nothing",
         })
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // An event that resolves leaves no trace; the quotes keep the search to an event name as the
    // messages print it.
    EXPECT_EQ(text.find("'Play'"), std::string::npos) << text;
    // One line for the Hunter, whose three controller problems are folded together, plus one for
    // each of the two events that do nothing.
    EXPECT_EQ(r.lines.size(), 3u) << "the Hunter's refused controller and the Gate's two events\n" << text;
}

// A controller's model must load, and every clip and mask joint it names must be in it; a bone
// follower's bone must be a joint of the model its animator poses.
TEST(AnimatorValidation, ModelsClipsAndMasksMustBeThere) {
    // Everything is written to a temporary folder that the destructor removes, so the test does
    // not touch the shared fixtures.
    rigtest::Folder content;
    rigtest::Rig rig;
    // Each joint gives its name, the index of its parent in this list and its offset from that
    // parent. LeftHand hangs on entry 1, LeftUpperArm; there is no right hand, which the Lamp
    // below relies on.
    rig.joints = {{"Hips", -1, {0, 1, 0}}, {"LeftUpperArm", 0, {0.2f, 0.4f, 0}}, {"LeftHand", 1, {0.5f, 0, 0}}};
    // Idle and Walk are the only clip names the model offers, so any other name in a controller
    // must be reported. Translation keys fill three of the four numbers and leave the last at 0.
    rig.clips = {{"Idle", {{"Hips", "translation", {0, 1}, {{0, 1, 0, 0}, {0, 1.1f, 0, 0}}}}},
                 {"Walk", {{"LeftUpperArm", "rotation", {0, 1}, {rigtest::turn(0, {0, 0, 1}), rigtest::turn(40, {0, 0, 1})}}}}};
    content.write("models/rig.glb", rigtest::glb(rig));
    // This file exists but cannot be loaded, whereas models/none.glb is never written. The two
    // cases take different ways to the same "cannot be used" message.
    content.write("models/broken.glb", "glTF but not really");
    content.write("build.json", R"({ "scenes": [ "scenes/Held.json" ] })");
    // The line breaks in this text count: the expected message says Held.json:4 because the Lamp
    // stands on the fourth line, after the opening line, Granny and the Cleaver.
    content.write("scenes/Held.json", R"({ "format": 1, "objects": [
      { "id": 1, "name": "Granny", "components": [ { "type": "Animator", "fields": { "controller": "animators/Good.json" } } ] },
      { "id": 2, "name": "Cleaver", "components": [ { "type": "BoneFollower", "fields": { "animator": 1, "bone": "LeftHand" } } ] },
      { "id": 3, "name": "Lamp", "components": [ { "type": "BoneFollower", "fields": { "animator": 1, "bone": "RightHand" } } ] } ] })");
    // Builds a controller with four places that can go wrong. The first blend tree child, the Wave
    // state and the second mask joint stay fixed on names the model has, so each reported name
    // comes from an argument.
    auto controller = [](const std::string& model, const std::string& idleClip, const std::string& walkClip, const std::string& mask) {
        return R"({ "model": ")" + model + R"(", "parameters": [ { "name": "Speed", "type": "float" } ],
          "layers": [ { "name": "Base", "states": [ { "name": "Idle", "clip": ")" + idleClip + R"(" },
            { "name": "Move", "blendTree": { "parameter": "Speed", "children": [ { "clip": "Idle", "threshold": 0 },
              { "clip": ")" + walkClip + R"(", "threshold": 1 } ] } } ] },
            { "name": "Arms", "mask": [ ")" + mask + R"(", "LeftHand" ], "states": [ { "name": "Wave", "clip": "Walk" } ] } ] })";
    };
    content.write("animators/Good.json", controller("models/rig.glb", "Idle", "Walk", "LeftUpperArm"));
    // Three wrong names in one file must give three messages, so the check may not stop at the
    // first. 'Jog' is reported as child 2, since children are counted from 1.
    content.write("animators/Names.json", controller("models/rig.glb", "Rest", "Jog", "Tail"));
    content.write("animators/Missing.json", controller("models/none.glb", "Idle", "Walk", "LeftUpperArm"));
    content.write("animators/Malformed.json", controller("models/broken.glb", "Idle", "Walk", "LeftUpperArm"));

    const std::string text = joined(validateContent(content.path(), {}));
    // The two "cannot be used: " entries end before the loader's reason, which leaves its wording
    // free to change.
    for (const char* expected : {
             "animators/Names.json: layer 'Base', state 'Idle': field 'clip': no clip 'Rest' in model 'models/rig.glb'",
             "animators/Names.json: layer 'Base', state 'Move', blend tree child 2: field 'clip': no clip 'Jog' in model "
             "'models/rig.glb'",
             "animators/Names.json: layer 'Arms': field 'mask': no joint 'Tail' in model 'models/rig.glb'",
             "animators/Missing.json: field 'model': model 'models/none.glb' cannot be used: ",
             "animators/Malformed.json: field 'model': model 'models/broken.glb' cannot be used: ",
             "scenes/Held.json:4: object 'Lamp' (id 3): field 'BoneFollower.bone': bone 'RightHand' is no joint of model "
             "'models/rig.glb' that the Animator of 'Granny' poses",
         })
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find("Good.json"), std::string::npos) << text;
    EXPECT_EQ(text.find("'Cleaver'"), std::string::npos) << text;
    // LeftHand shares its mask with the unknown 'Tail', so this shows that mask joints are judged
    // one by one and a bad one does not condemn its neighbour.
    EXPECT_EQ(text.find("Names.json: layer 'Arms': field 'mask': no joint 'LeftHand'"), std::string::npos) << text;
    ModelAssets::clear();
}

}  // namespace
}  // namespace platform
