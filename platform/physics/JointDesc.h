#pragma once
// A joint holding two bodies together at a point, with limits on how far they turn against each
// other. Each body sees the joint through its own frame (position and axes in the body's local
// space); at creation both frames should name the same place, or the joint pulls them together.
//
// Cone-twist (shoulders, hips, spine, neck): the frame's x axis is the twist axis; `swing1` is the
// limit of the turn about its z axis, `swing2` about its y axis, `twist` about x, all half-angles
// in radians. Hinge (elbows, knees): the bodies turn about the frame's z axis only, between
// `lowerAngle` and `upperAngle` (radians, right-handed about z, 0 where the frames agree).

#include <compare>
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/BodyId.h"

namespace platform {

enum class JointType : std::uint8_t { ConeTwist, Hinge };

struct JointFrame {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct JointDesc {
    JointType type = JointType::ConeTwist;
    BodyId bodyA;
    BodyId bodyB;
    JointFrame frameA;
    JointFrame frameB;
    float swing1 = 0.5f;
    float swing2 = 0.5f;
    float twist = 0.5f;
    float lowerAngle = 0.0f;
    float upperAngle = 1.0f;
};

struct JointId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a joint

    bool valid() const { return generation != 0; }

    friend bool operator==(JointId, JointId) = default;
    friend auto operator<=>(JointId, JointId) = default;
};

}  // namespace platform
