// The zombie spawner's timing, cap and what it sets on a spawned zombie; the corpse's push and
// boss removal; the corpse's dissolve. Frames are 0.02 s.

#include <gtest/gtest.h>

#include <vector>

#include "ai/squad/DeadZombie.h"
#include "ai/squad/GenerateZombies.h"
#include "ai/squad/IAmPlayer.h"
#include "ai/squad/ZombieAI.h"
#include "ai/squad/zombieRagdoll.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace {

using namespace platform;
using gloam::DeadZombie;
using gloam::GenerateZombies;
using gloam::ZombieAI;

constexpr float kFrame = 0.02f;

// Rounds to the nearest whole frame, because 0.02 has no exact float form and a plain cut could
// lose one: 2 s gives 100 frames, 1 s gives 50. Adding 0.5 before the cut suits durations of zero
// or more.
int seconds(float s) { return int(s / kFrame + 0.5f); }

class SpawnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The templates hang under an inactive object, so they don't act as zombies themselves.
        GameObject* holder = world.createObject("Templates");
        holder->setActive(false);
        // Sight, mode and health all differ from what the spawner should leave on a zombie (sight
        // 100, mode AI), so a value that was merely copied from either template shows up in the
        // test. Health 10 lets a single hit of 10 kill.
        for (const float sight : {10.f, 25.f}) {
            GameObject* kind = world.createObject("Zombie Kind", holder->transform());
            ZombieAI* brain = kind->addComponent<ZombieAI>();
            brain->DetectionDistance = sight;
            brain->aiState = ZombieAI::AiState::zombieEating;
            brain->CurrentHealth = 10;
            spawner_templates.push_back(PrefabRef{"", kind});
        }
        parent = world.createObject("Horde")->transform();
        for (const float x : {0.f, 30.f}) {
            Transform* p = world.createObject("Spawn Point")->transform();
            p->setPosition({x, 0, 5});
            points.push_back(p);
        }
        spawner = world.createObject("Spawner")->addComponent<GenerateZombies>();
        // Switched off before any frame runs, so its start waits for the test to activate it and
        // finds the fields below already set.
        spawner->gameObject()->setActive(false);
        spawner->prefebs = spawner_templates;
        spawner->points = points;
        spawner->zombieParent = parent;
        spawner->maxZombies = 3;
        spawner->startInvoke = 2.f;
        spawner->generateInvoke = 1.f;
    }
    void frames(int n) { world.runFrames(n, kFrame); }
    // Counts children of the horde object, so a death lowers it only once the zombie has left that
    // parent.
    int living() const { return int(parent->childCount()); }

    // Declared before the lists of references, so it is destroyed after them and they never
    // outlive the objects they point to.
    World world;
    std::vector<PrefabRef> spawner_templates;
    std::vector<Ref<Transform>> points;
    Transform* parent = nullptr;
    GenerateZombies* spawner = nullptr;
};

TEST_F(SpawnerTest, FirstAttemptAfterStartInvokeThenOnePerPeriodUpToTheCapAndAgainAfterADeath) {
    spawner->gameObject()->setActive(true);
    frames(1);  // its start
    // The 2 s count from the start in frame 1: after 1 + 99 frames nothing may have spawned, and
    // frame 101 brings the first zombie.
    frames(seconds(2.f) - 1);
    EXPECT_EQ(living(), 0) << "nothing before startInvoke";
    frames(1);
    EXPECT_EQ(living(), 1) << "the first attempt at 2 s";
    frames(seconds(3.f));  // attempts at 3, 4 (cap reached) and 5 (capped)
    EXPECT_EQ(living(), 3);
    for (Transform* child : parent->children()) {
        const ZombieAI* brain = child->gameObject()->getComponent<ZombieAI>();
        ASSERT_NE(brain, nullptr);
        EXPECT_EQ(brain->aiState, ZombieAI::AiState::AI) << "whatever mode the template had";
        EXPECT_EQ(brain->DetectionDistance, 100.f) << "whatever sight the template had";
        const glm::vec3 at = child->position();
        // Exact comparison works because the templates carry no agent or body that could move a
        // zombie off its point.
        EXPECT_TRUE(at == glm::vec3(0, 0, 5) || at == glm::vec3(30, 0, 5)) << "placed at a spawn point";
    }
    LogCapture log;
    // Takes exactly the 10 health the template gave it; the frame after lets the removal take
    // effect.
    parent->children().front()->gameObject()->getComponent<ZombieAI>()->Damage(10);
    frames(1);
    EXPECT_EQ(living(), 2) << "the dead leave the parent";
    // The attempts fall 50 frames apart, at frames 101, 151, 201 and 251. The death took up frame
    // 252, so these 50 frames hold just the attempt at 301.
    frames(seconds(1.f));
    EXPECT_EQ(living(), 3) << "the next attempt fills the place";
}

TEST_F(SpawnerTest, AnEmptyListOrParentSpawnsNothingAndSaysSoOnce) {
    const struct {
        const char* name;
        void (*empty)(GenerateZombies&);
        const char* said;
    } cases[] = {
        {"points", [](GenerateZombies& g) { g.points.clear(); }, "points is empty"},
        {"prefebs", [](GenerateZombies& g) { g.prefebs.clear(); }, "prefebs is empty"},
        {"zombieParent", [](GenerateZombies& g) { g.zombieParent = nullptr; }, "no zombieParent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        auto* g = w.createObject("Spawner")->addComponent<GenerateZombies>();
        // The templates and points are borrowed from the fixture's world, which outlives this one;
        // only the parent is made here.
        g->prefebs = spawner_templates;
        g->points = points;
        g->zombieParent = w.createObject("Horde")->transform();
        g->maxZombies = 3;
        // A short period leaves room for repeated attempts within the 1 s run, so a complaint at
        // each attempt would push the count above one.
        g->generateInvoke = 0.1f;
        // Has to follow the assignments above, which would otherwise fill the emptied field again.
        // The other two stay filled, so the message can only be about this one.
        c.empty(*g);
        LogCapture log;
        w.runFrames(seconds(1.f), kFrame);
        std::size_t said = 0;
        for (const LogLine& line : log.lines()) said += line.text.find(c.said) != std::string::npos ? 1 : 0;
        EXPECT_EQ(said, 1u);
        // Skipped in the case that took the parent away, where there is nothing to count.
        if (g->zombieParent) {
            EXPECT_EQ(g->zombieParent->childCount(), 0u);
        }
    }
}

class CorpseTest : public ::testing::Test {
protected:
    // A corpse like the template's: a body to push and two skinned renderers.
    GameObject* corpse(bool boss = false) {
        GameObject* c = world.createObject("Zombie Corpse");
        // Built inactive, so copies of it are inactive too and each test chooses the frame in
        // which a corpse starts.
        c->setActive(false);
        body = c->addComponent<Rigidbody>();
        // Without gravity the push is the only source of speed, which lets the tests compare an
        // unpushed body with exactly zero.
        body->useGravity = false;
        c->addComponent<SphereCollider>();
        auto* push = c->addComponent<gloam::zombieRagdoll>();
        push->thrust = 300.f;
        push->isBoss = boss;
        auto* fade = c->addComponent<DeadZombie>();
        for (int i = 0; i < 2; ++i)
            fade->mesh.push_back(world.createObject("Corpse Model", c->transform())->addComponent<SkinnedMeshRenderer>());
        return c;
    }
    void frames(int n) { world.runFrames(n, kFrame); }
    GameObject* player() {
        GameObject* p = world.createObject("Player");
        p->addComponent<gloam::IAmPlayer>();
        // A quarter turn about +y carries the forward axis +z onto +x, a direction that an
        // unrotated corpse's own forward could not explain.
        p->transform()->setRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
        return p;
    }

    World world;
    // Belongs to the object corpse() built last, not to copies made from it; the tests fetch a
    // copy's body with getComponent.
    Rigidbody* body = nullptr;
};

float amount(const DeadZombie& z, std::size_t i) { return z.mesh[i]->material.getFloat("_DissolveAmount"); }

TEST_F(CorpseTest, LiesWholeTwoSecondsFadesOnItsOwnMaterialsAndGoesOnTheFirstFrameBelowAHundredth) {
    player();
    GameObject* template_ = corpse();
    GameObject* a = world.instantiate(*template_);
    a->setActive(true);
    frames(1);  // its start
    // Starts one frame after the first corpse. In frame 102 the first one is already fading while
    // this one has only just reached its 2 s and must still read 1, so a shared material would be
    // caught.
    GameObject* b = world.instantiate(*template_);
    b->setActive(true);
    auto* fadeA = a->getComponent<DeadZombie>();
    auto* fadeB = b->getComponent<DeadZombie>();
    frames(seconds(2.f) - 1);
    EXPECT_FALSE(fadeA->isDead);
    frames(1);
    EXPECT_TRUE(fadeA->isDead) << "2 s after its start";
    EXPECT_EQ(amount(*fadeA, 0), 1.f) << "whole until then";
    frames(1);
    EXPECT_LT(amount(*fadeA, 0), 1.f);
    EXPECT_EQ(amount(*fadeA, 1), amount(*fadeA, 0)) << "every renderer fades";
    EXPECT_EQ(amount(*fadeB, 0), 1.f) << "the later corpse keeps its own material";
    // The template must stay at 1, or corpses copied from it later would begin partly dissolved.
    EXPECT_EQ(template_->getComponent<DeadZombie>()->mesh[0]->material.dissolveAmount, 1.f);

    // This reference turns false when the corpse is destroyed, so the loop stops before fadeA is
    // read through a dead object.
    const Ref<GameObject> alive = a;
    float last = 1.f;
    int frame = 0;
    // The bound of 300 frames ends the loop even if the corpse never goes; the check after it then
    // fails.
    while (alive && frame < seconds(6.f)) {
        last = amount(*fadeA, 0);
        EXPECT_GE(last, 0.01f) << "still there at frame " << frame;
        frames(1);
        ++frame;
    }
    EXPECT_FALSE(alive);
    // The last amount read is from the frame before the removal, so one frame's step is taken off
    // to get the value that triggered it. With a 5 s fade the step is 0.004: a last reading of
    // 0.012 gives 0.008, below the limit.
    EXPECT_LT(last - kFrame / DeadZombie::kFadeSeconds, 0.01f) << "removed on the first frame below 0.01, not later";
    EXPECT_NEAR(float(frame) * kFrame, 5.f, 0.1f) << "the fade takes about 5 s";
}

TEST_F(CorpseTest, IsPushedTheWayThePlayerFacesAndABossCorpseGoesAfterSixSecondsUnpushed) {
    player();
    GameObject* c = world.instantiate(*corpse());
    c->setActive(true);
    frames(2);
    const glm::vec3 v = c->getComponent<Rigidbody>()->velocity();
    EXPECT_GT(v.x, 0.1f) << "the player faces +x";
    EXPECT_NEAR(v.z, 0.f, 1e-3f);

    GameObject* boss = world.instantiate(*corpse(true));
    boss->setActive(true);
    // The start takes the first frame, so 6 s end at frame 301. These 298 frames leave the boss in
    // place and the 3 below reach the limit.
    frames(seconds(6.f) - 2);
    EXPECT_EQ(boss->getComponent<Rigidbody>()->velocity(), glm::vec3(0.f));
    // Compares addresses only and never reads through the pointer, since the object may be gone by
    // then.
    const auto alive = [&](GameObject* g) {
        for (GameObject* o : world.objects())
            if (o == g) return true;
        return false;
    };
    EXPECT_TRUE(alive(boss));
    frames(3);
    EXPECT_FALSE(alive(boss)) << "removed at 6 s";
}

TEST_F(CorpseTest, WithoutAPlayerOrRenderersTheCorpseLiesUnpushedAndSaysSo) {
    GameObject* c = corpse();
    c->getComponent<DeadZombie>()->mesh.clear();
    LogCapture log;
    c->setActive(true);
    // Runs a second past the 2 s of lying still, so the fade has many frames in which it could
    // repeat its complaint about the empty list.
    frames(seconds(3.f));
    EXPECT_TRUE(log.contains("no IAmPlayer", LogLevel::Warning));
    EXPECT_EQ(c->getComponent<Rigidbody>()->velocity(), glm::vec3(0.f));
    std::size_t said = 0;
    for (const LogLine& line : log.lines()) said += line.text.find("mesh has no first renderer") != std::string::npos;
    EXPECT_EQ(said, 1u);
}

}  // namespace
