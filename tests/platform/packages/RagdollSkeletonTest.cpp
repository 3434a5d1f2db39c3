// A ragdoll built from a skeleton: bodies on the major bones, joined within limits; kinematic on
// the animated pose while alive; limp, it falls onto the floor, rests there within its joints'
// reach and the pose follows it. An animator switched off from outside lets it fall.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/packages/character/Hittable.h"
#include "platform/physics/Collider.h"
#include "RagdollFixture.h"

namespace ragdoll_test {
GLOAM_COMPONENT(PoseHold, platform::Component) {}
}  // namespace ragdoll_test

namespace {

using namespace platform;
using namespace ragdoll_test;

JointTransform worldOf(const Rigidbody& b) { return {b.transform()->position(), b.transform()->rotation(), glm::vec3(1.0f)}; }

float angleOf(const glm::quat& q) { return 2.0f * std::acos(std::min(1.0f, std::abs(q.w))); }

TEST(RagdollSkeleton, BodiesGoOnTheMajorBonesAndMissingOnesAreNamedOnce) {
    struct Case {
        const char* what;
        Without without;
        std::size_t bodies, joints;
        const char* warning;
    };
    const Case cases[] = {
        {"whole body", {}, 11, 10, nullptr},
        {"no arms", {.arms = true}, 7, 6, "LeftUpperArm, LeftLowerArm, RightUpperArm, RightLowerArm; those bones get no body"},
        {"no hips", {.hips = true}, 0, 0, "without hips it gets no bones"},
    };
    for (const Case& c : cases) {
        World world;
        addFloor(world);
        LogCapture log;
        Character z = makeCharacter(world, humanoid(c.without), [](Character& z) { z.ragdoll->layer = 5; });
        world.tick(kDt);
        EXPECT_EQ(z.ragdoll->bones.size(), c.bodies) << c.what;
        EXPECT_EQ(world.service<PhysicsService>().bodies().jointCount(), c.joints) << c.what;
        if (c.warning) {
            EXPECT_TRUE(log.contains(c.warning, LogLevel::Warning)) << c.what;
        } else {
            EXPECT_EQ(log.count(LogLevel::Warning), 0u) << c.what;
        }
        float mass = 0.f;
        for (const Ref<Rigidbody>& b : z.ragdoll->bones) {
            mass += b->mass;
            EXPECT_TRUE(b->isKinematic) << c.what;
            EXPECT_EQ(b->gameObject()->layer(), 5) << c.what;
        }
        if (c.bodies) {
            EXPECT_NEAR(mass, 60.f, 1e-3f) << c.what;
        }
    }
}

TEST(RagdollSkeleton, CapsulesRunAlongTheirBones) {
    World world;
    addFloor(world);
    Character z = makeCharacter(world);
    world.tick(kDt);
    // The upper arm runs 0.28 m out along +x from (0.17, 1.5, 0); the shin 0.45 m down from the knee.
    struct Case {
        const char* joint;
        glm::vec3 centre;
        float height;
    };
    for (const Case& c : {Case{"LeftUpperArm", {0.31f, 1.5f, 0}, 0.28f}, Case{"RightLowerLeg", {-0.1f, 0.275f, 0}, 0.45f}}) {
        Rigidbody* b = boneBody(*z.ragdoll, c.joint);
        ASSERT_NE(b, nullptr) << c.joint;
        EXPECT_LT(glm::length(b->transform()->position() - c.centre), 1e-4f) << c.joint;
        const auto* capsule = b->gameObject()->getComponent<CapsuleCollider>();
        EXPECT_NEAR(capsule->height, c.height, 1e-4f) << c.joint;
        EXPECT_LT(capsule->radius, 0.1f) << c.joint;
    }
    EXPECT_GT(boneBody(*z.ragdoll, "Hips")->mass, boneBody(*z.ragdoll, "LeftLowerArm")->mass);
}

TEST(RagdollSkeleton, AliveTheBodiesFollowTheAnimatedPoseAndLimpTheyKeepItsVelocity) {
    World world;
    addFloor(world);
    Character z = makeCharacter(world);
    world.tick(kDt);
    // The animation lowers the left arm, and the character walks 5 cm a frame along +z.
    const int arm = z.animator->skeleton()->findJoint("LeftUpperArm");
    JointTransform lowered = z.animator->pose().local(std::size_t(arm));
    lowered.rotation = glm::angleAxis(-1.5707964f, glm::vec3(0, 0, 1));
    z.object->addComponent<PoseHold>()->hold("LeftUpperArm", lowered);
    for (int i = 1; i <= 5; ++i) {
        z.object->transform()->setPosition({2.f, 0.f, 0.05f * float(i)});
        world.tick(kDt);
    }
    Rigidbody* forearm = boneBody(*z.ragdoll, "LeftLowerArm");

    // Nothing meets the bones alive, so they are placed where the pose has them as they go limp.
    z.ragdoll->EnableRagdoll();
    EXPECT_LT(glm::length(forearm->transform()->position() - glm::vec3(2.17f, 1.095f, 0.25f)), 1e-3f);
    EXPECT_FALSE(z.animator->enabled());
    EXPECT_NEAR(forearm->velocity().z, 2.5f, 0.05f);
    EXPECT_NEAR(boneBody(*z.ragdoll, "Hips")->velocity().z, 2.5f, 0.05f);
}

// Alive, a shot through the chest meets the character's own colliders, not its bone bodies; limp,
// the bodies are what it meets. Asked for, they are solid alive too.
TEST(RagdollSkeleton, AliveTheBonesAreMetByNothingUnlessAskedLimpTheyAre) {
    for (bool solid : {false, true}) {
        World world;
        addFloor(world);
        Character z = makeCharacter(world, humanoid(), [solid](Character& c) { c.ragdoll->solidWhileAlive = solid; });
        world.tick(kDt);
        PhysicsService& physics = world.service<PhysicsService>();
        RaycastHit hit;
        const bool met = physics.raycast({0, 1.3f, -3.f}, {0, 0, 1}, 6.f, hit);
        EXPECT_EQ(met && z.ragdoll->ownsBone(hit.rigidbody), solid) << "solid " << solid;
        z.ragdoll->Die();
        world.tick(kDt);
        ASSERT_TRUE(physics.raycast({0, 1.3f, -3.f}, {0, 0, 1}, 6.f, hit)) << "solid " << solid;
        EXPECT_TRUE(z.ragdoll->ownsBone(hit.rigidbody)) << "solid " << solid;
    }
}

TEST(RagdollSkeleton, LimpItFallsOntoTheFloorAndRestsWithinItsJoints) {
    for (float push : {-1.f, 1.f}) {
        World world;
        addFloor(world);
        Character z = makeCharacter(world);
        world.tick(kDt);
        // Each bone body against its parent at rest.
        std::vector<glm::quat> rest;
        const std::vector<Ref<Rigidbody>>& bones = z.ragdoll->bones;
        for (const Ref<Rigidbody>& b : bones) rest.push_back(b->transform()->rotation());

        z.ragdoll->Die();
        Rigidbody* pushed = z.ragdoll->ApplyDamage({0, 0, 40.f * push}, {0, 1.5f, 0.1f * push});
        EXPECT_EQ(pushed, boneBody(*z.ragdoll, "Spine"));
        float lowest = 10.f;
        for (int i = 0; i < 300; ++i) {
            world.tick(kDt);
            for (const Ref<Rigidbody>& b : bones) {
                const glm::vec3 p = b->transform()->position();
                ASSERT_TRUE(finite(p)) << b->gameObject()->name() << " at frame " << i;
                lowest = std::min(lowest, p.y - b->gameObject()->getComponent<CapsuleCollider>()->radius);
            }
        }
        EXPECT_GT(lowest, -0.05f) << "no body sinks through the floor";
        const glm::vec3 hips = boneBody(*z.ragdoll, "Hips")->transform()->position();
        EXPECT_LT(hips.y, 0.3f) << "lying";
        EXPECT_GT(boneBody(*z.ragdoll, "Head")->transform()->position().z * push, 0.5f) << "fallen the way it was pushed";
        for (const Ref<Rigidbody>& b : bones) EXPECT_LT(glm::length(b->velocity()), 0.1f) << b->gameObject()->name();

        // Within the limits, roughly: the turn of each body against its parent since rest.
        struct Limit {
            const char* child;
            const char* parent;
            float most;
        };
        const Limit limits[] = {{"LeftLowerArm", "LeftUpperArm", 2.4f}, {"RightLowerLeg", "RightUpperLeg", 2.3f},
                                {"Head", "Spine", 1.3f},  {"LeftUpperLeg", "Hips", 1.2f},
                                {"Spine", "Hips", 0.8f}};
        auto index = [&](const char* joint) {
            for (std::size_t i = 0; i < bones.size(); ++i)
                if (bones[i].get() == boneBody(*z.ragdoll, joint)) return i;
            return std::size_t(0);
        };
        for (const Limit& l : limits) {
            const std::size_t c = index(l.child), p = index(l.parent);
            const glm::quat restRelative = glm::conjugate(rest[p]) * rest[c];
            const glm::quat now = glm::conjugate(bones[p]->transform()->rotation()) * bones[c]->transform()->rotation();
            EXPECT_LT(angleOf(glm::conjugate(restRelative) * now), l.most + 0.25f) << l.child << " against " << l.parent;
        }

        // The pose is where the bodies are: each body sits on its joint as at rest.
        JointTransform joint;
        ASSERT_TRUE(z.ragdoll->boneWorld(HumanBone::Hips, joint));
        const JointTransform hipsBody = worldOf(*boneBody(*z.ragdoll, "Hips"));
        EXPECT_LT(glm::length(joint.translation - hipsBody.translation), 0.15f);
        ASSERT_TRUE(z.ragdoll->boneWorld(HumanBone::LeftHand, joint));
        const JointTransform forearm = worldOf(*boneBody(*z.ragdoll, "LeftLowerArm"));
        EXPECT_NEAR(glm::length(joint.translation - forearm.translation), 0.125f, 0.05f) << "the hand at the forearm's end";
        EXPECT_LT(glm::length(forearm.rotation * glm::vec3(0, 1, 0) - glm::normalize(joint.translation - forearm.translation)), 0.2f);
    }
}

TEST(RagdollSkeleton, AnAnimatorSwitchedOffLetsTheBodyFallAndOnAgainHoldsIt) {
    World world;
    addFloor(world);
    Character z = makeCharacter(world);
    world.tick(kDt);
    z.animator->setEnabled(false);
    world.runFrames(50, kDt);
    EXPECT_TRUE(z.ragdoll->ragdollEnabled());
    EXPECT_TRUE(z.ragdoll->isAlive) << "switching the animator off is not death";
    EXPECT_LT(boneBody(*z.ragdoll, "Head")->transform()->position().y, 1.0f);

    z.animator->setEnabled(true);
    world.tick(kDt);
    EXPECT_FALSE(z.ragdoll->ragdollEnabled());
    EXPECT_TRUE(boneBody(*z.ragdoll, "Head")->isKinematic);
}

// The character keeps the capsule it stood in; its limp bones fall through it, not out of it.
TEST(RagdollSkeleton, SimulatedOnStartItIsLimpFromTheFirstFrame) {
    World world;
    addFloor(world);
    Character z = makeCharacter(world, humanoid(), [](Character& z) {
        z.ragdoll->simulateOnStart = true;
        auto* standing = z.object->addComponent<CapsuleCollider>();
        standing->radius = 0.4f;
        standing->height = 1.8f;
        standing->center = {0, 0.9f, 0};
    });
    world.tick(kDt);
    EXPECT_TRUE(z.ragdoll->ragdollEnabled());
    EXPECT_FALSE(z.animator->enabled());
    EXPECT_FALSE(boneBody(*z.ragdoll, "Hips")->isKinematic);
    world.runFrames(100, kDt);
    EXPECT_LT(boneBody(*z.ragdoll, "Head")->transform()->position().y, 0.5f);
    EXPECT_LT(glm::length(boneBody(*z.ragdoll, "Hips")->transform()->position() * glm::vec3(1, 0, 1)), 0.6f)
        << "not thrown out of the capsule";
}

}  // namespace

namespace {

class BlowBook : public platform::Component, public platform::Hittable {
public:
    std::vector<int> blows;
    void takeHit(const platform::Hit& hit) override {
        if (hit.kind == platform::HitKind::Melee) blows.push_back(hit.damage());
    }
};

}  // namespace

// A blow on the body goes to the character's brain, alive or limp; only a limp body is knocked,
// at the bone nearest the blow and away from whoever dealt it.
TEST(RagdollSkeleton, ABlowGoesToTheBrainAndKnocksALimpBodyAwayFromTheSender) {
    World world;
    addFloor(world);
    Character z = makeCharacter(world);
    auto* brain = z.object->addComponent<BlowBook>();
    GameObject* attacker = world.createObject("Attacker");
    attacker->transform()->setPosition({0.f, 1.2f, -2.f});
    world.tick(kDt);
    Rigidbody* chest = boneBody(*z.ragdoll, "Spine");
    ASSERT_NE(chest, nullptr);
    DamageInfo blow;
    blow.damageValue = 40;
    blow.sender = attacker->transform();
    blow.hitPosition = chest->transform()->position();

    z.ragdoll->ApplyDamage(blow);
    EXPECT_EQ(brain->blows, std::vector<int>{40});
    EXPECT_EQ(chest->velocity(), glm::vec3(0.f)) << "alive, the animation holds the body";

    z.ragdoll->Die();
    world.tick(kDt);
    blow.hitPosition = chest->transform()->position();
    z.ragdoll->ApplyDamage(blow);
    EXPECT_EQ(brain->blows, (std::vector<int>{40, 40}));
    world.tick(kDt);
    EXPECT_GT(chest->velocity().z, 0.3f) << "knocked away from the attacker, who stands behind it";
}
