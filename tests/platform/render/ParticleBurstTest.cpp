// A burst of droplets: it plays on switch-on and on Play, its drops rise in the cone and fall,
// shrink away, and the burst switches itself off so the next hit plays again.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"

namespace {

using namespace platform;

constexpr float kDt = 0.02f;

std::vector<Transform*> drops(GameObject* burst) {
    std::vector<Transform*> out;
    for (Transform* c : burst->transform()->children())
        if (c->gameObject()->getComponent<MeshRenderer>()) out.push_back(c);
    return out;
}

TEST(ParticleBurstTest, ASwitchOnPlaysDropsThatRiseFallShrinkAndThenTheBurstSwitchesOff) {
    World world;
    GameObject* host = world.createObject("Zombie");
    host->transform()->setPosition({3.f, 0.f, 0.f});
    GameObject* blood = world.createObject("Blood", host->transform());
    blood->transform()->setLocalPosition({0.f, 1.4f, 0.f});
    blood->setActive(false);
    auto* burst = blood->addComponent<ParticleBurst>();
    burst->count = 8;
    burst->spread = 30.f;
    const std::uint32_t gameDraw = Random(world.random()).next();

    blood->setActive(true);
    ASSERT_TRUE(burst->playing());
    ASSERT_EQ(drops(blood).size(), 8u);
    world.runFrames(5, kDt);
    for (Transform* d : drops(blood)) {
        EXPECT_TRUE(d->gameObject()->activeInHierarchy());
        EXPECT_GT(d->position().y, 1.4f) << "within 30 degrees of up, the drops rise first";
        EXPECT_NEAR(d->localScale().x, burst->size, 1e-5f);
    }
    world.runFrames(20, kDt);
    for (Transform* d : drops(blood)) EXPECT_LT(d->localScale().x, burst->size * 0.5f) << "shrinking at the end";
    world.runFrames(10, kDt);
    EXPECT_FALSE(burst->playing());
    EXPECT_FALSE(blood->activeSelf()) << "switched off, ready for the next hit";
    EXPECT_EQ(Random(world.random()).next(), gameDraw) << "the game's own sequence is untouched";

    // The next hit plays again with the same droplets; Play switches the burst on by itself.
    burst->Play();
    EXPECT_TRUE(blood->activeSelf());
    EXPECT_TRUE(burst->playing());
    EXPECT_EQ(drops(blood).size(), 8u);
}

TEST(ParticleBurstTest, PlayWhilePlayingStartsAgainAndNoDropsMeansNothingToDraw) {
    World world;
    GameObject* spark = world.createObject("Sparks");
    auto* burst = spark->addComponent<ParticleBurst>();
    world.runFrames(20, kDt);
    ASSERT_TRUE(burst->playing());
    burst->Play();
    world.runFrames(20, kDt);
    EXPECT_TRUE(burst->playing()) << "the life counts from the last Play";
    world.runFrames(20, kDt);
    EXPECT_FALSE(burst->playing());

    burst->count = 0;
    burst->Play();
    world.runFrames(1, kDt);
    EXPECT_TRUE(drops(spark).empty());
}

}  // namespace
