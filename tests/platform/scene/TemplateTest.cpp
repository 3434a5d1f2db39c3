// Templates: loaded once into a hidden scene where they never run; copies are independent and
// their internal references point inside the copy.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/scene/Templates.h"
#include "tests/platform/scene/SceneTestSupport.h"

namespace {

using namespace platform;
using namespace scene_test;

class TemplateTest : public SceneFixture {};

TEST_F(TemplateTest, CopiesAreIndependentAndPointInsideThemselves) {
    GameObject* zombie = Templates::load(world, "prefabs/Zombie.json");
    ASSERT_NE(zombie, nullptr);
    EXPECT_TRUE(zombie->scene()->hidden);
    EXPECT_FALSE(zombie->activeInHierarchy());
    EXPECT_TRUE(journal().empty()) << "a template never runs";
    GameObject* blood = zombie->getComponent<Probe>()->spawn.root.get();
    ASSERT_NE(blood, nullptr);
    EXPECT_EQ(blood->name(), "Blood");
    // The two templates refer to each other, so loading has to hand back the one already begun
    // instead of loading it again without end.
    EXPECT_EQ(blood->getComponent<Probe>()->spawn.root.get(), zombie) << "templates may refer to each other";

    std::vector<GameObject*> copies;
    for (int i = 0; i < 3; ++i)
        copies.push_back(world.instantiate(*zombie, glm::vec3(float(i) * 10, 0, 0), glm::quat(1, 0, 0, 0)));
    // One line per copy: the copies wake at once, without a tick, and the template adds no line.
    EXPECT_EQ(journal(), (std::vector<std::string>{"zombie:awake", "zombie:awake", "zombie:awake"}));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("copy " + std::to_string(i));
        GameObject* c = copies[std::size_t(i)];
        ASSERT_NE(c, zombie);
        EXPECT_TRUE(c->activeInHierarchy());
        EXPECT_EQ(c->tag(), "Enemy");
        EXPECT_FALSE(c->scene()->hidden);
        GameObject* head = c->transform()->child(0)->gameObject();
        auto* p = c->getComponent<Probe>();
        EXPECT_EQ(p->target.get(), head);
        // A component that refers to itself must end up at its own copy, not at the one in the
        // template.
        EXPECT_EQ(p->buddy.get(), p);
        ASSERT_EQ(p->points.size(), 2u);
        EXPECT_EQ(p->points[0].get(), c);
        EXPECT_EQ(p->points[1].get(), head);
        EXPECT_EQ(p->blow.victim.get(), head);
        EXPECT_EQ(p->onDeath.calls.at(0).target.get(), head);
        // blood lies outside the copied tree, so the three copies share that one template.
        EXPECT_EQ(p->spawn.root.get(), blood) << "a template reference is not part of the copy";
        // The head moves with its root: copy 2 is placed at x = 20 and its head is there too, at
        // the height of 1.7 it has above the root.
        EXPECT_NEAR(head->transform()->position().x, float(i) * 10, 1e-5f);
        EXPECT_NEAR(head->transform()->position().y, 1.7f, 1e-5f);
    }
    copies[1]->getComponent<Probe>()->onDeath.raise();
    // Only the head of copy 1 was hit; i == 1 turns into the expected count of 1 for it and 0 for
    // the others.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(copies[std::size_t(i)]->transform()->child(0)->gameObject()->getComponent<Marker>()->hits, i == 1);
    // A call still aimed at the template's head would show up here.
    EXPECT_EQ(zombie->transform()->child(0)->gameObject()->getComponent<Marker>()->hits, 0);

    // Taken before the repeated loads; an unchanged count shows that they created no objects.
    const std::size_t objects = world.objects().size();
    EXPECT_EQ(Templates::load(world, "prefabs/Zombie.json"), zombie) << "cached by path";
    EXPECT_EQ(Templates::load(world, "prefabs/./Blood.json"), blood) << "the same path written another way";
    EXPECT_EQ(world.objects().size(), objects);
}

TEST_F(TemplateTest, TemplatesSurviveSingleLoadsAndAreSharedByScenes) {
    ASSERT_TRUE(scenes.loadScene("Arena"));
    world.tick(0.02f);
    // The plain pointer is kept across the scene change, which works only because templates live
    // in the hidden scene that a Single load leaves alone.
    GameObject* zombie = findAny(world, "Arena Floor")->getComponent<Probe>()->spawn.root.get();
    ASSERT_NE(zombie, nullptr);
    ASSERT_TRUE(scenes.loadScene("AllKinds"));
    world.tick(0.02f);
    EXPECT_EQ(findAny(world, "Arena Floor"), nullptr);
    EXPECT_EQ(findAny(world, "Player")->getComponent<Probe>()->spawn.root.get(), zombie);
}

TEST_F(TemplateTest, MissingOrEscapingPathsLoadNothing) {
    struct Case {
        const char* path;
        const char* message;
    };
    // Each case is refused for a different reason: no such file, a relative path that climbs out,
    // an absolute path, and a file whose content is faulty.
    for (const Case& c : {Case{"prefabs/Nothing.json", "does not exist"}, Case{"../build.json", "leaves the content folder"},
                          Case{"/etc/passwd", "must be relative"}, Case{"bad/Broken.json", "its data has errors"}}) {
        SCOPED_TRACE(c.path);
        // A new capture for each case, so the message of an earlier one cannot satisfy a later
        // check.
        LogCapture log;
        EXPECT_EQ(Templates::load(world, c.path), nullptr);
        EXPECT_TRUE(log.contains(c.message, LogLevel::Error));
    }
}

}  // namespace
