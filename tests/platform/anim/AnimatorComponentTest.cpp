// The Animator component in a world: clip events reach the object's components by name, once per
// playback even over long frames; a slowed clock slows it; the IK pass follows the state update.

#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/Timeline.h"

namespace anim_component_test {

class Brain : public platform::Component {
public:
    int blows = 0;
    int ends = 0;
    int ikPasses = 0;
    void Blow() { ++blows; }
    void EndAttack() { ++ends; }
    void onAnimatorIK(int) override {
        ++ikPasses;
        gameObject()->getComponent<platform::Animator>()->ik().setLookAtWeight(1.f);
    }
};

GLOAM_COMPONENT(Brain, platform::Component) {
    t.method("Blow", &Brain::Blow);
    t.method("EndAttack", &Brain::EndAttack);
}

}  // namespace anim_component_test

namespace {

using namespace platform;
using anim_component_test::Brain;

struct Hunter {
    GameObject* object;
    Animator* animator;
    Brain* brain;
};

Hunter makeHunter(World& w) {
    GameObject* g = w.createObject("hunter");
    g->setActive(false);
    auto* a = g->addComponent<Animator>();
    a->controller = AssetRef{"animators/hunter.json"};
    auto* b = g->addComponent<Brain>();
    g->setActive(true);
    return {g, a, b};
}

TEST(AnimatorComponentTest, AttackEventsFireOncePerPlaybackWhateverTheFrameLength) {
    for (float dt : {0.02f, 0.7f}) {
        World w;
        w.time().setMaximumDeltaTime(1.f);
        Hunter h = makeHunter(w);
        h.animator->SetTrigger("Attack");
        // The attack lasts 1.2 s (blow at 0.48 s, end at 1.14 s), then returns to idle for good.
        const int frames = int(2.1f / dt + 0.5f);
        w.runFrames(frames, dt);
        EXPECT_EQ(h.brain->blows, 1) << "dt " << dt;
        EXPECT_EQ(h.brain->ends, 1) << "dt " << dt;
    }
}

TEST(AnimatorComponentTest, BlowLandsOnItsMomentAndNotBefore) {
    World w;
    Hunter h = makeHunter(w);
    w.tick(0.02f);  // the trigger is taken on this frame's update
    h.animator->SetTrigger("Attack");
    w.tick(0.02f);
    ASSERT_TRUE(h.animator->isInTransition(0) || h.animator->isInState(0, "Attack"));
    // 0.4 of 1.2 s = 0.48 s into the attack
    w.runFrames(22, 0.02f);
    EXPECT_EQ(h.brain->blows, 0);
    w.runFrames(3, 0.02f);
    EXPECT_EQ(h.brain->blows, 1);
}

TEST(AnimatorComponentTest, ClockSlowsItAndDisabledAnimatorFiresNothing) {
    World w;
    Hunter h = makeHunter(w);
    h.object->addComponent<Timeline>()->clock = "enemy";
    w.clocks().get("enemy").localTimeScale = 0.5f;
    h.animator->play("Attack", 0, 0.f);
    w.runFrames(10, 0.1f);  // 1 s of game time = 0.5 s of animation
    EXPECT_NEAR(h.animator->normalizedTime(0), 0.5f / 1.2f, 1e-3f);
    EXPECT_EQ(h.brain->ends, 0);
    h.animator->setEnabled(false);
    w.runFrames(30, 0.1f);
    EXPECT_EQ(h.brain->ends, 0);
}

TEST(AnimatorComponentTest, IKPassRunsEveryFrameAfterTheStateUpdate) {
    World w;
    Hunter h = makeHunter(w);
    w.runFrames(3, 0.02f);
    EXPECT_EQ(h.brain->ikPasses, 3);
    EXPECT_FLOAT_EQ(h.animator->ik().lookAt().weight, 1.f);
}

TEST(AnimatorComponentTest, BonesResolveToChildrenByName) {
    World w;
    Hunter h = makeHunter(w);
    GameObject* hips = w.createObject("Hips", h.object->transform());
    GameObject* head = w.createObject("Head", hips->transform());
    EXPECT_EQ(h.animator->boneTransform(HumanBone::Head), head->transform());
    EXPECT_EQ(h.animator->boneTransform(HumanBone::LeftFoot), nullptr);
}

}  // namespace
