// An enemy's shot: it flies straight, passes through its shooter, hurts the player once with the
// shooter's blow and goes; a wall or its lifetime ends it too. The flash at the muzzle stays behind.
// Frames are 0.02 s.

#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/packages/character/EnemyProjectile.h"
#include "platform/packages/character/MuzzleFlash.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/physics/Collider.h"
#include "platform/render/Light.h"

namespace {

using namespace platform;

// Fires a shot from the origin toward a player standing 10 m away along +z and checks frame by
// frame where it is, what ends it and what harm it does. The fixture builds the player and a
// shooter with an arm in the line of fire; fire() then assembles the shot with its flash and
// launches it. Tests hold the shot and the flash through Ref handles, which turn false once the
// object is destroyed, so removal can be observed without touching a dead pointer. At the default
// 20 m/s a frame moves the shot 0.4 m, and the frame counts in the tests follow from that.
constexpr float kFrame = 0.02f;

class EnemyProjectileTest : public ::testing::Test {
protected:
    // The capsule reaches from the ground to 2 m, so a shot at height 1 meets its middle, and its
    // front surface lies at z = 9.7.
    void SetUp() override {
        GameObject* p = world.createObject("Player");
        p->transform()->setPosition({0.f, 0.f, 10.f});
        auto* body = p->addComponent<CapsuleCollider>();
        body->radius = 0.3f;
        body->height = 2.f;
        body->center = {0.f, 1.f, 0.f};
        body->rebuild();
        player = p->addComponent<PlayerCharacter>();

        // The shooter's arm sticks out between the muzzle and the player.
        shooter = world.createObject("Shooter");
        GameObject* arm = world.createObject("Shooter Arm", shooter->transform());
        // The arm's box spans z = 0.75 to 1.25 at the muzzle's height, so a shot that did not skip
        // its shooter would end within the first four frames.
        arm->transform()->setPosition({0.f, 1.f, 1.f});
        auto* armBox = arm->addComponent<BoxCollider>();
        armBox->size = {0.5f, 0.5f, 0.5f};
        armBox->rebuild();

        blow.damageValue = 25;
    }

    // A shot leaving the muzzle at (0, 1, 0) toward +z, with a flash among its children.
    EnemyProjectile* fire(float speed = 20.f, float lifetime = 3.f) {
        GameObject* shot = world.createObject("Bullet");
        shot->transform()->setPosition({0.f, 1.f, 0.f});
        auto* projectile = shot->addComponent<EnemyProjectile>();
        projectile->speed = speed;
        projectile->lifetime = lifetime;
        GameObject* flash = world.createObject("Flash", shot->transform());
        flash->addComponent<Light>();
        flash->addComponent<AudioSource>()->clip = AssetRef{"audio/shot.wav"};
        muzzleFlash = flash->addComponent<MuzzleFlash>();
        muzzleFlash->flashSeconds = 0.06f;
        muzzleFlash->lingerSeconds = 0.5f;
        // Launching comes last, when speed, lifetime and the flash child are already in place. The
        // muzzleFlash member points at the flash of the latest call.
        projectile->launch(blow, shooter);
        return projectile;
    }
    void frames(int n) { world.runFrames(n, kFrame); }

    World world;
    PlayerCharacter* player = nullptr;
    GameObject* shooter = nullptr;
    MuzzleFlash* muzzleFlash = nullptr;
    DamageInfo blow;
};

TEST_F(EnemyProjectileTest, FliesThroughItsShooterAndHurtsThePlayerOnceThenGoes) {
    Ref<GameObject> shot = fire()->gameObject();
    frames(10);
    ASSERT_TRUE(shot);
    EXPECT_NEAR(shot->transform()->position().z, 4.f, 0.05f) << "straight on at 20 m/s, past the shooter's arm";
    EXPECT_EQ(player->currentHealth, 100.f);
    // The capsule's front is 9.7 / 0.4 = 24.25 frames away, so the hit falls in about the 25th
    // frame and the remaining frames show that no second blow follows.
    frames(30);
    EXPECT_FALSE(shot) << "removed at the hit";
    EXPECT_EQ(player->hitsTaken(), 1);
    EXPECT_EQ(player->currentHealth, 75.f) << "the shooter's blow";
}

TEST_F(EnemyProjectileTest, AWallOrTheEndOfItsLifetimeEndsItWithoutHarm) {
    struct Case {
        const char* what;
        bool wall;
        float lifetime;
        int framesToGo;
    };
    // The wall's near face is at z = 4.9, and 4.9 / 0.4 = 12.25 puts the hit in the 13th frame. A
    // lifetime of 0.2 s is ten frames, with one more allowed for the removal.
    const Case cases[] = {
        {"a wall before the player", true, 3.f, 13},
        {"lifetime over before it arrives", false, 0.2f, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* wall = nullptr;
        if (c.wall) {
            wall = world.createObject("Wall");
            wall->transform()->setPosition({0.f, 1.f, 5.f});
            auto* box = wall->addComponent<BoxCollider>();
            box->size = {4.f, 3.f, 0.2f};
            box->rebuild();
        }
        Ref<GameObject> shot = fire(20.f, c.lifetime)->gameObject();
        frames(c.framesToGo - 2);
        EXPECT_TRUE(shot);
        frames(2);
        EXPECT_FALSE(shot);
        // Fifty frames would carry a surviving shot 20 m, well past the player, so a late hit
        // would show here.
        frames(50);
        EXPECT_EQ(player->hitsTaken(), 0);
        if (wall) world.destroy(wall);
        frames(1);
    }
}

TEST_F(EnemyProjectileTest, TheMuzzleFlashStaysAtTheMuzzleFlashesBrieflyAndGoesAfterItsSound) {
    fire();
    Ref<GameObject> flash = muzzleFlash->gameObject();
    frames(1);
    ASSERT_TRUE(flash);
    EXPECT_TRUE(muzzleFlash->flashing());
    EXPECT_TRUE(flash->getComponent<Light>()->enabled());
    // Six frames, 0.12 s, have now passed: beyond the 0.06 s flash but within the 0.5 s linger, so
    // the light is off while the object remains.
    frames(5);
    EXPECT_NEAR(flash->transform()->position().z, 0.f, 1e-4f) << "left behind by the shot";
    EXPECT_FALSE(flash->getComponent<Light>()->enabled());
    // At 31 frames, 0.62 s, even flash and linger added together (0.56 s) are over.
    frames(25);
    EXPECT_FALSE(flash);
}

}  // namespace
