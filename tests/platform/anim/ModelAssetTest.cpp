// A rigged model made ready to pose: one skeleton over the skin's joints and the armature node
// above them, parents first; the skin's joints mapped into it; clips on the right joints.

#include <gtest/gtest.h>

#include "platform/anim/ModelAsset.h"
#include "platform/render/ModelLoader.h"
#include "tests/platform/anim/RigTestSupport.h"

namespace {

using namespace platform;
using rigtest::turn;

TEST(ModelAsset, SkeletonSkinAndClipsFromARiggedModel) {
    rigtest::Rig rig;
    // Listed children before parents: the skeleton must still come out parents first.
    rig.joints = {{"Hips", -1, {0, 1, 0}}, {"LeftUpperLeg", 0, {0.1f, 0, 0}}, {"Spine", 0, {0, 0.2f, 0}}, {"Head", 2, {0, 0.5f, 0}}};
    // Lists the skin's joints by index into rig.joints: 3, 0, 2, 1 is Head, Hips, Spine,
    // LeftUpperLeg. The order differs from the skeleton's on purpose, so a mapping that merely
    // counted up would fail below.
    rig.skinOrder = {3, 0, 2, 1};
    rig.clips = {{"Nod", {{"Head", "rotation", {0, 0.5f}, {turn(0, {1, 0, 0}), turn(30, {1, 0, 0})}},
                          {"Hips", "translation", {0, 1.5f}, {{0, 1, 0, 0}, {0, 0.9f, 0, 0}}}}}};
    std::string error;
    auto data = loadModelFromMemory(rigtest::glb(rig), "rig.glb", error);
    ASSERT_TRUE(data) << error;
    // The loaded data is moved into the asset, so the nodes are read from asset->data from here
    // on.
    const auto asset = makeModelAsset(std::move(*data), "rig.glb");
    const Skeleton& s = asset->skeleton;

    // Four joints of the skin plus the armature node above them.
    ASSERT_EQ(s.jointCount(), 5u);
    EXPECT_EQ(s.joint(0).name, "Armature");
    EXPECT_NEAR(s.joint(0).rest.translation.z, 0.5f, 1e-6f) << "the armature node keeps its transform";
    for (std::size_t j = 1; j < s.jointCount(); ++j) EXPECT_LT(s.parent(j), int(j)) << s.joint(j).name;
    EXPECT_EQ(s.parent(std::size_t(s.findJoint("Head"))), s.findJoint("Spine"));
    EXPECT_EQ(s.parent(std::size_t(s.findJoint("Hips"))), 0);
    EXPECT_EQ(s.humanJoint(HumanBone::LeftUpperLeg), s.findJoint("LeftUpperLeg"));

    ASSERT_EQ(asset->skinJoints.size(), 1u);
    // Entry k of skinJoints is the skeleton joint for the skin's k-th joint, so the skin's own
    // order must survive although the skeleton is sorted differently.
    const std::vector<int> expected{s.findJoint("Head"), s.findJoint("Hips"), s.findJoint("Spine"), s.findJoint("LeftUpperLeg")};
    EXPECT_EQ(asset->skinJoints[0], expected);
    for (std::size_t n = 1; n < asset->nodeJoint.size(); ++n)
        EXPECT_EQ(s.joint(std::size_t(asset->nodeJoint[n])).name, asset->data.nodes[n].name);

    const AnimationClip* nod = asset->clip("Nod");
    ASSERT_NE(nod, nullptr);
    EXPECT_EQ(asset->clip("Shake"), nullptr);
    // The clip lasts as long as its longest channel: Head ends at 0.5, Hips at 1.5.
    EXPECT_FLOAT_EQ(nod->length(), 1.5f);
    Pose pose(s);
    // At 0.5 s the Head is on its last key, 30 degrees. The Hips are a third of the way through
    // 1.5 s, so their height has dropped from 1 by a third of 0.1, to about 0.967.
    nod->sample(s, 0.5f, false, pose);
    EXPECT_NEAR(glm::degrees(glm::angle(pose.local(std::size_t(s.findJoint("Head"))).rotation)), 30.f, 1e-3f);
    EXPECT_NEAR(pose.local(std::size_t(s.findJoint("Hips"))).translation.y, 1.f - 0.1f / 3.f, 1e-5f);
    EXPECT_EQ(pose.local(std::size_t(s.findJoint("Spine"))).translation, glm::vec3(0, 0.2f, 0)) << "no channel: rest";
}

}  // namespace
