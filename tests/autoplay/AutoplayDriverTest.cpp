// The driver plays routes in a small world (tests/fixtures/autoplay/Corner.json): a player
// behind a wall, a start button, a button under a cover, and a goal zone past the wall's end
// that brings up the level controller's level-clear panel. Enemies here are no hunter of the
// game: a brain with an enemy status and a body that takes damage is all the driver may rely on.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <glm/trigonometric.hpp>

#include "autoplay/AutoplayDriver.h"
#include "autoplay/PlayTimeline.h"
#include "autoplay/Route.h"
#include "autoplay/WorldWatcher.h"
#include "level/KillCounter.h"
#include "level/LevelPanels.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputButton.h"
#include "platform/packages/character/DamageReceiver.h"
#include "platform/packages/character/EnemyStatus.h"
#include "platform/packages/character/PlayerMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsService.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/StoredPreferences.h"
#include "platform/ui/UiQuery.h"
#include "platform/ui/UiService.h"
#include "tests/support/StaticBox.h"

namespace {

// An enemy brain of no kind the game has: health that hits take away, and a flag for sight.
class Stalker : public platform::Component, public platform::EnemyStatus {
public:
    float hp = 30.f;
    bool sees = false;

    float health() const override { return hp; }
    bool seesPlayer() const override { return sees; }
};

// The level controller, cut down to its panels and its clock.
class PanelsProbe : public platform::Component, public gloam::LevelPanels {
public:
    platform::Ref<platform::GameObject> over, clear;

    platform::GameObject* gameOverPanel() const override { return over.get(); }
    platform::GameObject* levelClearPanel() const override { return clear.get(); }
    std::string levelClock() const override { return "time 00:07"; }
};

// The shooter, cut down to what the driver must get right: while "Fire" is held, a ray along
// the view hurts the damage receiver it meets by 10; a shot that meets none is a miss.
class FireProbe : public platform::Component {
public:
    int misses = 0;

    void update() override {
        if (!world().service<platform::Input>().getButton("Fire")) return;
        const auto* mover = gameObject()->getComponent<platform::PlayerMover>();
        const float yaw = glm::radians(mover->yaw()), pitch = glm::radians(mover->pitch());
        const glm::vec3 view(std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch));
        const glm::vec3 eye = transform()->position() + glm::vec3(0.f, mover->headHeight, 0.f);
        platform::RaycastHit hit;
        auto* target = world().service<platform::PhysicsService>().raycast(eye, view, 30.f, hit)
                           ? hit.gameObject->getComponent<platform::DamageReceiver>()
                           : nullptr;
        if (target) target->TakeDamage(10);
        else ++misses;
    }
};

}  // namespace

GLOAM_COMPONENT(Stalker, platform::Component) {}
GLOAM_COMPONENT(PanelsProbe, platform::Component) {}
GLOAM_COMPONENT(FireProbe, platform::Component) {}

namespace {

using gloam::AutoplayDriver;
using Status = AutoplayDriver::Status;

constexpr float kFrame = 1.f / 60.f;

class AutoplayDriverTest : public ::testing::Test {
protected:
    AutoplayDriverTest() : scenes(world.service<platform::SceneManager>()) {
        const char* source = std::getenv("GLOAM_SOURCE_DIR");
        fixtures = std::string(source ? source : ".") + "/tests/fixtures";
        scenes.setContentRoot(fixtures);
        scenes.setWaitForParsing(true);
        world.service<platform::UiService>().setScreenSize({1280.f, 720.f});
    }

    void SetUp() override {
        ASSERT_TRUE(scenes.loadSceneFile(fixtures + "/autoplay/Corner.json", platform::LoadMode::Single));
        world.runFrames(2, kFrame);
        ASSERT_NE(object("Player"), nullptr);
        level = world.createObject("Level Controller")->addComponent<PanelsProbe>();
        level->clear = object("Level Clear Panel");
    }

    // A low enemy: its brain at the feet, its body a box 0.8 m high whose hits take 10 each.
    Stalker* enemy(const char* name, glm::vec3 feet, float hp) {
        platform::GameObject* g = world.createObject(name);
        g->transform()->setPosition(feet);
        auto* brain = g->addComponent<Stalker>();
        brain->hp = hp;
        body(std::string(name) + " Body", g, [brain](int damage) { brain->hp -= float(damage); });
        return brain;
    }
    platform::DamageReceiver* body(const std::string& name, platform::GameObject* parent,
                                   std::function<void(int)> hurt) {
        platform::GameObject* b = world.createObject(name);
        if (parent) b->transform()->setParent(parent->transform(), false);
        b->transform()->setLocalPosition({0.f, 0.4f, 0.f});
        auto* box = b->addComponent<platform::BoxCollider>();
        box->size = {1.2f, 0.8f, 1.2f};
        box->rebuild();
        auto* receiver = b->addComponent<platform::DamageReceiver>();
        receiver->onReceiveDamage.addListener([hurt](const platform::Arg& a) { hurt(a.i); });
        return receiver;
    }

    AutoplayDriver& play(const std::string& steps) {
        auto route = gloam::Route::parse(R"({ "name": "Corner", "start": "menu", "steps": )" + steps + " }", "test");
        EXPECT_TRUE(route);
        world.addService(typeid(gloam::WorldWatcher), std::make_unique<gloam::WorldWatcher>(world, timeline));
        auto owned = std::make_unique<AutoplayDriver>(world, route ? *route : gloam::Route{}, timeline);
        AutoplayDriver& driver = *owned;
        world.addService(typeid(AutoplayDriver), std::move(owned));
        return driver;
    }
    // Runs until the driver is done or `seconds` have passed.
    void runFor(AutoplayDriver& driver, double seconds) {
        for (int i = 0; i < int(seconds / kFrame) && !driver.finished(); ++i) world.tick(kFrame);
    }

    platform::GameObject* object(const std::string& name) { return platform::UiQuery(world).findObject(name); }
    glm::vec3 playerAt() { return object("Player")->transform()->position(); }

    platform::World world;
    platform::SceneManager& scenes;
    std::string fixtures;
    gloam::PlayTimeline timeline{nullptr};
    platform::LogCapture log;
    PanelsProbe* level = nullptr;
};

TEST_F(AutoplayDriverTest, TapsThenWalksAroundTheWallIntoTheGoal) {
    AutoplayDriver& driver = play(R"([
        { "tap": "Start Button", "note": "started" },
        { "until": "Started" },
        { "goto": [0, 1, 3.5], "timeout": 15 },
        { "goto": [3, 1, -3], "within": 0.4, "timeout": 15, "note": "at the goal" },
        { "expect": "Level Clear Panel" } ])");
    runFor(driver, 40);
    ASSERT_EQ(driver.status(), Status::Passed) << driver.resultLine();
    EXPECT_TRUE(object("Started")->activeSelf());
    const glm::vec3 at = playerAt();
    EXPECT_LE(std::hypot(at.x - 3.f, at.z + 3.f), 0.4f);
    EXPECT_TRUE(timeline.has("started"));
    EXPECT_TRUE(timeline.has("objective reached: Goal Zone"));
    EXPECT_TRUE(timeline.has("level clear"));
    EXPECT_TRUE(timeline.has("at the goal"));
    EXPECT_EQ(driver.resultLine().rfind("autoplay: Corner passed in ", 0), 0u) << driver.resultLine();
}

TEST_F(AutoplayDriverTest, AWalkIntoTheWallFailsAtItsTimeoutNotBefore) {
    AutoplayDriver& driver = play(R"([ { "goto": [3, 1, -3], "timeout": 3 } ])");
    runFor(driver, 2.9);
    EXPECT_EQ(driver.status(), Status::Running);
    runFor(driver, 0.2);
    ASSERT_EQ(driver.status(), Status::Failed);
    EXPECT_EQ(driver.failedStep(), 1);
    EXPECT_EQ(driver.resultLine().rfind("autoplay: Corner failed at step 1 (goto): timed out after 3 s: stuck at (", 0),
              0u)
        << driver.resultLine();
    EXPECT_LT(playerAt().x, 0.f) << "the wall holds the player back";
    EXPECT_FALSE(timeline.has("objective reached"));
}

TEST_F(AutoplayDriverTest, ATapWaitsForWhatCoversTheButtonThenFails) {
    AutoplayDriver& driver = play(R"([ { "tap": "Covered Button", "timeout": 1 } ])");
    runFor(driver, 3);
    ASSERT_EQ(driver.status(), Status::Failed);
    EXPECT_NE(driver.failure().find("a tap on 'Covered Button' would reach 'Cover' instead"), std::string::npos)
        << driver.failure();
}

TEST_F(AutoplayDriverTest, ExpectFailsAtOnceNamingTheObject) {
    struct Case {
        const char* name;
        const char* why;
    };
    for (const Case& c : {Case{"Nobody", "there is no object named 'Nobody'"}, Case{"Started", "'Started' is not active"}}) {
        AutoplayDriver driver(world, *gloam::Route::parse(std::string(R"({ "name": "E", "start": "menu", "steps": [
            { "wait": 0 }, { "expect": ")") + c.name + R"(" } ] })",
                                                          "test"),
                              timeline);
        driver.beginFrame(world);
        ASSERT_EQ(driver.status(), Status::Failed) << c.name;
        EXPECT_EQ(driver.resultLine(), std::string("autoplay: E failed at step 2 (expect): ") + c.why);
    }
}

TEST_F(AutoplayDriverTest, FaceLearnsTheMoversTurnSpeedAndEndsWithinThreeDegrees) {
    auto* mover = object("Player")->getComponent<platform::PlayerMover>();
    ASSERT_NE(mover, nullptr);
    // A mover far from the usual turn speed: the first turns overshoot unless the driver learns.
    mover->turnSpeed = 7.f;
    mover->lookSpeed = 0.5f;
    AutoplayDriver& driver = play(R"([ { "face": [0, 0, -6], "timeout": 3 } ])");
    runFor(driver, 4);
    ASSERT_EQ(driver.status(), Status::Passed) << driver.resultLine();
    // From (-3, -3) the point lies along (3, -3), a yaw of 135 degrees, and below the eye.
    EXPECT_NEAR(std::remainder(mover->yaw() - 135.f, 360.f), 0.f, 3.f);
    const float eye = playerAt().y + mover->headHeight;
    EXPECT_GT(eye, 0.5f);
    EXPECT_NEAR(mover->pitch(), glm::degrees(std::atan2(eye, std::sqrt(18.f))), 3.f);
}

TEST_F(AutoplayDriverTest, FireBringsDownTheNearestLivingEnemyThenLetsGo) {
    auto* probe = object("Player")->addComponent<FireProbe>();
    // Behind the player on the left; a farther one, a nearer one already down, and a crate
    // that takes damage but is nobody's body.
    Stalker* near = enemy("Near Stalker", {-6.f, 0.f, -6.f}, 30);
    Stalker* far = enemy("Far Stalker", {-3.f, 0.f, 8.f}, 30);
    enemy("Fallen Stalker", {-2.f, 0.f, -3.f}, 0);
    int crateHits = 0;
    body("Crate", nullptr, [&](int) { ++crateHits; })->transform()->setPosition({-3.f, 0.4f, -1.f});
    world.tick(kFrame);
    AutoplayDriver& driver = play(R"([ { "fire": "nearest", "timeout": 5, "note": "down" } ])");
    runFor(driver, 6);
    ASSERT_EQ(driver.status(), Status::Passed) << driver.resultLine();
    EXPECT_LE(near->hp, 0.f);
    EXPECT_EQ(far->hp, 30.f);
    EXPECT_EQ(crateHits, 0);
    EXPECT_EQ(probe->misses, 0) << "the trigger is held only while the view is on the enemy's body";
    EXPECT_TRUE(timeline.has("hunter down: Near Stalker"));
    EXPECT_FALSE(timeline.has("hunter down: Fallen Stalker")) << "down before the run is no news";
    world.tick(kFrame);
    EXPECT_FALSE(world.service<platform::Input>().getButton("Fire"));
}

// With a reach, enemies farther off are left alone: the nearest within it is brought down, and
// with none within it the step is done at once.
TEST_F(AutoplayDriverTest, FireWithinAReachLeavesTheFartherEnemiesAlone) {
    object("Player")->addComponent<FireProbe>();
    Stalker* near = enemy("Near Stalker", {-6.f, 0.f, -6.f}, 30);
    Stalker* far = enemy("Far Stalker", {-3.f, 0.f, 8.f}, 30);
    world.tick(kFrame);
    AutoplayDriver& driver = play(R"([ { "fire": "nearest", "within": 6, "timeout": 5 },
                                      { "fire": "nearest", "within": 6, "timeout": 5 } ])");
    runFor(driver, 8);
    ASSERT_EQ(driver.status(), Status::Passed) << driver.resultLine();
    EXPECT_LE(near->hp, 0.f);
    EXPECT_EQ(far->hp, 30.f);
}

// A route may start where a player who cleared the earlier levels stands: their keys are in
// the store before the first frame, so the level select shows those levels open.
TEST_F(AutoplayDriverTest, TheLevelsARouteUnlocksAreOpenBeforeItsFirstFrame) {
    platform::StoredPreferences& store = platform::StoredPreferences::shared();
    store.setInt("4", 0);
    auto route = gloam::Route::parse(R"({ "name": "Open", "start": "menu", "unlocked": [4], "steps": [{"wait": 0}] })",
                                     "test");
    ASSERT_TRUE(route);
    gloam::AutoplayDriver driver(world, *route, timeline);
    EXPECT_EQ(store.getInt("4"), 1);
    store.deleteKey("4");
}

// An enemy behind a wall is faced but not shot at: the trigger waits for a clear view.
TEST_F(AutoplayDriverTest, FireWaitsWhileAWallStandsBetween) {
    object("Player")->addComponent<FireProbe>();
    Stalker* hidden = enemy("Hidden Stalker", {-3.f, 0.f, -8.f}, 30);
    test_support::staticBox(world, "Screen", {-3.f, 1.f, -5.5f}, {3.f, 3.f, 0.4f});
    AutoplayDriver& driver = play(R"([ { "fire": "nearest", "timeout": 2 } ])");
    runFor(driver, 3);
    EXPECT_EQ(driver.status(), Status::Failed);
    EXPECT_NE(driver.failure().find("'Hidden Stalker' is still up with health 30"), std::string::npos)
        << driver.failure();
    EXPECT_EQ(hidden->hp, 30.f);
    EXPECT_FALSE(world.service<platform::Input>().getButton("Fire"));
}

// What the timeline says of enemies and panels comes from the enemies' status and the level
// controller's own panels, whatever the objects are called.
TEST_F(AutoplayDriverTest, TheWatcherReportsAnyEnemyAndOnlyTheControllersPanels) {
    Stalker* crawler = enemy("Crawler", {3.f, 0.f, 3.f}, 30);
    platform::GameObject* decoy = world.createObject("Game Over Panel");
    decoy->setActive(false);
    level->over = world.createObject("Caught Banner");
    level->over->setActive(false);
    AutoplayDriver& driver = play(R"([ { "wait": 10 } ])");
    runFor(driver, 0.1);
    crawler->sees = true;
    runFor(driver, 0.1);
    EXPECT_TRUE(timeline.has("hunter seen: Crawler"));
    // Its body switched off as it falls, as a ragdoll's would be.
    crawler->hp = 0;
    object("Crawler Body")->setActive(false);
    decoy->setActive(true);
    runFor(driver, 0.1);
    EXPECT_TRUE(timeline.has("hunter down: Crawler"));
    EXPECT_FALSE(timeline.has("game over")) << "a panel the controller does not own is no outcome";
    level->over->setActive(true);
    object("Level Clear Panel")->setActive(true);
    runFor(driver, 0.1);
    EXPECT_TRUE(timeline.has("game over"));
    EXPECT_TRUE(timeline.has("level clear (time 00:07)"));
}

// A level that counts its kills has the count beside its clock when it is cleared.
TEST_F(AutoplayDriverTest, TheLevelClearShowsTheLevelsKillCount) {
    auto* kills = world.createObject("Kill Counter")->addComponent<gloam::KillCounter>();
    AutoplayDriver& driver = play(R"([ { "wait": 10 } ])");
    runFor(driver, 0.1);
    kills->CountKill(world.createObject("Zombie 1"));
    kills->CountKill(world.createObject("Zombie 2"));
    object("Level Clear Panel")->setActive(true);
    runFor(driver, 0.1);
    EXPECT_TRUE(timeline.has("level clear (time 00:07, 2 killed)"));
}

// A long hold is the step's own length, not a stuck step: it runs past the timeout.
TEST_F(AutoplayDriverTest, APressHoldsItsButtonForTheWholeHoldPastTheTimeout) {
    AutoplayDriver& driver = play(R"([ { "press": "Fire", "hold": 2, "timeout": 1 } ])");
    const platform::Input& input = world.service<platform::Input>();
    runFor(driver, 1.9);
    EXPECT_EQ(driver.status(), Status::Running) << driver.resultLine();
    EXPECT_TRUE(input.getButton("Fire"));
    runFor(driver, 0.2);
    ASSERT_EQ(driver.status(), Status::Passed) << driver.resultLine();
    world.tick(kFrame);
    EXPECT_FALSE(input.getButton("Fire"));
}

// A press names a button a key, a pad button or an on-screen control of the loaded scenes
// stands for; any other name (a typo) fails the route instead of pressing nothing.
TEST_F(AutoplayDriverTest, APressOfAButtonNothingDeclaresFailsTheRoute) {
    platform::GameObject* torch = world.createObject("Torch Button");
    torch->addComponent<platform::InputButton>()->buttonName = "Torch";
    torch->setActive(false);
    AutoplayDriver& driver =
        play(R"([ { "press": "Reload" }, { "press": "Torch" }, { "press": "Relaod" }, { "wait": 1 } ])");
    runFor(driver, 1);
    ASSERT_EQ(driver.status(), Status::Failed);
    EXPECT_EQ(driver.failedStep(), 3) << driver.failure();
    EXPECT_NE(driver.failure().find("no button 'Relaod'"), std::string::npos) << driver.failure();
    EXPECT_FALSE(world.service<platform::Input>().getButton("Relaod"));
}

// A paused game (time scale 0, as behind the game's panels) does not hold the route's clock, and
// the run's cap ends a route that would go on.
TEST_F(AutoplayDriverTest, PausesDoNotStopTheRunsClockAndTheCapEndsIt) {
    world.time().setTimeScale(0.f);
    AutoplayDriver& driver = play(R"([ { "wait": 0.5, "note": "waited" }, { "wait": 5 } ])");
    driver.setTimeCap(world.time().unscaledTime() + 2.0);
    runFor(driver, 1.9);
    EXPECT_EQ(driver.status(), Status::Running);
    EXPECT_TRUE(timeline.has("waited"));
    runFor(driver, 0.2);
    ASSERT_EQ(driver.status(), Status::Failed);
    EXPECT_EQ(driver.failedStep(), 2);
    EXPECT_NE(driver.failure().find("the run reached its cap of"), std::string::npos) << driver.failure();
}

}  // namespace
