// Crowd agents walking the mesh, stepped by hand at 60 frames per second.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "NavTestScenes.h"
#include "platform/core/Log.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMeshBuilder.h"

namespace {

using platform::LogCapture;
using platform::LogLevel;
using platform::NavAgentId;
using platform::NavAgentParams;
using platform::NavCrowd;
using platform::NavMesh;
using platform::NavObstacleShape;

// Walks crowd agents over small baked meshes in fixed steps and checks where they go, how fast,
// and what they report on the way. A step updates the mesh first and the crowd second, so an
// obstacle that was added or switched off is in the mesh before the agents move. Setting a
// destination looks up the point at once, but a new path is planned in a later step. Calls that
// are refused return false or an empty id and log a warning, which the tests read through
// LogCapture.
constexpr float kDt = 1.f / 60.f;

// A mesh and the crowd that walks it. The crowd is created on the mesh and declared after it, so
// it is destroyed first. When the bake fails, crowd stays null.
struct World {
    std::unique_ptr<NavMesh> mesh;
    std::unique_ptr<NavCrowd> crowd;

    explicit World(const platform::NavInputGeometry& geometry) : mesh(navtest::bake(geometry)) {
        if (mesh) crowd = NavCrowd::create(*mesh);
    }

    void step() {
        mesh->update(kDt);
        crowd->update(kDt);
    }

    // Steps until `done` holds or `seconds` have passed; the frames taken, or -1.
    int stepUntil(float seconds, const std::function<bool()>& done) {
        // The condition is tested after a step, never before the first one. A condition that
        // always returns false makes this a plain wait: 0.5 s runs 30 steps and returns -1, which
        // the callers ignore.
        const int frames = static_cast<int>(seconds * 60.f);
        for (int f = 1; f <= frames; ++f) {
            step();
            if (done()) return f;
        }
        return -1;
    }
};

// Height is left out, because the surface of a baked mesh need not lie exactly at the y of the
// goal.
float flatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

TEST(NavCrowd, AgentWalksAroundTheWallToItsDestination) {
    World world(navtest::floorWithWall());
    ASSERT_TRUE(world.crowd);
    const glm::vec3 start(-5.f, 0.f, 0.f);
    const glm::vec3 goal(5.f, 0.f, 0.f);
    const NavAgentId agent = world.crowd->addAgent(start);
    ASSERT_TRUE(agent);
    ASSERT_TRUE(world.crowd->setDestination(agent, goal));
    // The call only records the request; the step below does the planning.
    EXPECT_TRUE(world.crowd->pathPending(agent));

    world.step();
    EXPECT_FALSE(world.crowd->pathPending(agent));
    EXPECT_TRUE(world.crowd->hasPath(agent));
    platform::NavPath path;
    world.mesh->findPath(start, goal, path);
    const float first = world.crowd->remainingDistance(agent);
    // The straight line is 10 m, so the path has to be longer than 15 m, which only a way round
    // the wall can be. The 0.5 m of slack in the next check allows for the step already taken and
    // for small differences between the two plans.
    EXPECT_GT(first, flatDistance(start, goal) + 5.f);
    EXPECT_NEAR(first, path.length(), 0.5f);

    float previous = first;
    float farthestFromAxis = 0.f;
    bool shrinking = true;
    // Watches every frame of the walk: the distance left may not grow by more than a centimetre,
    // and the largest |z| shows how far the agent swung out. The lower bound on the frames comes
    // from 16.4 / 3.5, about 4.7 s; arriving within 276 frames would mean the agent went faster
    // than its speed.
    const int frames = world.stepUntil(10.f, [&] {
        const float left = world.crowd->remainingDistance(agent);
        shrinking = shrinking && left <= previous + 0.01f;
        previous = left;
        farthestFromAxis = std::max(farthestFromAxis, std::abs(world.crowd->position(agent).z));
        return world.crowd->hasArrived(agent);
    });
    ASSERT_GT(frames, 0) << "did not arrive in 10 s";
    EXPECT_TRUE(shrinking);
    EXPECT_GT(farthestFromAxis, 6.f) << "went around an end of the wall";
    // 16.4 m at 3.5 m/s.
    EXPECT_GT(frames, 4.6f * 60.f);
    EXPECT_EQ(world.crowd->remainingDistance(agent), 0.f);
    EXPECT_EQ(world.crowd->velocity(agent), glm::vec3(0.f));
    EXPECT_FALSE(world.crowd->hasPath(agent));
    EXPECT_LT(flatDistance(world.crowd->position(agent), goal), 0.06f);
    // Arriving drops the path but keeps the destination, so it can still be asked for.
    ASSERT_TRUE(world.crowd->destination(agent).has_value());
    EXPECT_LT(flatDistance(*world.crowd->destination(agent), goal), 0.01f);
}

TEST(NavCrowd, AgentStopsAtItsStoppingDistance) {
    for (float stopping : {0.f, 1.f, 2.5f}) {
        SCOPED_TRACE(stopping);
        World world(navtest::openFloor());
        NavAgentParams params;
        params.stoppingDistance = stopping;
        const NavAgentId agent = world.crowd->addAgent({-5.f, 0.f, 0.f}, params);
        const glm::vec3 goal(5.f, 0.f, 0.f);
        world.crowd->setDestination(agent, goal);
        // Holds the distance in the last frame before arrival, since the callback returns before
        // updating it once the agent has arrived. Together with the distance afterwards it pins
        // arrival to the first frame within range. For a stopping distance of 2.5, the agent is
        // beyond 2.5 m one frame and between 2.4 and 2.51 m the next. With 0 the range is 0.05 m.
        float before = 0.f;
        const int frames = world.stepUntil(10.f, [&] {
            if (world.crowd->hasArrived(agent)) return true;
            before = flatDistance(world.crowd->position(agent), goal);
            return false;
        });
        ASSERT_GT(frames, 0);
        const float after = flatDistance(world.crowd->position(agent), goal);
        EXPECT_GT(before, std::max(stopping, 0.05f)) << "a frame before arriving it was still farther";
        EXPECT_LE(after, std::max(stopping, 0.05f) + 0.01f);
        EXPECT_GT(after, stopping - 0.1f);
        EXPECT_EQ(world.crowd->velocity(agent), glm::vec3(0.f));
        EXPECT_EQ(world.crowd->remainingDistance(agent), 0.f);
        // Arrived agents stay put.
        const glm::vec3 rest = world.crowd->position(agent);
        world.stepUntil(0.5f, [] { return false; });
        EXPECT_LT(glm::distance(world.crowd->position(agent), rest), 1e-4f);
    }
}

// An agent that was never sent anywhere reads as zero throughout. A remaining distance of 0
// therefore does not mean arrival by itself; hasPath and pathPending tell the cases apart.
TEST(NavCrowd, AgentWithoutPathHasNoRemainingDistance) {
    World world(navtest::openFloor());
    const NavAgentId agent = world.crowd->addAgent({0.f, 0.f, 0.f});
    world.step();
    EXPECT_EQ(world.crowd->remainingDistance(agent), 0.f);
    EXPECT_FALSE(world.crowd->hasPath(agent));
    EXPECT_FALSE(world.crowd->pathPending(agent));
    EXPECT_FALSE(world.crowd->destination(agent).has_value());
    EXPECT_EQ(world.crowd->velocity(agent), glm::vec3(0.f));
}

TEST(NavCrowd, DestinationOffTheMeshIsRefused) {
    World world(navtest::openFloor());
    const NavAgentId agent = world.crowd->addAgent({-5.f, 0.f, 0.f});
    const glm::vec3 goal(5.f, 0.f, 0.f);
    ASSERT_TRUE(world.crowd->setDestination(agent, goal));
    // The agent has its path before the refusals start, so they hit an agent that is already under
    // way.
    world.step();
    struct Case {
        const char* name;
        glm::vec3 target;
    };
    // A point 2.3 m above the floor is refused and one at 1.8 m is accepted below, so the upward
    // search distance lies between the two.
    const Case cases[] = {
        {"far outside the floor", {60.f, 0.f, 0.f}},
        {"high above the floor", {0.f, 8.f, 0.f}},
        {"just beyond the search distance", {0.f, 2.3f, 0.f}},
        {"not a number", {std::numeric_limits<float>::quiet_NaN(), 0.f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps one case's warning from satisfying the next.
        LogCapture log;
        EXPECT_FALSE(world.crowd->setDestination(agent, c.target));
        EXPECT_TRUE(log.contains("refused", LogLevel::Warning));
    }
    EXPECT_TRUE(world.crowd->setDestination(agent, {0.f, 1.8f, 0.f})) << "within the search distance";
    // The accepted call above moved the destination to the middle of the floor, so the goal has to
    // be set again.
    ASSERT_TRUE(world.crowd->setDestination(agent, goal));
    EXPECT_GT(world.stepUntil(6.f, [&] { return world.crowd->hasArrived(agent); }), 0)
        << "the refusals left the agent walking to its destination";
}

TEST(NavCrowd, TimeScaleSlowsTheAgentAsIfItsClockRanSlower) {
    World world(navtest::openFloor());
    const NavAgentId normal = world.crowd->addAgent({-10.f, 0.f, -4.f});
    const NavAgentId slowed = world.crowd->addAgent({-10.f, 0.f, 4.f});
    const NavAgentId frozen = world.crowd->addAgent({-10.f, 0.f, 0.f});
    world.crowd->setTimeScale(slowed, 0.5f);
    world.crowd->setTimeScale(frozen, 0.f);
    // All three head 20 m along x, too far to arrive within the second that is measured. Their
    // lanes are 4 m apart, so they do not have to avoid each other.
    for (NavAgentId agent : {normal, slowed, frozen}) {
        const glm::vec3 p = world.crowd->position(agent);
        world.crowd->setDestination(agent, p + glm::vec3(20.f, 0.f, 0.f));
    }
    const float x0 = world.crowd->position(normal).x;
    world.stepUntil(0.5f, [] { return false; });
    // Taken at 0.5 s, because the slowed agent will have lived through 1 s times 0.5, the same 0.5
    // s, when the two are compared.
    const float normalAtHalf = world.crowd->position(normal).x - x0;
    world.stepUntil(0.5f, [] { return false; });
    // Half the pace for twice as long covers the same ground, acceleration included.
    EXPECT_NEAR(world.crowd->position(slowed).x - x0, normalAtHalf, 0.05f);
    EXPECT_NEAR(world.crowd->position(frozen).x, x0, 1e-4f);
    // The velocity reported is the one seen from outside, with the time scale already in it: half
    // the scale gives half the speed.
    EXPECT_NEAR(glm::length(world.crowd->velocity(slowed)), 0.5f * glm::length(world.crowd->velocity(normal)), 0.05f);

    // Back on the normal clock mid-stride: the speed doubles at once.
    const float slowSpeed = glm::length(world.crowd->velocity(slowed));
    // No step follows before the check, so the new scale has to show in the velocity right away.
    world.crowd->setTimeScale(slowed, 1.f);
    EXPECT_NEAR(glm::length(world.crowd->velocity(slowed)), 2.f * slowSpeed, 1e-3f);
    // A scale of 0 holds the agent without taking its destination away, so a single step on the
    // normal clock already moves it.
    world.crowd->setTimeScale(frozen, 1.f);
    world.step();
    EXPECT_GT(world.crowd->position(frozen).x, x0);
}

TEST(NavCrowd, StoppedAgentStandsStillAndResumes) {
    World world(navtest::openFloor());
    const NavAgentId agent = world.crowd->addAgent({-5.f, 0.f, 0.f});
    world.crowd->setDestination(agent, {5.f, 0.f, 0.f});
    world.stepUntil(1.f, [] { return false; });
    // Makes sure the agent is in full stride; stopping one that had hardly started would prove
    // little.
    ASSERT_GT(glm::length(world.crowd->velocity(agent)), 3.f);

    world.crowd->setStopped(agent, true);
    // Stopping takes effect in the call itself: the velocity is zero before another step runs.
    EXPECT_EQ(world.crowd->velocity(agent), glm::vec3(0.f));
    const glm::vec3 held = world.crowd->position(agent);
    world.stepUntil(0.5f, [] { return false; });
    EXPECT_LT(glm::distance(world.crowd->position(agent), held), 1e-4f);
    EXPECT_TRUE(world.crowd->isStopped(agent));
    EXPECT_TRUE(world.crowd->hasPath(agent));
    EXPECT_GT(world.crowd->remainingDistance(agent), 5.f);

    // The path was kept through the stop, so the agent goes on without a new destination.
    world.crowd->setStopped(agent, false);
    EXPECT_GT(world.stepUntil(5.f, [&] { return world.crowd->hasArrived(agent); }), 0);
}

TEST(NavCrowd, ResetPathBringsTheAgentToAHalt) {
    World world(navtest::openFloor());
    const NavAgentId agent = world.crowd->addAgent({-5.f, 0.f, 0.f});
    world.crowd->setDestination(agent, {10.f, 0.f, 0.f});
    world.stepUntil(1.f, [] { return false; });
    world.crowd->resetPath(agent);
    EXPECT_FALSE(world.crowd->destination(agent).has_value());
    EXPECT_EQ(world.crowd->remainingDistance(agent), 0.f);
    // The destination is gone at once, but the agent is given a second to come to rest before its
    // place is noted. Stopping with setStopped, by contrast, reads as zero velocity immediately.
    world.stepUntil(1.f, [] { return false; });
    const glm::vec3 rest = world.crowd->position(agent);
    EXPECT_LT(glm::length(world.crowd->velocity(agent)), 1e-3f);
    world.stepUntil(0.5f, [] { return false; });
    EXPECT_LT(glm::distance(world.crowd->position(agent), rest), 1e-3f);
}

TEST(NavCrowd, WarpedAgentKeepsItsDestination) {
    World world(navtest::floorWithWall());
    const NavAgentId agent = world.crowd->addAgent({-5.f, 0.f, 0.f});
    const glm::vec3 goal(5.f, 0.f, 0.f);
    world.crowd->setDestination(agent, goal);
    world.stepUntil(0.5f, [] { return false; });
    // Moves the agent past the wall in one go. At 3.5 m/s the 3 m left take about 0.9 s, so the
    // 1.5 s allowed below are enough only if the path starts from the new place; the old way round
    // the wall is over 16 m.
    ASSERT_TRUE(world.crowd->setPosition(agent, {5.f, 0.f, 3.f}));
    EXPECT_LT(flatDistance(world.crowd->position(agent), {5.f, 0.f, 3.f}), 1e-3f);
    EXPECT_EQ(world.crowd->velocity(agent), glm::vec3(0.f));
    // 3 m from the goal now, on the goal's side of the wall.
    EXPECT_GT(world.stepUntil(1.5f, [&] { return world.crowd->hasArrived(agent); }), 0);
    LogCapture log;
    // A point with no mesh near it is refused.
    EXPECT_FALSE(world.crowd->setPosition(agent, {50.f, 0.f, 0.f}));
    EXPECT_TRUE(log.contains("no navigation mesh near", LogLevel::Warning));
}

TEST(NavCrowd, ChasingAMovingTargetSlidesThePathEnd) {
    World world(navtest::openFloor());
    const NavAgentId agent = world.crowd->addAgent({-10.f, 0.f, 0.f});
    glm::vec3 target(10.f, 0.f, 0.f);
    world.crowd->setDestination(agent, target);
    world.step();
    // The target walks away along z at 2 m/s; re-set every frame, the agent follows it.
    for (int f = 0; f < 120; ++f) {
        // The target moves about 3.3 cm a frame and 4 m over the 120 frames. Moves this small
        // shift the end of the existing path, so the agent never has to wait for a plan.
        target.z += 2.f * kDt;
        ASSERT_TRUE(world.crowd->setDestination(agent, target));
        EXPECT_FALSE(world.crowd->pathPending(agent)) << "a small move of the target needs no new plan";
        world.step();
    }
    const float left = world.crowd->remainingDistance(agent);
    // The floor is open, so the path should be straight and its length the plain distance to the
    // target.
    EXPECT_NEAR(left, flatDistance(world.crowd->position(agent), target), 0.05f);
    EXPECT_GT(world.stepUntil(8.f, [&] { return world.crowd->hasArrived(agent); }), 0);
    EXPECT_LT(flatDistance(world.crowd->position(agent), target), 0.06f);
}

// A horde re-sends the same destination every frame; once a crate carves the floor there, the
// same point is looked up anew and refused.
TEST(NavCrowd, SameDestinationIsLookedUpAnewAfterTheMeshChanges) {
    World world(navtest::openFloor());
    const NavAgentId first = world.crowd->addAgent({-5.f, 0.f, 0.f});
    // Two agents share the goal, so an answer remembered from one lookup could serve the other.
    // After the mesh changes, neither may be given the old answer.
    const NavAgentId second = world.crowd->addAgent({-5.f, 0.f, 3.f});
    const glm::vec3 goal(5.f, 0.f, 0.f);
    ASSERT_TRUE(world.crowd->setDestination(first, goal));
    ASSERT_TRUE(world.crowd->setDestination(second, goal));
    // The crate reaches well beyond the goal, so that no floor is left close enough to be taken in
    // its place.
    world.mesh->addObstacle(NavObstacleShape::box({5.f, 1.f, 0.f}, {4.f, 1.f, 4.f}));
    EXPECT_TRUE(world.crowd->setDestination(first, goal)) << "the crate carves only in the mesh's update()";
    world.step();
    LogCapture log;
    EXPECT_FALSE(world.crowd->setDestination(first, goal));
    EXPECT_FALSE(world.crowd->setDestination(second, goal));
    EXPECT_TRUE(log.contains("refused", LogLevel::Warning));
}

TEST(NavCrowd, ClosedDoorHoldsTheAgentUntilItOpens) {
    World world(navtest::twoRooms());
    const NavAgentId agent = world.crowd->addAgent({-8.f, 0.f, 0.f});
    const glm::vec3 goal(8.f, 0.f, 0.f);
    world.crowd->setDestination(agent, goal);
    world.stepUntil(0.5f, [] { return false; });
    ASSERT_TRUE(world.crowd->hasPath(agent));
    ASSERT_FALSE(world.crowd->pathPartial(agent));

    // The door shuts in front of the walking agent.
    const auto door = world.mesh->addObstacle(NavObstacleShape::box({0.f, 1.f, 0.f}, {0.25f, 1.f, 2.f}));
    // Here -1 is the result wanted: in 4 s the agent must not get through.
    EXPECT_EQ(world.stepUntil(4.f, [&] { return world.crowd->hasArrived(agent); }), -1);
    EXPECT_LT(world.crowd->position(agent).x, -0.7f);
    // The goal can no longer be reached, so the path leads only part of the way and the agent
    // waits at its end. The destination itself is kept.
    EXPECT_TRUE(world.crowd->pathPartial(agent));
    EXPECT_LT(glm::length(world.crowd->velocity(agent)), 0.05f);

    // Nothing sends the agent off again. Once the mesh has the doorway back, it has to turn its
    // partial path into a complete one by itself.
    world.mesh->setObstacleEnabled(door, false);
    EXPECT_GT(world.stepUntil(8.f, [&] { return world.crowd->hasArrived(agent); }), 0);
    EXPECT_LT(flatDistance(world.crowd->position(agent), goal), 0.06f);
}

TEST(NavCrowd, AgentsAvoidEachOther) {
    World world(navtest::openFloor());
    const NavAgentId a = world.crowd->addAgent({-6.f, 0.f, 0.f});
    // The 0.05 m of offset keeps the two from meeting exactly head-on.
    const NavAgentId b = world.crowd->addAgent({6.f, 0.f, 0.05f});
    world.crowd->setDestination(a, {6.f, 0.f, 0.f});
    world.crowd->setDestination(b, {-6.f, 0.f, 0.f});
    float closest = 100.f;
    world.stepUntil(8.f, [&] {
        // The smallest gap can fall in any frame, so it is taken after each step and not just at
        // the end.
        closest = std::min(closest, flatDistance(world.crowd->position(a), world.crowd->position(b)));
        return world.crowd->hasArrived(a) && world.crowd->hasArrived(b);
    });
    EXPECT_TRUE(world.crowd->hasArrived(a));
    EXPECT_TRUE(world.crowd->hasArrived(b));
    EXPECT_GT(closest, 0.8f) << "two radii of 0.5 apart, less a little give";
}

TEST(NavCrowd, RemovedAgentsAreForgotten) {
    World world(navtest::openFloor());
    const NavAgentId first = world.crowd->addAgent({1.f, 0.f, 1.f});
    ASSERT_TRUE(world.crowd->removeAgent(first));
    const NavAgentId second = world.crowd->addAgent({2.f, 0.f, 2.f});
    // The second agent gets the slot the first one left. The old id must still not reach it, so
    // the slot alone cannot decide whether an id is valid.
    ASSERT_EQ(second.slot, first.slot);
    EXPECT_EQ(world.crowd->agentCount(), 1u);
    EXPECT_FALSE(world.crowd->contains(first));
    // Reading through a forgotten id gives zeros and not the position of the slot's new owner.
    EXPECT_EQ(world.crowd->position(first), glm::vec3(0.f));
    LogCapture log;
    EXPECT_FALSE(world.crowd->setDestination(first, {0.f, 0.f, 0.f}));
    EXPECT_FALSE(world.crowd->removeAgent(first));
    // Two refused changes, two warnings: one from setDestination and one from removeAgent. The
    // reads above came before the capture started.
    EXPECT_EQ(log.count(LogLevel::Warning), 2u);
    EXPECT_NEAR(world.crowd->position(second).x, 2.f, 1e-3f);
}

TEST(NavCrowd, AgentsAreAddedOnlyOnTheMeshAndWhileThereIsRoom) {
    auto mesh = navtest::bake(navtest::openFloor());
    platform::NavCrowdSettings settings;
    settings.maxAgents = 2;
    auto crowd = NavCrowd::create(*mesh, settings);
    ASSERT_TRUE(crowd);
    LogCapture log;
    // Refused agents take up no room: after this one and the one with a bad speed, both places are
    // still free for the two that follow.
    EXPECT_FALSE(crowd->addAgent({40.f, 0.f, 0.f}));
    EXPECT_TRUE(log.contains("no navigation mesh near", LogLevel::Warning));
    NavAgentParams bad;
    bad.speed = -1.f;
    EXPECT_FALSE(crowd->addAgent({4.f, 0.f, 0.f}, bad));
    EXPECT_TRUE(log.contains("speed must be >= 0", LogLevel::Warning));
    EXPECT_TRUE(crowd->addAgent({0.f, 0.f, 0.f}));
    EXPECT_TRUE(crowd->addAgent({2.f, 0.f, 0.f}));
    EXPECT_FALSE(crowd->addAgent({4.f, 0.f, 0.f}));
    EXPECT_TRUE(log.contains("all 2 agents are in use", LogLevel::Warning));
}

// The crowd starts small and makes room as agents join: agents sent off before it grows, some
// still waiting for their paths, walk on in the larger crowd.
TEST(NavCrowd, ACrowdOfThreeThousandIsAcceptedAndMoves) {
    World world(navtest::openFloor());
    NavAgentParams params;
    // The agents start 0.5 m apart, so a radius of 0.2 leaves 0.1 m between neighbours.
    params.radius = 0.2f;
    constexpr int kSide = 55;
    std::vector<NavAgentId> agents;
    std::vector<glm::vec3> starts;
    for (int row = 0; row < kSide; ++row) {
        // The grid has 55 times 55 places, or 3025, so the size check ends it at 3000: 54 full
        // rows make 2970, and the last row takes 30.
        for (int column = 0; column < kSide && agents.size() < 3000; ++column) {
            const glm::vec3 start(-13.5f + 0.5f * column, 0.f, -13.5f + 0.5f * row);
            const NavAgentId agent = world.crowd->addAgent(start, params);
            ASSERT_TRUE(agent) << "agent " << agents.size();
            // Everyone heads for the near side, so the whole crowd walks the same way.
            ASSERT_TRUE(world.crowd->setDestination(agent, {start.x, 0.f, 13.f}));
            agents.push_back(agent);
            // Reads the place back from the crowd, so movement is measured from where the agent
            // was really put.
            starts.push_back(world.crowd->position(agent));
            // The crowd grows with some agents walking and some still planning.
            if (agents.size() % 100 == 50) world.step();
        }
    }
    ASSERT_EQ(world.crowd->agentCount(), 3000u);
    for (int frame = 0; frame < 120; ++frame) world.step();
    int moved = 0;
    for (std::size_t i = 0; i < agents.size(); ++i) {
        ASSERT_TRUE(world.crowd->contains(agents[i]));
        // Growing the crowd must not lose what an agent was told, so each one still has to hold
        // its own destination.
        EXPECT_EQ(world.crowd->destination(agents[i])->z, 13.f) << "agent " << i;
        // Rows that start close to z = 13 have less than half a metre to go, so having arrived
        // counts as having moved.
        if (world.crowd->position(agents[i]).z > starts[i].z + 0.5f || world.crowd->hasArrived(agents[i])) ++moved;
    }
    // The front rows arrive at once; the rest, packed close, walk on behind them.
    EXPECT_GE(moved, 2900);
    // The first agent stands in the row farthest from the goal, at z = -13.5, with the whole crowd
    // ahead of it. Its 2 m of progress show that the pack as a whole is moving.
    EXPECT_GT(world.crowd->position(agents.front()).z, starts.front().z + 2.f);
}

TEST(NavCrowd, GrowsUpToMaxAgentsAndNoFurther) {
    auto mesh = navtest::bake(navtest::openFloor());
    platform::NavCrowdSettings settings;
    settings.maxAgents = 100;
    auto crowd = NavCrowd::create(*mesh, settings);
    ASSERT_TRUE(crowd);
    // Lays out ten rows of ten, 2 m apart: i = 37 lands at x = 4, z = -4. The largest x and z are
    // 8, so the extra agent at (11, 11) stands on free floor and is refused for the count alone.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(crowd->addAgent({-10.f + 2.f * (i % 10), 0.f, -10.f + 2.f * (i / 10)}));
    LogCapture log;
    EXPECT_FALSE(crowd->addAgent({11.f, 0.f, 11.f}));
    EXPECT_TRUE(log.contains("all 100 agents are in use", LogLevel::Warning));
}

}  // namespace
