// The player's weapon inventory on a player built in code: the start weapon, cycling through
// the collected guns, the 0.5 s equip time, requests from the inventory panel, the
// rocket-launcher hand-off through the store, and what each routine does to the buttons and
// pictures.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "inventory/WeaponInventory.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/packages/character/AmmoStore.h"
#include "platform/packages/character/RocketLauncher.h"
#include "platform/store/StoredPreferences.h"
#include "platform/ui/Image.h"

namespace {

using gloam::PickGun;
using gloam::WeaponInventory;
using platform::Firearm;

// Stands in for the level controller and counts close requests. The weapons are given only its
// game object, so the count shows whether a request got through to a component there.
class ControllerProbe : public platform::Component {
public:
    int closes = 0;
    void InventoryClose() { ++closes; }
};

// Registers InventoryClose under its name, which lets it be called on the object without the
// caller knowing this type.
GLOAM_COMPONENT(ControllerProbe, platform::Component) { t.method("InventoryClose", &ControllerProbe::InventoryClose); }

// At 0.02 s a frame, 25 frames make the 0.5 s equip time and 50 frames make one second; the frame
// counts in the tests rest on this.
constexpr float kFrame = 0.02f;

class WeaponInventoryTest : public ::testing::Test {
protected:
    WeaponInventoryTest() {
        // The preferences are one shared store, so a value left by an earlier test, such as a
        // pending "RpgAd", would otherwise equip the launcher here.
        store().deleteAll();
        player = world.createObject("Player");
        player->setTag("Player");
        ammo = player->addComponent<platform::AmmoStore>();
        shooter = player->addComponent<platform::Shooter>();
        input = player->addComponent<platform::ShooterMeleeInput>();
        weapons = player->addComponent<WeaponInventory>();
        weapons->HandGun = gun("Handgun");
        weapons->Rifle = gun("Assault Rifle");
        weapons->Shotgun = gun("Shotgun");
        // The launcher is built by hand because gun() adds a plain Firearm. It gets no weaponName,
        // and inHand() still reports "RPG" because it reads the object's name.
        auto* rpgObject = world.createObject("RPG", player->transform());
        weapons->RPG = rpgObject->addComponent<platform::RocketLauncher>();
        aim = world.createObject("Aim Button");
        reload = world.createObject("Reload Button");
        weapons->AimButton = aim;
        weapons->ReloadButton = reload;
        weapons->ShooterManager = shooter;
        controller = world.createObject("Level Controller")->addComponent<ControllerProbe>();
        weapons->gameController = controller->gameObject();
        placeholder = world.createObject("Guns Place Holder")->addComponent<platform::Image>();
        shootButton = world.createObject("Shoot Button")->addComponent<platform::Image>();
        weapons->GunsPlaceHolderImage = placeholder;
        weapons->ShootButtonImage = shootButton;
        weapons->handsImage.path = "ui/hands.png";
        weapons->meleeImage.path = "ui/axe.png";
        weapons->handGunImage.path = "ui/handgun.png";
        weapons->RifleImage.path = "ui/rifle.png";
        weapons->ShotGunImage.path = "ui/shotgun.png";
        weapons->RPGImage.path = "ui/rpg.png";
        weapons->ShootImage.path = "ui/shoot.png";
        weapons->FistImage.path = "ui/fist.png";
        // Matches neither the shoot nor the fist picture, so a test that finds one of those knows
        // a routine put it there.
        shootButton->sprite.path = "ui/start.png";
    }
    ~WeaponInventoryTest() override { store().deleteAll(); }

    static platform::StoredPreferences& store() { return platform::StoredPreferences::shared(); }
    void frames(int n) { world.runFrames(n, kFrame); }
    // Past the start call and the equip time of the start weapon.
    void settle() { frames(80); }

    // One name serves both the object, which inHand() and shownGuns() report, and weaponName. The
    // ammo test adds its rounds under the same "Handgun".
    Firearm* gun(const char* name) {
        auto* f = world.createObject(name, player->transform())->addComponent<Firearm>();
        f->weaponName = name;
        return f;
    }
    std::string inHand() const {
        const Firearm* f = shooter->rightWeapon();
        return f ? f->gameObject()->name() : "empty hands";
    }
    // Lists the guns whose own object is active, in the fixed order handgun, rifle, shotgun,
    // launcher. All four must be set, so a test that nulls one has to use inHand() instead.
    std::vector<std::string> shownGuns() const {
        std::vector<std::string> out;
        for (const Firearm* f : {weapons->HandGun.get(), weapons->Rifle.get(), weapons->Shotgun.get(), weapons->RPG.get()})
            if (f->gameObject()->activeSelf()) out.push_back(f->gameObject()->name());
        return out;
    }

    // Owns the objects and components that the raw pointers below refer to; they are valid only as
    // long as it lives.
    platform::World world;
    platform::GameObject* player = nullptr;
    platform::AmmoStore* ammo = nullptr;
    platform::Shooter* shooter = nullptr;
    platform::ShooterMeleeInput* input = nullptr;
    WeaponInventory* weapons = nullptr;
    platform::GameObject* aim = nullptr;
    platform::GameObject* reload = nullptr;
    ControllerProbe* controller = nullptr;
    platform::Image* placeholder = nullptr;
    platform::Image* shootButton = nullptr;
};

// A start choice and the name inHand() must give once the equip time is over.
struct StartCase {
    PickGun start;
    const char* inHand;
};

class StartWeapon : public WeaponInventoryTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartWeapon, IsEquippedOneSecondAfterStart) {
    // Has to be set before the first frame, since start runs in that frame.
    weapons->PickGunFromStart = GetParam().start;
    frames(1);                                                 // start runs at 0.02 s
    shooter->SetRightWeapon(weapons->Shotgun->gameObject());  // something to take away
    frames(49);                                                // 1.00 s
    EXPECT_EQ(inHand(), "Shotgun");
    frames(1);  // 1.02 s: a gun is in hand at once, empty hands wait out the equip time
    // The two choices that end in empty hands differ here: with none the shotgun stays until the
    // equip time has passed, while with axe the hand is already empty at 1.02 s.
    EXPECT_EQ(inHand(), GetParam().start == PickGun::none ? "Shotgun" : GetParam().inHand);
    // 25 more frames are 0.5 s, ending at 1.52 s, when the button must accept presses again.
    frames(25);
    EXPECT_EQ(inHand(), GetParam().inHand);
    EXPECT_TRUE(weapons->ActiveButton);
}

INSTANTIATE_TEST_SUITE_P(WeaponInventory, StartWeapon,
                         ::testing::Values(StartCase{PickGun::none, "empty hands"}, StartCase{PickGun::HandGun, "Handgun"},
                                           StartCase{PickGun::Rifle, "Assault Rifle"},
                                           StartCase{PickGun::ShotGun, "Shotgun"}, StartCase{PickGun::axe, "empty hands"}));

// The number of collected guns and what must be in hand after each press, in order.
struct CycleCase {
    int currentGuns;
    std::vector<std::string> cycle;
};

class WeaponCycle : public WeaponInventoryTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(WeaponCycle, FollowsTheCollectedGuns) {
    weapons->currentGuns = GetParam().currentGuns;
    // Settling takes 80 frames, 1.6 s. The start weapon begins at 1.02 s and is done by 1.52 s, so
    // the first press below isn't ignored.
    settle();
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < GetParam().cycle.size(); ++i) {
        weapons->PickWeapon();
        // One frame more than the 25 of the equip time; a press made sooner would be ignored and
        // shift the rest of the sequence.
        frames(26);
        seen.push_back(inHand());
    }
    EXPECT_EQ(seen, GetParam().cycle);
}

// The fifth press in the first two cases shows the cycle wrapping from empty hands back to the
// handgun. Two and three collected guns expect the same steps, and with none collected the
// launcher alternates with empty hands.
INSTANTIATE_TEST_SUITE_P(
    WeaponInventory, WeaponCycle,
    ::testing::Values(CycleCase{2, {"Handgun", "Assault Rifle", "RPG", "empty hands", "Handgun"}},
                      CycleCase{3, {"Handgun", "Assault Rifle", "RPG", "empty hands", "Handgun"}},
                      CycleCase{0, {"RPG", "empty hands", "RPG", "empty hands"}}));

TEST_F(WeaponInventoryTest, APressDuringTheEquipTimeIsIgnored) {
    weapons->currentGuns = 2;
    settle();
    weapons->PickWeapon();
    frames(24);  // 0.48 s
    weapons->PickWeapon();
    // Still 1 from the first press: an ignored press must not advance Count, or the next accepted
    // one would skip a weapon.
    EXPECT_EQ(weapons->Count, 1);
    frames(1);  // 0.5 s: the routine ends
    EXPECT_TRUE(weapons->ActiveButton);
    weapons->PickWeapon();
    EXPECT_EQ(weapons->Count, 2);
    EXPECT_EQ(inHand(), "Assault Rifle");
}

TEST_F(WeaponInventoryTest, AGunRoutineSetsTheHandAtOnceAndShowsTheModelAfterTheEquipTime) {
    ammo->add("Handgun", 30);
    settle();
    weapons->HandGunEquipButton();
    EXPECT_EQ(inHand(), "Handgun");
    EXPECT_TRUE(shownGuns().empty());
    EXPECT_TRUE(aim->activeSelf());
    EXPECT_TRUE(reload->activeSelf());
    EXPECT_EQ(shootButton->sprite.path, "ui/shoot.png");
    EXPECT_EQ(placeholder->sprite.path, "ui/hands.png");  // pictures of weapons only in story mode
    frames(24);
    EXPECT_TRUE(shownGuns().empty());
    // The handgun has been in hand since the request, yet at 0.48 s a shot must still be refused;
    // one frame later it succeeds.
    EXPECT_FALSE(shooter->Shoot());
    frames(1);
    EXPECT_EQ(shownGuns(), std::vector<std::string>{"Handgun"});
    EXPECT_EQ(shooter->totalAmmo, 30);
    EXPECT_TRUE(shooter->Shoot());
}

TEST_F(WeaponInventoryTest, TheShotgunAfterEmptyHandsKeepsTheFistOnTheShootButton) {
    settle();
    weapons->ShotGunEquipButton();
    frames(26);
    EXPECT_EQ(inHand(), "Shotgun");
    // The fist came from settling with empty hands. The handgun's routine replaces it with the
    // shoot picture, but the shotgun's leaves it alone.
    EXPECT_EQ(shootButton->sprite.path, "ui/fist.png");
}

TEST_F(WeaponInventoryTest, InStoryModeThePlaceholderShowsTheWeaponAndThePanelStaysOpen) {
    weapons->storyMode = true;
    settle();
    weapons->RifleEquipButton();
    EXPECT_EQ(placeholder->sprite.path, "ui/rifle.png");
    frames(26);
    weapons->RPGEquipButton();
    EXPECT_EQ(placeholder->sprite.path, "ui/rpg.png");
    // Two requests were made and neither closed the panel; outside story mode each would have
    // added one.
    EXPECT_EQ(controller->closes, 0);
}

TEST_F(WeaponInventoryTest, RequestingTheWeaponInHandStartsNothingButStillClosesThePanel) {
    settle();
    weapons->HandGunEquipButton();
    frames(26);
    // Fixes the base count, so the 2 below can only come from the repeated request.
    ASSERT_EQ(controller->closes, 1);
    weapons->HandGunEquipButton();
    EXPECT_EQ(shownGuns(), std::vector<std::string>{"Handgun"});  // a routine would hide it first
    EXPECT_EQ(controller->closes, 2);
}

TEST_F(WeaponInventoryTest, EmptyHandsPutTheWeaponAwayAfterTheEquipTime) {
    weapons->PickGunFromStart = PickGun::Rifle;
    settle();
    // Aiming, strafing and the aim timer are set to values the routine must undo, so the checks at
    // the end can't pass on defaults.
    weapons->Rifle->setAiming(true);
    input->isStrafing = true;
    input->aimTimer = 5.f;
    weapons->currentGuns = 0;
    weapons->Count = -1;
    weapons->PickWeapon();  // Count 0: empty hands
    // The buttons and the picture change at the press itself, while the rifle stays in hand for
    // the full 25 frames.
    EXPECT_FALSE(aim->activeSelf());
    EXPECT_FALSE(reload->activeSelf());
    EXPECT_EQ(shootButton->sprite.path, "ui/fist.png");
    EXPECT_EQ(inHand(), "Assault Rifle");
    frames(24);
    EXPECT_EQ(inHand(), "Assault Rifle");
    frames(1);
    EXPECT_EQ(inHand(), "empty hands");
    EXPECT_FALSE(weapons->Rifle->isAiming);
    EXPECT_TRUE(shownGuns().empty());
    EXPECT_FALSE(input->isStrafing);
    EXPECT_EQ(input->aimTimer, 0.f);
}

TEST_F(WeaponInventoryTest, TheRocketLauncherRewardEquipsOnceAndIsClearedInTheSameFrame) {
    // Starting with the handgun makes the switch to the launcher visible.
    weapons->PickGunFromStart = PickGun::HandGun;
    settle();
    store().setInt("RpgAd", 1);
    frames(1);
    EXPECT_EQ(inHand(), "RPG");
    EXPECT_EQ(store().getInt("RpgAd"), 0);
    EXPECT_TRUE(weapons->Hasrpg);
    frames(26);
    // Shows the reward is spent: if the stored flag were still 1, the launcher would be equipped
    // again and the handgun would not stay in hand.
    weapons->HandGunEquipButton();
    frames(26);
    EXPECT_EQ(inHand(), "Handgun");
}

// The player's animator with just the two equip parameters, so each routine's value can be read.
class EquipAnimation : public WeaponInventoryTest {
protected:
    EquipAnimation() {
        std::ofstream(file) << R"({ "parameters": [ { "name": "EquipItemID", "type": "int", "default": 0 },
                                                    { "name": "EquipItem", "type": "trigger" } ],
                                   "layers": [ { "name": "Base Layer", "defaultState": "Idle",
                                                 "states": [ { "name": "Idle", "length": 1.0, "loop": true } ] } ] })";
        platform::GameObject* rig = world.createObject("Rig", player->transform());
        // The rig is inactive while the animator is added and given its controller, so it first
        // becomes active with the controller file already in place.
        rig->setActive(false);
        animator = rig->addComponent<platform::Animator>();
        animator->controller = platform::AssetRef{file.string()};
        rig->setActive(true);
        weapons->anim = animator;
    }
    ~EquipAnimation() override { std::filesystem::remove(file); }

    // Marks the parameters so that a routine that leaves them alone shows.
    void clear() {
        // No case expects -1 as a played id, which are 2 and 3, so reading it back means the
        // routine never touched the parameter. The trigger is reset too, or one left from the case
        // before would read as set.
        animator->setInteger("EquipItemID", -1);
        animator->ResetTrigger("EquipItem");
    }

    // The process id keeps test runs at the same time from writing or removing each other's file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("gloam-equip-" + std::to_string(::getpid()) + ".json");
    platform::Animator* animator = nullptr;
};

TEST_F(EquipAnimation, TheHandgunPlaysEquipTwoAndEveryOtherWeaponThree) {
    struct Case {
        const char* what;
        std::function<void()> request;
        int id;  // -1: no equip animation
        bool handgunFirst = false;
    };
    // The cases share one world and run in order. The last relies on the one before it having
    // emptied the hand, and the axe leaves no gun, which is why the empty-hands case first asks
    // for the handgun.
    const Case cases[] = {
        {"handgun", [&] { weapons->HandGunEquipButton(); }, 2},
        {"rifle", [&] { weapons->RifleEquipButton(); }, 3},
        {"shotgun", [&] { weapons->ShotGunEquipButton(); }, 3},
        {"rocket launcher", [&] { weapons->RPGEquipButton(); }, 3},
        {"axe", [&] { weapons->PickGunFromStart = PickGun::axe; weapons->equipOnStart(); }, 3},
        {"empty hands with a gun in hand", [&] { weapons->PickWeapon(); }, 3, true},
        {"empty hands with nothing in hand", [&] { weapons->PickWeapon(); }, -1},
    };
    settle();
    weapons->Count = -1;  // the next cycle step is empty hands
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.handgunFirst) {
            weapons->HandGunEquipButton();
            frames(26);
        }
        // Comes after the optional handgun, whose id 2 would otherwise be read as the result of
        // the request.
        clear();
        c.request();
        EXPECT_EQ(animator->getInteger("EquipItemID"), c.id);
        EXPECT_EQ(animator->getBool("EquipItem"), c.id != -1);
        frames(26);
        // An empty-hands press moves Count to 0, so without this the next PickWeapon() would step
        // on to a weapon.
        weapons->Count = -1;
    }
}

TEST_F(WeaponInventoryTest, AGunThatIsNotSetEquipsNothingAndKeepsTheButtonAlive) {
    weapons->currentGuns = 2;
    weapons->Rifle = nullptr;
    settle();
    // The next step is 2, the rifle, which was set to null above.
    weapons->Count = 1;
    platform::LogCapture log;
    weapons->PickWeapon();
    EXPECT_TRUE(log.contains("no rifle (Rifle) is set"));
    // The failed equip must not leave the button locked, or later presses would be ignored.
    EXPECT_TRUE(weapons->ActiveButton);
    EXPECT_EQ(inHand(), "empty hands");
}

}  // namespace
