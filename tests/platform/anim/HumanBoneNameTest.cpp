/*
 * Checks how joint names in the spellings of several rigs turn into human bones, and how that
 * mapping is used afterwards. One test feeds a table of names straight to humanBoneFromJointName.
 * The other adds joints to a Skeleton, asks it which joint stands for a bone, and then reads that
 * bone's matrix from a Pose, which needs computeModel to run first.
 */
#include <gtest/gtest.h>

#include "platform/anim/Pose.h"

namespace platform {
namespace {

TEST(HumanBoneName, JointNamesOfCommonRigsMap) {
    const struct {
        const char* name;
        std::optional<HumanBone> bone;
    } cases[] = {
        {"LeftUpperArm", HumanBone::LeftUpperArm}, {"upperarm.L", HumanBone::LeftUpperArm},
        {"mixamorig:LeftArm", HumanBone::LeftUpperArm}, {"mixamorig:RightForeArm", HumanBone::RightLowerArm},
        {"upperarm_r", HumanBone::RightUpperArm}, {"HAND.R", HumanBone::RightHand}, {"hips", HumanBone::Hips},
        {"mixamorig:Hips", HumanBone::Hips}, {"pelvis", HumanBone::Hips}, {"mixamorig:Spine1", HumanBone::Chest},
        {"mixamorig:Spine2", HumanBone::UpperChest}, {"spine_01", HumanBone::Spine}, {"Neck", HumanBone::Neck},
        {"head", HumanBone::Head}, {"mixamorig:LeftUpLeg", HumanBone::LeftUpperLeg}, {"thigh.R", HumanBone::RightUpperLeg},
        {"mixamorig:LeftLeg", HumanBone::LeftLowerLeg}, {"shin.L", HumanBone::LeftLowerLeg}, {"calf_r", HumanBone::RightLowerLeg},
        {"Left_Foot", HumanBone::LeftFoot}, {"mixamorig:RightToeBase", HumanBone::RightToes}, {"ball_l", HumanBone::LeftToes},
        {"L_Clavicle", HumanBone::LeftShoulder}, {"eye.R", HumanBone::RightEye},
        // Fingers, sideless limbs, sided trunk bones and strangers map to nothing.
        {"mixamorig:LeftHandIndex1", std::nullopt}, {"hand", std::nullopt}, {"leftspine", std::nullopt},
        {"ball", std::nullopt}, {"Armature", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(humanBoneFromJointName(c.name), c.bone) << c.name;
}

TEST(HumanBoneName, SkeletonMapsItsJointsAndPoseGivesTheirTransforms) {
    Skeleton s;
    // The braces hold translation, rotation with w first, and scale, so {1, 0, 0, 0} is the
    // identity rotation.
    const int hips = s.addJoint("mixamorig:Hips", -1, {{0, 1, 0}, {1, 0, 0, 0}, {1, 1, 1}});
    const int arm = s.addJoint("mixamorig:LeftArm", hips, {{0.2f, 0.4f, 0}, {1, 0, 0, 0}, {1, 1, 1}});
    std::string error;
    // A parent must already be in the skeleton, which keeps parents ahead of children. Index 5
    // does not exist yet, and index 2 below would be the new joint itself. Both calls return -1
    // and add nothing, so the count stays at 2.
    EXPECT_EQ(s.addJoint("orphan", 5, {}, &error), -1);
    EXPECT_NE(error.find("joint 'orphan': parent 5"), std::string::npos) << error;
    EXPECT_EQ(s.addJoint("itself", 2, {}), -1);
    EXPECT_EQ(s.jointCount(), 2u);
    EXPECT_EQ(s.humanJoint(HumanBone::Hips), hips);
    EXPECT_EQ(s.humanJoint(HumanBone::LeftUpperArm), arm);
    EXPECT_EQ(s.humanJoint(HumanBone::Head), -1);

    Pose pose(s);
    pose.computeModel(s);
    const glm::mat4* bone = pose.boneTransform(s, HumanBone::LeftUpperArm);
    ASSERT_NE(bone, nullptr);
    // Column 3 of the matrix is the position in model space: the arm's offset (0.2, 0.4, 0) on top
    // of the hips at height 1 gives y = 1.4.
    EXPECT_EQ(glm::vec3((*bone)[3]), glm::vec3(0.2f, 1.4f, 0.0f));
    EXPECT_EQ(pose.boneTransform(s, HumanBone::Head), nullptr);
}

}  // namespace
}  // namespace platform
