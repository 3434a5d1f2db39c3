// The companion as its template places her, in the small yard scene beside a stand-in player:
// what only shows when the template, the animator controller and a baked floor meet. She runs
// up from behind, stands near the player, crouches with the player, and nothing complains.

#include <gtest/gtest.h>

#include "ai/squad/CompanionAI.h"
#include "platform/anim/Animator.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "tests/frontend/GameTestWorld.h"

namespace {

using namespace platform;
using gloam::CompanionAI;

constexpr int kFramesPerSecond = 50;

class CompanionYardTest : public game_test::GameTestWorld {
protected:
    void SetUp() override {
        ASSERT_TRUE(scenes.loadSceneFileNow(scenes.contentRoot() + "/scenes/CompanionYard.json",
                                            "scenes/CompanionYard.json", LoadMode::Single));
        frames(2);
        brain = component<CompanionAI>("Companion");
        character = component<PlayerCharacter>("Player");
        ASSERT_TRUE(brain && character);
        animator = brain->anim.get();
        ASSERT_NE(animator, nullptr);
    }
    void TearDown() override {
        for (const LogLine& l : log.lines())
            EXPECT_LT(l.level, LogLevel::Warning) << "logged while the yard was played: " << l.text;
    }
    float distance() const {
        return glm::distance(brain->transform()->position(), character->transform()->position());
    }
    CompanionAI* brain = nullptr;
    PlayerCharacter* character = nullptr;
    Animator* animator = nullptr;
};

TEST_F(CompanionYardTest, SheRunsUpStandsNearAndCrouchesWithThePlayer) {
    ASSERT_NEAR(distance(), 6.f, 0.1f);
    frames(kFramesPerSecond / 2);
    EXPECT_TRUE(animator->isInState(0, "Run"));
    frames(4 * kFramesPerSecond);
    EXPECT_LT(distance(), 2.f);
    EXPECT_TRUE(animator->isInState(0, "Idle"));

    character->isCrouching = true;
    frames(kFramesPerSecond);
    EXPECT_TRUE(animator->isInState(0, "CrouchIdle"));
    character->transform()->setPosition(character->transform()->position() + glm::vec3(0.f, 0.f, 2.f));
    frames(kFramesPerSecond);
    EXPECT_TRUE(animator->isInState(0, "CrouchWalk"));
}

}  // namespace
