// Content validation: clean content reports nothing, every problem of a bad file is listed on
// a line of its own, and services can add checks over the built objects.

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/scene/Validator.h"
#include "tests/platform/scene/SceneTestSupport.h"

namespace {

using namespace platform;
using namespace scene_test;

// Gives a failed expectation the whole report to print, one problem per line; a clean report gives
// an empty string.
std::string joined(const ValidationReport& r) {
    std::string out;
    for (const std::string& l : r.lines) out += l + "\n";
    return out;
}

// The game's own content names the game's component types, which this test program does not
// link; `gloam validate`, run by ./test, checks it with every type registered.
TEST(ValidatorTest, TheFixturesAreClean) {
    // The files under bad/ that later tests name lie below this same root, so a clean result also
    // expects an empty path list to leave them out.
    const ValidationReport r = validateContent(fixtures(), {});
    EXPECT_TRUE(r.clean()) << joined(r);
    // Without a lower bound, a run that found no files at all would pass as clean. A bound instead
    // of an exact count lets fixtures be added freely.
    EXPECT_GE(r.files, 3);
}

// The whole list is compared, so wording, order and count all matter: files come in the order
// asked for, and problems by line within each. The accepted entry counts too: Calls.json is
// expected to report onDeath 0, 1, 2 and 4, so a complaint about onDeath[3] would fail the test.
TEST(ValidatorTest, ListsEveryProblemOfABadFile) {
    const ValidationReport r = validateContent(fixtures(), {"bad/Broken.json", "bad/Calls.json"});
    EXPECT_EQ(r.files, 2);
    EXPECT_EQ(r.lines, (std::vector<std::string>{
                           "bad/Broken.json:4: object 'Typo' (id 2): field 'components[0].type': unknown component type 'Prob'",
                           "bad/Broken.json:5: object 'Counter' (id 3): field 'Probe.count': a string where an int belongs",
                           "bad/Broken.json:6: object 'Pointer' (id 4): field 'Probe.target': refers to id 99, which no "
                           "object of this file has",
                           "bad/Broken.json:9: object 'Caller' (id 5): field 'Probe.onDeath[0]': component type 'Probe' "
                           "has no method 'Nope' that data may call; the call will be skipped",
                           "bad/Calls.json:5: object 'Caller' (id 1): field 'Probe.onDeath[0]': component type 'Probe' has "
                           "no method 'Nope' that data may call; the call will be skipped",
                           "bad/Calls.json:6: object 'Caller' (id 1): field 'Probe.onDeath[1]': Probe.Count takes an int "
                           "but the event gives a string; the call will be skipped",
                           "bad/Calls.json:7: object 'Caller' (id 1): field 'Probe.onDeath[2]': event call Probe.Ping "
                           "targets 'Bystander' (id 3), which has no Probe; the call will be skipped",
                           "bad/Calls.json:9: object 'Caller' (id 1): field 'Probe.onDeath[4]': Probe.Count takes an int "
                           "but the event gives a float; the call will be skipped",
                       }))
        << joined(r);
}

// Names across scenes are checked against the exports of every scene of the folder; another
// scene may export the same name (every level scene has its own player).
TEST(ValidatorTest, ANameNoSceneExportsIsAProblemAndANameOtherScenesExportToo) {
    // Only Stray.json is asked for, yet its names are looked up in every scene. The list must hold
    // this one line, so any complaint about a name exported more than once would fail here.
    const ValidationReport r = validateContent(fixtures(), {"bad/Stray.json"});
    EXPECT_EQ(r.lines, (std::vector<std::string>{
                           "bad/Stray.json:4: object 'Stray' (id stray): field 'Probe.target': '@Nobody' is exported by "
                           "no scene of the content folder (\"export\": \"Nobody\")",
                       }))
        << joined(r);
}

// Tags and layers, of objects and in layer masks, must be the ones project.json declares.
TEST(ValidatorTest, UndeclaredTagsAndLayersAreProblems) {
    // One object may give several problems: Ghoul has both its tag and its layer reported, at the
    // same line of the file. For the mask only index 1 is listed, so the entry before it must
    // pass.
    const ValidationReport r = validateContent(fixtures(), {"bad/Layers.json"});
    EXPECT_EQ(r.lines, (std::vector<std::string>{
                           "bad/Layers.json:3: object 'Ghoul' (id 1): field 'tag': unknown tag 'Ghoul' (add it to "
                           "project.json)",
                           "bad/Layers.json:3: object 'Ghoul' (id 1): field 'layer': unknown layer 'crypt' (add it to "
                           "project.json)",
                           "bad/Layers.json:4: object 'Gun' (id 2): field 'Probe.mask[1]': unknown layer 'crypt' (add it "
                           "to project.json)",
                       }))
        << joined(r);
}

// Searches for parts of the report instead of comparing all of it, so extra lines or another order
// do not fail this test.
TEST(ValidatorTest, BuildListAndSettingsProblemsAndMissingFiles) {
    const ValidationReport r = validateContent(fixtures(), {"bad/build.json", "bad/project.json", "bad/Nothing.json"});
    const std::string text = joined(r);
    EXPECT_NE(text.find("field 'scenes[1]': a scene named 'Menu' is already in the build"), std::string::npos)
        << text;
    EXPECT_NE(text.find("field 'scenes[2]': scene file 'scenes/Missing.json' does not exist"), std::string::npos) << text;
    EXPECT_NE(text.find("bad/project.json:2: field 'layers.40': a layer number must be 0..31"), std::string::npos) << text;
    // Each entry of the array is wrong in its own way, and all three must be reported: a bad entry
    // does not end the check of those after it.
    for (const char* pair : {"bad/project.json:3: field 'nonCollidingLayers[0]': a pair is an array of two layers",
                             "bad/project.json:3: field 'nonCollidingLayers[1]': unknown layer 'ghosts'",
                             "bad/project.json:3: field 'nonCollidingLayers[2]': layer 40 is outside 0..31"})
        EXPECT_NE(text.find(pair), std::string::npos) << pair << "\n" << text;
    // A path that does not exist becomes a line of the report, without a line number as there is
    // no text to point into.
    EXPECT_NE(text.find("bad/Nothing.json: no such file or folder"), std::string::npos) << text;
}

TEST(ValidatorTest, ChecksAddedByServicesSeeTheBuiltObjects) {
    // Checks are registered for the whole program, not for one call, so the id is kept to take
    // this one out again before other tests validate.
    const int id = Validator::addCheck([](const ValidatedScene& s, std::vector<SceneIssue>& out) {
        for (std::size_t i = 0; i < s.built.objects.size(); ++i) {
            const GameObject* g = s.built.objects[i];
            if (g->name() != "Lamp") continue;
            out.push_back(s.issueAt(i, "", "lamps need a light"));
        }
    });
    // A folder may stand beside a file in the list. The count of 3 is the scene itself plus two
    // files from prefabs.
    const ValidationReport r = validateContent(fixtures(), {"scenes/AllKinds.json", "prefabs"});
    Validator::removeCheck(id);
    EXPECT_EQ(r.files, 3);
    EXPECT_EQ(r.lines, (std::vector<std::string>{"scenes/AllKinds.json:32: object 'Lamp' (id 7): lamps need a light"}));
    EXPECT_TRUE(validateContent(fixtures(), {"scenes/AllKinds.json"}).clean()) << "a removed check runs no more";
}

}  // namespace
