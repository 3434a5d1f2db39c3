#pragma once
// A humanoid standing on a floor, with an animator posing its skeleton and a ragdoll built
// from it; fixed 0.02 s frames.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/ModelAsset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/packages/character/Ragdoll.h"
#include "platform/physics/PhysicsService.h"
#include "tests/support/HumanoidModel.h"
#include "tests/support/StaticBox.h"

namespace ragdoll_test {

using namespace platform;
using test_support::controllerFile;
using test_support::humanoid;
using test_support::Without;

constexpr float kDt = 0.02f;

struct Character {
    GameObject* object = nullptr;
    Animator* animator = nullptr;
    Ragdoll* ragdoll = nullptr;
};

// Components are added while the object is inactive so that `setUp` can set fields first.
template <class SetUp>
Character makeCharacter(World& world, std::shared_ptr<const ModelAsset> model, SetUp setUp) {
    Character c;
    c.object = world.createObject("Zombie");
    c.object->setActive(false);
    c.animator = c.object->addComponent<Animator>();
    c.animator->controller = AssetRef{controllerFile()};
    c.animator->setModel(std::move(model));
    c.ragdoll = c.object->addComponent<Ragdoll>();
    c.ragdoll->fromSkeleton = true;
    setUp(c);
    c.object->setActive(true);
    return c;
}

inline Character makeCharacter(World& world, std::shared_ptr<const ModelAsset> model = humanoid()) {
    return makeCharacter(world, std::move(model), [](Character&) {});
}

inline void addFloor(World& world) {
    world.service<PhysicsService>();
    test_support::staticBox(world, "Floor", {0, -0.5f, 0}, {40, 1, 40});
}

inline Rigidbody* boneBody(const Ragdoll& r, const std::string& joint) {
    for (const Ref<Rigidbody>& b : r.bones)
        if (b && b->gameObject()->name() == "Ragdoll " + joint) return b.get();
    return nullptr;
}

// Stands in for a clip: holds chosen joints at local transforms in every animation step, after
// the animator has sampled its states.
class PoseHold : public Component {
public:
    std::vector<std::pair<std::string, JointTransform>> joints;

    void hold(std::string joint, const JointTransform& local) { joints.emplace_back(std::move(joint), local); }
    void onAnimatorIK(int) override {
        Animator* a = gameObject()->getComponent<Animator>();
        for (const auto& [name, local] : joints)
            if (const int j = a->skeleton()->findJoint(name); j >= 0) a->editPose().local(std::size_t(j)) = local;
    }
};

inline bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace ragdoll_test
