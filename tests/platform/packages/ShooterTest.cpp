// The player's shooter package in a physics world: hit-scan shots reaching damage receivers,
// the magazine, fire rate and reload, the bullet boost, the shotgun's pellets, the rocket's
// blast and the axe's swing; the feel of a shot (muzzle flash, sound) and the input that fires,
// aims and crouches.

#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/packages/character/AmmoStore.h"
#include "platform/packages/character/DamageReceiver.h"
#include "platform/packages/character/Firearm.h"
#include "platform/input/Input.h"
#include "platform/packages/character/MeleeWeapon.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/packages/character/Rocket.h"
#include "platform/packages/character/RocketLauncher.h"
#include "platform/packages/character/Shooter.h"
#include "platform/packages/character/ShooterMeleeInput.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsService.h"
#include "tests/support/StaticBox.h"

namespace {

using namespace platform;

// A body-part relay as the enemies carry it: it records the blows and blasts it is sent.
class BodyPartProbe : public Component {
public:
    std::vector<int> blasts;
    std::vector<int> blows;
    std::vector<std::string> attackers;
    void OnBlast(int damage) { blasts.push_back(damage); }
    void OnReceiveAttack(Object* from) {
        auto* weapon = dynamic_cast<MeleeWeapon*>(from);
        // ASSERT_NE returns from the handler, so a blow sent by anything but a MeleeWeapon fails
        // the test and leaves both lists as they were.
        ASSERT_NE(weapon, nullptr);
        blows.push_back(weapon->damage.damageValue);
        attackers.push_back(weapon->attacker()->name());
    }
};

// The platform does not know this type, so the blast and the blow reach it through the method
// names registered here. Renaming one of the strings would cut the probe off.
GLOAM_COMPONENT(BodyPartProbe, Component) {
    t.method("OnBlast", &BodyPartProbe::OnBlast);
    t.method("OnReceiveAttack", &BodyPartProbe::OnReceiveAttack);
}

// Waits are counted in frames of this length: 5 frames make up the gun's 0.1 s fire rate and 50
// its 1 s reload.
constexpr float kFrame = 0.02f;

// A player at the origin with an ammunition store, a shooter and a handgun as a child object. The
// gun starts loaded but not in hand, so a test that fires through the shooter calls SetRightWeapon
// first. Targets write what they receive into hits and struck.
class ShooterTest : public ::testing::Test {
protected:
    ShooterTest() {
        world.service<PhysicsService>();
        player = world.createObject("Player");
        store = player->addComponent<AmmoStore>();
        shooter = player->addComponent<Shooter>();
        gunObject = world.createObject("Handgun", player->transform());
        gun = gunObject->addComponent<Firearm>();
        gun->magazineSize = 3;
        gun->ammoCount = 3;
        gun->fireRate = 0.1f;
        gun->reloadTime = 1.f;
        gun->damage = 25;
        // The flag is static and outlives each fixture, so a shot fired in an earlier test would
        // otherwise still show here.
        Shooter::shotFired = false;
        world.runFrames(1, kFrame);
    }

    // Puts a sphere collider and a probe on a new object, or on the one passed as 'on'. In that
    // case the name goes unused and the given object is moved to 'at'. No tick is run, so callers
    // tick the world themselves before they strike.
    template <class Probe>
    Probe* sphere(const char* name, glm::vec3 at, float radius, GameObject* on = nullptr) {
        GameObject* g = on ? on : world.createObject(name);
        g->transform()->setPosition(at);
        auto* c = g->addComponent<SphereCollider>();
        c->radius = radius;
        // The radius changes after the collider was added, so the shape is rebuilt to take the new
        // size.
        c->rebuild();
        return g->addComponent<Probe>();
    }

    // A target 10 m down the aim axis (+z) that reports each hit's damage.
    GameObject* target(const char* name, glm::vec3 at, glm::vec3 size = {2, 2, 1}) {
        GameObject* g = world.createObject(name);
        g->transform()->setPosition(at);
        auto* c = g->addComponent<BoxCollider>();
        c->size = size;
        c->rebuild();
        // The listener keeps the name as a bare pointer for as long as the receiver lives, so pass
        // string literals. It appends to both lists together, which keeps struck[i] the name of
        // the target that took hits[i].
        g->addComponent<DamageReceiver>()->onReceiveDamage.addListener([this, name](const Arg& a) {
            ASSERT_EQ(a.kind, ArgKind::Int);
            hits.push_back(a.i);
            struck.push_back(name);
        });
        // The new target goes through one tick before it is returned, so a test can shoot at it
        // straight away.
        world.tick(kFrame);
        return g;
    }

    World world;
    GameObject* player = nullptr;
    AmmoStore* store = nullptr;
    Shooter* shooter = nullptr;
    GameObject* gunObject = nullptr;
    Firearm* gun = nullptr;
    std::vector<int> hits;
    std::vector<std::string> struck;
};

TEST_F(ShooterTest, AShotRaisesTheStruckReceiverWithTheDamageAndFlagsTheShot) {
    target("zombie", {0, 0, 10});
    shooter->SetRightWeapon(gunObject);
    ASSERT_TRUE(shooter->Shoot());
    EXPECT_EQ(hits, std::vector<int>{25});
    EXPECT_TRUE(Shooter::shotFired);
    EXPECT_EQ(gun->ammoCount, 2);
}

TEST_F(ShooterTest, AShotPastTheRangeOrBesideTheTargetHitsNothing) {
    target("far", {0, 0, 10});
    target("aside", {6, 0, 5});
    shooter->SetRightWeapon(gunObject);
    // The range ends 0.5 m short of the far target's near face. The other target spans x from 5 to
    // 7, well clear of a shot along x = 0.
    gun->range = 9.f;
    ASSERT_TRUE(shooter->Shoot());
    EXPECT_TRUE(hits.empty());
    // These 0.2 s outlast the fire rate, so the second shot is not held back.
    world.runFrames(10, kFrame);
    gun->range = 9.6f;  // the near face is at 9.5 m
    ASSERT_TRUE(shooter->Shoot());
    // The list covers both shots, so a single entry also shows that the target standing aside was
    // missed twice.
    EXPECT_EQ(hits.size(), 1u);
}

TEST_F(ShooterTest, UnarmedTheShooterNeitherFiresNorFlags) {
    target("zombie", {0, 0, 10});
    // The handgun exists as the player's child, but nothing has put it in the shooter's hand.
    EXPECT_FALSE(shooter->Shoot());
    EXPECT_TRUE(hits.empty());
    EXPECT_FALSE(Shooter::shotFired);
}

TEST_F(ShooterTest, AnObjectWithoutAFirearmLeavesTheHandEmptyWithAWarning) {
    GameObject* stick = world.createObject("Stick");
    LogCapture log;
    // The hand is filled first, so the null below shows that the unsuitable object displaced the
    // gun and that the hand was not merely empty from the start.
    shooter->SetRightWeapon(gunObject);
    shooter->SetRightWeapon(stick);
    EXPECT_EQ(shooter->rightWeapon(), nullptr);
    EXPECT_TRUE(log.contains("'Stick' has no Firearm"));
}

// The fire rate is the number of seconds between shots, not shots per second. The pull refused at
// 0.08 s does not restart the wait, since the one at 0.10 s fires.
TEST_F(ShooterTest, FireRateHoldsTheNextShotBackUntilItsTimeIsUp) {
    shooter->SetRightWeapon(gunObject);
    ASSERT_TRUE(shooter->Shoot());
    world.runFrames(4, kFrame);  // 0.08 s
    EXPECT_FALSE(shooter->Shoot());
    world.runFrames(1, kFrame);  // 0.10 s
    EXPECT_TRUE(shooter->Shoot());
}

TEST_F(ShooterTest, AnEmptyMagazineStopsFiringAndAReloadRefillsFromTheStoreAfterItsTime) {
    // The rounds are stored under 'Handgun', the same name the gun's object bears.
    store->add("Handgun", 5);
    shooter->SetRightWeapon(gunObject);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(shooter->Shoot());
        // Waiting out the fire rate after each shot leaves the empty magazine as the only reason
        // for the fourth pull to be refused.
        world.runFrames(5, kFrame);
    }
    EXPECT_FALSE(shooter->Shoot());
    ASSERT_TRUE(shooter->Reload());
    // At 0.98 s of the 1 s reload nothing has been loaded yet: the rounds arrive together at the
    // end, and the gun cannot fire before then.
    world.runFrames(49, kFrame);
    EXPECT_EQ(gun->ammoCount, 0);
    EXPECT_FALSE(shooter->Shoot());
    world.runFrames(1, kFrame);
    EXPECT_EQ(gun->ammoCount, 3);
    // Three of the five stored rounds went into the magazine, which leaves 2.
    EXPECT_EQ(store->count("Handgun"), 2);
    // The shooter's own counts are read after this call. currentAmmo is what the magazine holds,
    // and totalAmmo is what is left in the store, without the loaded rounds.
    shooter->UpdateTotalAmmo();
    EXPECT_EQ(shooter->currentAmmo, 3);
    EXPECT_EQ(shooter->totalAmmo, 2);
}

TEST_F(ShooterTest, AReloadLoadsOnlyWhatTheStoreHolds) {
    store->add("Handgun", 1);
    gun->ammoCount = 0;
    shooter->SetRightWeapon(gunObject);
    ASSERT_TRUE(shooter->Reload());
    world.runFrames(51, kFrame);
    EXPECT_EQ(gun->ammoCount, 1);
    EXPECT_EQ(store->count("Handgun"), 0);
    // The magazine is emptied again so that the refusal comes from the empty store and not from a
    // gun that already has a round loaded.
    gun->ammoCount = 0;
    EXPECT_FALSE(shooter->Reload());  // nothing left to load
}

TEST_F(ShooterTest, AStoreRemovedDuringTheReloadLoadsNothingAndSaysSo) {
    GameObject* crate = world.createObject("Crate");
    auto* crateStore = crate->addComponent<AmmoStore>();
    crateStore->add("Handgun", 5);
    gun->ammoCount = 0;
    // The gun is handed the crate's store directly, so the store can vanish while the player's own
    // stays in place.
    ASSERT_TRUE(gun->Reload(crateStore));
    world.destroy(crate);
    LogCapture log;
    // The reload time passes with the store gone. The gun has to notice this when it comes to
    // load, end the reload and leave the magazine at 0.
    world.runFrames(51, kFrame);
    EXPECT_FALSE(gun->isReloading());
    EXPECT_EQ(gun->ammoCount, 0);
    EXPECT_TRUE(log.contains("firearm 'Handgun': its ammunition store went away", LogLevel::Warning));
}

TEST_F(ShooterTest, TheBulletBoostFiresWithoutDrawingTheMagazine) {
    shooter->SetRightWeapon(gunObject);
    shooter->infiniteAmmo = true;
    // Five shots are more than the magazine of three could give, and the count still reads 3
    // afterwards.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(shooter->Shoot());
        world.runFrames(5, kFrame);
    }
    EXPECT_EQ(gun->ammoCount, 3);
}

TEST_F(ShooterTest, TheShotgunSpreadsItsPelletsWithinItsCone) {
    // The wall's edge is just outside the 10 degree cone (tan 10 * 9.5 m = 1.68 m), so a
    // pellet that misses the wall and the core flew outside the cone.
    target("wall", {0, 0, 10}, {3.4f, 3.4f, 1});
    // The core stands in front of the wall and is 0.25 m to each side at 8.75 m, so it catches
    // pellets within about 1.6 degrees of the axis. The rest fly on to the wall, and each pellet
    // adds one entry to hits.
    target("core", {0, 0, 9}, {0.5f, 0.5f, 1});
    gun->pellets = 8;
    gun->spreadAngle = 10.f;
    shooter->SetRightWeapon(gunObject);
    ASSERT_TRUE(shooter->Shoot());
    EXPECT_EQ(hits.size(), 8u);
    EXPECT_LT(std::count(struck.begin(), struck.end(), "core"), 8);  // they do spread
    EXPECT_EQ(gun->ammoCount, 2);  // one shell for the whole spread
}

TEST_F(ShooterTest, AmmoStoreRefusesNegativeAmountsAndListsNewNames) {
    LogCapture log;
    store->add("Shotgun", -4);
    EXPECT_EQ(store->count("Shotgun"), 0);
    EXPECT_TRUE(log.contains("refused to add -4 rounds of 'Shotgun'"));
    store->add("Flare Gun", 2);
    EXPECT_EQ(store->count("Flare Gun"), 2);
    // Asking for 5 when only 2 are held hands over those 2. A name the store has never seen counts
    // as 0 and is no error.
    EXPECT_EQ(store->take("Flare Gun", 5), 2);
    EXPECT_EQ(store->count("Unknown"), 0);
    EXPECT_EQ(store->take("Unknown", 5), 0);
}

TEST_F(ShooterTest, TheRocketBlastSendsEachColliderInItsRadiusTheBlastOnceAndIsGone) {
    GameObject* launcherObject = world.createObject("RPG", player->transform());
    auto* launcher = launcherObject->addComponent<RocketLauncher>();
    launcher->ammoCount = 1;
    launcher->rocketSpeed = 50.f;
    launcher->blastRadius = 3.f;
    GameObject* wall = target("wall", {0, 0, 10});
    // From a burst at the wall's near face, z = 9.5, this sphere's surface is about 1.6 m away and
    // the far one's about 5.5 m, on either side of the 3 m radius.
    auto* nearPart = sphere<BodyPartProbe>("near", {2, 0, 9}, 0.5f);
    auto* farPart = sphere<BodyPartProbe>("far", {6, 0, 9}, 0.5f);
    world.tick(kFrame);

    shooter->SetRightWeapon(launcherObject);
    ASSERT_TRUE(shooter->Shoot());
    EXPECT_TRUE(hits.empty());  // in flight: 10 m at 50 m/s takes 0.2 s
    // After 8 frames the rocket has flown about 8 m, short of the face at 9.5 m; the 3 frames that
    // follow take it past.
    world.runFrames(8, kFrame);
    EXPECT_TRUE(hits.empty());
    world.runFrames(3, kFrame);
    // The test sets no damage on the launcher, so 100 is its default. The wall that was struck and
    // the part beside it each get the blast once, not once for the impact and again for the
    // radius.
    EXPECT_EQ(hits, std::vector<int>{100});
    EXPECT_EQ(nearPart->blasts, std::vector<int>{100});
    EXPECT_TRUE(farPart->blasts.empty());
    EXPECT_TRUE(world.findObjectsOfType<Rocket>().empty());
    EXPECT_NE(wall, nullptr);
}

TEST_F(ShooterTest, ARocketThatMeetsNothingBurstsAtTheEndOfItsRange) {
    auto* rocketObject = world.createObject("rocket");
    auto* rocket = rocketObject->addComponent<Rocket>();
    rocket->speed = 10.f;
    rocket->maxDistance = 1.f;
    // The rocket covers 0.2 m per frame: 0.8 m after 4 frames, still inside its range of 1 m, and
    // past the limit by the sixth.
    world.runFrames(4, kFrame);
    EXPECT_FALSE(rocket->exploded());
    world.runFrames(2, kFrame);
    // The burst removes the rocket, so the world is searched for one and the old pointer is not
    // used again.
    EXPECT_TRUE(world.findObjectsOfType<Rocket>().empty());
}

TEST_F(ShooterTest, TheAxeDeliversItsBlowAndAttackerToWhatItMeetsButNotItsWielder) {
    // The probe sits on the player itself, at the centre of the swing. It is well within reach, so
    // only the owner set below keeps it from being struck.
    auto* self = sphere<BodyPartProbe>("Player", {0, 0, 0}, 0.4f, player);
    GameObject* axeObject = world.createObject("Axe", player->transform());
    auto* axe = axeObject->addComponent<MeleeWeapon>();
    axe->owner = player;
    axe->hitRadius = 1.5f;
    axe->damage.damageValue = 40;
    auto* part = sphere<BodyPartProbe>("head", {0, 0, 1}, 0.3f);
    auto* awayPart = sphere<BodyPartProbe>("away", {0, 0, 5}, 0.3f);
    world.tick(kFrame);

    // Swing returns the number of things struck. The head's surface is 0.7 m from the axe, inside
    // the 1.5 m reach, while the other part's is 4.7 m away.
    EXPECT_EQ(axe->Swing(), 1);
    EXPECT_EQ(part->blows, std::vector<int>{40});
    EXPECT_EQ(part->attackers, std::vector<std::string>{"Player"});
    EXPECT_EQ(axe->damage.sender.get(), player->transform());
    EXPECT_TRUE(awayPart->blows.empty());
    EXPECT_TRUE(self->blows.empty());
}

TEST_F(ShooterTest, AShotFlashesTheMuzzleForItsMomentAndPlaysTheShotSound) {
    GameObject* flash = world.createObject("Muzzle Flash", gunObject->transform());
    flash->setActive(false);
    gun->muzzleFlash = flash;
    gun->muzzleFlashTime = 0.05f;
    auto* source = player->addComponent<AudioSource>();
    gun->shotSource = source;
    AudioMixer& mixer = world.service<AudioService>().mixer();
    world.tick(kFrame);
    // Sounds are counted against this baseline, so the checks do not depend on what else may be
    // playing.
    const auto quiet = mixer.playingCount();

    shooter->SetRightWeapon(gunObject);
    ASSERT_TRUE(shooter->Shoot());
    EXPECT_TRUE(flash->activeSelf());
    EXPECT_EQ(mixer.playingCount(), quiet + 1);
    world.runFrames(2, kFrame);  // 0.04 s
    EXPECT_TRUE(flash->activeSelf());
    world.tick(kFrame);  // 0.06 s
    EXPECT_FALSE(flash->activeSelf());

    world.runFrames(5, kFrame);
    ASSERT_TRUE(shooter->Shoot());
    // The flash is a child of the gun, so hiding the gun hides it without clearing its own active
    // flag. Unless the gun switches that flag off as it is put away, the flash would show again
    // the next time the gun comes out.
    gunObject->setActive(false);  // put away mid-flash
    gunObject->setActive(true);
    EXPECT_FALSE(flash->activeSelf());
}

// The arms show the weapon in hand: its number picks the equip and idle clips while it is out, a
// shot and a reload play from their start, and a dry click or a second gun put away leaves them be.
TEST_F(ShooterTest, TheWeaponInHandDrivesTheArms) {
    GameObject* armsObject = world.createObject("Arms", player->transform());
    // The arms are asleep while the controller is assigned, so the animator already has it when
    // the object wakes.
    armsObject->setActive(false);
    auto* arms = armsObject->addComponent<Animator>();
    arms->controller = AssetRef{"animators/arms.json"};
    armsObject->setActive(true);
    // The values are the animator to drive, the number this weapon sends it as 'Weapon', and the
    // states for a shot and a reload.
    gun->animation = {arms, 1.f, "HandgunFire", "HandgunReload"};
    GameObject* axeObject = world.createObject("Axe", player->transform());
    auto* axe = axeObject->addComponent<MeleeWeapon>();
    axe->animation = {arms, 5.f, "AxeSwing", ""};
    axeObject->setActive(false);
    // The gun was already out before it had arms to drive, so it is put away and brought out again
    // to pass on its number.
    gunObject->setActive(false);
    gunObject->setActive(true);
    world.tick(kFrame);
    EXPECT_EQ(arms->getFloat("Weapon"), 1.f);

    shooter->SetRightWeapon(gunObject);
    ASSERT_TRUE(shooter->Shoot());
    world.runFrames(4, kFrame);  // past the fade in
    EXPECT_TRUE(arms->isInState(0, "HandgunFire"));
    world.runFrames(20, kFrame);
    EXPECT_TRUE(arms->isInState(0, "Idle"));

    gun->ammoCount = 0;
    // The 0.2 s wait rules out the fire rate, so the pull below is refused for want of rounds.
    world.runFrames(10, kFrame);
    EXPECT_FALSE(shooter->Shoot());  // dry
    world.tick(kFrame);
    EXPECT_TRUE(arms->isInState(0, "Idle"));
    store->add("Handgun", 10);
    ASSERT_TRUE(gun->Reload(store));
    world.runFrames(4, kFrame);  // past the fade in
    EXPECT_TRUE(arms->isInState(0, "HandgunReload"));

    axeObject->setActive(true);  // the axe comes out before the gun goes away
    // The axe has already set the number to 5. The gun must not clear a number that is no longer
    // its own, while the axe, put away last, does bring it back to 0.
    gunObject->setActive(false);
    EXPECT_EQ(arms->getFloat("Weapon"), 5.f);
    axe->Swing();
    world.runFrames(4, kFrame);  // past the fade in
    EXPECT_TRUE(arms->isInState(0, "AxeSwing"));
    axeObject->setActive(false);
    EXPECT_EQ(arms->getFloat("Weapon"), 0.f);
}

// A pull on an empty magazine is heard, at the gun's pace while the trigger stays held, and is no
// shot: nothing leaves the barrel and the hunters hear no gunfire.
TEST_F(ShooterTest, AnEmptyGunClicksDryAtItsFireRateInsteadOfFiring) {
    target("zombie", {0, 0, 10});
    auto* source = player->addComponent<AudioSource>();
    gun->shotSource = source;
    gun->shotClip = {};  // only the dry click can sound
    gun->fireRate = 0.5f;
    gun->ammoCount = 0;
    AudioMixer& mixer = world.service<AudioService>().mixer();
    world.tick(kFrame);
    const auto quiet = mixer.playingCount();

    shooter->SetRightWeapon(gunObject);
    EXPECT_FALSE(shooter->Shoot());
    EXPECT_EQ(mixer.playingCount(), quiet + 1);
    // The trigger is pulled on every frame. These refused pulls must not push the next click back,
    // which is due 0.5 s after the first.
    for (int i = 0; i < 24; ++i) {  // held for 0.48 s: the click (0.1 s) is over, no other begins
        world.tick(kFrame);
        EXPECT_FALSE(shooter->Shoot());
    }
    EXPECT_EQ(mixer.playingCount(), quiet);
    world.tick(kFrame);  // 0.5 s
    EXPECT_FALSE(shooter->Shoot());
    EXPECT_EQ(mixer.playingCount(), quiet + 1);
    EXPECT_TRUE(hits.empty());
    EXPECT_FALSE(Shooter::shotFired);
}

// The HUD's marker hears of a shot that handed damage on, once per shot.
TEST_F(ShooterTest, OnHitIsRaisedOncePerShotThatDamagesAReceiver) {
    int raised = 0;
    gun->onHit.addListener([&](const Arg&) { ++raised; });
    target("zombie", {0, 0, 10});
    // Clears the counter, waits 0.2 s so the fire rate cannot interfere, fires once and returns
    // how often onHit was raised by that shot alone.
    auto shot = [&](int pellets) {
        raised = 0;
        gun->pellets = pellets;
        world.runFrames(10, kFrame);
        // The argument spares the magazine: four shots are fired in this test from a magazine of
        // three.
        EXPECT_TRUE(gun->Shoot(true));
        return raised;
    };
    EXPECT_EQ(shot(1), 1) << "a bullet on the target";
    EXPECT_EQ(shot(8), 1) << "eight pellets on the target";
    // One bullet and eight pellets each dealt their damage, although onHit was raised only once
    // for each shot.
    EXPECT_EQ(hits.size(), 9u);
    // Half a turn about y points the gun down -z, away from the target.
    gunObject->transform()->setRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    EXPECT_EQ(shot(1), 0) << "a shot into the open";
    gunObject->transform()->setRotation(glm::quat(1, 0, 0, 0));
    // The wall stands at 5 m, between the gun and the target at 10 m, so the shot ends on
    // something that has no receiver to damage.
    test_support::staticBox(world, "wall", {0, 0, 5}, {3, 3, 0.5f});
    EXPECT_EQ(shot(1), 0) << "a wall without a receiver in the way";
}

TEST_F(ShooterTest, TheInputFiresAimsAndCrouches) {
    player->addComponent<CharacterController>();
    auto* character = player->addComponent<PlayerCharacter>();
    auto* input = player->addComponent<ShooterMeleeInput>();
    input->aimHoldTime = 0.5f;
    Input& buttons = world.service<Input>();
    world.tick(kFrame);

    buttons.pressButton("Aim");
    world.tick(kFrame);
    EXPECT_FALSE(character->isAiming) << "no aiming with empty hands";

    // The aim button is still held from before, so aiming starts as soon as there is a gun in
    // hand, with no new press.
    shooter->SetRightWeapon(gunObject);
    world.tick(kFrame);
    EXPECT_TRUE(character->isAiming);
    EXPECT_TRUE(gun->isAiming);
    buttons.releaseButton("Aim");
    world.tick(kFrame);
    EXPECT_FALSE(character->isAiming);
    EXPECT_FALSE(gun->isAiming);

    buttons.pressButton("Fire");
    world.tick(kFrame);
    buttons.releaseButton("Fire");
    EXPECT_EQ(gun->ammoCount, 2);
    // The shot sets the timer to the full aimHoldTime, and the countdown starts on the next frame:
    // 24 frames leave about 0.02 s and the 25th ends the pose.
    EXPECT_FLOAT_EQ(character->aimTimer(), 0.5f);
    world.runFrames(24, kFrame);  // 0.48 s after the shot
    EXPECT_TRUE(gun->isAiming) << "the aim pose holds a moment after a shot";
    world.tick(kFrame);
    EXPECT_EQ(character->aimTimer(), 0.f);
    EXPECT_FALSE(gun->isAiming);

    buttons.pressButton("Crouch");
    world.runFrames(3, kFrame);
    EXPECT_TRUE(character->isCrouching) << "one press, one toggle";
    buttons.releaseButton("Crouch");
    // A frame with the button up has to pass, so that the next press counts as a new one.
    world.tick(kFrame);
    buttons.pressButton("Crouch");
    world.tick(kFrame);
    EXPECT_FALSE(character->isCrouching);
}

}  // namespace
