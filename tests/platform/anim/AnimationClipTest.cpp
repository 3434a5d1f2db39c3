/*
 * Checks how keyed tracks turn into joint poses and how poses are mixed. A small skeleton from the
 * pose test support is sampled through swing(), a clip with one moving, one turning and one
 * scaling joint; the cross-fade and masked-layer checks then blend poses taken from that same
 * clip. The blend tree test builds still clips instead, so the height of one joint reveals the
 * weights. The transform tests work on bare rotations and matrices, without a skeleton. Results
 * are compared joint by joint in local space, which also shows whether joints without keys kept
 * their rest transform.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/BlendTree1D.h"
#include "platform/anim/PoseBlend.h"
#include "tests/platform/anim/PoseTestSupport.h"

namespace platform {
namespace {

using pose_test::armAndLeg;
using pose_test::expectLocal;

const glm::quat kQuarterTurnZ = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
// The midpoint between no turn and kQuarterTurnZ, expected both from sampling at half time and
// from blending the end poses half and half.
const glm::quat kHalfQuarterTurnZ = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));

// The spine moves up 0.1 and the arm swings a quarter turn over one second; the head's scale
// steps from 1 to 2 at half a second.
AnimationClip swing(Interpolation interpolation) {
    // Only joint indices from this local skeleton go into the clip, so it can be sampled on any
    // other skeleton from armAndLeg(), where the names give the same indices.
    const Skeleton s = armAndLeg();
    AnimationClip clip("swing");
    AnimationClip::Channels spine;
    spine.joint = s.findJoint("Spine");
    spine.translation = {{0.0f, 1.0f}, {{0, 0.2f, 0}, {0, 0.3f, 0}}, interpolation};
    AnimationClip::Channels arm;
    arm.joint = s.findJoint("LeftUpperArm");
    // Quaternions are written with w first, so {1, 0, 0, 0} means no turn.
    arm.rotation = {{0.0f, 1.0f}, {{1, 0, 0, 0}, kQuarterTurnZ}, interpolation};
    AnimationClip::Channels head;
    head.joint = s.findJoint("Head");
    // Stepped whatever the argument says, and its last key lies at 0.5 s while the other tracks
    // run to 1 s, so later samples must hold the last value.
    head.scale = {{0.0f, 0.5f}, {{1, 1, 1}, {2, 2, 2}}, Interpolation::Step};
    std::string error;
    EXPECT_TRUE(clip.addChannels(spine, &error)) << error;
    EXPECT_TRUE(clip.addChannels(arm, &error)) << error;
    EXPECT_TRUE(clip.addChannels(head, &error)) << error;
    return clip;
}

TEST(AnimationClip, SamplesKeysAndInterpolatesBetween) {
    const Skeleton s = armAndLeg();
    const int spine = s.findJoint("Spine"), arm = s.findJoint("LeftUpperArm"), head = s.findJoint("Head");
    struct Case {
        Interpolation interpolation;
        float time;
        bool loop;
        float spineY;
        glm::quat armRotation;
        float headScale;
    };
    // For the linear row at 0.25 s the spine is at 0.2 + 0.25 * 0.1 = 0.225, the arm has turned a
    // quarter of 90 degrees, and the head is still before its step. Stepped tracks hold the first
    // key up to 0.999 s and take the second exactly at 1 s. When looping over the one-second
    // length, 2.5 s becomes 0.5 s and -0.75 s becomes 0.25 s.
    const Case cases[] = {
        {Interpolation::Linear, 0.0f, false, 0.2f, {1, 0, 0, 0}, 1.0f},
        {Interpolation::Linear, 1.0f, false, 0.3f, kQuarterTurnZ, 2.0f},
        {Interpolation::Linear, 0.5f, false, 0.25f, kHalfQuarterTurnZ, 2.0f},
        {Interpolation::Linear, 0.25f, false, 0.225f, glm::angleAxis(glm::radians(22.5f), glm::vec3(0, 0, 1)), 1.0f},
        {Interpolation::Step, 0.5f, false, 0.2f, {1, 0, 0, 0}, 2.0f},
        {Interpolation::Step, 0.999f, false, 0.2f, {1, 0, 0, 0}, 2.0f},
        {Interpolation::Step, 1.0f, false, 0.3f, kQuarterTurnZ, 2.0f},
        // Clamped outside the clip, wrapped when looping.
        {Interpolation::Linear, -1.0f, false, 0.2f, {1, 0, 0, 0}, 1.0f},
        {Interpolation::Linear, 3.0f, false, 0.3f, kQuarterTurnZ, 2.0f},
        {Interpolation::Linear, 2.5f, true, 0.25f, kHalfQuarterTurnZ, 2.0f},
        {Interpolation::Linear, -0.75f, true, 0.225f, glm::angleAxis(glm::radians(22.5f), glm::vec3(0, 0, 1)), 1.0f},
    };
    for (const Case& c : cases) {
        const AnimationClip clip = swing(c.interpolation);
        Pose pose(s);
        clip.sample(s, c.time, c.loop, pose);
        const std::string where = "t=" + std::to_string(c.time) + (c.loop ? " looping" : "") +
                                  (c.interpolation == Interpolation::Step ? " step" : " linear");
        expectLocal(pose.local(std::size_t(spine)), {{0, c.spineY, 0}, {1, 0, 0, 0}, {1, 1, 1}}, (where + " spine").c_str());
        // The clip keys only the arm's rotation, so its translation and scale have to come from
        // the skeleton's rest pose.
        expectLocal(pose.local(std::size_t(arm)), {{0.2f, 0.3f, 0}, c.armRotation, {1, 1, 1}}, (where + " arm").c_str());
        expectLocal(pose.local(std::size_t(head)), {{0, 0.4f, 0}, {1, 0, 0, 0}, glm::vec3(c.headScale)}, (where + " head").c_str());
        // Joints without channels stay at rest.
        expectLocal(pose.local(std::size_t(s.findJoint("LeftFoot"))), s.joint(std::size_t(s.findJoint("LeftFoot"))).rest, where.c_str());
    }
}

// Keys and blends take the shorter arc at the exact slerp's speed, the linear shortcut for near
// ends included (8.1 degrees apart is just past it, 7.9 just inside).
TEST(JointTransform, NearSlerpStaysOnTheShorterArc) {
    for (float degrees : {0.0f, 0.01f, 1.0f, 7.9f, 8.1f, 30.0f, 90.0f, 179.0f, 180.0f, 250.0f, 359.9f}) {
        const glm::quat a = glm::angleAxis(glm::radians(20.0f), glm::normalize(glm::vec3(0.3f, 1, 0.2f)));
        // The turn is applied on top of `a`, so the two ends lie exactly `degrees` apart although
        // neither is the identity.
        const glm::quat b = glm::angleAxis(glm::radians(degrees), glm::normalize(glm::vec3(1, -0.4f, 0.5f))) * a;
        // q and -q are the same turn. At 250 degrees the dot product is cos(125°), which is
        // negative, so the target becomes -b, only 110 degrees away.
        const glm::quat nearer = glm::dot(a, b) < 0.0f ? -b : b;
        for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
            const glm::quat want = glm::slerp(a, nearer, t);
            // Both functions are given `b` and not `nearer`, so choosing the shorter arc is left
            // to them.
            for (const glm::quat got : {nearSlerp(a, b, t), shortestSlerp(a, b, t)}) {
                // Twice the chord between unit quaternions is the turn between them, for turns this small.
                const float error = glm::degrees(2.0f * glm::length(got - (glm::dot(got, want) < 0.0f ? -want : want)));
                EXPECT_LT(error, 1e-3f) << degrees << " degrees apart, t " << t;
                EXPECT_NEAR(glm::length(got), 1.0f, 1e-6f);
            }
        }
    }
}

// Bone objects and held things take their place from a joint's matrix, a joint scaled away included.
TEST(JointTransform, FromMatrixGivesBackTheTransformAndStaysFiniteWhenScaledAway) {
    // The scale differs on each axis, so mixed-up axes would show in the round trip.
    const JointTransform t{{1, 2, 3}, glm::angleAxis(glm::radians(40.0f), glm::normalize(glm::vec3(1, 2, 0))), {2, 0.5f, 1}};
    const JointTransform back = JointTransform::fromMatrix(t.matrix());
    pose_test::expectLocal(back, t, "scaled and turned");
    // With zero scale the matrix keeps no trace of the rotation, and normalising its axes would
    // divide by zero. The rotation therefore only has to be finite, while translation and scale
    // must still be exact.
    const JointTransform gone = JointTransform::fromMatrix(JointTransform{{1, 2, 3}, t.rotation, {0, 0, 0}}.matrix());
    EXPECT_EQ(gone.translation, glm::vec3(1, 2, 3));
    // One sum is enough: a NaN or an infinity in any component makes the whole sum non-finite.
    EXPECT_TRUE(std::isfinite(gone.rotation.w + gone.rotation.x + gone.rotation.y + gone.rotation.z));
    EXPECT_EQ(gone.scale, glm::vec3(0));
}

TEST(AnimationClip, RefusesMalformedTracksNamingClipAndJoint) {
    struct Case {
        const char* what;
        KeyTrack<glm::vec3> track;
        const char* reason;
    };
    // Key times must strictly increase; two equal times would leave a span of zero length to
    // interpolate over.
    const Case cases[] = {
        {"times out of order", {{0.0f, 0.5f, 0.4f}, {{}, {}, {}}}, "do not increase"},
        {"repeated time", {{0.0f, 0.0f}, {{}, {}}}, "do not increase"},
        {"fewer values", {{0.0f, 1.0f}, {{}}}, "different number"},
    };
    for (const Case& c : cases) {
        AnimationClip clip("walk");
        AnimationClip::Channels channels;
        // addChannels gets no skeleton, so the error can name the joint only by its index.
        channels.joint = 3;
        channels.translation = c.track;
        std::string error;
        EXPECT_FALSE(clip.addChannels(channels, &error)) << c.what;
        EXPECT_NE(error.find("clip 'walk', joint 3: the translation track"), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // A refused track must leave nothing behind in the clip.
        EXPECT_TRUE(clip.channels().empty()) << c.what;
    }
}

TEST(PoseBlend, CrossFadeHalfWayAndMaskedLayer) {
    const Skeleton s = armAndLeg();
    const AnimationClip clip = swing(Interpolation::Linear);
    Pose start(s), end(s), out(s);
    clip.sample(s, 0.0f, false, start);
    clip.sample(s, 1.0f, false, end);
    const int spine = s.findJoint("Spine"), arm = s.findJoint("LeftUpperArm");

    blendPoses(start, end, 0.5f, out);
    expectLocal(out.local(std::size_t(spine)), {{0, 0.25f, 0}, {1, 0, 0, 0}, {1, 1, 1}}, "half-way spine");
    expectLocal(out.local(std::size_t(arm)), {{0.2f, 0.3f, 0}, kHalfQuarterTurnZ, {1, 1, 1}}, "half-way arm");
    // The blend gives 1.5, halfway between the scales 1 and 2, whereas sampling the clip at half
    // time gives 2. It mixes finished poses, not clip times.
    expectLocal(out.local(std::size_t(s.findJoint("Head"))), {{0, 0.4f, 0}, {1, 0, 0, 0}, glm::vec3(1.5f)}, "half-way head");

    // An arm layer at full weight moves the arm and what hangs from it, nothing else.
    const BoneMask armOnly = BoneMask::subtree(s, arm);
    Pose layered = start;
    // The same pose is both the base and the output, so blending in place has to work.
    blendPoses(layered, end, 1.0f, layered, &armOnly);
    for (std::size_t j = 0; j < s.jointCount(); ++j) {
        // The lower arm and hand have no keys and look alike in both poses, so only the weight
        // check tells whether the mask covers them. Spine and head do differ, so a leak beyond the
        // arm would show in the transforms.
        const bool inArm = j == std::size_t(arm) || j == std::size_t(s.findJoint("LeftLowerArm")) || j == std::size_t(s.findJoint("LeftHand"));
        EXPECT_EQ(armOnly.weight(j), inArm ? 1.0f : 0.0f) << s.joint(j).name;
        expectLocal(layered.local(j), inArm ? end.local(j) : start.local(j), s.joint(j).name.c_str());
    }
}

TEST(BlendTree1D, ThresholdsGiveEachClipAndBetweenTheirBlend) {
    const Skeleton s = armAndLeg();
    const int spine = s.findJoint("Spine");
    // Three still clips that put the spine at 1, 2 and 4, standing for idle, walk and run.
    auto still = [&](const char* name, float y) {
        AnimationClip clip(name);
        AnimationClip::Channels c;
        c.joint = spine;
        c.translation = {{0.0f, 1.0f}, {{0, y, 0}, {0, y, 0}}};
        EXPECT_TRUE(clip.addChannels(c));
        return clip;
    };
    // The tree is given the addresses of these clips, so they are named locals that outlive its
    // use.
    const AnimationClip idle = still("idle", 1.0f), walk = still("walk", 2.0f), run = still("run", 4.0f);
    BlendTree1D tree;
    ASSERT_TRUE(tree.addChild(0.0f, &idle));
    ASSERT_TRUE(tree.addChild(0.5f, &walk));
    ASSERT_TRUE(tree.addChild(2.0f, &run));
    std::string error;
    // A threshold equal to the last one is refused, and the three children already added must go
    // on working for the cases below.
    EXPECT_FALSE(tree.addChild(2.0f, &run, &error));
    EXPECT_NE(error.find("not above"), std::string::npos) << error;

    // At 0.125, a quarter of the way from 0 to 0.5, the height is 1.25. At 1.0 the weight of the
    // run clip is (1 - 0.5) / (2 - 0.5) = 1/3, giving 2 + 2/3. Parameters below the first or above
    // the last threshold get the end clip alone.
    const struct {
        float parameter;
        float spineY;
    } cases[] = {{0.0f, 1.0f}, {0.5f, 2.0f}, {2.0f, 4.0f}, {0.125f, 1.25f}, {1.0f, 2.0f + 2.0f / 3.0f}, {-1.0f, 1.0f}, {9.0f, 4.0f}};
    // Both poses start without a skeleton and are reused from case to case, so sample has to set
    // them up and let no earlier result through.
    Pose out, scratch;
    for (const auto& c : cases) {
        tree.sample(s, c.parameter, 0.3f, true, out, scratch);
        EXPECT_NEAR(out.local(std::size_t(spine)).translation.y, c.spineY, 1e-5f) << "parameter " << c.parameter;
    }
}

}  // namespace
}  // namespace platform
