#pragma once
// Inverse-kinematics requests of one animator: where the character looks and where its hands and
// feet should reach. Owners write them during the IK pass; whoever poses the body reads them.
// Weights hold for the pass that sets them only: beginPass() clears them, positions and rotations
// stay as last set.

#include <array>
#include <cstddef>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform {

enum class IKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

class AnimatorIK {
public:
    struct Goal {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };

    struct LookAt {
        glm::vec3 position{0.0f};
        float weight = 0.0f;
        float body = 0.0f;
        float head = 1.0f;
        float eyes = 0.0f;
        float clamp = 0.5f;  // 0: the head may turn fully round; 1: it does not turn at all
    };

    // Called by the animator's owner before the owner's IK hooks run.
    void beginPass();

    // Weights are clamped to 0..1; a weight that is not a number counts as 0.
    void setLookAtPosition(const glm::vec3& position) { lookAt_.position = position; }
    void setLookAtWeight(float weight, float body = 0.0f, float head = 1.0f, float eyes = 0.0f, float clamp = 0.5f);
    void setGoalPosition(IKGoal goal, const glm::vec3& position) { at(goal).position = position; }
    void setGoalRotation(IKGoal goal, const glm::quat& rotation) { at(goal).rotation = rotation; }
    void setGoalPositionWeight(IKGoal goal, float weight);
    void setGoalRotationWeight(IKGoal goal, float weight);

    const LookAt& lookAt() const { return lookAt_; }
    const Goal& goal(IKGoal goal) const { return goals_[std::size_t(goal)]; }

private:
    Goal& at(IKGoal goal) { return goals_[std::size_t(goal)]; }

    LookAt lookAt_;
    std::array<Goal, 4> goals_{};
};

}  // namespace platform
