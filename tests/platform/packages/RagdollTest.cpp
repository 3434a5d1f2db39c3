// The ragdoll: bones stay kinematic while alive, fall once simulated, and a blow pushes the bone
// nearest to where it lands.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/packages/character/Ragdoll.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsService.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace platform;

constexpr float kDt = 0.02f;

// One object with two bones, the head at 3 m and the hips at 2 m, and no floor beneath them, so a
// bone that is let go keeps falling.
class RagdollTest : public ::testing::Test {
protected:
    RagdollTest() {
        world.service<PhysicsService>();
        GameObject* body = world.createObject("Zombie");
        ragdoll = body->addComponent<Ragdoll>();
        head = bone("Head", body, {0, 3, 0});
        hips = bone("Hips", body, {0, 2, 0});
        // The list is filled before the first tick, because a ragdoll that ticks without bones
        // logs a warning and has nothing to push.
        ragdoll->bones = {Ref<Rigidbody>(head), Ref<Rigidbody>(hips)};
        world.tick(kDt);
    }
    Rigidbody* bone(const char* name, GameObject* parent, glm::vec3 at) {
        GameObject* g = world.createObject(name, parent->transform());
        g->transform()->setPosition(at);
        g->addComponent<SphereCollider>()->radius = 0.2f;
        return g->addComponent<Rigidbody>();
    }
    float heightOf(Rigidbody* b) const { return b->transform()->position().y; }

    World world;
    Ragdoll* ragdoll = nullptr;
    Rigidbody* head = nullptr;
    Rigidbody* hips = nullptr;
};

TEST_F(RagdollTest, AliveTheBonesHoldAndDeadTheyFall) {
    EXPECT_TRUE(head->isKinematic);
    EXPECT_FALSE(ragdoll->ragdollEnabled());
    world.runFrames(25, kDt);
    EXPECT_FLOAT_EQ(heightOf(head), 3.f);

    ragdoll->Die();
    EXPECT_FALSE(ragdoll->isAlive);
    // Half a second of free fall at 9.81 m/s² is about 1.2 m, so the head drops from 3 m to about
    // 1.8 and the hips from 2 m to about 0.8.
    world.runFrames(25, kDt);
    EXPECT_LT(heightOf(head), 2.f);
    EXPECT_LT(heightOf(hips), 1.5f);

    ragdoll->DisableRagdoll();
    const float lying = heightOf(hips);
    world.runFrames(25, kDt);
    EXPECT_TRUE(hips->isKinematic);
    EXPECT_NEAR(heightOf(hips), lying, 1e-4f) << "kinematic again, the animation holds the bones";
}

TEST_F(RagdollTest, ABlowPushesTheNearestBoneOnlyOnceLimp) {
    // The blow lands 0.1 m from the head and 0.9 m from the hips. The nearest bone is returned
    // even while kinematic; only the push is withheld.
    EXPECT_EQ(ragdoll->ApplyDamage({0, 0, 50}, {0, 2.9f, 0}), head);
    world.tick(kDt);
    EXPECT_NEAR(head->transform()->position().z, 0.f, 1e-5f) << "the animation still drives the bones";

    ragdoll->EnableRagdoll();
    // This point is about 0.14 m from the hips and 0.9 m from the head, so the hips are chosen and
    // the head must gain no speed along z.
    EXPECT_EQ(ragdoll->ApplyDamage({0, 0, 50}, {0, 2.1f, 0.1f}), hips);
    world.tick(kDt);
    EXPECT_GT(hips->velocity().z, 10.f);
    EXPECT_NEAR(head->velocity().z, 0.f, 1e-3f);
}

TEST_F(RagdollTest, WithoutBonesItWarnsAndABlowFindsNothing) {
    LogCapture log;
    auto* empty = world.createObject("Dummy")->addComponent<Ragdoll>();
    world.tick(kDt);
    EXPECT_TRUE(log.contains("no bones", LogLevel::Warning));
    EXPECT_EQ(empty->ApplyDamage({0, 0, 1}, {0, 0, 0}), nullptr);
}

}  // namespace
