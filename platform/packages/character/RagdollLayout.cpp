/*
 * Computes a ragdoll's capsules, masses and joint limits from a skeleton's rest pose, without
 * creating any body. The rule table drives it: layoutRagdoll() sets aside the rules whose joint
 * the skeleton lacks, then turns each remaining one into a capsule frame in model space, and from
 * that into an offset from its joint and a link to the body above. Bodies are laid out in table
 * order, and a bone finds its parent only among those already done. All frames are kept rigid, so
 * rigidInverse() is enough to go from one to another.
 */
#include "platform/packages/character/RagdollLayout.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/Pose.h"

namespace platform {

namespace {

// Shares of the whole mass (hands and feet go with the bones that carry them) and capsule
// thickness against length.
struct BoneRule {
    HumanBone bone;
    HumanBone alternative;  // used when the skeleton lacks `bone`
    HumanBone reach;        // the joint the bone runs to (then `reachAlternative`)
    HumanBone reachAlternative;
    // The shares in the table add up to 1.
    float massShare;
    float radiusPerLength;
    JointType type;
    float swing, twist;             // cone-twist
    float lowerAngle, upperAngle;   // hinge
    float bendZ;                    // hinge: which way the bone's tip moves when it bends (model z)
};

constexpr float kNone = 0.0f;
// Order matters: a row must come after the rows of the bones it can hang from, with the hips
// first.
const BoneRule kRules[] = {
    {HumanBone::Hips, HumanBone::Hips, HumanBone::Spine, HumanBone::Chest, 0.15f, 0.8f, JointType::ConeTwist, 0, 0, 0, 0, kNone},
    {HumanBone::Spine, HumanBone::Chest, HumanBone::Neck, HumanBone::Head, 0.25f, 0.35f, JointType::ConeTwist, 0.45f, 0.35f, 0, 0, kNone},
    {HumanBone::Head, HumanBone::Head, HumanBone::Head, HumanBone::Head, 0.08f, 0.45f, JointType::ConeTwist, 0.6f, 0.7f, 0, 0, kNone},
    {HumanBone::LeftUpperArm, HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftLowerArm, 0.04f, 0.22f, JointType::ConeTwist, 1.6f, 0.8f, 0, 0, kNone},
    {HumanBone::LeftLowerArm, HumanBone::LeftLowerArm, HumanBone::LeftHand, HumanBone::LeftHand, 0.03f, 0.2f, JointType::Hinge, 0, 0, 0.0f, 2.4f, 1.0f},
    {HumanBone::RightUpperArm, HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightLowerArm, 0.04f, 0.22f, JointType::ConeTwist, 1.6f, 0.8f, 0, 0, kNone},
    {HumanBone::RightLowerArm, HumanBone::RightLowerArm, HumanBone::RightHand, HumanBone::RightHand, 0.03f, 0.2f, JointType::Hinge, 0, 0, 0.0f, 2.4f, 1.0f},
    {HumanBone::LeftUpperLeg, HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftLowerLeg, 0.11f, 0.16f, JointType::ConeTwist, 0.9f, 0.3f, 0, 0, kNone},
    {HumanBone::LeftLowerLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot, HumanBone::LeftFoot, 0.08f, 0.14f, JointType::Hinge, 0, 0, 0.0f, 2.3f, -1.0f},
    {HumanBone::RightUpperLeg, HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightLowerLeg, 0.11f, 0.16f, JointType::ConeTwist, 0.9f, 0.3f, 0, 0, kNone},
    {HumanBone::RightLowerLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot, HumanBone::RightFoot, 0.08f, 0.14f, JointType::Hinge, 0, 0, 0.0f, 2.3f, -1.0f},
};

constexpr float kMinRadius = 0.02f;

// Shortest turn between two unit vectors. The quaternion (1 + cos, cross product) has half the
// wanted angle once normalized: from +y to +x it is (1, 0, 0, -1) before that, a quarter turn
// about -z.
glm::quat rotationFromTo(const glm::vec3& from, const glm::vec3& to) {
    const float d = glm::dot(from, to);
    // Opposite vectors make that quaternion vanish, so a half turn about some perpendicular axis
    // is used; `side` is chosen not to be parallel to `from`.
    if (d < -0.9999f) {
        const glm::vec3 side = std::abs(from.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
        return glm::angleAxis(3.14159265f, glm::normalize(glm::cross(from, side)));
    }
    return glm::normalize(glm::quat(1.0f + d, glm::cross(from, to)));
}

// A frame whose x axis is `x` and whose z axis is as near `zHint` as x allows.
glm::quat frameAlong(const glm::vec3& x, const glm::vec3& zHint) {
    // Takes away the part of the hint that lies along x, which must be of unit length. A hint
    // parallel to x leaves nothing, and another perpendicular is used instead.
    glm::vec3 z = zHint - x * glm::dot(zHint, x);
    if (glm::length(z) < 1e-4f) z = glm::cross(x, std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0));
    z = glm::normalize(z);
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

// Restates a model-space frame relative to a body, as the physics joint wants it.
JointFrame frameIn(const JointTransform& body, const JointTransform& frame) {
    const JointTransform local = rigidInverse(body) * frame;
    return {local.translation, local.rotation};
}

int jointOf(const Skeleton& s, HumanBone bone, HumanBone alternative) {
    const int j = s.humanJoint(bone);
    return j >= 0 ? j : s.humanJoint(alternative);
}

}  // namespace

// Undoes p -> r * p + t. The conjugate is the inverse only for a unit rotation.
JointTransform rigidInverse(const JointTransform& t) {
    const glm::quat r = glm::conjugate(t.rotation);
    return {-(r * t.translation), r, glm::vec3(1.0f)};
}

RagdollLayout layoutRagdoll(const Skeleton& skeleton, float totalMass) {
    RagdollLayout layout;
    const Pose rest(skeleton);
    // Scale is dropped so that products of these frames stay rigid.
    auto model = [&](int joint) {
        JointTransform t = rest.modelTransform(skeleton, joint);
        t.scale = glm::vec3(1.0f);
        return t;
    };

    std::vector<const BoneRule*> present;
    for (const BoneRule& rule : kRules) {
        if (jointOf(skeleton, rule.bone, rule.alternative) >= 0) present.push_back(&rule);
        else layout.missing.push_back(rule.bone);
    }
    const int hips = skeleton.humanJoint(HumanBone::Hips);
    // Without hips the result has no bones, but `missing` is already filled in.
    if (hips < 0) return layout;
    const int head = skeleton.humanJoint(HumanBone::Head);
    // Bones that reach no joint get a length in proportion to the body.
    const float bodyScale = head >= 0 ? glm::length(model(head).translation - model(hips).translation) : 0.6f;

    float shares = 0.0f;
    // Dividing by the shares present keeps the total mass when bones are missing: without a head
    // they add up to 0.92, and the hips of a 60 kg body weigh about 9.8 kg instead of 9.
    for (const BoneRule* rule : present) shares += rule->massShare;

    std::vector<JointTransform> bodies;  // rest frames in model space, by layout index
    for (const BoneRule* rule : present) {
        RagdollBone b;
        b.bone = rule->bone;
        b.joint = jointOf(skeleton, rule->bone, rule->alternative);
        const JointTransform joint = model(b.joint);
        int reach = jointOf(skeleton, rule->reach, rule->reachAlternative);
        // The head's rule reaches to itself, which means it has no joint to run to.
        if (reach == b.joint) reach = -1;
        glm::vec3 along;
        float length;
        if (reach >= 0 && glm::length(model(reach).translation - joint.translation) > 1e-4f) {
            along = model(reach).translation - joint.translation;
            length = glm::length(along);
            along /= length;
        } else {
            // Onward in the direction it came from (the head from the neck).
            const int from = skeleton.parent(std::size_t(b.joint));
            const glm::vec3 d = from >= 0 ? joint.translation - model(from).translation : glm::vec3(0, 1, 0);
            along = glm::length(d) > 1e-4f ? glm::normalize(d) : glm::vec3(0, 1, 0);
            // With the default scale of 0.6 this gives 0.21.
            length = 0.35f * bodyScale;
        }
        b.radius = std::max(kMinRadius, rule->radiusPerLength * length);
        if (rule->bone == HumanBone::Hips) {
            const int l = skeleton.humanJoint(HumanBone::LeftUpperLeg);
            const int r = skeleton.humanJoint(HumanBone::RightUpperLeg);
            // The pelvis is as wide as the hip joints are apart, whatever its length.
            if (l >= 0 && r >= 0) b.radius = std::max(kMinRadius, 0.5f * glm::length(model(l).translation - model(r).translation));
        }
        // A capsule cannot be shorter than its two round ends. Hips 0.1 long with a radius of 0.1
        // become 0.2 high, which is a sphere.
        b.height = std::max(length, 2.0f * b.radius);
        b.mass = totalMass * rule->massShare / shares;

        const JointTransform body{joint.translation + along * (0.5f * length), rotationFromTo(glm::vec3(0, 1, 0), along),
                                  glm::vec3(1.0f)};
        // The body's frame is then the joint's frame times this offset.
        b.offset = rigidInverse(joint) * body;

        // The nearest bone body above.
        for (int j = skeleton.parent(std::size_t(b.joint)); j >= 0 && b.parent < 0; j = skeleton.parent(std::size_t(j)))
            for (std::size_t k = 0; k < layout.bones.size(); ++k)
                if (layout.bones[k].joint == j) b.parent = int(k);

        // The search climbs past joints without a body, so a forearm whose upper arm is missing
        // hangs from the next body above. A bone with none above gets no link.
        if (b.parent >= 0) {
            JointDesc& link = b.link;
            link.type = rule->type;
            link.swing1 = link.swing2 = rule->swing;
            link.twist = rule->twist;
            link.lowerAngle = rule->lowerAngle;
            link.upperAngle = rule->upperAngle;
            // Hinges turn about the axis that carries the bone towards its bend: elbows
            // forward, knees back.
            const glm::vec3 bend(0.0f, 0.0f, rule->bendZ);
            // Turning about this axis moves `along` towards `bend`. A forearm hanging down (0, -1,
            // 0) with bend +z gives the axis (-1, 0, 0), about which a positive angle brings the
            // hand forward. It becomes the z axis of the hinge's frame, with x along the bone.
            const glm::vec3 axis = glm::cross(along, bend);
            const JointTransform frame{joint.translation,
                                       rule->type == JointType::Hinge ? frameAlong(along, axis) : frameAlong(along, glm::vec3(1, 0, 0)),
                                       glm::vec3(1.0f)};
            // One frame at the joint, seen from both bodies, so the two coincide in the rest pose.
            link.frameA = frameIn(bodies[std::size_t(b.parent)], frame);
            link.frameB = frameIn(body, frame);
        }
        // Added together with the bone, so that a parent index fits both lists.
        bodies.push_back(body);
        layout.bones.push_back(b);
    }
    return layout;
}

}  // namespace platform
