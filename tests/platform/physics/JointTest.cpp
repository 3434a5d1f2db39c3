// Joints: a rod hanging from an anchor swings down under gravity until its limit holds it; joints
// go with their bodies, act only when a body they hold is dynamic, and refuse bad descriptions.
// Bodies of one collision group pass through each other.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "PhysicsTestHelpers.h"

namespace platform {
namespace {

using test::addBody;
using test::stepFor;

// A static anchor at the origin and a 1 m rod lying along +x from it, joined at the origin. The
// joint's x axis runs along the rod; gravity turns the rod about -z.
struct Rod {
    PhysicsWorld world;
    BodyId anchor;
    BodyId rod;

    // The box is given by half extents, so 0.5 makes a rod of length 1. Centred at x = 0.5, it has
    // its near end on the anchor at the origin. The damping takes energy out of the swing, so that
    // the rod comes to rest within the steps the tests run.
    explicit Rod(BodyKind anchorKind = BodyKind::Static, BodyKind rodKind = BodyKind::Dynamic) {
        anchor = addBody(world, ShapeDesc::sphere(0.05f), glm::vec3(0.0f), anchorKind);
        BodyDesc d;
        d.shape = ShapeDesc::box(glm::vec3(0.5f, 0.05f, 0.05f));
        d.position = glm::vec3(0.5f, 0.0f, 0.0f);
        d.kind = rodKind;
        d.linearDamping = 0.5f;
        d.angularDamping = 0.5f;
        rod = world.createBody(d);
    }
    JointDesc joint(JointType type) const {
        JointDesc j;
        j.type = type;
        j.bodyA = anchor;
        j.bodyB = rod;
        // Frames are relative to their own body: half a length back from the rod's centre is its
        // near end. Frame A keeps its default position, which puts the pivot on the anchor.
        j.frameB.position = glm::vec3(-0.5f, 0.0f, 0.0f);
        return j;
    }
    // Angle of the rod below (negative) or above the horizontal, radians.
    float angle() const {
        // The rod's centre doubles as its direction, which holds only while the anchor sits at the
        // origin. A centre at (0.44, -0.24) gives about -0.5, and a rod hanging straight down
        // gives about -1.57.
        const glm::vec3 p = world.transform(rod).position;
        return std::atan2(p.y, p.x);
    }
    // Distance from pivot to rod centre: 0.5 as long as the joint keeps the end in place, whatever
    // the angle.
    float reach() const { return glm::length(world.transform(rod).position); }
};

TEST(Joint, ARodSwingsDownUntilItsLimitHoldsIt) {
    struct Case {
        const char* what;
        JointType type;
        // Hinges are bounded by lower and upper, cones by swing. The fields that do not concern a
        // case's type are left at 0.
        float swing, lower, upper;
        float settles;
    };
    // The rod starts level and gravity pulls towards negative angles, so it should stop at the
    // hinge's lower limit or at minus the cone's swing. With a lower limit of 0 it has nowhere to
    // go. The -1.2 cases stay clear of the -1.57 of a free hang, so even they show the limit at
    // work.
    const Case cases[] = {
        {"hinge, 0.5 either way", JointType::Hinge, 0, -0.5f, 0.5f, -0.5f},
        {"hinge that only bends up", JointType::Hinge, 0, 0.0f, 1.0f, 0.0f},
        {"hinge that bends down further", JointType::Hinge, 0, -1.2f, 0.2f, -1.2f},
        {"cone of 0.5", JointType::ConeTwist, 0.5f, 0, 0, -0.5f},
        {"cone of 1.2", JointType::ConeTwist, 1.2f, 0, 0, -1.2f},
    };
    for (const Case& c : cases) {
        Rod r;
        JointDesc j = r.joint(c.type);
        j.swing1 = j.swing2 = c.swing;
        j.twist = 0.2f;
        j.lowerAngle = c.lower;
        j.upperAngle = c.upper;
        ASSERT_TRUE(r.world.createJoint(j).valid()) << c.what;
        stepFor(r.world, 300);
        EXPECT_NEAR(r.angle(), c.settles, 0.08f) << c.what;
        EXPECT_NEAR(r.reach(), 0.5f, 0.02f) << c.what << ": the rod stays on its pivot";
    }
}

TEST(Joint, ActsOnceABodyItHoldsIsDynamicAndGoesWithItsBodies) {
    // With both ends kinematic the solver has nothing to move, so the joint exists but the rod
    // must stay level.
    Rod r(BodyKind::Kinematic, BodyKind::Kinematic);
    JointDesc j = r.joint(JointType::Hinge);
    j.lowerAngle = -0.3f;
    j.upperAngle = 0.3f;
    const JointId id = r.world.createJoint(j);
    stepFor(r.world, 20);
    EXPECT_NEAR(r.angle(), 0.0f, 1e-5f);

    // The joint is not created again here; the existing one has to take hold when its body changes
    // kind.
    r.world.setKinematic(r.rod, false);
    stepFor(r.world, 300);
    EXPECT_NEAR(r.angle(), -0.3f, 0.08f) << "held by the joint made while both were kinematic";

    r.world.setEnabled(r.anchor, false);
    stepFor(r.world, 50);
    // A rod still on its pivot could not have its centre lower than -0.5, so -1 proves that it was
    // let go.
    EXPECT_LT(r.world.transform(r.rod).position.y, -1.0f) << "with its anchor out of the world the rod falls";
    r.world.setEnabled(r.anchor, true);

    // The anchor is back in the world first, so this covers destroying an enabled body that a
    // joint refers to.
    r.world.destroyBody(r.anchor);
    EXPECT_FALSE(r.world.contains(id));
    EXPECT_EQ(r.world.jointCount(), 0u);
    LogCapture log;
    // The joint went with the anchor, so its id is stale by now: destroying it again must warn and
    // change nothing.
    r.world.destroyJoint(id);
    EXPECT_TRUE(log.contains("does not exist", LogLevel::Warning));
    // Stepping on with the rod alone would bring out anything still pointing at the destroyed
    // anchor.
    stepFor(r.world, 5);
}

TEST(Joint, BadDescriptionsAreRefused) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; the Rod is
        // passed in for cases that need one of its body ids.
        void (*spoil)(JointDesc&, const Rod&);
        const char* message;
    };
    // Each case spoils a description that is otherwise valid, so the expected message can be tied
    // to that one change. The cone case also switches the type, since its swing would mean nothing
    // to a hinge.
    const Case cases[] = {
        {"missing body", [](JointDesc& j, const Rod&) { j.bodyB = BodyId{}; }, "does not exist"},
        {"same body", [](JointDesc& j, const Rod& r) { j.bodyA = r.rod; }, "same body"},
        {"frame not finite", [](JointDesc& j, const Rod&) { j.frameA.position.x = NAN; }, "frame"},
        {"hinge limits reversed", [](JointDesc& j, const Rod&) { j.lowerAngle = 1.0f, j.upperAngle = -1.0f; }, "lower limit"},
        {"negative cone", [](JointDesc& j, const Rod&) { j.type = JointType::ConeTwist, j.swing1 = -0.1f; }, "negative"},
    };
    for (const Case& c : cases) {
        Rod r;
        JointDesc j = r.joint(JointType::Hinge);
        c.spoil(j, r);
        // Capturing starts after the rod is built, so the message must come from createJoint.
        LogCapture log;
        EXPECT_FALSE(r.world.createJoint(j).valid()) << c.what;
        EXPECT_TRUE(log.contains(c.message, LogLevel::Error)) << c.what;
        EXPECT_EQ(r.world.jointCount(), 0u) << c.what;
    }
}

TEST(Joint, BodiesOfOneCollisionGroupPassThroughEachOther) {
    struct Case {
        std::uint32_t floorGroup, boxGroup;
        bool passes;
    };
    // Group 0 means no group: two bodies with 0 still collide, while two with 7 do not. Different
    // groups, or a group against none, collide as usual.
    for (const Case& c : {Case{0, 0, false}, Case{7, 7, true}, Case{7, 8, false}, Case{0, 7, false}}) {
        PhysicsWorld world;
        BodyDesc floor;
        floor.shape = ShapeDesc::box(glm::vec3(5.0f, 0.5f, 5.0f));
        floor.position = glm::vec3(0.0f, -0.5f, 0.0f);
        floor.collisionGroup = c.floorGroup;
        world.createBody(floor);
        const BodyId box = addBody(world, ShapeDesc::box(glm::vec3(0.2f)), glm::vec3(0.0f, 1.0f, 0.0f), BodyKind::Dynamic);
        // The floor gets its group in its description and the box after creation, so both ways of
        // setting it are covered.
        world.setCollisionGroup(box, c.boxGroup);
        stepFor(world, 100);
        // The floor's top is at 0, so a stopped box rests at 0.2, while one that passes ends up
        // below the floor's underside at -1.
        EXPECT_EQ(world.transform(box).position.y < -1.0f, c.passes) << c.floorGroup << " / " << c.boxGroup;
    }
}

}  // namespace
}  // namespace platform
