// Bodies: creation and bad data, handles, kinds, forces, gravity, enabling.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "PhysicsTestHelpers.h"

namespace platform {
namespace {

using test::addBody;
using test::kStep;
using test::stepFor;

// Exercises bodies through the calls of PhysicsWorld: each test builds its own world, creates
// bodies from a BodyDesc, steps the simulation and compares velocities, positions, events or log
// messages with values worked out by hand. The box made here has gravity and angular damping off,
// so neither disturbs the expected numbers; tests that need gravity switch it back on. Forces are
// applied before a step and their effect is read after it. Where messages are counted, the
// LogCapture is opened just before the calls that should log.
BodyDesc floatingBox(float mass) {
    BodyDesc desc;
    desc.shape = ShapeDesc::box(glm::vec3(0.5f));
    desc.kind = BodyKind::Dynamic;
    desc.mass = mass;
    desc.useGravity = false;
    desc.angularDamping = 0.0f;
    return desc;
}

TEST(Body, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        float expected;  // m/s after one step, for (4, 0, 0) on 2 kg
    };
    // Force and Impulse divide by the mass, Force and Acceleration scale with the step time. A
    // mass of 2 kg keeps all four results apart; with 1 kg, Force would equal Acceleration and
    // Impulse would equal VelocityChange.
    const Case cases[] = {
        {ForceMode::Force, 4.0f / 2.0f * kStep},
        {ForceMode::Acceleration, 4.0f * kStep},
        {ForceMode::Impulse, 4.0f / 2.0f},
        {ForceMode::VelocityChange, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        // A fresh world for each mode, so the velocity left by one case does not add to the next.
        PhysicsWorld world;
        const BodyId box = world.createBody(floatingBox(2.0f));
        world.addForce(box, glm::vec3(4.0f, 0.0f, 0.0f), c.mode);
        world.step(kStep);
        EXPECT_NEAR(world.linearVelocity(box).x, c.expected, 1e-4f);
        // Nothing carries over into the next step.
        world.step(kStep);
        // Were the push applied again, the Force case would read 4 * kStep here instead of 2 *
        // kStep.
        EXPECT_NEAR(world.linearVelocity(box).x, c.expected, 1e-4f);
    }
}

TEST(Body, BodySpaceForcesTurnWithTheBody) {
    PhysicsWorld world;
    BodyDesc desc = floatingBox(1.0f);
    // Turned 90° about y, the body's +x is the world's -z.
    desc.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    const BodyId box = world.createBody(desc);
    // VelocityChange leaves mass and step time out of the result, so only the rotation matters:
    // (3, 0, 0) in the body becomes (0, 0, -3) in the world.
    world.addForce(box, glm::vec3(3.0f, 0.0f, 0.0f), ForceMode::VelocityChange, ForceSpace::Body);
    world.step(kStep);
    const glm::vec3 v = world.linearVelocity(box);
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    EXPECT_NEAR(v.z, -3.0f, 1e-4f);
}

TEST(Body, TorqueModesSpinTheBody) {
    PhysicsWorld world;
    // For a solid box the inertia about an axis is m(w² + d²)/12, here 6 * (1 + 1) / 12 = 1, so an
    // angular impulse of 2 reads directly as 2 rad/s.
    const BodyId box = world.createBody(floatingBox(6.0f));
    // A 1 m cube of 6 kg has an inertia of 1 kg·m² about each axis.
    world.addTorque(box, glm::vec3(0.0f, 2.0f, 0.0f), ForceMode::Impulse);
    world.step(kStep);
    EXPECT_NEAR(world.angularVelocity(box).y, 2.0f, 1e-3f);
    // This adds to the 2 rad/s still left from the impulse, which is why the expected value is a
    // sum.
    world.addTorque(box, glm::vec3(0.0f, 10.0f, 0.0f), ForceMode::Acceleration);
    world.step(kStep);
    EXPECT_NEAR(world.angularVelocity(box).y, 2.0f + 10.0f * kStep, 1e-3f);
}

TEST(Body, ContinuousForceActsEveryStepUntilCleared) {
    PhysicsWorld world;
    BodyDesc desc = floatingBox(2.0f);
    desc.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    const BodyId box = world.createBody(desc);
    ContinuousForce force;
    force.force = glm::vec3(0.0f, 2.0f, 0.0f);
    force.relativeForce = glm::vec3(2.0f, 0.0f, 0.0f);  // world -z
    world.setContinuousForce(box, force);
    stepFor(world, 10);
    glm::vec3 v = world.linearVelocity(box);
    // 2 N on 2 kg is 1 m/s², so ten steps give 10 * kStep along each of the two directions. The
    // force is set once and never renewed.
    EXPECT_NEAR(v.y, 10.0f * 1.0f * kStep, 1e-4f);
    EXPECT_NEAR(v.z, -10.0f * 1.0f * kStep, 1e-4f);
    // Long after it would have fallen asleep at rest, the force still pushes.
    stepFor(world, 200);
    // 10 + 200 steps at 1 m/s² since the start.
    EXPECT_NEAR(world.linearVelocity(box).y, 210.0f * kStep, 1e-3f);
    world.clearContinuousForce(box);
    // With the force gone and no gravity, the box must coast at this speed.
    v = world.linearVelocity(box);
    stepFor(world, 10);
    EXPECT_NEAR(world.linearVelocity(box).y, v.y, 1e-4f);
}

TEST(Body, GravityCanBeSwitchedPerBodyAndChangedForTheWorld) {
    PhysicsWorld world;
    BodyDesc desc = floatingBox(1.0f);
    const BodyId floating = world.createBody(desc);
    desc.useGravity = true;
    // Set 5 m aside so the two boxes do not overlap and push each other.
    desc.position.x = 5.0f;
    const BodyId falling = world.createBody(desc);
    stepFor(world, 10);
    EXPECT_NEAR(world.linearVelocity(floating).y, 0.0f, 1e-5f);
    EXPECT_NEAR(world.linearVelocity(falling).y, -9.81f * 10.0f * kStep, 1e-3f);

    world.setGravityEnabled(floating, true);
    world.setGravity(glm::vec3(0.0f, -1.0f, 0.0f));
    world.step(kStep);
    // This box had no vertical speed before, so one step shows the new gravity alone, without the
    // speed gathered under the old one.
    EXPECT_NEAR(world.linearVelocity(floating).y, -1.0f * kStep, 1e-5f);
    EXPECT_EQ(world.gravity(), glm::vec3(0.0f, -1.0f, 0.0f));
}

TEST(Body, KinematicSwitchHoldsTheBodyAndReleasesIt) {
    PhysicsWorld world;
    BodyDesc desc = floatingBox(1.0f);
    desc.useGravity = true;
    desc.position.y = 10.0f;
    const BodyId box = world.createBody(desc);
    // The box is already falling when it is switched, so the hold is tested on a moving body.
    stepFor(world, 5);
    world.setKinematic(box, true);
    EXPECT_EQ(world.kind(box), BodyKind::Kinematic);
    const float heldAt = world.transform(box).position.y;
    // This push must neither move the held box nor be saved up: released at 100 m/s upwards, it
    // would not end below heldAt.
    world.addForce(box, glm::vec3(0.0f, 100.0f, 0.0f), ForceMode::VelocityChange);
    stepFor(world, 20);
    EXPECT_FLOAT_EQ(world.transform(box).position.y, heldAt);
    world.setKinematic(box, false);
    stepFor(world, 20);
    EXPECT_LT(world.transform(box).position.y, heldAt - 0.5f);
}

// A disabled body is out of the simulation and keeps its settings for when it comes back.
TEST(Body, DisabledBodyStaysPutAndKeepsItsSettings) {
    PhysicsWorld world;
    BodyDesc desc = floatingBox(3.0f);
    desc.useGravity = true;
    desc.layer = 6;
    const BodyId box = world.createBody(desc);
    world.setEnabled(box, false);
    stepFor(world, 20);
    EXPECT_EQ(world.transform(box).position, glm::vec3(0.0f));
    EXPECT_FALSE(world.isEnabled(box));
    world.setEnabled(box, true);
    // 3 N·s gives 1 m/s only if the mass of 3 kg survived the pause; the downward speed below
    // shows the same for gravity.
    world.addForce(box, glm::vec3(3.0f, 0.0f, 0.0f), ForceMode::Impulse);
    world.step(kStep);
    EXPECT_NEAR(world.linearVelocity(box).x, 1.0f, 1e-4f);
    EXPECT_LT(world.linearVelocity(box).y, 0.0f);
    EXPECT_EQ(world.layer(box), 6);
}

TEST(Body, BadDescriptionsAreRefusedWithAnError) {
    struct Case {
        const char* name;
        BodyDesc desc;
        const char* message;
    };
    // Builds a default description with a single change, so each refusal can be traced to that
    // change.
    const auto with = [](auto change) {
        BodyDesc desc;
        change(desc);
        return desc;
    };
    // In the out-of-range mesh, the entry at position 2 has the value 3, while three vertices
    // allow only 0 to 2.
    const Case cases[] = {
        {"flat box", with([](BodyDesc& d) { d.shape = ShapeDesc::box(glm::vec3(1.0f, 0.0f, 1.0f)); }),
         "box half extents must be positive"},
        {"negative sphere", with([](BodyDesc& d) { d.shape = ShapeDesc::sphere(-1.0f); }),
         "sphere radius must be positive"},
        {"capsule without radius", with([](BodyDesc& d) { d.shape = ShapeDesc::capsule(0.0f, 2.0f); }),
         "capsule needs a positive radius"},
        {"mesh of two indices", with([](BodyDesc& d) { d.shape = ShapeDesc::mesh({{0, 0, 0}, {1, 0, 0}}, {0, 1}); }),
         "positive multiple of 3 indices"},
        {"mesh index out of range",
         with([](BodyDesc& d) { d.shape = ShapeDesc::mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}); }),
         "mesh index 2 is 3 but the mesh has 3 vertices"},
        {"position", with([](BodyDesc& d) { d.position.x = NAN; }), "position or rotation is not finite"},
        {"layer", with([](BodyDesc& d) { d.layer = 40; }), "layer 40 is outside 0..31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        LogCapture log;
        BodyDesc desc = c.desc;
        // The id must turn up in the error, so that a log reader can tell which object was
        // refused.
        desc.userId = 42;
        EXPECT_FALSE(world.createBody(desc).valid());
        EXPECT_TRUE(log.contains(c.message, LogLevel::Error));
        EXPECT_TRUE(log.contains("user id 42", LogLevel::Error));
        EXPECT_EQ(world.bodyCount(), 0u);
    }
}

TEST(Body, DynamicMeshBecomesKinematicAndBadMassBecomesOneKilogram) {
    PhysicsWorld world;
    LogCapture log;
    BodyDesc desc;
    desc.kind = BodyKind::Dynamic;
    desc.shape = ShapeDesc::mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
    const BodyId mesh = world.createBody(desc);
    EXPECT_EQ(world.kind(mesh), BodyKind::Kinematic);
    EXPECT_TRUE(log.contains("mesh shapes cannot be dynamic; body created kinematic", LogLevel::Error));

    desc.shape = ShapeDesc::sphere(0.5f);
    desc.mass = 0.0f;
    desc.useGravity = false;
    const BodyId ball = world.createBody(desc);
    EXPECT_TRUE(log.contains("mass must be positive", LogLevel::Warning));
    world.addForce(ball, glm::vec3(1.0f, 0.0f, 0.0f), ForceMode::Impulse);
    world.step(kStep);
    // An impulse of 1 gives 1 m/s only for a mass of 1 kg, which reveals the replacement mass.
    EXPECT_NEAR(world.linearVelocity(ball).x, 1.0f, 1e-4f);
}

TEST(Body, StaleHandlesNeverReachTheBodyInTheirSlot) {
    PhysicsWorld world;
    const BodyId first = addBody(world, ShapeDesc::sphere(0.5f), glm::vec3(0.0f), BodyKind::Static, 0, false, 1);
    world.destroyBody(first);
    const BodyId second = addBody(world, ShapeDesc::sphere(0.5f), glm::vec3(0.0f), BodyKind::Static, 0, false, 2);
    // The slot is reused, so the index alone cannot tell the two handles apart; they must still
    // compare unequal.
    EXPECT_EQ(second.index, first.index);
    EXPECT_NE(second, first);
    // Opened after the setup, so the count covers just the three calls with the stale handle:
    // setLayer, destroyBody and userId, which answers 0.
    LogCapture log;
    world.setLayer(first, 3);
    world.destroyBody(first);
    EXPECT_EQ(world.userId(first), 0u);
    EXPECT_EQ(log.count(LogLevel::Warning), 3u);
    EXPECT_TRUE(log.contains("does not exist"));
    EXPECT_EQ(world.layer(second), 0);
    EXPECT_EQ(world.userId(second), 2u);
    EXPECT_EQ(world.bodyCount(), 1u);
}

TEST(Body, SetShapeChangesWhatQueriesSee) {
    PhysicsWorld world;
    const BodyId ball = addBody(world, ShapeDesc::sphere(0.5f), glm::vec3(5.0f, 0.0f, 0.0f));
    const glm::vec3 origin(0.0f);
    const glm::vec3 dir(1.0f, 0.0f, 0.0f);
    // The ray meets the near side of the ball, at centre minus radius: 5 - 0.5 = 4.5, then 5 - 2 =
    // 3 after the change.
    EXPECT_NEAR(world.raycast(origin, dir, 10.0f)->distance, 4.5f, 0.015f);
    ASSERT_TRUE(world.setShape(ball, ShapeDesc::sphere(2.0f)));
    EXPECT_NEAR(world.raycast(origin, dir, 10.0f)->distance, 3.0f, 0.015f);
    LogCapture log;
    EXPECT_FALSE(world.setShape(ball, ShapeDesc::sphere(0.0f)));
    // A refused shape leaves the previous one in place.
    EXPECT_NEAR(world.raycast(origin, dir, 10.0f)->distance, 3.0f, 0.015f);
}

// A kinematic body moved into a resting box pushes it away.
TEST(Body, KinematicBodyPushesDynamicBodies) {
    PhysicsWorld world;
    test::addFloor(world);
    BodyDesc desc;
    desc.kind = BodyKind::Dynamic;
    desc.shape = ShapeDesc::box(glm::vec3(0.5f));
    desc.position = glm::vec3(0.0f, 0.5f, 0.0f);
    const BodyId box = world.createBody(desc);
    const BodyId pusher = addBody(world, ShapeDesc::box(glm::vec3(0.5f)), glm::vec3(-1.5f, 0.5f, 0.0f),
                                  BodyKind::Kinematic);
    // The pusher's leading face goes from x = -1 to 0 in 2 cm moves. It reaches the box's near
    // face at -0.5 halfway through, then carries the box's centre to about 0.5; the check at 0.4
    // leaves some slack.
    for (int i = 1; i <= 50; ++i) {
        world.setTransform(pusher, glm::vec3(-1.5f + 0.02f * float(i), 0.5f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        world.step(kStep);
    }
    EXPECT_GT(world.transform(box).position.x, 0.4f);
}

// A ball long asleep on a platform falls when the platform goes away, however it goes.
TEST(Body, SleepingBodiesWakeWhenTheirSupportGoes) {
    enum class Removal { Destroy, Disable, Move };
    for (const Removal removal : {Removal::Destroy, Removal::Disable, Removal::Move}) {
        SCOPED_TRACE(int(removal));
        PhysicsWorld world;
        const BodyId platform = addBody(world, ShapeDesc::box(glm::vec3(2.0f, 0.5f, 2.0f)), glm::vec3(0.0f, -0.5f, 0.0f));
        BodyDesc desc;
        desc.kind = BodyKind::Dynamic;
        desc.shape = ShapeDesc::sphere(0.5f);
        // The platform's top is at y = 0, so the ball drops 0.1 m and comes to rest with its
        // centre at 0.5.
        desc.position = glm::vec3(0.0f, 0.6f, 0.0f);
        const BodyId ball = world.createBody(desc);
        stepFor(world, 300);
        // An assertion, because a ball that was not resting here would make the later fall prove
        // nothing.
        ASSERT_NEAR(world.transform(ball).position.y, 0.5f, 0.02f);
        switch (removal) {
            case Removal::Destroy: world.destroyBody(platform); break;
            case Removal::Disable: world.setEnabled(platform, false); break;
            case Removal::Move:
                world.setTransform(platform, glm::vec3(10.0f, -0.5f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
                break;
        }
        world.step(kStep);
        // The ball and platform are the only pair, so their lost contact is the one event
        // expected, even when the platform has been destroyed.
        ASSERT_EQ(world.events().collisions.size(), 1u);
        EXPECT_EQ(world.events().collisions[0].phase, ContactPhase::Exit);
        stepFor(world, 20);
        EXPECT_LT(world.transform(ball).position.y, 0.0f);
    }
}

TEST(Body, StepRefusesUnusableTimes) {
    PhysicsWorld world;
    LogCapture log;
    world.step(0.0f);
    // NaN compares false with everything, so a plain "not above zero" test written as dt <= 0
    // would let it through; it needs its own case.
    world.step(NAN);
    EXPECT_EQ(log.count(LogLevel::Warning), 2u);
}

}  // namespace
}  // namespace platform
