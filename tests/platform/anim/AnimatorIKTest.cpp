/*
 * Checks that AnimatorIK limits goal weights to 0..1 as they are set, and that beginPass() drops
 * the weights while target positions stay, so callers have to set weights again for each pass.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimatorIK.h"

namespace platform {
namespace {

TEST(AnimatorIK, WeightsLastOnePassPositionsStay) {
    AnimatorIK ik;
    ik.setLookAtPosition({1.0f, 2.0f, 3.0f});
    ik.setLookAtWeight(1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    ik.setGoalPosition(IKGoal::RightHand, {0.5f, 1.0f, 0.0f});
    ik.setGoalPositionWeight(IKGoal::RightHand, 2.0f);
    ik.setGoalRotationWeight(IKGoal::LeftFoot, -1.0f);
    EXPECT_FLOAT_EQ(ik.goal(IKGoal::RightHand).positionWeight, 1.0f);
    EXPECT_FLOAT_EQ(ik.goal(IKGoal::LeftFoot).rotationWeight, 0.0f);
    EXPECT_FLOAT_EQ(ik.goal(IKGoal::LeftHand).positionWeight, 0.0f);

    ik.beginPass();
    EXPECT_FLOAT_EQ(ik.lookAt().weight, 0.0f);
    // Head and clamp go back to 1 and 0.5, not to zero as the overall weight does.
    EXPECT_FLOAT_EQ(ik.lookAt().head, 1.0f);
    EXPECT_FLOAT_EQ(ik.lookAt().clamp, 0.5f);
    EXPECT_EQ(ik.lookAt().position, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(ik.goal(IKGoal::RightHand).positionWeight, 0.0f);
    EXPECT_EQ(ik.goal(IKGoal::RightHand).position, glm::vec3(0.5f, 1.0f, 0.0f));
}

}  // namespace
}  // namespace platform
