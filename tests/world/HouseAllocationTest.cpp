// A steady frame of the house allocates nothing: the real level, headless, with the HUD up and
// the hunter on her round, counted through the program's operator new (Bullet's and Detour's
// pooled heap takes its blocks from there too).

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "ai/antagonists/GrannyAi.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "tests/frontend/GameTestWorld.h"
#include "tests/support/AllocationCounter.h"

namespace {

using namespace platform;

constexpr int kHouse = 2;

class HouseAllocationTest : public game_test::GameTestWorld {
protected:
    void SetUp() override {
        if (!test_support::allocationsCounted())
            GTEST_SKIP() << "allocations are counted in builds without sanitizers (the release tests run this)";
        // The game keeps lines from Info up; a debug line the tests keep would be the test's own allocation.
        setLogThreshold(LogLevel::Info);
        open(kHouse);
        player = world.findWithTag("Player");
        ASSERT_NE(player, nullptr);
        granny = component<gloam::GrannyAi>("Granny");
        ASSERT_NE(granny, nullptr);
        // Past the porch's objective panel, into the hall with the HUD up.
        player->transform()->setPosition({0.f, 0.1f, -8.f});
        frames(5);
        ASSERT_TRUE(ui.tap("Continue"));
        player->transform()->setPosition(kHall);
        frames(5);
        ASSERT_TRUE(shown("HUD Canvas"));
    }
    void TearDown() override { setLogThreshold(LogLevel::Debug); }

    // Runs frames until she has left the first point of her round (at most a minute).
    void untilSheWalks() {
        const glm::vec3 from = granny->transform()->position();
        for (int i = 0; i < 3000 && glm::distance(granny->transform()->position(), from) < 0.5f; ++i) frames(1);
    }
    const glm::vec3 kHall{0.f, 0.1f, -3.7f};
    GameObject* player = nullptr;
    gloam::GrannyAi* granny = nullptr;
};

TEST_F(HouseAllocationTest, StandingInTheHallWhileSheDoesHerRound) {
    untilSheWalks();
    frames(50);
    float walked = 0.f;
    const std::size_t before = test_support::allocationCount();
    for (int i = 0; i < 400; ++i) {
        const glm::vec3 was = granny->transform()->position();
        frames(1);
        walked += glm::distance(granny->transform()->position(), was);
    }
    EXPECT_EQ(test_support::allocationCount() - before, 0u);
    EXPECT_GT(walked, 2.f) << "she walked her round meanwhile";
    EXPECT_FALSE(granny->seesPlayer());
}

// Walking to and fro across the hall, the stick pushed one way and then the other: once one
// round has been walked, the next ones allocate nothing.
TEST_F(HouseAllocationTest, WalkingToAndFroInTheHall) {
    Input& input = world.service<Input>();
    const auto step = [&](int i) {
        if (i % 40 == 0) input.setAxis("Horizontal", (i / 40) % 2 ? -1.f : 1.f);
        frames(1);
    };
    untilSheWalks();
    for (int i = 0; i < 80; ++i) step(i);
    const glm::vec3 start = player->transform()->position();
    float farthest = 0.f;
    const std::size_t before = test_support::allocationCount();
    for (int i = 0; i < 400; ++i) {
        step(i);
        farthest = std::max(farthest, glm::distance(player->transform()->position(), start));
    }
    EXPECT_EQ(test_support::allocationCount() - before, 0u);
    EXPECT_GT(farthest, 1.5f) << "the player walked";
}

// She comes into the hall, sees the player walking to and fro there and runs at him: the chase
// allocates nothing until she is at arm's length and the blow falls.
TEST_F(HouseAllocationTest, SheChasesThePlayerAcrossTheHall) {
    Input& input = world.service<Input>();
    int frame = 0;
    const auto step = [&] {
        if (frame % 40 == 0) input.setAxis("Horizontal", (frame / 40) % 2 ? -1.f : 1.f);
        ++frame;
        frames(1);
    };
    const auto apart = [&] { return glm::distance(granny->transform()->position(), player->transform()->position()); };
    for (int i = 0; i < 150 * 50 && !granny->seesPlayer(); ++i) step();
    ASSERT_TRUE(granny->seesPlayer()) << "she never came into the hall";
    const float seenFrom = apart();
    const std::size_t before = test_support::allocationCount();
    for (int i = 0; i < 300 && apart() > 2.f; ++i) step();
    EXPECT_EQ(test_support::allocationCount() - before, 0u);
    EXPECT_GT(seenFrom, 4.f);
    EXPECT_LE(apart(), 2.f) << "she ran at him";
}

}  // namespace
