// Bad scene data is refused with messages that name the file, the line, the object and the
// field; a refused scene creates nothing, and no input crashes the loader.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/scene/SceneReader.h"
#include "tests/platform/scene/SceneTestSupport.h"

namespace {

using namespace platform;
using namespace scene_test;

class BadDataTest : public SceneFixture {
protected:
    ParsedScene read(const std::string& text) const {
        return SceneReader(scenes.settingsShared(), ContentRoots(fixtures())).readText(text, "bad.json");
    }
    static std::string all(const ParsedScene& p) {
        std::string out;
        for (const SceneIssue& i : p.issues) out += i.text() + "\n";
        return out;
    }
};

// One object per case, wrapped so that the object sits on line 3.
std::string scene(const std::string& object, const std::string& more = "") {
    return "{ \"format\": 1,\n  \"objects\": [\n" + object + more + " ] }";
}

TEST_F(BadDataTest, EachProblemIsReportedWithItsPlace) {
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    const std::string probe = R"({ "id": 1, "name": "A", "components": [ { "type": "Probe", "fields": )";
    const std::vector<Case> cases = {
        {"syntax error", "{ \"format\": 1,\n  \"objects\": [\n    { \"id\": 1 \"name\": \"A\" } ] }",
         "bad.json:3: invalid JSON: syntax error while parsing object"},
        {"unknown component type", scene(R"({ "id": 1, "name": "A", "components": [ { "type": "Nope" } ] })"),
         "bad.json:3: object 'A' (id 1): field 'components[0].type': unknown component type 'Nope'"},
        {"a string where an int belongs", scene(probe + R"({ "count": "seven" } } ] })"),
         "bad.json:3: object 'A' (id 1): field 'Probe.count': a string where an int belongs"},
        {"a fraction where an int belongs", scene(probe + R"({ "count": 2.5 } } ] })"),
         "field 'Probe.count': the number 2.5 is not an int"},
        {"ref to a missing id", scene(probe + R"({ "target": 99 } } ] })"),
         "bad.json:3: object 'A' (id 1): field 'Probe.target': refers to id 99, which no object of this file has"},
        {"ref in a list to a missing id", scene(probe + R"({ "points": [1, 42] } } ] })"),
         "field 'Probe.points[1]': refers to id 42"},
        {"component ref to an object without it", scene(probe + R"({ "buddy": 2 } } ] },)", R"({ "id": 2, "name": "B" })"),
         "field 'Probe.buddy': object 'B' (id 2) has no Probe"},
        {"unknown field", scene(probe + R"({ "sped": 1 } } ] })"), "field 'Probe.sped': unknown field of Probe"},
        {"unknown record field", scene(probe + R"({ "blow": { "dmg": 1 } } } ] })"),
         "field 'Probe.blow.dmg': unknown field of the record"},
        {"unknown enum name", scene(probe + R"({ "mood": "Happy" } } ] })"),
         "field 'Probe.mood': 'Happy' is not one of Calm, Angry"},
        {"wrong vector size", scene(probe + R"({ "offset": [1, 2] } } ] })"),
         "field 'Probe.offset': an array where an array of 3 numbers belongs"},
        {"bad colour", scene(probe + R"({ "tint": "#ff00" } } ] })"), "colour '#ff00' is not #rrggbb"},
        {"duplicate id", scene(R"({ "id": 1, "name": "A" },)" "\n", R"({ "id": 1, "name": "B" })"),
         "bad.json:4: object 'B' (id 1): field 'id': duplicate id 1 (also object 'A' on line 3)"},
        {"unknown parent", scene(R"({ "id": 1, "name": "A", "parent": 5 })"),
         "object 'A' (id 1): field 'parent': no object with id 5 in this file"},
        {"parent loop", scene(R"({ "id": 1, "name": "A", "parent": 2 },)", R"({ "id": 2, "name": "B", "parent": 1 })"),
         "field 'parent': the parents form a loop"},
        {"unknown tag", scene(R"({ "id": 1, "name": "A", "tag": "Boss" })"),
         "bad.json:3: object 'A' (id 1): field 'tag': unknown tag 'Boss'"},
        {"unknown layer", scene(R"({ "id": 1, "name": "A", "layer": "water" })"), "field 'layer': unknown layer 'water'"},
        {"missing template", scene(probe + R"({ "spawn": "prefabs/Ghost.json" } } ] })"),
         "field 'Probe.spawn': template 'prefabs/Ghost.json' does not exist"},
        {"template path out of the folder", scene(probe + R"({ "spawn": "../../etc/passwd" } } ] })"),
         "field 'Probe.spawn': path '../../etc/passwd' leaves the content folder"},
        {"unknown object key", scene(R"({ "id": 1, "name": "A", "colour": 3 })"), "field 'colour': unknown key of an object"},
        {"missing id", scene(R"({ "name": "A" })"), "object 'A': field 'id': missing"},
        {"the Transform as a component", scene(R"({ "id": 1, "components": [ { "type": "Transform" } ] })"),
         "the Transform is set by the object's 'transform' block"},
        {"bad event argument", scene(probe + R"({ "onDeath": [ { "target": 1, "component": "Probe", "method": "Count", "argument": { "int": "x" } } ] } } ] })"),
         "field 'Probe.onDeath[0].argument.int': a string where an int belongs"},
        {"event target missing", scene(probe + R"({ "onDeath": [ { "target": 8, "component": "Probe", "method": "Ping" } ] } } ] })"),
         "field 'Probe.onDeath[0].target': refers to id 8"},
        {"not a scene", "[1, 2]", "bad.json:1: a scene file is a JSON object"},
        {"wrong format", "{ \"format\": 2, \"objects\": [] }", "field 'format': format 2 is not supported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ParsedScene p = read(c.text);
        EXPECT_FALSE(p.ok());
        EXPECT_NE(all(p).find(c.expected), std::string::npos) << all(p);
    }
}

TEST_F(BadDataTest, AsyncLoadOfABadFileCreatesNothingAndListsEveryError) {
    ASSERT_TRUE(scenes.loadScene("Menu"));
    world.tick(0.02f);
    const std::size_t objects = world.objects().size();
    LogCapture log;
    auto load = scenes.loadSceneFile(fixtures() + "/bad/Broken.json", LoadMode::Single);
    world.tick(0.02f);
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(load->failed());
    EXPECT_EQ(world.objects().size(), objects);
    EXPECT_EQ(scenes.activeScene()->name, "Menu") << "the scene in place stays";
    const std::string file = fixtures() + "/bad/Broken.json";
    EXPECT_TRUE(log.contains(file + ":4: object 'Typo' (id 2): field 'components[0].type': unknown component type 'Prob'",
                             LogLevel::Error));
    EXPECT_TRUE(log.contains(file + ":5: object 'Counter' (id 3): field 'Probe.count': a string where an int belongs",
                             LogLevel::Error));
    EXPECT_TRUE(log.contains(file + ":6: object 'Pointer' (id 4): field 'Probe.target': refers to id 99", LogLevel::Error));
    EXPECT_TRUE(log.contains("scene 'Broken'", LogLevel::Error));
}

TEST_F(BadDataTest, UnresolvedEventCallsAreReportedAtLoadButDoNotRefuseTheScene) {
    LogCapture log;
    auto load = scenes.loadSceneFile(fixtures() + "/bad/Calls.json", LoadMode::Single);
    world.tick(0.02f);
    ASSERT_FALSE(load->failed());
    const std::string at = fixtures() + "/bad/Calls.json:5: object 'Caller' (id 1): field 'Probe.onDeath'";
    EXPECT_TRUE(log.contains(at + ": component type 'Probe' has no method 'Nope'", LogLevel::Error));
    EXPECT_TRUE(log.contains(at + ": Probe.Count takes an int but the event gives a string", LogLevel::Error));
    EXPECT_TRUE(log.contains(at + ": event call Probe.Ping targets 'Bystander', which has no Probe", LogLevel::Warning));
    EXPECT_EQ(log.count(LogLevel::Warning) + log.count(LogLevel::Error), 3u) << "each reported once";
    journal().clear();
    findAny(world, "Caller")->getComponent<Probe>()->onDeath.raise();
    EXPECT_TRUE(journal().empty()) << "calls that did not bind are skipped";
}

TEST_F(BadDataTest, NoTruncationOrCorruptionOfAGoodFileCrashes) {
    std::ifstream in(fixtures() + "/scenes/AllKinds.json");
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    ASSERT_GT(text.size(), 1000u);
    for (std::size_t n = 0; n < text.size(); n += 5) {
        const ParsedScene p = read(text.substr(0, n));
        EXPECT_FALSE(p.ok()) << "truncated at " << n;
    }
    for (std::size_t at = 0; at < text.size(); at += 7) {
        std::string bent = text;
        bent[at] = bent[at] == '1' ? '"' : '1';
        for (const SceneIssue& i : read(bent).issues) EXPECT_EQ(i.text().rfind("bad.json", 0), 0u) << i.text();
    }
}

}  // namespace
