// Trigger enter / stay / exit as bodies move through, vanish from, or skip over trigger volumes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "PhysicsTestHelpers.h"

namespace platform {
namespace {

using test::addBody;
using test::kStep;

const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

// One letter per trigger event of a step: E(nter), S(tay), X (exit); "." for a step without any.
std::string phases(const PhysicsEvents& events) {
    std::string out;
    for (const TriggerEvent& e : events.triggers) {
        out += e.phase == ContactPhase::Enter ? 'E' : e.phase == ContactPhase::Stay ? 'S' : 'X';
    }
    return out.empty() ? "." : out;
}

class TriggerEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A 2 m cube around the origin.
        trigger = addBody(world, ShapeDesc::box(glm::vec3(1.0f)), glm::vec3(0.0f), BodyKind::Static, 0, true, 100);
    }

    BodyId addVisitor(glm::vec3 at, BodyKind kind = BodyKind::Kinematic) {
        return addBody(world, ShapeDesc::sphere(0.25f), at, kind, 0, false, 200);
    }

    std::string stepAndRecord() {
        world.step(kStep);
        return phases(world.events());
    }

    PhysicsWorld world;
    BodyId trigger;
};

// Moving 0.1 m per step along x from -2: the sphere's surface reaches the cube's face (x = -1)
// between x = -1.3 and -1.2 and leaves it between x = 1.2 and 1.3.
TEST_F(TriggerEventTest, KinematicBodyPassingThroughEntersStaysAndExits) {
    const BodyId visitor = addVisitor(glm::vec3(-2.0f, 0.0f, 0.0f));
    std::string log;
    std::vector<float> enterAt;
    std::vector<float> exitAt;
    for (int i = 0; i <= 40; ++i) {
        const float x = -2.0f + 0.1f * float(i);
        world.setTransform(visitor, glm::vec3(x, 0.0f, 0.0f), kIdentity);
        log += stepAndRecord();
        for (const TriggerEvent& e : world.events().triggers) {
            EXPECT_EQ(e.trigger, trigger);
            EXPECT_EQ(e.other, visitor);
            EXPECT_EQ(e.triggerUserId, 100u);
            EXPECT_EQ(e.otherUserId, 200u);
            if (e.phase == ContactPhase::Enter) enterAt.push_back(x);
            if (e.phase == ContactPhase::Exit) exitAt.push_back(x);
        }
    }
    // Inside for x = -1.2 .. 1.2: 25 steps, the first one an enter.
    EXPECT_EQ(log, std::string(8, '.') + "E" + std::string(24, 'S') + "X" + std::string(7, '.'));
    ASSERT_EQ(enterAt.size(), 1u);
    EXPECT_NEAR(enterAt[0], -1.2f, 1e-4f);
    ASSERT_EQ(exitAt.size(), 1u);
    EXPECT_NEAR(exitAt[0], 1.3f, 1e-4f);
}

TEST_F(TriggerEventTest, DestroyedOrDisabledInsideExitsAtTheNextStep) {
    for (const bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "disabled");
        const BodyId visitor = addVisitor(glm::vec3(0.0f));
        EXPECT_EQ(stepAndRecord(), "E");
        EXPECT_EQ(stepAndRecord(), "S");
        if (destroy) {
            world.destroyBody(visitor);
        } else {
            world.setEnabled(visitor, false);
        }
        EXPECT_EQ(stepAndRecord(), "X");
        ASSERT_EQ(world.events().triggers.size(), 1u);
        EXPECT_EQ(world.events().triggers[0].other, visitor);
        EXPECT_EQ(world.events().triggers[0].otherUserId, 200u);
        EXPECT_EQ(stepAndRecord(), ".");
        if (!destroy) {
            world.setEnabled(visitor, true);
            EXPECT_EQ(stepAndRecord(), "E");
            world.destroyBody(visitor);
            EXPECT_EQ(stepAndRecord(), "X");
        }
    }
}

// Teleported from one side to the other in a single step, the body still passes through.
TEST_F(TriggerEventTest, KinematicJumpOverTheTriggerIsSwept) {
    const BodyId visitor = addVisitor(glm::vec3(-5.0f, 0.0f, 0.0f));
    EXPECT_EQ(stepAndRecord(), ".");
    world.setTransform(visitor, glm::vec3(5.0f, 0.0f, 0.0f), kIdentity);
    EXPECT_EQ(stepAndRecord(), "E");
    EXPECT_EQ(stepAndRecord(), "X");
    // A jump that passes just above the trigger reports nothing.
    world.setTransform(visitor, glm::vec3(5.0f, 1.3f, 0.0f), kIdentity);
    EXPECT_EQ(stepAndRecord(), ".");
    world.setTransform(visitor, glm::vec3(-5.0f, 1.3f, 0.0f), kIdentity);
    EXPECT_EQ(stepAndRecord(), ".");
}

// The sweep runs from where the body stood at the last step to where it stands at this one,
// whatever happened in between, and among a few triggers or a great many.
TEST_F(TriggerEventTest, KinematicJumpIsSweptFromTheLastStepToNow) {
    struct Case {
        const char* name;
        int extraTriggers;
        void (*jump)(PhysicsWorld& world, BodyId visitor);
        std::string expected;
    };
    const Case cases[] = {
        {"one jump among many triggers", 80,
         [](PhysicsWorld& w, BodyId v) { w.setTransform(v, glm::vec3(5.0f, 0.0f, 0.0f), kIdentity); }, "E"},
        {"a short hop, then the jump", 0,
         [](PhysicsWorld& w, BodyId v) {
             w.setTransform(v, glm::vec3(-4.9f, 0.0f, 0.0f), kIdentity);
             w.setTransform(v, glm::vec3(5.0f, 0.0f, 0.0f), kIdentity);
         },
         "E"},
        {"over and back again", 0,
         [](PhysicsWorld& w, BodyId v) {
             w.setTransform(v, glm::vec3(5.0f, 0.0f, 0.0f), kIdentity);
             w.setTransform(v, glm::vec3(-5.0f, 0.0f, 0.0f), kIdentity);
         },
         "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        addBody(w, ShapeDesc::box(glm::vec3(1.0f)), glm::vec3(0.0f), BodyKind::Static, 0, true, 100);
        for (int i = 0; i < c.extraTriggers; ++i)
            addBody(w, ShapeDesc::box(glm::vec3(0.5f)), glm::vec3(3.0f * float(i), 50.0f, 0.0f), BodyKind::Static, 0,
                    true, 1000 + std::uint64_t(i));
        const BodyId visitor = addBody(w, ShapeDesc::sphere(0.25f), glm::vec3(-5.0f, 0.0f, 0.0f), BodyKind::Kinematic,
                                       0, false, 200);
        w.step(kStep);
        c.jump(w, visitor);
        w.step(kStep);
        EXPECT_EQ(phases(w.events()), c.expected);
    }
}

// A body whose shape shrinks after a teleport is judged with the shape it has at the step: the
// small sphere's way crosses the trigger, so it is still inside rather than out.
TEST_F(TriggerEventTest, TeleportThenShrinkSweepsWithTheNewShape) {
    const BodyId visitor = addBody(world, ShapeDesc::sphere(3.0f), glm::vec3(-1.3f, 0.0f, 0.0f), BodyKind::Kinematic,
                                   0, false, 200);
    EXPECT_EQ(stepAndRecord(), "E");
    world.setTransform(visitor, glm::vec3(1.3f, 0.0f, 0.0f), kIdentity);
    ASSERT_TRUE(world.setShape(visitor, ShapeDesc::sphere(0.25f)));
    EXPECT_EQ(stepAndRecord(), "S");
    EXPECT_EQ(stepAndRecord(), "X");
}

// Dynamic and kinematic bodies count; static bodies, other triggers and non-colliding layers don't.
TEST_F(TriggerEventTest, OnlyMovingSolidBodiesOnCollidingLayersReport) {
    world.setLayersCollide(0, 5, false);
    struct Case {
        const char* name;
        BodyKind kind;
        bool trigger;
        int layer;
        std::string expected;
    };
    const Case cases[] = {
        {"kinematic", BodyKind::Kinematic, false, 0, "ES"},
        {"dynamic", BodyKind::Dynamic, false, 0, "ES"},
        {"static", BodyKind::Static, false, 0, ".."},
        {"kinematic trigger", BodyKind::Kinematic, true, 0, ".."},
        {"kinematic on a layer the trigger ignores", BodyKind::Kinematic, false, 5, ".."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyDesc desc;
        desc.shape = ShapeDesc::sphere(0.25f);
        desc.kind = c.kind;
        desc.trigger = c.trigger;
        desc.layer = c.layer;
        desc.useGravity = false;
        const BodyId visitor = world.createBody(desc);
        std::string log = stepAndRecord();
        log += stepAndRecord();
        EXPECT_EQ(log, c.expected);
        world.destroyBody(visitor);
        world.step(kStep);
    }
}

// A kinematic trigger moved onto a body at rest reports it too.
TEST_F(TriggerEventTest, MovingTriggerFindsRestingBody) {
    addVisitor(glm::vec3(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(stepAndRecord(), ".");
    const BodyId moving = addBody(world, ShapeDesc::box(glm::vec3(1.0f)), glm::vec3(0.0f, 0.0f, 5.0f),
                                  BodyKind::Kinematic, 0, true, 300);
    EXPECT_EQ(stepAndRecord(), ".");
    world.setTransform(moving, glm::vec3(10.0f, 0.0f, 0.5f), kIdentity);
    EXPECT_EQ(stepAndRecord(), "E");
    EXPECT_EQ(world.events().triggers[0].trigger, moving);
}

}  // namespace
}  // namespace platform
