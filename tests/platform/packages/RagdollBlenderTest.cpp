// The get-up: after its delay the root goes under the lying hips, turned the way the get-up faces,
// the body keeps where it lies while the bones turn kinematic and the animator plays the get-up
// for the side it lies on; then the finished event. Without a ragdoll it only warns.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/packages/character/RagdollBlender.h"
#include "RagdollFixture.h"

namespace {

using namespace platform;
using namespace ragdoll_test;

TEST(RagdollBlender, StandsTheBodyUpUnderItsHipsFacingTheWayTheGetUpGoes) {
    struct Case {
        float push;  // along z at the chest
        const char* state;
    };
    // Lying face up it stands facing its feet, face down facing where its head was.
    for (const Case& c : {Case{-1.f, "GetUpFaceUp"}, Case{1.f, "GetUpFaceDown"}}) {
        World world;
        addFloor(world);
        Character z = makeCharacter(world);
        auto* blender = z.object->addComponent<RagdollBlender>();
        int gotUp = 0;
        blender->onGotUp.addListener([&](const Arg&) { ++gotUp; });
        world.tick(kDt);
        z.ragdoll->Die();
        z.ragdoll->ApplyDamage({0, 0, 40.f * c.push}, {0, 1.5f, 0.1f * c.push});
        world.runFrames(200, kDt);

        JointTransform hips, head;
        ASSERT_TRUE(z.ragdoll->boneWorld(HumanBone::Hips, hips));
        ASSERT_TRUE(z.ragdoll->boneWorld(HumanBone::Head, head));
        blender->getUp(0.5f);
        world.runFrames(20, kDt);
        EXPECT_TRUE(z.ragdoll->ragdollEnabled()) << c.state << ": still lying during the delay";

        world.runFrames(6, kDt);
        EXPECT_FALSE(z.ragdoll->ragdollEnabled()) << c.state;
        EXPECT_TRUE(boneBody(*z.ragdoll, "Hips")->isKinematic) << c.state;
        EXPECT_TRUE(z.animator->enabled()) << c.state;
        EXPECT_TRUE(z.animator->isInState(0, c.state)) << c.state;
        const glm::vec3 root = z.object->transform()->position();
        EXPECT_NEAR(root.x, hips.translation.x, 0.02f) << c.state;
        EXPECT_NEAR(root.z, hips.translation.z, 0.02f) << c.state;
        EXPECT_NEAR(root.y, 0.f, 0.02f) << c.state << ": feet on the floor";
        glm::vec3 towardsHead = head.translation - hips.translation;
        towardsHead.y = 0.f;
        const glm::vec3 forward = z.object->transform()->forward();
        const float alongHead = glm::dot(forward, glm::normalize(towardsHead));
        EXPECT_GT(c.push > 0 ? alongHead : -alongHead, 0.95f) << c.state;

        JointTransform after;
        ASSERT_TRUE(z.ragdoll->boneWorld(HumanBone::Head, after));
        // A frame or two into the half-second blend the head has barely left where it lay; standing,
        // it would be over a metre away.
        EXPECT_LT(glm::length(after.translation - head.translation), 0.2f) << c.state << ": the blend starts where it lies";

        EXPECT_EQ(gotUp, 0) << c.state;
        world.runFrames(55, kDt);
        EXPECT_EQ(gotUp, 1) << c.state << ": raised once the get-up has played";
        world.runFrames(20, kDt);
        EXPECT_EQ(gotUp, 1) << c.state;
    }
}

// A body the animation laid down (not limp) gets up from that pose all the same.
TEST(RagdollBlender, ABodyLyingByAnimationGetsUpFromWhereItLies) {
    World world;
    addFloor(world);
    Character z = makeCharacter(world);
    auto* blender = z.object->addComponent<RagdollBlender>();
    z.object->transform()->setPosition({1.f, 0.f, 0.f});
    world.tick(kDt);
    // On its back, hips 0.5 m ahead of the root, head towards -z.
    const int hipsJoint = z.animator->skeleton()->humanJoint(HumanBone::Hips);
    JointTransform hips = z.animator->pose().local(std::size_t(hipsJoint));
    hips.translation = {0.f, 0.15f, 0.5f};
    hips.rotation = glm::angleAxis(-1.5707964f, glm::vec3(1, 0, 0));
    auto* lie = z.object->addComponent<PoseHold>();
    lie->hold("Hips", hips);
    world.tick(kDt);
    lie->joints.clear();  // the get-up takes over from here
    JointTransform head;
    ASSERT_TRUE(z.ragdoll->boneWorld(HumanBone::Head, head));

    blender->getUp(0.f);
    EXPECT_TRUE(z.animator->isInState(0, "GetUpFaceUp"));
    EXPECT_LT(glm::length(z.object->transform()->position() - glm::vec3(1.f, 0.f, 0.5f)), 1e-3f);
    EXPECT_GT(z.object->transform()->forward().z, 0.99f) << "facing its feet";
    JointTransform after;
    ASSERT_TRUE(z.ragdoll->boneWorld(HumanBone::Head, after));
    EXPECT_LT(glm::length(after.translation - head.translation), 1e-3f);
}

TEST(RagdollBlender, WithoutARagdollItWarnsOnceAndDoesNothing) {
    World world;
    GameObject* g = world.createObject("Statue");
    auto* blender = g->addComponent<RagdollBlender>();
    world.tick(kDt);
    LogCapture log;
    blender->getUp(0.f);
    blender->getUp(0.f);
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.contains("no ragdoll", LogLevel::Warning));
    EXPECT_FALSE(blender->gettingUp());
}

}  // namespace
