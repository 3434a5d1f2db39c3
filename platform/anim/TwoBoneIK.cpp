#include "platform/anim/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace platform {
namespace {

constexpr float kEpsilon = 1e-6f;

bool descends(const Skeleton& skeleton, int child, int ancestor) {
    if (child < 0 || ancestor < 0 || std::size_t(child) >= skeleton.jointCount()) return false;
    for (int j = skeleton.parent(std::size_t(child)); j >= 0; j = skeleton.parent(std::size_t(j))) {
        if (j == ancestor) return true;
    }
    return false;
}

glm::quat modelRotation(const Skeleton& skeleton, const Pose& pose, int joint) {
    glm::quat r{1.0f, 0.0f, 0.0f, 0.0f};
    for (int j = joint; j >= 0; j = skeleton.parent(std::size_t(j))) r = pose.local(std::size_t(j)).rotation * r;
    return r;
}

// Turns the joint by `delta` in model space, its parent's model rotation being `parentRotation`.
void rotateUnder(Pose& pose, int joint, const glm::quat& parentRotation, const glm::quat& delta) {
    glm::quat& local = pose.local(std::size_t(joint)).rotation;
    local = glm::normalize(glm::inverse(parentRotation) * delta * parentRotation * local);
}

// Turns the joint by `delta` in model space, keeping its parent where it is.
void rotateInModel(const Skeleton& skeleton, Pose& pose, int joint, const glm::quat& delta) {
    const int parent = skeleton.parent(std::size_t(joint));
    rotateUnder(pose, joint, parent < 0 ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : modelRotation(skeleton, pose, parent), delta);
}

// The model transform of `joint` from that of `above`, when that is its parent; a chain of a
// skeleton is mostly joints in a row, so its transforms cost one step each.
JointTransform modelBelow(const Skeleton& skeleton, const Pose& pose, const JointTransform& above, int aboveJoint, int joint) {
    return skeleton.parent(std::size_t(joint)) == aboveJoint ? above * pose.local(std::size_t(joint))
                                                            : pose.modelTransform(skeleton, joint);
}

glm::vec3 anyPerpendicular(const glm::vec3& v) {
    const glm::vec3 axis = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(v, axis));
}

// The shortest rotation taking direction `from` to `to`; identity when either is zero.
glm::quat fromTo(const glm::vec3& from, const glm::vec3& to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf < kEpsilon || lt < kEpsilon) return {1.0f, 0.0f, 0.0f, 0.0f};
    const glm::vec3 a = from / lf, b = to / lt;
    const float d = glm::dot(a, b);
    if (d < -1.0f + 1e-6f) return glm::angleAxis(glm::pi<float>(), anyPerpendicular(a));
    return glm::normalize(glm::quat(1.0f + d, glm::cross(a, b)));
}

glm::vec3 perpendicularPart(const glm::vec3& v, const glm::vec3& unit) { return v - unit * glm::dot(v, unit); }

float weight01(float w) { return std::isfinite(w) ? std::clamp(w, 0.0f, 1.0f) : 0.0f; }

// Turns root and mid so that the end reaches the goal's position, by `weight`.
void reach(const Skeleton& skeleton, Pose& pose, const TwoBoneGoal& goal, float weight);

}  // namespace

bool solveTwoBoneIK(const Skeleton& skeleton, Pose& pose, const TwoBoneGoal& goal) {
    if (!descends(skeleton, goal.mid, goal.root) || !descends(skeleton, goal.end, goal.mid) ||
        pose.size() != skeleton.jointCount()) {
        return false;
    }
    if (weight01(goal.weight) > 0.0f && std::isfinite(goal.position.x + goal.position.y + goal.position.z))
        reach(skeleton, pose, goal, weight01(goal.weight));
    const float turn = weight01(goal.rotationWeight);
    if (goal.rotation && turn > 0.0f) {
        const glm::quat endParent = modelRotation(skeleton, pose, skeleton.parent(std::size_t(goal.end)));
        JointTransform& end = pose.local(std::size_t(goal.end));
        end.rotation = shortestSlerp(end.rotation, glm::normalize(glm::inverse(endParent) * *goal.rotation), turn);
    }
    return true;
}

namespace {

void reach(const Skeleton& skeleton, Pose& pose, const TwoBoneGoal& goal, float weight) {
    const glm::quat rootBefore = pose.local(std::size_t(goal.root)).rotation;
    const glm::quat midBefore = pose.local(std::size_t(goal.mid)).rotation;

    const JointTransform rootModel = pose.modelTransform(skeleton, goal.root);
    const JointTransform midModel = modelBelow(skeleton, pose, rootModel, goal.root, goal.mid);
    const glm::vec3 a = rootModel.translation;
    const glm::vec3 b = midModel.translation;
    const glm::vec3 c = modelBelow(skeleton, pose, midModel, goal.mid, goal.end).translation;
    const float upper = glm::length(b - a), lower = glm::length(c - b);

    // Where the chain should point: at the goal, or along itself when the goal sits on the root.
    glm::vec3 toGoal = goal.position - a;
    float distance = glm::length(toGoal);
    glm::vec3 along;
    if (distance > kEpsilon) along = toGoal / distance;
    else if (glm::length(c - a) > kEpsilon) along = glm::normalize(c - a);
    else if (upper > kEpsilon) along = glm::normalize(b - a);
    else along = {0.0f, -1.0f, 0.0f};
    distance = std::clamp(distance, std::abs(upper - lower), upper + lower);

    // The side the mid joint bends to: toward the pole, else where it bends now, else anywhere.
    glm::vec3 bend = perpendicularPart((goal.pole ? *goal.pole : b) - a, along);
    if (glm::length(bend) < kEpsilon * std::max(1.0f, upper)) bend = perpendicularPart(b - a, along);
    bend = glm::length(bend) > kEpsilon ? glm::normalize(bend) : anyPerpendicular(along);

    // The mid joint on the circle both bones allow, by the law of cosines.
    const float x = distance > kEpsilon ? (upper * upper + distance * distance - lower * lower) / (2.0f * distance) : 0.0f;
    const float h = std::sqrt(std::max(0.0f, upper * upper - x * x));
    const glm::vec3 midTarget = a + along * x + bend * h;
    const glm::vec3 endTarget = a + along * distance;

    const glm::quat rootTurn = fromTo(b - a, midTarget - a);
    // The root's parent does not move, so its rotation follows from the root's own.
    rotateUnder(pose, goal.root, rootModel.rotation * glm::inverse(rootBefore), rootTurn);
    const glm::vec3 midNow = a + rootTurn * (b - a);
    const glm::vec3 endNow = midNow + rootTurn * (c - b);
    const glm::quat midTurn = fromTo(endNow - midNow, endTarget - midNow);
    if (skeleton.parent(std::size_t(goal.mid)) == goal.root) rotateUnder(pose, goal.mid, glm::normalize(rootTurn * rootModel.rotation), midTurn);
    else rotateInModel(skeleton, pose, goal.mid, midTurn);

    JointTransform& root = pose.local(std::size_t(goal.root));
    JointTransform& mid = pose.local(std::size_t(goal.mid));
    root.rotation = shortestSlerp(rootBefore, root.rotation, weight);
    mid.rotation = shortestSlerp(midBefore, mid.rotation, weight);
}

}  // namespace

bool solveLookAt(const Skeleton& skeleton, Pose& pose, const LookAtGoal& goal) {
    if (goal.joint < 0 || std::size_t(goal.joint) >= skeleton.jointCount() || pose.size() != skeleton.jointCount()) return false;
    const float weight = std::isfinite(goal.weight) ? std::clamp(goal.weight, 0.0f, 1.0f) : 0.0f;
    if (weight <= 0.0f) return true;
    const JointTransform model = pose.modelTransform(skeleton, goal.joint);
    const glm::vec3 facing = model.rotation * goal.forward;
    const glm::vec3 wanted = goal.target - model.translation;
    const float angle = angleBetween(facing, wanted);
    if (!(angle > 0.0f)) return true;
    const float limit = std::clamp(goal.maxAngle, 0.0f, 180.0f);
    const float turn = std::min(angle, limit) * weight;
    const glm::quat full = fromTo(facing, wanted);
    rotateInModel(skeleton, pose, goal.joint, shortestSlerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), full, turn / angle));
    return true;
}

}  // namespace platform
