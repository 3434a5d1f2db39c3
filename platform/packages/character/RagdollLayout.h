#pragma once
// How a humanoid skeleton becomes a ragdoll: a capsule body on each major bone, sized from the
// bone to the joint it reaches, a share of the body's mass, and a joint to the bone body above it
// with limits a human body has. Computed from the rest pose; the bodies' frames are stood along
// their bones (capsule axis y), centred on them.

#include <vector>

#include "platform/anim/HumanBone.h"
#include "platform/anim/JointTransform.h"
#include "platform/anim/Skeleton.h"
#include "platform/physics/JointDesc.h"

namespace platform {

struct RagdollBone {
    HumanBone bone = HumanBone::Hips;
    int joint = -1;   // in the skeleton
    int parent = -1;  // the bone body it hangs from, by index in the layout; -1 for the hips
    // The body's frame relative to its joint's frame (rigid).
    JointTransform offset;
    float radius = 0.1f;
    float height = 0.2f;  // capsule, end to end
    float mass = 1.0f;
    // Type, frames (in the parent body's frame as A, this body's as B) and limits; bodies unset.
    JointDesc link;
};

struct RagdollLayout {
    std::vector<RagdollBone> bones;      // parent before child, the hips first
    std::vector<HumanBone> missing;      // major bones the skeleton lacks; without hips, no bones
};

RagdollLayout layoutRagdoll(const Skeleton& skeleton, float totalMass);

// Rigid transforms (scale ignored): the inverse, and the transform between two frames.
JointTransform rigidInverse(const JointTransform& t);

}  // namespace platform
