// Placed templates: a scene object that places a template file builds the template's objects
// with the instance's settings and overrides on top, exactly as a copy made at run time would
// be after setting the same fields; mistakes in overrides name the scene file and line.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/scene/JsonDocument.h"
#include "platform/core/Transform.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneReader.h"
#include "platform/scene/SceneWriter.h"
#include "platform/scene/Templates.h"
#include "tests/platform/scene/SceneTestSupport.h"

namespace {

using namespace platform;
using namespace scene_test;

// Parses small scene texts that place template files, builds them into named scenes of the
// fixture's world, and checks the result in three ways: against a scene assembled by hand, by
// following object references, and by the text of reported issues. The reader already expands
// templates into objects with path ids such as back/right/flame, so mistakes in a placement appear
// in the parsed result before anything is built. SceneWriter turns scenes into text, which is how
// whole scenes are compared.
class PlacedTemplateTest : public SceneFixture {
protected:
    ParsedScene read(const std::string& objects) const {
        const std::string text = "{ \"format\": 1,\n  \"objects\": [\n" + objects + " ] }";
        return SceneReader(scenes.settingsShared(), ContentRoots(fixtures())).readText(text, "placed.json");
    }
    Scene* build(const ParsedScene& p, const std::string& name) {
        Scene* s = world.createScene(name);
        SceneBuilder(world).build(p, s, 0, true);
        return s;
    }
    // Joins the issues one per line, to serve both as a failure message and as the text in which
    // expected fragments are searched.
    static std::string all(const ParsedScene& p) {
        std::string out;
        for (const SceneIssue& i : p.issues) out += i.text() + "\n";
        return out;
    }
    // Looks at direct children alone and returns the first with that name, or null. Deeper objects
    // need one call per level, as with Flame and then Glow under it.
    static GameObject* child(GameObject* g, const std::string& name) {
        for (Transform* t : g->transform()->children())
            if (t->gameObject()->name() == name) return t->gameObject();
        return nullptr;
    }
};

// Override keys and the parent of an added object are ids inside the template, and the blank key
// stands for the template's root. References in field values are ids of the whole scene instead,
// so the same object is glow as a key but hall-lamp/glow as a target.
const char* const kPlaced = R"(
    { "id": "hall", "name": "Hall" },
    { "id": "hall-lamp", "template": "templates/Lantern.json", "parent": "hall", "name": "Hall Lamp",
      "tag": "Enemy", "layer": "enemies", "transform": { "position": [3, 0, 1], "rotation": [0, 90, 0] },
      "overrides": {
        "": { "fields": { "Probe": { "count": 5, "buddy": "hall-lamp", "target": "hall-lamp/glow" } } },
        "glow": { "active": true, "name": "Bright Glow", "transform": { "scale": [2, 2, 2] } },
        "flame": { "components": [ { "type": "Probe", "fields": { "label": "extra", "target": "hall" } } ] } },
      "add": [ { "id": "spark", "parent": "flame", "name": "Spark",
                 "components": [ { "type": "Probe", "fields": { "label": "spark", "target": "hall-lamp/glow" } } ] } ] },
    { "id": "switch", "name": "Switch", "parent": "hall",
      "components": [ { "type": "Probe", "fields": { "label": "switch", "target": "hall-lamp/spark",
        "onDeath": [ { "target": "hall-lamp/flame", "component": "Marker", "method": "Hit" } ] } } ] })";

TEST_F(PlacedTemplateTest, BuildsWhatACopyWithTheSameFieldsSetIs) {
    const ParsedScene placed = read(kPlaced);
    ASSERT_TRUE(placed.ok()) << all(placed);
    Scene* fromFile = build(placed, "from file");

    // The same by hand: a copy of the template made at run time, then the same settings.
    GameObject* lantern = Templates::load(world, "templates/Lantern.json");
    ASSERT_NE(lantern, nullptr);
    Scene* byHand = world.createScene("by hand");
    GameObject* hall = world.createObject("Hall");
    // The comparison writes the whole of this scene, so hall is moved into it first and everything
    // made afterwards hangs beneath hall.
    world.moveToScene(hall, byHand);
    GameObject* lamp = world.instantiate(*lantern, hall->transform());
    lamp->setName("Hall Lamp");
    lamp->setTag("Enemy");
    // Layer 9 is the number that the project settings give to the name enemies used in the placed
    // text.
    lamp->setLayer(9);
    lamp->transform()->setLocalPosition({3, 0, 1});
    // The scene text gives rotation as angles in degrees, while glm builds the quaternion from
    // radians, so the same 90 degree turn about y needs converting here.
    lamp->transform()->setLocalRotation(glm::quat(glm::radians(glm::vec3(0, 90, 0))));
    GameObject* flame = child(lamp, "Flame");
    GameObject* glow = child(flame, "Glow");
    // The placed text also points buddy at the lamp itself. Nothing is set for it here, because a
    // copy of the template already has that reference; the saving test likewise finds no buddy
    // among the differences.
    auto* probe = lamp->getComponent<Probe>();
    probe->count = 5;
    probe->target.reset(glow);
    glow->setActive(true);
    glow->setName("Bright Glow");
    glow->transform()->setLocalScale({2, 2, 2});
    // The placed text lists this Probe under components, not fields, so it is a new component on
    // Flame and not a change to an existing one.
    auto* extra = flame->addComponent<Probe>();
    extra->label = "extra";
    extra->target.reset(hall);
    GameObject* spark = world.createObject("Spark", flame->transform());
    auto* sparkProbe = spark->addComponent<Probe>();
    sparkProbe->label = "spark";
    sparkProbe->target.reset(glow);
    GameObject* sw = world.createObject("Switch", hall->transform());
    auto* swProbe = sw->addComponent<Probe>();
    swProbe->label = "switch";
    swProbe->target.reset(spark);
    swProbe->onDeath.calls.push_back({});
    swProbe->onDeath.calls.back().target.reset(flame);
    swProbe->onDeath.calls.back().component = "Marker";
    swProbe->onDeath.calls.back().method = "Hit";

    // The hand-made objects have no ids from placed.json, so both scenes are written in the
    // Numbered form, where the texts can be compared for equality.
    const std::string expected = SceneWriter::write(world, *byHand, &scenes.settings(), SceneWriter::Ids::Numbered);
    EXPECT_EQ(SceneWriter::write(world, *fromFile, &scenes.settings(), SceneWriter::Ids::Numbered), expected);
}

// A template naming another scene's export: the copy placed in a file and the copy made at run
// time both reach the exported object, while the template itself keeps the reference empty.
TEST_F(PlacedTemplateTest, NamesInATemplateLinkInPlacedAndRunTimeCopiesAlike) {
    LogCapture log;
    ASSERT_TRUE(scenes.loadSceneFileNow(fixtures() + "/scenes/House.json", "scenes/House.json", LoadMode::Single));
    world.tick(0.02f);
    GameObject* controller = findAny(world, "Controller");
    ASSERT_NE(controller, nullptr);
    const ParsedScene p = read(R"(    { "id": "porch-sentry", "template": "templates/Sentry.json" })");
    ASSERT_TRUE(p.ok()) << all(p);
    Scene* fromFile = build(p, "placed");
    GameObject* sentry = Templates::load(world, "templates/Sentry.json");
    ASSERT_NE(sentry, nullptr);
    GameObject* atRunTime = world.instantiate(*sentry, {1, 0, 0}, glm::quat(1, 0, 0, 0));
    GameObject* placed = nullptr;
    // Copies keep the template's name, so the name alone does not single out the placed object;
    // the scene it belongs to does.
    for (GameObject* g : world.objects())
        if (g->scene() == fromFile && g->name() == "Sentry") placed = g;
    ASSERT_NE(placed, nullptr);

    // Checked after both copies exist, so linking them must not have written the controller back
    // into the template they came from.
    EXPECT_EQ(sentry->getComponent<Probe>()->target.get(), nullptr) << "the template itself";
    for (GameObject* copy : {placed, atRunTime}) {
        SCOPED_TRACE(copy->name());
        auto* probe = copy->getComponent<Probe>();
        EXPECT_EQ(probe->target.get(), controller);
        ASSERT_EQ(probe->points.size(), 2u);
        EXPECT_EQ(probe->points[0].get(), copy) << "an id inside the template points into the copy";
        EXPECT_EQ(probe->points[1].get(), controller) << "a list entry";
        EXPECT_EQ(child(copy, "Eye")->getComponent<Probe>()->buddy.get(), controller->getComponent<Probe>())
            << "a component reference on a child";
        // The journal is shared by both copies. Without clearing it, the second pass would also
        // see the call recorded by the first.
        journal().clear();
        probe->onDeath.raise();
        EXPECT_EQ(journal(), std::vector<std::string>{"controller:Count 7"}) << "an event call's target";
    }
    // The controller was loaded before either copy was made, so neither had a reason to warn about
    // a name still waiting.
    EXPECT_FALSE(log.contains("Sentry", LogLevel::Warning));
}

TEST_F(PlacedTemplateTest, ARunTimeCopyWaitingForANameWarnsOnceAndLinksWhenItLoads) {
    LogCapture log;
    GameObject* sentry = Templates::load(world, "templates/Sentry.json");
    ASSERT_NE(sentry, nullptr);
    // No scene exporting Controller is loaded yet. Two copies are made so that a warning per copy
    // can be told from a warning per template.
    const GameObject* copies[] = {world.instantiate(*sentry), world.instantiate(*sentry)};
    world.tick(0.02f);
    EXPECT_EQ(copies[0]->getComponent<Probe>()->target.get(), nullptr);
    EXPECT_TRUE(log.contains("templates/Sentry.json:6: object 'Sentry' (id sentry): field 'Probe.target': a copy of "
                             "template 'templates/Sentry.json' refers to '@Controller', which no loaded scene "
                             "(Untitled) exports; the reference stays empty until one does",
                             LogLevel::Warning));
    EXPECT_TRUE(log.contains("templates/Sentry.json:10: object 'Eye' (id eye): field 'Probe.buddy': a copy of template",
                             LogLevel::Warning));
    std::size_t said = 0;
    // Each matching line adds one. Two copies wait on the same field, so a warning for every copy
    // would give 2 here.
    for (const LogLine& l : log.lines()) said += l.text.find("field 'Probe.target'") != std::string::npos;
    EXPECT_EQ(said, 1u) << "once for the template, not for every copy";

    // The earlier warnings name @Controller too, so they are dropped here; the last check then
    // covers just the load that completes the references.
    log.clear();
    ASSERT_TRUE(scenes.loadSceneFileNow(fixtures() + "/scenes/House.json", "scenes/House.json", LoadMode::Additive));
    world.tick(0.02f);
    GameObject* controller = findAny(world, "Controller");
    ASSERT_NE(controller, nullptr);
    for (const GameObject* copy : copies) {
        EXPECT_EQ(copy->getComponent<Probe>()->target.get(), controller);
        EXPECT_EQ(child(const_cast<GameObject*>(copy), "Eye")->getComponent<Probe>()->buddy.get(),
                  controller->getComponent<Probe>());
    }
    EXPECT_FALSE(log.contains("@Controller")) << "the scene that completes them says nothing more";
}

TEST_F(PlacedTemplateTest, ASavedSceneWritesThePlacementAndWhatDiffersFromTheTemplate) {
    const ParsedScene placed = read(kPlaced);
    ASSERT_TRUE(placed.ok()) << all(placed);
    Scene* s = build(placed, "placed");
    // Changed on the live component and absent from the placed text, so it can reach the saved
    // file only if the writer compares the object with its template instead of repeating the
    // overrides it was read from.
    findAny(world, "Hall Lamp")->getComponent<Probe>()->speed = 4;  // a change made while running
    const std::string saved = SceneWriter::write(world, *s, &scenes.settings());
    const Json j = Json::parse(saved);
    // Hall is the first object in the placed text, so the lamp that follows it is at index 1.
    const Json& lamp = j["objects"][1];
    EXPECT_EQ(lamp["template"], "templates/Lantern.json") << saved;
    EXPECT_EQ(lamp["name"], "Hall Lamp");
    EXPECT_EQ(lamp["parent"], "hall");
    // The placed text gave count, buddy and target. Buddy drops out because it equals what the
    // template already sets, and speed joins because of the change made at run time.
    EXPECT_EQ(lamp["overrides"][""]["fields"]["Probe"],
              Json::parse(R"({"count": 5, "speed": 4, "target": "hall-lamp/glow"})")) << "only what differs";
    EXPECT_EQ(lamp["overrides"]["glow"]["active"], true);
    EXPECT_EQ(lamp["overrides"]["flame"]["components"].size(), 1u);
    EXPECT_FALSE(lamp["overrides"].contains("lantern"));
    EXPECT_EQ(saved.find("\"id\": \"hall-lamp/flame\""), std::string::npos) << "the template's objects are not repeated";
    // Spark was read from the add list with the parent given as flame, but the save names that
    // parent by its full path in the scene.
    EXPECT_NE(saved.find("\"parent\": \"hall-lamp/flame\""), std::string::npos) << "an added object names its parent";

    // Read back, it builds the same objects and saves to the same text.
    World again;
    // A new world has its own scene manager, which needs the content root before templates named
    // in the saved text can be found.
    again.service<SceneManager>().setContentRoot(fixtures());
    const ParsedScene reread = SceneReader(scenes.settingsShared(), ContentRoots(fixtures())).readText(saved, "saved.json");
    ASSERT_TRUE(reread.ok()) << all(reread);
    Scene* copy = again.createScene("saved");
    SceneBuilder(again).build(reread, copy, 0, true);
    // Writing, reading and writing again must settle on the same text, otherwise saving an
    // untouched scene would change its file.
    EXPECT_EQ(SceneWriter::write(again, *copy, &scenes.settings()), saved);
    EXPECT_EQ(SceneWriter::write(again, *copy, &scenes.settings(), SceneWriter::Ids::Numbered),
              SceneWriter::write(world, *s, &scenes.settings(), SceneWriter::Ids::Numbered));
}

TEST_F(PlacedTemplateTest, InstancesAreIndependentAndNestedTemplatesPlaceTheirOwn) {
    // Porch.json itself places two lanterns, left and right. Only the back porch has a position
    // and overrides, so the front one shows whether its settings leak into another instance of the
    // same template.
    const ParsedScene p = read(R"(
    { "id": "front", "template": "templates/Porch.json" },
    { "id": "back", "template": "templates/Porch.json", "transform": { "position": [0, 0, -10] },
      "overrides": { "left/glow": { "active": true }, "right": { "name": "Right Lamp" } } })");
    ASSERT_TRUE(p.ok()) << all(p);
    // This looks at the parsed scene, before any build: the nested object is already in the list
    // under the ids of both placements joined by slashes.
    EXPECT_EQ(p.scene.indexOf("back/right/flame") < p.scene.objects.size(), true) << "a path through both templates";
    build(p, "porches");
    std::vector<GameObject*> porches;
    // Objects in hidden scenes are skipped, so the count covers the placed porches and no template
    // originals.
    for (GameObject* g : world.objects())
        if (g->name() == "Porch" && !g->scene()->hidden) porches.push_back(g);
    ASSERT_EQ(porches.size(), 2u);
    for (GameObject* porch : porches) {
        SCOPED_TRACE(porch->sceneId());
        const bool back = porch->sceneId() == "back";
        // The lanterns are taken by position because names do not tell them apart: the right one
        // is called Lantern on the front porch and Right Lamp on the back one.
        GameObject* left = porch->transform()->child(0)->gameObject();
        GameObject* right = porch->transform()->child(1)->gameObject();
        EXPECT_EQ(right->name(), back ? "Right Lamp" : "Lantern");
        EXPECT_EQ(right->sceneId(), porch->sceneId() + "/right");
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        ASSERT_NE(left, right);
        GameObject* rightFlame = child(right, "Flame");
        EXPECT_EQ(porch->getComponent<Probe>()->target.get(), rightFlame) << "a template's ref into the template it places";
        EXPECT_EQ(right->getComponent<Probe>()->target.get(), rightFlame) << "refs stay inside their own copy";
        // Uses at, so a list that is too short throws and fails the test instead of being read
        // past its end.
        EXPECT_EQ(left->getComponent<Probe>()->points.at(1).get(), child(left, "Flame"));
        // The outer override left/glow exists for the back porch alone, so the left glow is active
        // there and stays inactive in front.
        EXPECT_EQ(child(child(left, "Flame"), "Glow")->activeSelf(), back) << "an override reaches a nested instance";
        EXPECT_TRUE(child(rightFlame, "Glow")->activeSelf()) << "the inner placement's own override";
        // The porch's placement moves everything below it: the flame is at z 0 in front and at z
        // -10 in back, while its height of 2.5 is the same in both.
        EXPECT_NEAR(rightFlame->transform()->position().z, back ? -10.f : 0.f, 1e-5f);
        EXPECT_NEAR(rightFlame->transform()->position().y, 2.5f, 1e-5f);
    }
}

TEST_F(PlacedTemplateTest, MistakesInAPlacementNameTheFileAndLine) {
    // The expected text is a fragment, not the whole message. Where it starts with placed.json the
    // file and line are checked as well; the shorter ones check the field and the reason.
    struct Case {
        const char* what;
        std::string objects;
        std::string expected;
    };
    // Messages name an object as it stands after its template is applied, so an unnamed placement
    // of Lantern.json is called Lantern. Where no template supplies a name, as with a missing file
    // or an added object without one, it is called GameObject.
    const std::vector<Case> cases = {
        {"missing template", R"(    { "id": "x", "template": "templates/Nothing.json" })",
         "placed.json:3: object 'GameObject' (id x): field 'template': template 'templates/Nothing.json' does not exist"},
        {"unknown id inside",
         R"(    { "id": "x", "template": "templates/Lantern.json",
      "overrides": { "wick": { "active": false } } })",
         "placed.json:4: object 'Lantern' (id x): field 'overrides.wick': template templates/Lantern.json has no object "
         "with id 'wick'"},
        {"component the object lacks",
         R"(    { "id": "x", "template": "templates/Lantern.json",
      "overrides": { "glow": { "fields": { "Probe": { "count": 2 } } } } })",
         "placed.json:4: object 'Glow' (id x/glow): field 'overrides.glow.fields.Probe': object 'Glow' of template "
         "templates/Lantern.json has no Probe"},
        {"unknown component type",
         R"(    { "id": "x", "template": "templates/Lantern.json",
      "overrides": { "": { "fields": { "Prob": { "count": 2 } } } } })",
         "field 'overrides.\"\".fields.Prob': unknown component type 'Prob'"},
        {"unknown field",
         R"(    { "id": "x", "template": "templates/Lantern.json",
      "overrides": { "": { "fields": { "Probe": { "cnt": 2 } } } } })",
         "placed.json:4: object 'Lantern' (id x): field 'Probe.cnt': unknown field of Probe"},
        {"wrong value kind",
         R"(    { "id": "x", "template": "templates/Lantern.json",
      "overrides": { "": { "fields": { "Probe": { "count": "two" } } } } })",
         "field 'Probe.count': a string where an int belongs"},
        {"an added object's id taken by the template",
         R"(    { "id": "x", "template": "templates/Lantern.json", "add": [ { "id": "glow" } ] })",
         "placed.json:3: object 'GameObject' (id x/glow): field 'id': duplicate id x/glow (also object 'Glow' on line 11 of "
         "templates/Lantern.json)"},
        {"ref to an unknown object inside", R"(    { "id": "x", "template": "templates/Lantern.json" },
    { "id": "y", "components": [ { "type": "Probe", "fields": { "target": "x/wick" } } ] })",
         "placed.json:4: object 'GameObject' (id y): field 'Probe.target': refers to id x/wick"},
        {"templates placing each other", R"(    { "id": "x", "template": "bad/LoopA.json" })",
         "templates place each other in a cycle: bad/LoopA.json -> bad/LoopB.json -> bad/LoopA.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Nothing is built in this test, so every one of these mistakes has to be found while
        // reading.
        const ParsedScene p = read(c.objects);
        EXPECT_FALSE(p.ok());
        // Searches all issues together, so a case still passes when the same mistake leads to
        // further messages.
        EXPECT_NE(all(p).find(c.expected), std::string::npos) << all(p);
    }
}

}  // namespace
