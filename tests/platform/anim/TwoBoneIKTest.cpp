/*
 * Exercises the two-bone reach solver and the look-at solver on the small humanoid skeleton from
 * the test support. Each case starts from a fresh rest Pose, sometimes bends it, lets the solver
 * change the local transforms in place and then measures joints in model space. A true result
 * means that the chain was accepted, not that the goal was reached: goals out of reach and bones
 * without length return true as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/anim/TwoBoneIK.h"
#include "tests/platform/anim/PoseTestSupport.h"

namespace platform {
namespace {

using pose_test::armAndLeg;
using pose_test::near;

// Adding the components first is enough: a NaN or an infinity in any of them leaves the sum not
// finite, since even opposite infinities add up to NaN.
bool finite(const Pose& pose) {
    for (std::size_t j = 0; j < pose.size(); ++j) {
        const JointTransform& t = pose.local(j);
        if (!std::isfinite(t.translation.x + t.translation.y + t.translation.z) ||
            !std::isfinite(t.rotation.w + t.rotation.x + t.rotation.y + t.rotation.z)) {
            return false;
        }
    }
    return true;
}

// Position of a joint in model space, taken from the pose as it stands, so it can be read right
// after a solve with no computeModel in between.
glm::vec3 at(const Skeleton& s, const Pose& p, const char* joint) { return p.modelTransform(s, s.findJoint(joint)).translation; }

// Sets only the chain and the target. Weights, pole and hand rotation keep their defaults, and the
// tests below override the one they are about.
TwoBoneGoal armGoal(const Skeleton& s, glm::vec3 position) {
    TwoBoneGoal goal;
    goal.root = s.findJoint("LeftUpperArm");
    goal.mid = s.findJoint("LeftLowerArm");
    goal.end = s.findJoint("LeftHand");
    goal.position = position;
    return goal;
}

// The shoulder sits at (0.2, 1.5, 0); upper arm 0.3 and forearm 0.25 long, straight along +x.
TEST(TwoBoneIK, ReachesReachableGoalsWithinAMillimetre) {
    const Skeleton s = armAndLeg();
    // The rest offsets down the chain add up to this point: height 1 + 0.2 + 0.3 for hips, spine
    // and arm, and 0.2 to the side.
    const glm::vec3 shoulder{0.2f, 1.5f, 0.0f};
    // The hand can get between 0.3 - 0.25 = 0.05 and 0.3 + 0.25 = 0.55 from the shoulder. The
    // goals at 0.06 and 0.549 sit just inside these two ends; the others lie at about 0.33 and
    // 0.37.
    const struct {
        const char* what;
        glm::vec3 goal;
        bool bentFirst;
    } cases[] = {
        {"in front, from a straight arm", shoulder + glm::vec3(0.1f, 0.1f, 0.3f), false},
        {"close to the shoulder", shoulder + glm::vec3(0.06f, 0.0f, 0.0f), true},
        {"above, at nearly full reach", shoulder + glm::vec3(0.0f, 0.549f, 0.0f), true},
        {"behind and below", shoulder + glm::vec3(-0.2f, -0.3f, -0.1f), true},
    };
    for (const auto& c : cases) {
        Pose pose(s);
        // Bending the elbow beforehand gives the solver a bend to start from. The first case
        // leaves the arm straight, where the pose itself does not say which way the elbow should
        // go.
        if (c.bentFirst) pose.local(std::size_t(s.findJoint("LeftLowerArm"))).rotation = glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 1, 0));
        ASSERT_TRUE(solveTwoBoneIK(s, pose, armGoal(s, c.goal))) << c.what;
        EXPECT_LE(glm::length(at(s, pose, "LeftHand") - c.goal), 1e-3f) << c.what;
        EXPECT_TRUE(near(at(s, pose, "LeftUpperArm"), shoulder)) << c.what;
        // The bones keep their lengths.
        EXPECT_NEAR(glm::length(at(s, pose, "LeftLowerArm") - shoulder), 0.3f, 1e-4f) << c.what;
        EXPECT_NEAR(glm::length(at(s, pose, "LeftHand") - at(s, pose, "LeftLowerArm")), 0.25f, 1e-4f) << c.what;
    }
}

TEST(TwoBoneIK, OutOfReachAndDegenerateGoalsStayFinite) {
    const Skeleton s = armAndLeg();
    const glm::vec3 shoulder{0.2f, 1.5f, 0.0f};
    // Far away: the arm lies straight along the line to the goal.
    {
        Pose pose(s);
        pose.local(std::size_t(s.findJoint("LeftLowerArm"))).rotation = glm::angleAxis(glm::radians(70.0f), glm::vec3(0, 0, 1));
        // The goal is 5 away but the arm is only 0.55 long, so the hand must stop at 0.55 on the
        // line to it, with the 70 degree bend taken out.
        const glm::vec3 goal = shoulder + glm::vec3(0.0f, 0.0f, 5.0f);
        ASSERT_TRUE(solveTwoBoneIK(s, pose, armGoal(s, goal)));
        ASSERT_TRUE(finite(pose));
        EXPECT_TRUE(near(at(s, pose, "LeftHand"), shoulder + glm::vec3(0.0f, 0.0f, 0.55f), 1e-3f));
    }
    // A straight arm asked to bend with a pole hint bends toward the pole.
    {
        Pose pose(s);
        TwoBoneGoal goal = armGoal(s, shoulder + glm::vec3(0.3f, 0.0f, 0.0f));
        // With sides 0.3, 0.25 and 0.3 the elbow stands about 0.23 off the line from shoulder to
        // goal. Bent toward the pole on the -z side it ends near z = -0.23, well past the -0.1
        // asked for.
        goal.pole = shoulder + glm::vec3(0.15f, 0.0f, -1.0f);
        ASSERT_TRUE(solveTwoBoneIK(s, pose, goal));
        EXPECT_LE(glm::length(at(s, pose, "LeftHand") - goal.position), 1e-3f);
        EXPECT_LT(at(s, pose, "LeftLowerArm").z, -0.1f);
    }
    // Goal on the shoulder, and a chain whose bones have no length.
    {
        // A goal on the shoulder has no direction to reach in, and bones of zero length have none
        // either. Normalizing such a vector would spread NaN through the pose, so only finite
        // results are asked for here.
        Pose pose(s);
        ASSERT_TRUE(solveTwoBoneIK(s, pose, armGoal(s, shoulder)));
        EXPECT_TRUE(finite(pose));
        Pose flat(s);
        flat.local(std::size_t(s.findJoint("LeftLowerArm"))).translation = glm::vec3(0.0f);
        flat.local(std::size_t(s.findJoint("LeftHand"))).translation = glm::vec3(0.0f);
        ASSERT_TRUE(solveTwoBoneIK(s, flat, armGoal(s, shoulder + glm::vec3(0.0f, 1.0f, 0.0f))));
        EXPECT_TRUE(finite(flat));
    }
}

TEST(TwoBoneIK, WeightHandRotationAndBadChains) {
    const Skeleton s = armAndLeg();
    const glm::vec3 goal = glm::vec3(0.2f, 1.5f, 0.0f) + glm::vec3(0.1f, 0.2f, 0.3f);
    Pose rest(s);
    Pose none(s);
    TwoBoneGoal zero = armGoal(s, goal);
    // Weight 0 is a valid request that moves nothing, so the result is still true.
    zero.weight = 0.0f;
    ASSERT_TRUE(solveTwoBoneIK(s, none, zero));
    EXPECT_TRUE(near(at(s, none, "LeftHand"), at(s, rest, "LeftHand")));

    Pose half(s);
    TwoBoneGoal partial = armGoal(s, goal);
    partial.weight = 0.5f;
    ASSERT_TRUE(solveTwoBoneIK(s, half, partial));
    // At rest the hand is about 0.58 from the goal. Half weight must end strictly between that and
    // the goal, without fixing the exact spot.
    const float restGap = glm::length(at(s, rest, "LeftHand") - goal);
    const float halfGap = glm::length(at(s, half, "LeftHand") - goal);
    EXPECT_GT(halfGap, 1e-2f);
    EXPECT_LT(halfGap, restGap);

    Pose turned(s);
    TwoBoneGoal withHand = armGoal(s, goal);
    // The rotation is optional and is compared in model space, not relative to the forearm. The
    // axis is normalized because angleAxis expects a unit vector.
    withHand.rotation = glm::angleAxis(glm::radians(30.0f), glm::normalize(glm::vec3(1, 1, 0)));
    ASSERT_TRUE(solveTwoBoneIK(s, turned, withHand));
    EXPECT_TRUE(near(turned.modelTransform(s, withHand.end).rotation, *withHand.rotation, 1e-4f));

    // The hand turns on its own weight: fully with the reach off, not at all with its weight 0.
    Pose onlyTurned(s);
    TwoBoneGoal turnOnly = withHand;
    turnOnly.weight = 0.0f;
    ASSERT_TRUE(solveTwoBoneIK(s, onlyTurned, turnOnly));
    EXPECT_TRUE(near(onlyTurned.modelTransform(s, turnOnly.end).rotation, *turnOnly.rotation, 1e-4f));
    EXPECT_TRUE(near(at(s, onlyTurned, "LeftHand"), at(s, rest, "LeftHand")));
    Pose onlyReached(s);
    TwoBoneGoal reachOnly = withHand;
    reachOnly.rotationWeight = 0.0f;
    ASSERT_TRUE(solveTwoBoneIK(s, onlyReached, reachOnly));
    // Turning the hand about its own joint does not move that joint, so the position must match
    // the solve that had the rotation on.
    EXPECT_TRUE(near(at(s, onlyReached, "LeftHand"), at(s, turned, "LeftHand"), 1e-4f));
    EXPECT_FALSE(near(onlyReached.modelTransform(s, reachOnly.end).rotation, *reachOnly.rotation, 1e-2f));

    Pose untouched(s);
    TwoBoneGoal crossed = armGoal(s, goal);
    // The upper leg is not below the upper arm, so these three joints form no chain. The solver
    // must say false and leave the pose as it was.
    crossed.mid = s.findJoint("LeftUpperLeg");
    EXPECT_FALSE(solveTwoBoneIK(s, untouched, crossed));
    EXPECT_TRUE(near(at(s, untouched, "LeftHand"), at(s, rest, "LeftHand")));
}

TEST(LookAt, TurnsTowardTargetWithinLimitAndWeight) {
    const Skeleton s = armAndLeg();
    const int head = s.findJoint("Head");
    // Hips, spine and head offsets add up to 1 + 0.2 + 0.4 = 1.6.
    const glm::vec3 headAt{0.0f, 1.6f, 0.0f};
    // A target at equal x and z is 45 degrees off the forward axis, and half weight makes that
    // 22.5. One straight behind would need 180 and is held at the limit of 60. A target on the
    // head itself gives no direction, so the head stays as it is.
    const struct {
        glm::vec3 target;
        float weight;
        float limit;
        float expectedDegrees;
    } cases[] = {
        {headAt + glm::vec3(1, 0, 1), 1.0f, 90.0f, 45.0f},
        {headAt + glm::vec3(1, 0, 1), 0.5f, 90.0f, 22.5f},
        {headAt + glm::vec3(0, 0, -1), 1.0f, 60.0f, 60.0f},
        {headAt, 1.0f, 90.0f, 0.0f},
    };
    for (const auto& c : cases) {
        Pose pose(s);
        ASSERT_TRUE(solveLookAt(s, pose, {head, c.target, {0, 0, 1}, c.weight, c.limit}));
        const glm::vec3 facing = pose.modelTransform(s, head).rotation * glm::vec3(0, 0, 1);
        // Forward is the unit z axis, so the z part of the facing is the cosine of the turn. The
        // clamp keeps rounding just above 1 from making acos return NaN.
        EXPECT_NEAR(glm::degrees(std::acos(std::clamp(facing.z, -1.0f, 1.0f))), c.expectedDegrees, 0.05f)
            << "weight " << c.weight << " limit " << c.limit;
        EXPECT_TRUE(finite(pose));
    }
}

}  // namespace
}  // namespace platform
