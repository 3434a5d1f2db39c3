// Object lifetime: hook order, start before the first update, activation, destruction, refs,
// template copies and finding.

#include <gtest/gtest.h>

#include "tests/platform/core/Probe.h"

namespace gloam_test {

GLOAM_COMPONENT(Probe, platform::Component) {
    t.field("label", &Probe::label);
    t.method("Ping", &Probe::Ping);
    t.method("Count", &Probe::Count);
    t.method("Scale", &Probe::Scale);
}

}  // namespace gloam_test

namespace {

using namespace platform;
using gloam_test::journal;
using gloam_test::Probe;

// Spawns a Probe-carrying child the first time it updates.
class Spawner : public Component {
public:
    void update() override {
        if (done_) return;
        // Set before the object is made; later ticks then spawn nothing more, and the journal
        // holds the hooks of a single child.
        done_ = true;
        GameObject* g = world().createObject("spawned");
        g->addComponent<Probe>();
    }

private:
    bool done_ = false;
};

// A component with no hooks at all.
class Inert : public Component {};

class LifecycleTest : public ::testing::Test {
protected:
    // The journal outlives a single test, so entries from an earlier one have to go first; the
    // World is a fixture member and so is new each time. With a 100-second fixed step, ticks of a
    // few hundredths of a second never add up to one.
    void SetUp() override {
        journal().clear();
        world.time().setFixedDeltaTime(100.f);  // keep fixed steps out of journals unless a test wants them
    }
    World world;
};

TEST_F(LifecycleTest, HooksRunInOrderAndStartPrecedesFirstUpdate) {
    // A step equal to the tick length gives exactly one fixedUpdate in the single tick below.
    // Waking and enabling happen inside addComponent, before any tick.
    world.time().setFixedDeltaTime(0.02f);
    GameObject* g = world.createObject("a");
    g->addComponent<Probe>();
    EXPECT_EQ(journal(), (std::vector<std::string>{"a:awake", "a:onEnable"}));
    journal().clear();
    world.tick(0.02f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"a:start", "a:fixedUpdate", "a:update", "a:lateUpdate"}));
}

// The first tick banks 0.01 s and the second brings the total to 0.02 s, one full fixed step. That
// makes the second frame show start running ahead of fixedUpdate as well as update.
TEST_F(LifecycleTest, ComponentMadeDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    world.time().setFixedDeltaTime(0.02f);
    world.createObject("spawner")->addComponent<Spawner>();
    world.tick(0.01f);  // no fixed step at 0.01 s
    EXPECT_EQ(journal(), (std::vector<std::string>{"spawned:awake", "spawned:onEnable"}));
    journal().clear();
    world.tick(0.01f);
    ASSERT_GE(journal().size(), 2u);
    EXPECT_EQ(journal()[0], "spawned:start");
    EXPECT_EQ(journal()[1], "spawned:fixedUpdate");
    EXPECT_EQ(journal()[2], "spawned:update");
}

TEST_F(LifecycleTest, ActivationWalksParentBeforeChildrenAndStartRunsOnce) {
    GameObject* parent = world.createObject("p");
    GameObject* child = world.createObject("c", parent->transform());
    parent->setActive(false);
    // The child gets its Probe first, so the parent-first order expected below can only come from
    // walking the hierarchy, not from the order in which components were added.
    child->addComponent<Probe>();
    parent->addComponent<Probe>();
    EXPECT_TRUE(journal().empty()) << "nothing wakes while inactive";
    parent->setActive(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"p:awake", "p:onEnable", "c:awake", "c:onEnable"}));
    journal().clear();
    world.tick(0.01f);
    parent->setActive(false);
    parent->setActive(true);
    world.tick(0.01f);
    // The first six entries are the first tick, the next four the switch off and on, and the last
    // four the second tick. Neither awake nor start appears again after reactivation.
    const std::vector<std::string> expected{"p:start", "c:start", "p:update", "c:update", "p:lateUpdate",
                                            "c:lateUpdate", "p:onDisable", "c:onDisable", "p:onEnable",
                                            "c:onEnable", "p:update", "c:update", "p:lateUpdate", "c:lateUpdate"};
    EXPECT_EQ(journal(), expected);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateButStillWakes) {
    GameObject* g = world.createObject("a");
    g->setActive(false);
    Probe* p = g->addComponent<Probe>();
    // Disabled before the object ever becomes active, so activation may run awake but has to hold
    // back onEnable and start until the component is enabled.
    p->setEnabled(false);
    g->setActive(true);
    world.tick(0.01f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"a:awake"}));
    journal().clear();
    p->setEnabled(true);
    world.tick(0.01f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"a:onEnable", "a:start", "a:update", "a:lateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtFrameEndAndRefsReadNullAfter) {
    GameObject* g = world.createObject("doomed");
    GameObject* child = world.createObject("child", g->transform());
    Probe* p = child->addComponent<Probe>();
    Ref<GameObject> ref(g);
    Ref<Probe> probeRef(p);
    // Gets start out of the way, so that the journal after the clear holds only the last frame and
    // the teardown.
    world.tick(0.01f);
    journal().clear();
    // Only marks the object and its child. Both still take part in the next tick, which is why
    // update and lateUpdate come before onDisable and onDestroy.
    world.destroy(g);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    EXPECT_TRUE(g->destroyRequested());
    EXPECT_TRUE(child->destroyRequested());
    world.tick(0.01f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(journal(), (std::vector<std::string>{"child:update", "child:lateUpdate", "child:onDisable",
                                                   "child:onDestroy"}));
    EXPECT_TRUE(world.objects().empty());
}

TEST_F(LifecycleTest, DelayedDestroyHappensOnTimeEvenWhileInactive) {
    GameObject* g = world.createObject("later");
    Ref<GameObject> ref(g);
    world.destroy(g, 1.f);
    // An inactive object gets no updates, so the countdown must not depend on them.
    g->setActive(false);
    // 49 frames of 0.02 s reach 0.98 s, just short of the 1-second delay; the next tick reaches
    // 1.00 s and the object goes.
    world.runFrames(49, 0.02f);
    EXPECT_TRUE(ref);
    world.tick(0.02f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, InstantiateCopiesFieldsAndRemapsInternalRefs) {
    // Mixes references into the template's own hierarchy with one that leads out of it, since
    // instantiate must treat the two differently: the first kind moves to the copy, the second
    // stays as it is.
    struct Holder : Component {
        Ref<GameObject> inside;
        Ref<GameObject> outside;
        Ref<Probe> probe;
        std::vector<Ref<GameObject>> list;
        int value = 0;
    };
    // The static local runs the registration once per process, even when the test is repeated. The
    // fields listed are the ones whose copies are checked below.
    static const TypeInfo* holderType = registerType<Holder, Component>("LifecycleHolder", [](TypeBuilder<Holder>& t) {
        t.field("inside", &Holder::inside);
        t.field("outside", &Holder::outside);
        t.field("probe", &Holder::probe);
        t.field("list", &Holder::list);
        t.field("value", &Holder::value);
    });
    ASSERT_TRUE(holderType);
    GameObject* outside = world.createObject("outside");
    GameObject* tmpl = world.createObject("enemy");
    GameObject* hand = world.createObject("hand", tmpl->transform());
    Probe* probe = hand->addComponent<Probe>();
    auto* h = tmpl->addComponent<Holder>();
    h->inside = hand;
    h->outside = outside;
    h->probe = probe;
    // One internal and one external target in the same list, so remapping has to be decided
    // element by element.
    h->list = {hand, outside};
    h->value = 7;
    tmpl->setTag("Enemy");
    std::vector<GameObject*> copies;
    // The copies stand at x = 0, 1 and 2, so each can be told apart by its position. glm::quat
    // takes w first, which makes this the identity rotation.
    for (int i = 0; i < 3; ++i) copies.push_back(world.instantiate(*tmpl, glm::vec3(float(i), 0, 0), glm::quat(1, 0, 0, 0)));
    for (int i = 0; i < 3; ++i) {
        GameObject* c = copies[std::size_t(i)];
        auto* ch = c->getComponent<Holder>();
        ASSERT_NE(ch, nullptr);
        EXPECT_EQ(c->name(), "enemy(Clone)");
        EXPECT_EQ(c->tag(), "Enemy");
        EXPECT_EQ(ch->value, 7);
        ASSERT_TRUE(ch->inside);
        EXPECT_NE(ch->inside.get(), hand);
        EXPECT_EQ(ch->inside->transform()->parent(), c->transform()) << "points inside its own copy";
        // The probe reference must lead to the Probe on this copy's own hand, so component
        // references are remapped like object references.
        EXPECT_EQ(ch->probe.get(), ch->inside->getComponent<Probe>());
        EXPECT_EQ(ch->outside.get(), outside);
        EXPECT_EQ(ch->list[0].get(), ch->inside.get());
        EXPECT_EQ(ch->list[1].get(), outside);
        EXPECT_FLOAT_EQ(c->transform()->position().x, float(i));
        EXPECT_TRUE(c->activeInHierarchy());
    }
    // Copies must not share a hand either; comparing each one only with the template would miss
    // that.
    EXPECT_NE(copies[0]->getComponent<Holder>()->inside.get(), copies[1]->getComponent<Holder>()->inside.get());
}

TEST_F(LifecycleTest, FindingByTagNameTypeAndHierarchy) {
    GameObject* player = world.createObject("Player");
    player->setTag("Player");
    // Carries the same tag and component as the visible objects but is inactive, so each lookup
    // that counts it by mistake gives a different answer.
    GameObject* hidden = world.createObject("hidden");
    hidden->setTag("Player");
    hidden->setActive(false);
    GameObject* arm = world.createObject("arm", player->transform());
    Probe* armProbe = arm->addComponent<Probe>();
    hidden->addComponent<Probe>();
    EXPECT_EQ(world.findWithTag("Player"), player);
    EXPECT_EQ(world.findAllWithTag("Player").size(), 1u);
    EXPECT_EQ(world.find("arm"), arm);
    EXPECT_EQ(world.find("hidden"), nullptr);
    EXPECT_EQ(world.findObjectOfType<Probe>(), armProbe);
    EXPECT_EQ(world.findObjectsOfType<Probe>().size(), 1u);
    // Passing true includes inactive objects, which adds the hidden Probe to the one on the arm.
    EXPECT_EQ(world.findObjectsOfType<Probe>(true).size(), 2u);
    EXPECT_EQ(player->getComponentInChildren<Probe>(), armProbe);
    // The search begins at the object itself, so it finds the arm's own Transform before the
    // parent's.
    EXPECT_EQ(arm->getComponentInParent<Transform>(), arm->transform());
    EXPECT_EQ(player->getComponent<Probe>(), nullptr);
}

TEST_F(LifecycleTest, HooklessComponentsJoinNoFrameList) {
    GameObject* g = world.createObject("inert");
    for (int i = 0; i < 100; ++i) g->addComponent<Inert>();
    EXPECT_EQ(hookMaskOf<Inert>(), 0u);
    // Probe has other hooks too, so the mask is cut down to these two bits before comparing, and
    // both have to be set.
    EXPECT_EQ(hookMaskOf<Probe>() & (HookUpdate | HookStart), HookUpdate | HookStart);
}

TEST_F(LifecycleTest, DontDestroyOnLoadSurvivesSceneUnload) {
    Scene* level = world.createScene("Level", 2);
    // Objects made from here on belong to the active scene, so both start out in the level that is
    // about to be unloaded.
    world.setActiveScene(level);
    GameObject* keeper = world.createObject("keeper");
    world.createObject("doomed");
    world.dontDestroyOnLoad(keeper);
    Ref<GameObject> keep(keeper);
    world.unloadScene(level);
    EXPECT_TRUE(keep);
    EXPECT_EQ(world.find("doomed"), nullptr);
    // Survival comes from a change of scene: the keeper now belongs to the persistent scene, so
    // unloading the level no longer reaches it.
    EXPECT_EQ(keeper->scene(), world.persistentScene());
}

}  // namespace
