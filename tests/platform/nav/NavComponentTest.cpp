// Agents and obstacles as components: they walk their objects, leave the crowd when disabled,
// follow their clock, and doors carve the mesh while they are closed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Timeline.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "platform/nav/NavService.h"
#include "tests/platform/nav/NavTestScenes.h"

namespace {

using namespace platform;

// Runs navigation as components inside a World that is ticked at 60 steps per second. The world's
// NavService holds the mesh; agents are given a destination and move their object's transform as
// the world ticks, while an enabled obstacle cuts its shape out of the mesh. The fixture's tests
// hand geometry to bake() themselves, and the surface tests further down let a NavMeshSurface bake
// from box colliders. Bakes are cached below XDG_CACHE_HOME, which is pointed at a temporary
// folder before the first bake and removed at the end.
class NavComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        cache = std::filesystem::temp_directory_path() / ("gloam-nav-components-" + std::to_string(::getpid()));
        // The 1 replaces a value that is already set. The variable holds for the whole process, so
        // the surface tests set it again to folders of their own.
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(cache); }

    // The object is placed before the component is added, so an agent that can join the mesh right
    // away joins it at p.
    NavMeshAgent* agentAt(const glm::vec3& p) {
        GameObject* g = world.createObject("walker");
        g->transform()->setPosition(p);
        return g->addComponent<NavMeshAgent>();
    }
    // Steps until the agent arrives or `seconds` pass; returns the time it took.
    float walk(NavMeshAgent* a, float seconds) {
        float t = 0;
        for (; t < seconds; t += 1.f / 60.f) {
            world.tick(1.f / 60.f);
            // A remaining distance of 0 is also what an agent without a path reports, so the
            // distance alone would end the walk while the path is still being planned.
            if (!a->pathPending() && !a->hasPath() && a->remainingDistance() == 0.f) break;
        }
        return t;
    }

    std::filesystem::path cache;
    World world;
};

TEST_F(NavComponentTest, AgentWalksItsObjectAroundAWall) {
    NavMeshAgent* a = agentAt({-5, 0, 0});  // made before the mesh: it joins at the bake
    // The destination is set while there is no mesh yet. The agent has to keep it and plan once
    // the bake has brought a mesh.
    a->setDestination({5, 0, 0});
    ASSERT_TRUE(world.service<NavService>().bake(navtest::floorWithWall()));
    world.tick(1.f / 60.f);
    EXPECT_GT(a->remainingDistance(), 10.5f) << "the way round the wall is longer than the straight line";
    walk(a, 20.f);
    EXPECT_EQ(a->remainingDistance(), 0.f);
    EXPECT_LT(glm::distance(a->transform()->position(), glm::vec3(5, 0, 0)), 0.6f);
}

TEST_F(NavComponentTest, DisabledAgentKeepsItsPlace) {
    ASSERT_TRUE(world.service<NavService>().bake(navtest::openFloor()));
    NavMeshAgent* a = agentAt({0, 0, 0});
    a->setDestination({10, 0, 0});
    // Half a second leaves the agent in mid-walk, so if disabling did not hold it, the next 60
    // frames would carry it on.
    world.runFrames(30, 1.f / 60.f);
    a->setEnabled(false);
    const glm::vec3 at = a->transform()->position();
    world.runFrames(60, 1.f / 60.f);
    EXPECT_EQ(a->transform()->position(), at);
    EXPECT_EQ(a->remainingDistance(), 0.f);
    EXPECT_FALSE(a->isOnNavMesh());
    a->setEnabled(true);
    // Enabling puts the agent back on the mesh at once, with no tick in between.
    EXPECT_TRUE(a->isOnNavMesh());
}

TEST_F(NavComponentTest, SlowClockSlowsTheAgent) {
    ASSERT_TRUE(world.service<NavService>().bake(navtest::openFloor()));
    NavMeshAgent* normal = agentAt({0, 0, -5});
    NavMeshAgent* slowed = agentAt({0, 0, 5});
    // The Timeline ties this one object to the clock named "enemy", so the scale set on that clock
    // leaves the other agent at full speed.
    slowed->gameObject()->addComponent<Timeline>()->clock = "enemy";
    world.clocks().get("enemy").localTimeScale = 0.3f;
    normal->setDestination({12, 0, -5});
    slowed->setDestination({12, 0, 5});
    // On a clock at 0.3, two seconds take it as far as 0.6 s take an agent at normal speed.
    world.runFrames(36, 1.f / 60.f);
    // Frame 36 is 0.6 s. The 84 frames that follow make 120, or 2 s, and 2 s at a scale of 0.3 is
    // again 0.6 s of the slowed agent's own time.
    const float normalAt06 = normal->transform()->position().x;
    world.runFrames(84, 1.f / 60.f);
    const float slowedAt2 = slowed->transform()->position().x;
    // Without this check, two agents that never moved would pass the comparison below.
    EXPECT_GT(normalAt06, 0.5f);
    EXPECT_NEAR(slowedAt2, normalAt06, 0.1f);
}

TEST_F(NavComponentTest, ClosedDoorCarvesTheDoorwayUntilItIsDisabled) {
    ASSERT_TRUE(world.service<NavService>().bake(navtest::twoRooms()));
    GameObject* door = world.createObject("door");
    door->transform()->setPosition({0, 1, 0});
    auto* obstacle = door->addComponent<NavMeshObstacle>();
    obstacle->size = {1, 2, 4.5f};
    world.tick(1.f / 60.f);  // the carve lands on the mesh
    NavMeshAgent* a = agentAt({-5, 0, 0});
    a->setDestination({5, 0, 0});
    world.runFrames(240, 1.f / 60.f);
    EXPECT_LT(a->transform()->position().x, 0.f) << "held on its side while the door is shut";
    obstacle->setEnabled(false);  // the door opens
    // No new destination is given after the door opens: the agent has to find the freed doorway
    // with the one it kept.
    walk(a, 20.f);
    EXPECT_GT(a->transform()->position().x, 4.f);
}

}  // namespace

namespace {

using namespace platform;

TEST(NavMeshSurfaceTest, BakesFromStaticCollidersAndHitsTheCacheNextTime) {
    const auto cache = std::filesystem::temp_directory_path() / ("gloam-nav-surface-" + std::to_string(::getpid()));
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    // Each run has a fresh World, so the cache folder is all that carries over: run 0 bakes and
    // writes, run 1 reads.
    for (int run = 0; run < 2; ++run) {
        World world;
        GameObject* floor = world.createObject("floor");
        // The box is 0.5 high and centred at -0.25, which puts its top at y = 0, where the walker
        // stands. The wall, 3 high and centred at 1.5, rises from that same level.
        floor->transform()->setPosition({0, -0.25f, 0});
        floor->addComponent<BoxCollider>()->size = {30, 0.5f, 30};
        GameObject* wall = world.createObject("wall");
        wall->transform()->setPosition({0, 1.5f, 0});
        wall->addComponent<BoxCollider>()->size = {1, 3, 12};
        world.createObject("navmesh")->addComponent<NavMeshSurface>();
        GameObject* w = world.createObject("walker");
        w->transform()->setPosition({-5, 0, 0});
        auto* agent = w->addComponent<NavMeshAgent>();
        agent->setDestination({5, 0, 0});
        world.tick(1.f / 60.f);
        EXPECT_EQ(world.service<NavService>().lastBakeFromCache(), run == 1);
        // The surface bakes in the first tick; the path is checked after one more.
        world.tick(1.f / 60.f);
        EXPECT_GT(agent->remainingDistance(), 10.5f) << "the path goes round the wall";
    }
    std::filesystem::remove_all(cache);
}

// One level after another: the first level's mesh goes with its surface, so the next level's
// zombies, made before their own surface bakes, wait for that bake instead of joining a mesh
// that does not reach where they stand.
TEST(NavMeshSurfaceTest, TheMeshGoesWithItsSurfaceAndTheNextLevelsAgentsJoinTheirOwn) {
    const auto cache = std::filesystem::temp_directory_path() / ("gloam-nav-levels-" + std::to_string(::getpid()));
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    World world;
    // Returns both objects so that the caller can destroy the level as a whole, its colliders and
    // its surface.
    const auto level = [&](const char* name, float x) {
        GameObject* floor = world.createObject(std::string(name) + " floor");
        floor->transform()->setPosition({x, -0.25f, 0});
        floor->addComponent<BoxCollider>()->size = {10, 0.5f, 10};
        GameObject* surface = world.createObject(std::string(name) + " navmesh");
        surface->addComponent<NavMeshSurface>();
        return std::pair{floor, surface};
    };
    auto [houseFloor, house] = level("house", 0.f);
    world.tick(1.f / 60.f);
    ASSERT_NE(world.service<NavService>().mesh(), nullptr);
    world.destroy(houseFloor);
    world.destroy(house);
    world.tick(1.f / 60.f);
    EXPECT_EQ(world.service<NavService>().mesh(), nullptr) << "the house's mesh went with the house";

    LogCapture log;
    // This floor reaches from x = 35 to 45 and the house's from -5 to 5. A zombie at x = 40 that
    // tried to join the house's mesh would find nothing near it and log the message checked below.
    level("field", 40.f);
    GameObject* w = world.createObject("zombie");
    w->transform()->setPosition({40, 0, 2});
    auto* zombie = w->addComponent<NavMeshAgent>();
    world.tick(1.f / 60.f);
    EXPECT_TRUE(zombie->isOnNavMesh());
    EXPECT_FALSE(log.contains("not near the navigation mesh"));
    std::filesystem::remove_all(cache);
}

}  // namespace
