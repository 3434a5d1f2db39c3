// The graveyard's follower, companion and butcher as the level places them, headless: the wiring a
// designer could break with every class still right on its own. The follower's eyes list a zombie's
// own marker and its shots bring it down; the butcher's eye finds the player on its layer and its
// target turns to a companion; the gun check speaks its three lines and then shrinks the guard's
// reach; the stealth kill holds the player still while it plays.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ai/antagonists/Butcher.h"
#include "ai/squad/CheckForPlayerGun.h"
#include "ai/squad/FollowAI.h"
#include "ai/squad/IAmZombie.h"
#include "ai/squad/ZombieAI.h"
#include "autoplay/PlayTimeline.h"
#include "autoplay/WorldWatcher.h"
#include "platform/packages/character/AIController.h"
#include "platform/packages/character/DamageReceiver.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"
#include "tests/level/LevelTestWorld.h"

namespace {

using namespace platform;
using gloam::Butcher;
using gloam::FollowAI;
using gloam::ZombieAI;

constexpr int kGraveyard = 3;
constexpr int kFramesPerSecond = 50;

class GraveyardSquadTest : public game_test::LevelTestWorld {
protected:
    void SetUp() override {
        open(kGraveyard);
        frames(5);
    }
    void TearDown() override {
        for (const LogLine& l : log.lines())
            EXPECT_LT(l.level, LogLevel::Warning) << "logged while the graveyard was played: " << l.text;
    }
    void putPlayer(const glm::vec3& at) {
        object("Player")->transform()->setPosition(at);
        frames(2);
    }
    std::string message() { return component<Text>("Message Line")->text; }
};

TEST_F(GraveyardSquadTest, TheFollowerListsTheEatersOwnMarkerAndShootsItDown) {
    auto* follower = component<FollowAI>("Follower");
    auto* eater = component<ZombieAI>("Zombie Eater");
    ASSERT_NE(follower, nullptr);
    ASSERT_NE(eater, nullptr);
    const gloam::IAmZombie* marker = eater->gameObject()->getComponent<gloam::IAmZombie>();
    // In clear view of the eater, beyond the reach at which it rises.
    putPlayer({-3.5f, 0.1f, 4.f});
    bool listed = false;
    for (int i = 0; i < 20 * kFramesPerSecond && !listed; ++i) {
        frames(1);
        for (const Ref<gloam::IAmZombie>& seen : follower->fieldOfView->visibleTargets) {
            EXPECT_NE(seen.get(), nullptr) << "the follower's eyes listed a collider without a zombie's marker";
            listed = listed || seen.get() == marker;
        }
    }
    ASSERT_TRUE(listed) << "the follower never saw the eater";
    // A dead zombie is replaced by its corpse: the brain goes with it.
    const Ref<ZombieAI> alive(eater);
    for (int i = 0; i < 10 * kFramesPerSecond && alive && alive->CurrentHealth > 0; ++i) frames(1);
    EXPECT_TRUE(!alive || alive->CurrentHealth <= 0) << "the follower saw the eater but never brought it down";
}

// What the autoplay's timeline makes of it: the follower's kill under its name, and the
// butcher's turn to a companion.
TEST_F(GraveyardSquadTest, TheTimelineNamesTheFollowersKillAndTheButchersNewTarget) {
    gloam::PlayTimeline timeline(nullptr);
    world.addService(typeid(gloam::WorldWatcher), std::make_unique<gloam::WorldWatcher>(world, timeline));
    const Ref<ZombieAI> eater(component<ZombieAI>("Zombie Eater"));
    putPlayer({-3.5f, 0.1f, 4.f});
    for (int i = 0; i < 30 * kFramesPerSecond && eater && eater->CurrentHealth > 0; ++i) frames(1);
    EXPECT_TRUE(timeline.has("hunter down: Zombie Eater (shot by Follower)"));
    // A kill that is not the follower's goes without its name.
    component<FollowAI>("Follower")->standWait = true;
    object("Zombie Lying")->getComponent<DamageReceiver>()->TakeDamage(1000);
    frames(2);
    const auto& entries = timeline.entries();
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                            [](const gloam::PlayTimeline::Entry& e) { return e.text == "hunter down: Zombie Lying"; }));
    EXPECT_TRUE(timeline.has("hunter targets: Butcher goes for "));
}

TEST_F(GraveyardSquadTest, TheButchersTargetTurnsToACompanion) {
    auto* butcher = component<Butcher>("Butcher");
    ASSERT_NE(butcher, nullptr);
    const Transform* companions[] = {object("Follower")->transform(), object("Companion")->transform()};
    frames(kFramesPerSecond);
    const Transform* target = butcher->target.get();
    EXPECT_TRUE(target == companions[0] || target == companions[1])
        << "the butcher still goes for " << (target ? target->gameObject()->name() : std::string("nobody"));

}

// Each of them six metres ahead of it on its patrol line, the others far behind at the start.
TEST_F(GraveyardSquadTest, TheButchersEyeFindsThePlayerAndEachCompanion) {
    for (const char* name : {"Player", "Follower", "Companion"}) {
        SCOPED_TRACE(name);
        open(kGraveyard);
        frames(5);
        auto* butcher = component<Butcher>("Butcher");
        ASSERT_EQ(butcher->butcherState, Butcher::ButcherState::Patrol);
        const glm::vec3 ahead = butcher->transform()->position() + butcher->transform()->forward() * 6.f;
        if (auto* agent = object(name)->getComponent<NavMeshAgent>()) agent->warp({ahead.x, 0.05f, ahead.z});
        else putPlayer({ahead.x, 0.1f, ahead.z});
        frames(kFramesPerSecond / 2);
        EXPECT_FALSE(butcher->fieldOfView->visibleTargets.empty()) << "the butcher's eye does not find " << name;
        EXPECT_NE(butcher->butcherState, Butcher::ButcherState::Patrol);
    }
}

TEST_F(GraveyardSquadTest, TheGunCheckSpeaksThreeTimesToAnUnarmedPlayerThenShrinksTheGuardsReach) {
    const glm::vec3 inside = object("Gun Check Zone")->transform()->position();
    const glm::vec3 outside = inside + glm::vec3(0.f, 0.f, -3.f);
    const char* lines[] = {"UNARMED? STAY CLOSE TO ME", "STILL NO WEAPON. THE KIT IS BY THE WEST WALL",
                           "FINE. I WILL KEEP WATCH FOR BOTH OF US"};
    for (const char* line : lines) {
        putPlayer(outside);
        putPlayer(inside);
        EXPECT_EQ(message(), line);
    }
    auto* guard = component<AIController>("Gun Check Zone");
    auto* sphere = component<SphereCollider>("Gun Check Sphere");
    EXPECT_GT(sphere->radius, gloam::CheckForPlayerGun::kSphereRadius);
    putPlayer(outside);
    putPlayer(inside);
    EXPECT_EQ(guard->maxDetectionDistance, gloam::CheckForPlayerGun::kMaxDetection);
    EXPECT_EQ(guard->minDetectionDistance, gloam::CheckForPlayerGun::kMinDetection);
    EXPECT_EQ(sphere->radius, gloam::CheckForPlayerGun::kSphereRadius);
}

TEST_F(GraveyardSquadTest, TheStealthKillHoldsThePlayerStillWhileItPlaysThenLetsGo) {
    // Held back, so the kill is the stealth kill's own.
    component<FollowAI>("Follower")->standWait = true;
    auto* victim = component<ZombieAI>("Zombie Dummy");
    ASSERT_NE(victim, nullptr);
    EXPECT_FALSE(player().lockMovement);
    putPlayer(object("Stealth Kill Zone")->transform()->position() - glm::vec3(0.f, 0.9f, 0.f));
    EXPECT_TRUE(player().lockMovement) << "the player can walk off in the middle of the stealth kill";
    frames(kFramesPerSecond);
    EXPECT_LE(victim->CurrentHealth, 0);
    EXPECT_EQ(message(), "QUIETLY. IT NEVER HEARD YOU");
    EXPECT_TRUE(player().lockMovement);
    frames(kFramesPerSecond);
    EXPECT_FALSE(player().lockMovement) << "the stealth kill never gave the player back their legs";
}

}  // namespace
