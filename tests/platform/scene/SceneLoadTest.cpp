// Loading a scene file: every field kind reads back, references point at the right objects and
// components, events call with each argument mode, hooks see the final data, and a written
// scene reads back the same.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneWriter.h"
#include "tests/platform/scene/SceneTestSupport.h"

namespace {

using namespace platform;
using namespace scene_test;

// A unit quaternion and its negation are the same rotation, so the absolute dot product is
// compared with 1 and not the four parts one by one. For example, (0.7071, 0, 0.7071, 0) against
// its negation gives a dot of -1, which passes. Both arguments must have unit length.
void expectQuat(const glm::quat& a, const glm::quat& b) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.f, 1e-5f) << "rotations differ";
}

class SceneLoadTest : public SceneFixture {
protected:
    void SetUp() override {
        // loadScene leaves the scene to be built at the next frame start, so the lookup of the
        // player has to come after the tick. That tick also runs awake and start, whose lines are
        // in the journal before a test body begins. A failed assertion here makes gtest skip the
        // body, so the tests use player and probe without a null check.
        ASSERT_TRUE(scenes.loadScene("AllKinds"));
        world.tick(0.02f);
        player = findAny(world, "Player");
        ASSERT_NE(player, nullptr);
        probe = player->getComponent<Probe>();
        ASSERT_NE(probe, nullptr);
    }
    // As a member it is constructed before SetUp runs, so it is already in place while the scene
    // loads. A capture made in the test body would come too late for the warnings of the load.
    LogCapture log;
    GameObject* player = nullptr;
    Probe* probe = nullptr;
};

TEST_F(SceneLoadTest, EveryFieldKindReadsBack) {
    EXPECT_EQ(log.count(LogLevel::Warning) + log.count(LogLevel::Error), 0u) << "a clean file loads silently";
    EXPECT_EQ(probe->count, 7);
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_TRUE(probe->armed);
    EXPECT_EQ(probe->label, "hero");
    EXPECT_EQ(probe->mood, Mood::Angry);
    EXPECT_EQ(probe->size, glm::vec2(1, 2));
    EXPECT_EQ(probe->offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(probe->weights, glm::vec4(1, 2, 3, 4));
    expectQuat(probe->turn, eulerToQuat({0, 90, 0}));
    // glm's constructor takes w first, so this is w = z = 0.7071: a quarter turn about the z axis.
    expectQuat(probe->aim, glm::quat(0.7071068f, 0, 0, 0.7071068f));
    EXPECT_FLOAT_EQ(probe->tint.r, 1.f);
    // 128 / 255 is about 0.502, so a channel rounded to 0.5 would fail here.
    EXPECT_FLOAT_EQ(probe->tint.g, 128.f / 255.f);
    EXPECT_FLOAT_EQ(probe->tint.b, 0.f);
    EXPECT_FLOAT_EQ(probe->tint.a, 1.f);
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(probe->shade, (Color{0.5f, 0.25f, 1.f, 1.f}));
    EXPECT_EQ(probe->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(probe->blow.damage, 20);
    EXPECT_FLOAT_EQ(probe->blow.delay, 1.f) << "a record field the file leaves out keeps its default";
    ASSERT_EQ(probe->combo.size(), 2u);
    EXPECT_EQ(probe->combo[0].damage, 1);
    EXPECT_EQ(probe->combo[1].damage, 15);
    EXPECT_FLOAT_EQ(probe->combo[1].delay, 0.5f);
    EXPECT_EQ(probe->clip.path, "audio/silence.wav");
    // Bit n stands for layer n: bits 9 and 0 give 512 + 1 = 513.
    EXPECT_EQ(probe->mask.bits, (1u << 9) | 1u) << "layer names resolve through project.json";
    EXPECT_EQ(probe->sight.bits, 6u);
    EXPECT_EQ(probe->spawn.path, "prefabs/Zombie.json");
    // The next lines go through root, so an empty one has to stop the test here.
    ASSERT_TRUE(probe->spawn.root);
    EXPECT_EQ(probe->spawn.root->name(), "Zombie");
    EXPECT_TRUE(probe->spawn.root->scene()->hidden);
    EXPECT_FALSE(probe->spawn.root->activeInHierarchy());
}

TEST_F(SceneLoadTest, ObjectsHierarchyAndTransformsFollowTheFile) {
    EXPECT_EQ(player->tag(), "Player");
    EXPECT_EQ(player->layer(), 8) << "layer by name";
    EXPECT_EQ(findAny(world, "Target")->layer(), 9) << "layer by number";
    EXPECT_EQ(player->transform()->localPosition(), glm::vec3(0, 1, 0));
    expectQuat(player->transform()->localRotation(), eulerToQuat({0, 90, 0}));
    EXPECT_EQ(player->transform()->localScale(), glm::vec3(1, 2, 1));
    GameObject* buddy = findAny(world, "Buddy");
    EXPECT_EQ(buddy->parentObject(), player);
    expectQuat(buddy->transform()->localRotation(), glm::quat(0.7071068f, 0, 0, 0.7071068f));
    // Probe does not register 'enabled' itself, so the value has to reach the component through
    // its base.
    EXPECT_FALSE(buddy->getComponent<Probe>()->enabled()) << "the base class's 'enabled' field";
    Transform* target = findAny(world, "Target")->transform();
    ASSERT_EQ(target->childCount(), 2u);
    EXPECT_EQ(target->child(0)->gameObject()->name(), "Point A") << "children keep file order";
    EXPECT_EQ(target->child(1)->gameObject()->name(), "Point B");
    EXPECT_FALSE(target->child(1)->gameObject()->activeSelf());
    EXPECT_NEAR(target->child(0)->position().x, 1.f, 1e-6f) << "world placement is up to date";
    EXPECT_EQ(player->scene(), scenes.activeScene());
    EXPECT_EQ(scenes.activeSceneBuildIndex(), 1);
}

TEST_F(SceneLoadTest, RefsPointAtObjectsComponentsAndTransforms) {
    GameObject* target = findAny(world, "Target");
    EXPECT_EQ(probe->target.get(), target);
    // buddy is a Ref to a Probe and anchor a Ref to a Transform, so each has to hold that
    // component and not the object that carries it.
    EXPECT_EQ(probe->buddy.get(), findAny(world, "Buddy")->getComponent<Probe>());
    EXPECT_EQ(probe->anchor.get(), findAny(world, "Point A")->transform());
    ASSERT_EQ(probe->points.size(), 2u);
    EXPECT_EQ(probe->points[0].get(), findAny(world, "Point A"));
    EXPECT_EQ(probe->points[1].get(), findAny(world, "Point B"));
    EXPECT_EQ(probe->blow.victim.get(), target) << "refs inside records";
}

TEST_F(SceneLoadTest, EventCallsUseEachArgumentMode) {
    // Drops the awake and start lines left by SetUp, so that only the calls made by raise are
    // compared.
    journal().clear();
    GameObject* lamp = findAny(world, "Lamp");
    ASSERT_TRUE(lamp->activeSelf());
    // Only the call that passes the event's own value on shows the 9; "Count 3" comes from a call
    // with a fixed number. The comparison covers the order of the calls as well as their
    // arguments.
    probe->onDeath.raise(9);
    EXPECT_EQ(journal(), (std::vector<std::string>{"listener:Count 3", "listener:Scale 1.5", "listener:Arm true",
                                                   "listener:Say hi", "listener:Take Target",
                                                   "listener:Take Marker on Target", "listener:Count 9",
                                                   "listener:Ping"}));
    // This call writes nothing to the journal, so its effect is checked on the lamp. It is the
    // ninth call of the event, next to the eight journal lines.
    EXPECT_FALSE(lamp->activeSelf()) << "GameObject.setActive with a fixed bool";
}

TEST_F(SceneLoadTest, AwakeSeesFinalFieldsAndRefsAndStartFollows) {
    EXPECT_EQ(probe->sawAtAwake, "hero target=Target buddy=buddy")
        << "awake of the first root sees a later root and a child's fields";
    // Awake for every object of the file (a disabled component included) before any start.
    EXPECT_EQ(journal(), (std::vector<std::string>{"hero:awake", "buddy:awake", "listener:awake", "hero:start",
                                                   "listener:start"}));
}

TEST_F(SceneLoadTest, WrittenSceneReadsBackToTheSameScene) {
    // The scene goes through write, read, build and write again. Comparing the two texts at the
    // end also catches a lost value that no single check below names.
    const std::string first = SceneWriter::write(world, *player->scene(), &scenes.settings());
    EXPECT_NE(first.find(R"("stringKey": "greeting.hello")"), std::string::npos) << "a call's string key is kept";
    EXPECT_NE(first.find(R"("mask": ["Default", "enemies"])"), std::string::npos) << "a mask of named layers keeps its names";
    EXPECT_NE(first.find(R"("sight": 6)"), std::string::npos) << "layer 2 has no name, so the mask is its number";
    // A second world keeps the lookups below from finding the objects of the first one.
    World copy;
    // The reader gets the same project settings as the writer, since layer names in the text only
    // turn back into the same bits with the same name table.
    const ParsedScene parsed = SceneReader(scenes.settingsShared(), ContentRoots(fixtures())).readText(first, "saved.json");
    ASSERT_TRUE(parsed.ok()) << (parsed.issues.empty() ? "" : parsed.issues.front().text());
    // build creates the objects within the call, so they can be looked up without a tick of the
    // copy.
    SceneBuilder(copy).build(parsed, copy.createScene("saved"), 0, true);
    GameObject* again = findAny(copy, "Player");
    ASSERT_NE(again, nullptr);
    auto* p = again->getComponent<Probe>();
    EXPECT_EQ(p->count, 7);
    EXPECT_EQ(again->layer(), 8);
    EXPECT_EQ(p->anchor.get(), findAny(copy, "Point A")->transform());
    EXPECT_EQ(p->onDeath.calls.size(), 9u);
    EXPECT_EQ(p->mask.bits, (1u << 9) | 1u);
    EXPECT_EQ(p->sight.bits, 6u) << "a mask with an unnamed layer is written as its number";
    // kAll is also the default of Probe::mask, so this holds whether the writer puts the value in
    // the text or leaves it out.
    EXPECT_EQ(findAny(copy, "Buddy")->getComponent<Probe>()->mask.bits, LayerMask::kAll);
    EXPECT_EQ(SceneWriter::write(copy, *again->scene(), &scenes.settings()), first);
}

}  // namespace
