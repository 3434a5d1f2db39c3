// The locomotion driver tells the body's animator the ground speed the character covers, however
// it is moved, and its crouch; a frozen frame leaves the animator as it was.

#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/packages/character/LocomotionAnimator.h"
#include "platform/packages/character/PlayerCharacter.h"

namespace {

using namespace platform;

constexpr float kDt = 0.02f;

TEST(LocomotionAnimatorTest, TheGroundSpeedAndTheCrouchReachTheBodysAnimator) {
    World world;
    GameObject* player = world.createObject("Player");
    player->setActive(false);
    auto* character = player->addComponent<PlayerCharacter>();
    GameObject* body = world.createObject("Player Body", player->transform());
    auto* animator = body->addComponent<Animator>();
    animator->controller = AssetRef{"animators/player_body.json"};
    player->addComponent<LocomotionAnimator>();  // finds the body's animator by itself
    player->setActive(true);
    world.tick(kDt);

    // 5 cm a frame along the ground, and a fall that does not count.
    for (int i = 1; i <= 3; ++i) {
        player->transform()->setPosition({0.03f * float(i), -0.2f * float(i), 0.04f * float(i)});
        world.tick(kDt);
    }
    EXPECT_NEAR(animator->getFloat("Speed"), 2.5f, 1e-3f);
    character->isCrouching = true;
    world.tick(kDt);
    EXPECT_NEAR(animator->getFloat("Speed"), 0.f, 1e-4f) << "standing still";
    EXPECT_TRUE(animator->getBool("Crouch"));

    player->transform()->setPosition({1.f, 0.f, 1.f});
    world.time().setTimeScale(0.f);
    world.tick(kDt);
    EXPECT_NEAR(animator->getFloat("Speed"), 0.f, 1e-4f) << "a frozen frame tells nothing";
}

}  // namespace
