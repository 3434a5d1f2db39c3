// The shooting patrol on a baked floor with a player tagged "Player": inert until provoked, the
// ranges at which it shoots, chases and gives up, the gunfire alert and its end after a hit, the
// patrol after the player's death, hits up to and past death, its trigger, its muzzle's aim, and
// the shots its clip fires. Then the template as levels place it. Frames are 0.02 s.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "ai/squad/IAmZombie.h"
#include "ai/squad/ShootingAI.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavService.h"
#include "platform/packages/character/DamageReceiver.h"
#include "platform/packages/character/Firearm.h"
#include "platform/packages/character/EnemyProjectile.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/packages/character/Shooter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Templates.h"

namespace {

using namespace platform;
using gloam::IAmZombie;
using gloam::ShootingAI;

// Plays the shooting enemy frame by frame and reads its decisions from the agent's speed and
// destination, the animator's state and its own flags. ShootingWorld supplies the floor, the
// player and a countable bullet. One fixture on top of it builds an enemy by hand with known
// numbers, and the other loads the template and reaches it through physics and its damage
// receiver. A test usually provokes the enemy, puts the player at a measured distance, runs frames
// and then looks. Shooter::shotFired is static and shared by all tests, so it is reset on both
// sides of each one.
constexpr float kFrame = 0.02f;
// Has to stay the inverse of kFrame (50 x 0.02 s = 1 s), or the waits written in seconds no longer
// match the time the world plays.
constexpr int kPerSecond = 50;

// A floor, a player tagged "Player" with an aim point as its first child, and a small projectile
// template of its own under an inactive holder (its copies are active).
class ShootingWorld : public ::testing::Test {
protected:
    void SetUp() override {
        cache = std::filesystem::temp_directory_path() / ("gloam-shooting-" + std::to_string(::getpid()));
        // Set before the bake, so what goes to the user's cache lands in a directory named after
        // this process. Runs side by side do not share it, and TearDown can delete it whole.
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        NavInputGeometry floor;
        floor.addBox({0.f, -0.25f, 0.f}, {60.f, 0.25f, 60.f});
        ASSERT_TRUE(world.service<NavService>().bake(floor));
        // A flag left up by an earlier test would count as gunfire here and alert the enemy.
        Shooter::shotFired = false;

        playerObject = world.createObject("Player");
        playerObject->setTag("Player");
        playerObject->transform()->setPosition({0.f, 0.f, 12.f});
        character = playerObject->addComponent<PlayerCharacter>();
        playerBody = playerObject->addComponent<CapsuleCollider>();
        playerBody->radius = 0.3f;
        playerBody->height = 1.8f;
        playerBody->center = {0.f, 0.9f, 0.f};
        // The muzzle aims at the player's first child, so anything else parented to the player has
        // to come after this one.
        aimPoint = world.createObject("Aim Point", playerObject->transform())->transform();
        aimPoint->setLocalPosition({0.f, 1.5f, 0.f});

        GameObject* holder = world.createObject("Bullet Holder");
        // The inactive holder keeps the template out of play and out of bulletsFlying, which
        // counts only objects active in the hierarchy, while the template's own flag stays on.
        holder->setActive(false);
        bulletTemplate = world.createObject("Test Bullet", holder->transform());
        // Without speed a shot stays where it was fired, so it can still be counted later and does
        // not reach the player.
        bulletTemplate->addComponent<EnemyProjectile>()->speed = 0.f;
    }
    void TearDown() override {
        Shooter::shotFired = false;
        std::filesystem::remove_all(cache);
    }
    void frames(int n) { world.runFrames(n, kFrame); }
    // Matches on the start of the name, so copies count even if something is appended to it. rfind
    // with position 0 tries only that one place.
    int bulletsFlying() const {
        int n = 0;
        for (GameObject* o : world.objects())
            if (o->activeInHierarchy() && o->name().rfind("Test Bullet", 0) == 0) ++n;
        return n;
    }

    std::filesystem::path cache;
    World world;
    GameObject* playerObject = nullptr;
    PlayerCharacter* character = nullptr;
    CapsuleCollider* playerBody = nullptr;
    Transform* aimPoint = nullptr;
    GameObject* bulletTemplate = nullptr;
};

// An enemy with round numbers to reckon with: health 20, marker damage 7, walking speed 1.5 and a
// single patrol point at (8, 0, -8).
class ShootingAITest : public ShootingWorld {
protected:
    void SetUp() override {
        ShootingWorld::SetUp();
        enemy = world.createObject("Shooter");
        enemy->setActive(false);  // the animator reads its controller when it wakes
        agent = enemy->addComponent<NavMeshAgent>();
        agent->speed = 1.5f;
        animator = enemy->addComponent<Animator>();
        animator->controller = AssetRef{"animators/shooter.json"};
        brain = enemy->addComponent<ShootingAI>();
        marker = enemy->addComponent<IAmZombie>();
        marker->damage = 7;
        brain->Health = 20;
        point = world.createObject("Patrol Point");
        point->transform()->setPosition({8, 0, -8});
        brain->WalkPoints.push_back(point->transform());
        muzzle = world.createObject("Muzzle", enemy->transform())->transform();
        muzzle->setLocalPosition({0.25f, 1.4f, 0.5f});
        brain->bulletSpawnPoint = muzzle;
        brain->bullet.root = bulletTemplate;
        // Woken last, so its first frame already finds the controller, patrol point, muzzle and
        // bullet.
        enemy->setActive(true);
    }

    // Raises threat by hand after the brain has had its first frame. This avoids the freeze and
    // reaction clip of a real hit and leaves detected alone, so tests that need it set it
    // themselves.
    void provoke() {
        frames(1);
        brain->threat = true;
    }
    // Measures from where the enemy stands now, so the distance is exact even after it has walked,
    // but only until it moves again.
    void placePlayer(float metres) {
        playerObject->transform()->setPosition(enemy->transform()->position() + glm::vec3(0.f, 0.f, metres));
    }
    // An agent without a destination counts as not heading for the player. The half metre allows
    // for a goal that is not exactly the player's position.
    bool headingForPlayer() const {
        return agent->destination() && glm::distance(*agent->destination(), playerObject->transform()->position()) < 0.5f;
    }
    bool playing(const char* state) const { return animator->isInState(0, state); }

    GameObject* enemy = nullptr;
    NavMeshAgent* agent = nullptr;
    Animator* animator = nullptr;
    ShootingAI* brain = nullptr;
    IAmZombie* marker = nullptr;
    GameObject* point = nullptr;
    Transform* muzzle = nullptr;
};

TEST_F(ShootingAITest, StaysInertThroughGunfireUntilAHitThroughItsMarkerProvokesIt) {
    placePlayer(5.f);
    // The shot is well within hearing and the flag stays up for the whole test, so the enemy hears
    // it once the hit has provoked it.
    Shooter::shotFired = true;
    frames(2 * kPerSecond);
    EXPECT_FALSE(brain->RunOnShot);
    EXPECT_FALSE(headingForPlayer());
    EXPECT_EQ(agent->speed, 1.5f);
    EXPECT_EQ(bulletsFlying(), 0);

    marker->HitZombie();
    EXPECT_TRUE(brain->threat);
    EXPECT_TRUE(brain->detected);
    // 20 - 7 = 13: the marker's damage reaches this brain too. The agent is already off when
    // HitZombie returns, before another frame runs.
    EXPECT_EQ(brain->Health, 13);
    EXPECT_FALSE(agent->enabled()) << "frozen by the hit";
    frames(1);
    EXPECT_TRUE(playing("reaction_hard"));
    frames(kPerSecond);
    EXPECT_TRUE(agent->enabled()) << "the reaction clip gave the agent back";
    EXPECT_TRUE(playing("Pistol_Shoot")) << "the alert of the heard shot holds it at 5 m";
}

TEST_F(ShootingAITest, ProvokedItShootsWithinRangeChasesBeyondItAndGivesUpPast20Metres) {
    const struct {
        // One row for each band of distance. At 10 m it neither shoots nor chases, 20 m still
        // counts as seen, and at 25 m the chase is ordered in the very frame that drops detected.
        float metres;
        const char* state;  // nullptr: neither shooting nor chasing
        float speed;
        bool chases, stillDetected;
    } cases[] = {
        {5.f, "Pistol_Shoot", 0.f, false, true},
        {10.f, nullptr, 1.5f, false, true},
        {15.f, "RunAim", 3.f, true, true},
        {20.f, "RunAim", 3.f, true, true},
        {25.f, "RunAim", 3.f, true, false},
    };
    provoke();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.metres);
        agent->speed = 1.5f;
        // Sends the agent to the patrol point first, so headingForPlayer can only come true if the
        // brain changed the goal in this one frame. Speed, animation and detected are put back for
        // the same reason.
        agent->setDestination(point->transform()->position());
        animator->play("Idle");
        brain->detected = true;
        placePlayer(c.metres);
        frames(1);
        EXPECT_EQ(agent->speed, c.speed);
        EXPECT_EQ(headingForPlayer(), c.chases);
        if (c.state) EXPECT_TRUE(playing(c.state));
        else EXPECT_FALSE(playing("Pistol_Shoot") || playing("RunAim"));
        EXPECT_EQ(brain->detected, c.stillDetected);
        // Comes out true for the 10 m and 25 m rows and false for 5, 15 and 20 m.
        EXPECT_EQ(brain->startwalk, !c.state || !c.stillDetected);
    }
    // Continues from the last row, where detected fell at 25 m, so the walk shows one frame after
    // the player is lost.
    frames(1);
    EXPECT_TRUE(playing("RelaxedWalk")) << "the lost player leaves it to its patrol";
}

TEST_F(ShootingAITest, ShootingTurnsItToThePlayerAndItsClipFiresFromTheMuzzle) {
    provoke();
    brain->detected = true;
    // Puts the player off to the side at shooting distance, so the enemy has to make about a
    // quarter turn. A dot product above 0.99 means it ends within about 8 degrees.
    playerObject->transform()->setPosition({5.f, 0.f, 0.f});
    frames(2 * kPerSecond);
    EXPECT_GT(glm::dot(enemy->transform()->forward(), glm::vec3(1.f, 0.f, 0.f)), 0.99f);
    EXPECT_GE(bulletsFlying(), 1);
    // The search by type may also return the template, which nobody fired, so it is skipped.
    for (EnemyProjectile* shot : world.findObjectsOfType<EnemyProjectile>())
        if (shot->gameObject() != bulletTemplate) {
            EXPECT_EQ(shot->shooter.get(), enemy) << "its shots pass through it";
        }
    const glm::vec3 aim = glm::normalize(aimPoint->position() - muzzle->position());
    EXPECT_GT(glm::dot(muzzle->forward(), aim), 0.999f) << "the muzzle looks at the player's first child";

    const glm::quat facing = enemy->transform()->rotation();
    // The direction to the player now has zero length, and normalizing that would spoil the
    // rotation. The facing is compared exactly because it must not be touched.
    playerObject->transform()->setPosition(enemy->transform()->position());
    frames(1);
    EXPECT_EQ(enemy->transform()->rotation(), facing) << "with the player at its own place it keeps its facing";
}

TEST_F(ShootingAITest, GunfireWithinHearingMakesItHuntFromAfarUntil5SecondsAfterItsFirstNextHit) {
    provoke();
    placePlayer(15.5f);
    // The flag stays up while the player moves from 15.5 m to 15 m, so distance alone decides
    // whether the shot is heard, and 15 m itself is within hearing.
    Shooter::shotFired = true;
    frames(5);
    EXPECT_FALSE(brain->RunOnShot) << "beyond 15 m the shot goes unheard";
    placePlayer(15.f);
    frames(1);
    EXPECT_TRUE(brain->RunOnShot);

    placePlayer(50.f);
    frames(5);
    EXPECT_TRUE(headingForPlayer()) << "it hunts far beyond the 20 m it gives up at unalerted";
    EXPECT_EQ(agent->speed, 3.f);
    // Long past the 5 s after which the shot is cleared. With shotFired down, the old shot cannot
    // raise the alert again once a hit has ended it.
    frames(20 * kPerSecond);
    EXPECT_FALSE(Shooter::shotFired) << "the heard shot is cleared 5 s later";
    EXPECT_TRUE(brain->RunOnShot) << "without a hit the alert holds";

    // Hits of 1 keep it alive, from 20 to 19 to 18. The second lands 3 s after the first and the
    // check comes at 5.1 s, while a timer restarted by the second hit would hold the alert until 8
    // s.
    brain->Damage(1);
    frames(3 * kPerSecond);
    brain->Damage(1);
    frames(2 * kPerSecond + 5);
    EXPECT_FALSE(brain->RunOnShot) << "the first hit's clear is not put off by the second";
}

TEST_F(ShootingAITest, AfterThePlayersDeathItWalksItsPatrolWithFiveSecondWaits) {
    provoke();
    // Health is set straight to zero without a blow, so the brain has to notice the death by
    // reading the player's health.
    character->currentHealth = 0.f;
    // Looks shortly before and shortly after the 5 s mark, at about 4.9 s and 5.1 s: first
    // standing at speed 0, then walking at the 1.5 the agent was given.
    frames(int(4.9f / kFrame));
    EXPECT_EQ(agent->speed, 0.f);
    EXPECT_TRUE(playing("Idle"));
    frames(int(0.2f / kFrame));
    EXPECT_FLOAT_EQ(agent->speed, 1.5f);
    ASSERT_TRUE(agent->destination());
    EXPECT_LT(glm::distance(*agent->destination(), point->transform()->position()), 0.3f);
    frames(5);
    EXPECT_TRUE(playing("RelaxedWalk"));
}

// Traces 20 to 10 to 0, so reaching exactly zero is death. A third hit raises OnDeath again but
// leaves health at 0 instead of -10, so a listener has to cope with being called more than once.
TEST_F(ShootingAITest, DiesWhenHitsTakeItsHealthToZeroAndAgainOnEveryLaterHit) {
    GameObject* body = world.createObject("Body", enemy->transform());
    // The list holds whole objects, and death deactivates them, so nothing else should hang on an
    // object put here.
    brain->colliders.push_back(body);
    int deaths = 0;
    brain->OnDeath.addListener([&](const Arg&) { ++deaths; });
    frames(1);
    brain->Damage(10);
    EXPECT_EQ(deaths, 0);
    EXPECT_TRUE(body->activeSelf());
    brain->Damage(10);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(body->activeSelf());
    EXPECT_FALSE(agent->enabled());
    EXPECT_FALSE(animator->enabled());
    brain->Damage(10);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(brain->Health, 0) << "a hit on the dead takes nothing more";
}

// Calls onTriggerEnter directly, without physics. Being the player is enough for detected, but
// threat also needs a Shooter with something in rWeapon, so empty hands and a missing Shooter give
// the same result.
TEST_F(ShootingAITest, ThePlayerEnteringItsTriggerProvokesItOnlyWhenArmed) {
    GameObject* gun = world.createObject("Handgun");
    Firearm* firearm = gun->addComponent<Firearm>();
    Collider* crate = world.createObject("Crate")->addComponent<BoxCollider>();
    const struct {
        const char* what;
        bool shooter, armed, isPlayer, threat, detected;
    } cases[] = {
        {"armed player", true, true, true, true, true},
        {"shooter with empty hands", true, false, true, false, true},
        {"player without a shooter", false, false, true, false, true},
        {"something else", false, false, false, false, false},
    };
    frames(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the previous row's Shooter and gives the removal a frame before another is
        // added, so the brain cannot find the old one with its weapon.
        if (Shooter* old = playerObject->getComponent<Shooter>()) world.destroy(old);
        frames(1);
        if (c.shooter) playerObject->addComponent<Shooter>()->rWeapon = c.armed ? firearm : nullptr;
        // Cleared after that frame and right before the call, so whatever is raised afterwards
        // comes from this collider.
        brain->threat = false;
        brain->detected = false;
        brain->onTriggerEnter(c.isPlayer ? static_cast<Collider*>(playerBody) : crate);
        EXPECT_EQ(brain->threat, c.threat);
        EXPECT_EQ(brain->detected, c.detected);
    }
}

TEST_F(ShootingAITest, APlayerWithNoChildLeavesTheMuzzleAsItIsAndIsSaidOnce) {
    // Capturing begins before the child goes, because the single warning may already come in the
    // next frame. The enemy is never provoked here, so it aims its muzzle even without a threat.
    LogCapture log;
    world.destroy(aimPoint->gameObject());
    frames(1);
    // Read after the frame in which the child disappears, so earlier aiming does not count as a
    // change.
    const glm::quat before = muzzle->rotation();
    frames(10);
    EXPECT_EQ(muzzle->rotation(), before);
    std::size_t said = 0;
    for (const LogLine& l : log.lines())
        if (l.level >= LogLevel::Warning && l.text.find("no child to aim at") != std::string::npos) ++said;
    EXPECT_EQ(said, 1u);
}

TEST_F(ShootingAITest, ShotsWithoutATemplateOrMuzzleAreSaidOnceAndNotFired) {
    frames(1);
    const struct {
        const char* what;
        bool hasTemplate, hasMuzzle;
        const char* said;
    } cases[] = {{"no template", false, true, "no bullet template"}, {"no muzzle", true, false, "no bulletSpawnPoint"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a fresh brain, so a message already given by another cannot hide this one.
        // Only one of the two needed references is missing at a time.
        GameObject* other = world.createObject(std::string("Shooter ") + c.what);
        auto* b = other->addComponent<ShootingAI>();
        b->bullet.root = c.hasTemplate ? bulletTemplate : nullptr;
        b->bulletSpawnPoint = c.hasMuzzle ? muzzle : nullptr;
        LogCapture log;
        // Three attempts against one expected line show that the message is held back after the
        // first, while each attempt still fires nothing.
        for (int shot = 0; shot < 3; ++shot) b->instBullet();
        std::size_t said = 0;
        for (const LogLine& l : log.lines())
            if (l.level >= LogLevel::Warning && l.text.find(c.said) != std::string::npos) ++said;
        EXPECT_EQ(said, 1u);
        EXPECT_EQ(bulletsFlying(), 0);
    }
}

// The template as levels place it: the player's collider walking into its trigger with a gun in
// hand provokes it, it shoots through its clip, and a shot on its body reaches its brain, all
// without a complaint in the log.
class ShootingPatrolTemplateTest : public ShootingWorld {
protected:
    void SetUp() override {
        const char* source = std::getenv("GLOAM_SOURCE_DIR");
        // Set before the template is loaded, since its path is relative to the content root.
        // Without GLOAM_SOURCE_DIR the test has to be run from the directory that holds content.
        world.service<SceneManager>().setContentRoot(std::string(source ? source : ".") + "/content");
        ShootingWorld::SetUp();
        playerObject->setActive(false);  // the body takes its settings when it wakes
        auto* rb = playerObject->addComponent<Rigidbody>();
        // Kinematic and without gravity, so the player stays where setPosition puts it and still
        // has a body to meet the trigger with.
        rb->isKinematic = true;
        rb->useGravity = false;
        playerObject->setActive(true);
        // The weapon matters: a player with empty hands would be detected but would not provoke
        // the enemy.
        playerObject->addComponent<Shooter>()->rWeapon = world.createObject("Handgun")->addComponent<Firearm>();

        GameObject* original = Templates::load(world, "templates/ShootingPatrol.json");
        ASSERT_NE(original, nullptr);
        enemy = world.instantiate(*original, glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
        brain = enemy->getComponent<ShootingAI>();
        ASSERT_NE(brain, nullptr);
        // Replaces the template's own bullet with the motionless one, since bulletsFlying
        // recognises shots by that name.
        brain->bullet.root = bulletTemplate;
    }
    // Fails a test for anything logged at Warning or above, including during SetUp, because the
    // capture is a member and exists before SetUp runs.
    void TearDown() override {
        for (const LogLine& l : log.lines())
            EXPECT_LT(l.level, LogLevel::Warning) << "logged while the patrol played: " << l.text;
        ShootingWorld::TearDown();
    }

    LogCapture log;
    GameObject* enemy = nullptr;
    ShootingAI* brain = nullptr;
};

TEST_F(ShootingPatrolTemplateTest, AnArmedPlayerWalkingInProvokesItAndItShoots) {
    // The player is still at 12 m from SetUp, outside the trigger, so a threat now would mean the
    // template starts out provoked.
    frames(5);
    EXPECT_FALSE(brain->threat);
    playerObject->transform()->setPosition({0.f, 0.f, 2.5f});
    // Here the trigger is entered through physics, so a few frames are allowed for the contact to
    // be noticed.
    frames(5);
    EXPECT_TRUE(brain->threat);
    EXPECT_TRUE(brain->detected);
    frames(2 * kPerSecond);
    EXPECT_GE(bulletsFlying(), 1);
}

TEST_F(ShootingPatrolTemplateTest, AShotOnItsBodyReachesTheBrain) {
    frames(2);
    auto* body = enemy->getComponentInChildren<DamageReceiver>();
    ASSERT_NE(body, nullptr);
    // The health comes from the template, so the loss is measured against it: the 30 dealt to the
    // body must arrive at the brain undiminished, and in the same call, as no frame runs in
    // between.
    const int before = brain->Health;
    body->TakeDamage(30);
    EXPECT_EQ(brain->Health, before - 30);
    EXPECT_TRUE(brain->threat);
}

}  // namespace
