// Bad scene data is refused with messages that name the file, the line, the object and the
// field; a refused scene creates nothing, and no input crashes the loader.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/scene/BuildList.h"
#include "platform/scene/SceneReader.h"
#include "platform/scene/TextFile.h"
#include "tests/platform/scene/SceneTestSupport.h"

namespace {

using namespace platform;
using namespace scene_test;

class BadDataTest : public SceneFixture {
protected:
    // Parses only: no object is created. The text stands for a file called bad.json, the name the
    // messages begin with, and template paths in it are looked up under the fixtures folder.
    ParsedScene read(const std::string& text) const {
        return SceneReader(scenes.settingsShared(), ContentRoots(fixtures())).readText(text, "bad.json");
    }
    // Joins the issues so that one search covers them all; a test that uses it accepts further
    // issues beside the one it looks for.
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
    // The string stops where the value of fields belongs. A case appends that value and then
    // closes the component, the list and the object itself, which is why the pieces end in } ] }.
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
        {"duplicate string id", scene(R"({ "id": "lamp", "name": "A" },)" "\n", R"({ "id": "lamp", "name": "B" })"),
         "bad.json:4: object 'B' (id lamp): field 'id': duplicate id lamp (also object 'A' on line 3)"},
        {"badly spelt id", scene(R"({ "id": "porch lamp", "name": "A" })"),
         "bad.json:3: object 'A': field 'id': 'porch lamp' is not an id"},
        {"ref to a missing string id", scene(probe + R"({ "target": "porch/lamp" } } ] })"),
         "bad.json:3: object 'A' (id 1): field 'Probe.target': refers to id porch/lamp, which no object of this file has"},
        {"badly spelt ref", scene(probe + R"({ "target": "lamp#2" } } ] })"),
         "field 'Probe.target': 'lamp#2' is not an object id"},
        {"unknown string parent", scene(R"({ "id": "a", "name": "A", "parent": "porch" })"),
         "object 'A' (id a): field 'parent': no object with id porch in this file"},
        {"unknown parent", scene(R"({ "id": 1, "name": "A", "parent": 5 })"),
         "object 'A' (id 1): field 'parent': no object with id 5 in this file"},
        {"parent loop", scene(R"({ "id": 1, "name": "A", "parent": 2 },)", R"({ "id": 2, "name": "B", "parent": 1 })"),
         "field 'parent': the parents form a loop"},
        {"unknown tag", scene(R"({ "id": 1, "name": "A", "tag": "Boss" })"),
         "bad.json:3: object 'A' (id 1): field 'tag': unknown tag 'Boss'"},
        {"unknown layer", scene(R"({ "id": 1, "name": "A", "layer": "water" })"), "field 'layer': unknown layer 'water'"},
        {"unknown layer in a mask", scene(probe + R"({ "mask": ["player", "water"] } } ] })"),
         "bad.json:3: object 'A' (id 1): field 'Probe.mask[1]': unknown layer 'water'"},
        {"a mask number out of range", scene(probe + R"({ "mask": -2 } } ] })"),
         "field 'Probe.mask': the number -2 is not a layer mask"},
        {"a layer number in a mask's list", scene(probe + R"({ "mask": [8] } } ] })"),
         "field 'Probe.mask[0]': an integer where a layer name belongs"},
        {"a mask of the wrong kind", scene(probe + R"({ "mask": "player" } } ] })"),
         "field 'Probe.mask': a string where a list of layer names or a number belongs"},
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

// A content folder of its own in the temporary folder, with a file beside it, outside.
class EscapeTest : public SceneFixture {
protected:
    // Lays out content/ with links of three kinds: Out.json leads outside, Alias.json to its
    // neighbour, and up to the folder that holds content. The process id in the name keeps test
    // processes that run at the same time apart, and the first removal clears what an earlier run
    // with the same id left.
    EscapeTest() {
        base = std::filesystem::temp_directory_path() / ("gloam-escape-" + std::to_string(::getpid()));
        std::filesystem::remove_all(base);
        std::filesystem::create_directories(base / "content" / "prefabs");
        // blood can be used here although it is declared further down: members with initializers
        // are set up before the constructor's body runs.
        write(base / "outside.json", blood);
        write(base / "content" / "prefabs" / "Blood.json", blood);
        std::filesystem::create_symlink(base / "outside.json", base / "content" / "prefabs" / "Out.json");
        std::filesystem::create_symlink("Blood.json", base / "content" / "prefabs" / "Alias.json");
        std::filesystem::create_directory_symlink(base, base / "content" / "up");
    }
    // remove_all deletes a link and not what it points to, so the up link, which leads back to
    // base, cannot send it round in circles.
    ~EscapeTest() override { std::filesystem::remove_all(base); }

    // The stream is a temporary, so the file is written out and closed when the statement ends,
    // before a link or a resize touches it. A file already there is replaced.
    static void write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }
    // spawn is put between the quotes as it is, so it must hold no quote or backslash. The root is
    // this test's own content folder.
    ParsedScene read(const std::string& spawn) const {
        const std::string text = scene(R"({ "id": 1, "name": "A", "components": [ { "type": "Probe", "fields": )"
                                       R"({ "spawn": ")" + spawn + R"(" } } ] })");
        return SceneReader(scenes.settingsShared(), ContentRoots((base / "content").string())).readText(text, "s.json");
    }
    static std::string all(const ParsedScene& p) {
        std::string out;
        for (const SceneIssue& i : p.issues) out += i.text() + "\n";
        return out;
    }

    const std::string blood = R"({ "format": 1, "objects": [ { "id": 1, "name": "Blood" } ] })";
    std::filesystem::path base;
};

TEST_F(EscapeTest, ALinkOutOfTheContentFolderIsRefusedAndOneInsideIsFollowed) {
    // What counts is where a path ends up once links are followed. up/outside.json goes to base
    // and stays outside, while up/content/prefabs/Blood.json goes out through the same link and
    // comes back in, so it is accepted.
    const struct {
        const char* spawn;
        bool ok;
    } cases[] = {{"prefabs/Blood.json", true}, {"prefabs/Alias.json", true}, {"prefabs/Out.json", false},
                 {"up/outside.json", false}, {"up/content/prefabs/Blood.json", true}};
    for (const auto& c : cases) {
        const ParsedScene p = read(c.spawn);
        EXPECT_EQ(p.ok(), c.ok) << c.spawn << ": " << all(p);
        if (c.ok) continue;
        EXPECT_NE(all(p).find(std::string("path '") + c.spawn + "' leaves the content folder through a symbolic link"),
                  std::string::npos)
            << all(p);
    }
    std::vector<SceneIssue> issues;
    BuildList build;
    std::filesystem::create_directories(base / "content" / "scenes");
    std::filesystem::create_symlink(base / "outside.json", base / "content" / "scenes" / "Away.json");
    // The build list follows the same rule and goes on after the first bad entry: both are
    // reported, in their order, and neither is added. The second is refused for its .. alone, with
    // no symbolic link involved.
    EXPECT_FALSE(build.parse(R"({ "scenes": ["scenes/Away.json", "../outside.json"] })", "build.json", issues,
                             (base / "content").string()));
    ASSERT_EQ(issues.size(), 2u);
    EXPECT_NE(issues[0].text().find("leaves the content folder through a symbolic link"), std::string::npos);
    EXPECT_NE(issues[1].text().find("'../outside.json' leaves the content folder"), std::string::npos);
    EXPECT_EQ(build.count(), 0);
}

// A scene or template file over the size limit is refused before it is parsed, naming the file.
TEST_F(EscapeTest, FilesOverTheSizeLimitAreRefused) {
    const auto huge = base / "content" / "prefabs" / "Huge.json";
    write(huge, blood);
    // Resizing pads the short file with zero bytes, which gets it to one byte over the limit, the
    // smallest size to be refused.
    std::filesystem::resize_file(huge, kMaxSceneFileBytes + 1);
    const ParsedScene p = read("prefabs/Huge.json");
    EXPECT_FALSE(p.ok());
    EXPECT_NE(all(p).find("the template file '" + huge.string() + "' is larger than the limit of 16384 KiB"),
              std::string::npos)
        << all(p);
    // A file of exactly the limit still passes. This is checked on the reader, because the zero
    // bytes after the JSON would make a parse fail whatever the size.
    std::filesystem::resize_file(huge, kMaxSceneFileBytes);
    std::string text;
    EXPECT_EQ(readTextFile(huge.string(), text, kMaxSceneFileBytes), TextFileStatus::Read);
    EXPECT_EQ(text.size(), kMaxSceneFileBytes);

    LogCapture log;
    std::filesystem::resize_file(huge, kMaxSceneFileBytes + 1);
    auto load = scenes.loadSceneFile(huge.string(), LoadMode::Single);
    world.tick(0.02f);
    EXPECT_TRUE(load->failed());
    EXPECT_TRUE(log.contains("the scene file '" + huge.string() + "' is larger than the limit", LogLevel::Error));
}

TEST_F(BadDataTest, AsyncLoadOfABadFileCreatesNothingAndListsEveryError) {
    // A good scene has to be in place first: a Single load replaces it when it succeeds, so an
    // unchanged object count and active scene show that the failed one touched nothing.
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
    EXPECT_TRUE(log.contains(at + ": Probe.Count takes an int but the event gives a float", LogLevel::Error));
    // One warning and three errors; a fifth message would mean that a call was reported twice or
    // that something else went wrong.
    EXPECT_EQ(log.count(LogLevel::Warning) + log.count(LogLevel::Error), 4u) << "each reported once";
    // Clears what the load may have written, so that the comparison below sees only what raise()
    // causes. It compares the whole list, so a call that ran by mistake would show up as an extra
    // entry.
    journal().clear();
    findAny(world, "Caller")->getComponent<Probe>()->onDeath.raise();
    EXPECT_EQ(journal(), std::vector<std::string>{"Listener:Scale 3"})
        << "calls that did not bind are skipped; an int widens to a float";
}

TEST_F(BadDataTest, NoTruncationOrCorruptionOfAGoodFileCrashes) {
    std::ifstream in(fixtures() + "/scenes/AllKinds.json");
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    // If the file could not be opened the text would be empty, both loops would run zero times and
    // the test would pass without checking anything.
    ASSERT_GT(text.size(), 1000u);
    // Cuts at 0, 5, 10 and so on; a text cut before the brace that closes the scene is not JSON
    // and has to be refused.
    for (std::size_t n = 0; n < text.size(); n += 5) {
        const ParsedScene p = read(text.substr(0, n));
        EXPECT_FALSE(p.ok()) << "truncated at " << n;
    }
    // Changes every seventh byte, one at a time, on a fresh copy. Success is not ruled out,
    // because some changes leave a good scene, such as a letter in a name turned into 1; what is
    // checked is that each issue still begins with the file name.
    for (std::size_t at = 0; at < text.size(); at += 7) {
        std::string bent = text;
        bent[at] = bent[at] == '1' ? '"' : '1';
        // rfind from position 0 tests only the start of the string. The loop's reference to issues
        // keeps the whole temporary result alive; a function returning a reference in its place
        // would not.
        for (const SceneIssue& i : read(bent).issues) EXPECT_EQ(i.text().rfind("bad.json", 0), 0u) << i.text();
    }
}

}  // namespace
