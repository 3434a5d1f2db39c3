// The house as it is played: the real level scene from content/, headless. What only shows when
// the pieces meet: the hunter has to see the player through this player rig, get within arm's
// length past the two capsules, and land a blow that ends the run against the controller's 1000
// health; the player's shots have to reach her brain through her collider; and the USE button
// has to reach a tappable object through the zone the player stands in, and only there; and
// walking into the hall chair has to count as touching it, though the controller never meets it;
// the keyboard's E and the pad's Y have to reach the PICK and DOOR buttons the HUD shows; and
// the HUD's counter and hit marker have to hear of the gun in hand; and after a restart the
// content scene's hunter and doors have to reach the new level's player and HUD by name.

#include <gtest/gtest.h>

#include <functional>

#include "ai/antagonists/GrannyAi.h"
#include "level/UI_Manager.h"
#include "world/vSimpleDoor.h"
#include "platform/anim/Animator.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/character/AmmoStore.h"
#include "platform/packages/character/DamageReceiver.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/packages/character/Ragdoll.h"
#include "platform/physics/Rigidbody.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"
#include "tests/frontend/GameTestWorld.h"

namespace {

using namespace platform;

constexpr int kHouse = 2;
constexpr int kFramesPerSecond = 50;
constexpr float UPPER = 3.1f;  // the upper floor's height

class HouseTest : public game_test::GameTestWorld {
protected:
    void SetUp() override {
        open(kHouse);
        player = world.findWithTag("Player");
        ASSERT_NE(player, nullptr);
        character = player->getComponent<PlayerCharacter>();
        ASSERT_NE(character, nullptr);
        granny = component<gloam::GrannyAi>("Granny");
        ASSERT_NE(granny, nullptr);
    }
    void TearDown() override {
        for (const LogLine& l : log.lines())
            EXPECT_LT(l.level, LogLevel::Warning) << "logged while the house was played: " << l.text;
    }
    // The porch's objective panel covers the screen until the player reads it.
    void pastThePorch() {
        player->transform()->setPosition({0.f, 0.1f, -8.f});
        frames(5);
        ASSERT_TRUE(ui.tap("Continue"));
        frames(1);
    }
    bool runUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < int(seconds * kFramesPerSecond) && !done(); ++i) frames(1);
        return done();
    }

    GameObject* player = nullptr;
    PlayerCharacter* character = nullptr;
    gloam::GrannyAi* granny = nullptr;
};

// Standing in the hall, in the way of her round: she comes down from the bedroom, sees the
// player, runs up and one blow ends the run.
TEST_F(HouseTest, SheFindsThePlayerInTheHallAndOneBlowEndsTheRun) {
    frames(5);
    player->transform()->setPosition({0.f, 0.1f, -4.f});
    bool seen = false;
    ASSERT_TRUE(runUntil([&] { return (seen = seen || granny->seesPlayer()), character->isDead(); }, 150.f))
        << "she never killed the player; last at " << granny->transform()->position().x << ", "
        << granny->transform()->position().z << (seen ? " after seeing the player" : ", never seeing the player");
    EXPECT_EQ(character->hitsTaken(), 1);
    EXPECT_LT(glm::distance(granny->transform()->position(), player->transform()->position()), 1.3f);
    EXPECT_TRUE(runUntil([&] { return shown("Game Over Panel"); }, 3.5f));
}

// A shot lands on her body's damage receiver; its event is the brain's Damage.
TEST_F(HouseTest, HitsOnHerBodyReachHerBrain) {
    frames(20);
    auto* body = component<DamageReceiver>("Granny Body");
    ASSERT_NE(body, nullptr);
    const int before = granny->CurrentHealth;
    body->TakeDamage(30);
    EXPECT_EQ(granny->CurrentHealth, before - 30);
    EXPECT_TRUE(granny->isHit());
    body->TakeDamage(before);
    frames(1);
    EXPECT_FALSE(granny->gameObject()->getComponent<NavMeshAgent>()->enabled()) << "down, she rests";
}

// Killed, her death clip hands her body to the ragdoll and it falls; whoever climbs to the cradle
// wakes her, and the get-up stands her where she lay, animated again.
TEST_F(HouseTest, DownSheFallsLimpAndTheCradleStandsHerUp) {
    frames(20);
    auto* ragdoll = granny->gameObject()->getComponent<Ragdoll>();
    auto* animator = granny->gameObject()->getComponent<Animator>();
    ASSERT_NE(ragdoll, nullptr);
    ASSERT_TRUE(ragdoll->builtFromSkeleton());
    component<DamageReceiver>("Granny Body")->TakeDamage(granny->CurrentHealth);
    ASSERT_TRUE(runUntil([&] { return ragdoll->ragdollEnabled(); }, 2.f)) << "her death clip never let go";
    EXPECT_FALSE(animator->enabled());
    JointTransform head;
    ASSERT_TRUE(runUntil([&] { return ragdoll->boneWorld(HumanBone::Head, head) && head.translation.y < UPPER + 0.6f; }, 4.f))
        << "her head stays at " << head.translation.y;

    player->transform()->setPosition({-5.6f, UPPER + 0.1f, -1.5f});  // into the cradle's zone
    ASSERT_TRUE(runUntil([&] { return animator->enabled(); }, 1.f)) << "the cradle did not wake her";
    EXPECT_FALSE(ragdoll->ragdollEnabled());
    EXPECT_TRUE(animator->isInState(0, "GetUp"));
    ASSERT_TRUE(runUntil([&] { return ragdoll->boneWorld(HumanBone::Head, head) && head.translation.y > UPPER + 1.2f; }, 4.f))
        << "she never stood up; her head stays at " << head.translation.y;
    EXPECT_GT(granny->CurrentHealth, 0);
}

// The hall's light switch answers the USE button while the player stands at it, and only then.
TEST_F(HouseTest, TheUseButtonFlipsTheHallLightOnlyAtTheSwitch) {
    GameObject* lamp = object("Hall Lamp");
    ASSERT_NE(lamp, nullptr);
    runUntil([] { return false; }, 1.2f);  // the zones find the controller a second after start
    pastThePorch();
    player->transform()->setPosition({-1.8f, 0.1f, -4.5f});
    frames(5);
    ASSERT_TRUE(ui.tap("Interact Button"));
    frames(1);
    EXPECT_FALSE(lamp->activeSelf()) << "the first flip puts the lamp out";
    ASSERT_TRUE(ui.tap("Interact Button"));
    frames(1);
    EXPECT_TRUE(lamp->activeSelf());

    player->transform()->setPosition({1.5f, 0.1f, -4.5f});
    frames(5);
    ASSERT_TRUE(ui.tap("Interact Button"));
    frames(1);
    EXPECT_TRUE(lamp->activeSelf()) << "away from the switch USE reaches nothing";
}

// E on the keyboard and Y on a pad press the PICK or DOOR button on show, and nothing while
// neither is.
TEST_F(HouseTest, EAndThePadsYPressTheShownPickOrDoorButton) {
    auto press = [&](SDL_Event down, SDL_Event up) {
        Input& input = world.service<Input>();
        input.handleEvent(down);
        frames(1);
        input.handleEvent(up);
        frames(2);
    };
    auto key = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = SDL_SCANCODE_E;
        return e;
    };
    auto pad = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
        return e;
    };
    auto* frontDoor = component<gloam::vSimpleDoor>("Front Door");
    const Ref<GameObject> handgun(object("Handgun Pickup"));
    ASSERT_NE(frontDoor, nullptr);
    ASSERT_NE(handgun, nullptr);
    runUntil([] { return false; }, 1.2f);  // the zones find the pickup a second after start
    pastThePorch();

    player->transform()->setPosition({-4.5f, 0.1f, -12.f});  // beside the starter kit, out of every reach
    frames(5);
    press(key(SDL_KEYDOWN), key(SDL_KEYUP));
    press(pad(SDL_CONTROLLERBUTTONDOWN), pad(SDL_CONTROLLERBUTTONUP));
    EXPECT_TRUE(handgun);
    EXPECT_FALSE(frontDoor->isOpen || frontDoor->isInTransition);

    player->transform()->setPosition(handgun->transform()->position() + glm::vec3(0.f, 0.1f, 0.f));
    frames(5);
    ASSERT_TRUE(shown("Pick Handgun Button"));
    press(key(SDL_KEYDOWN), key(SDL_KEYUP));
    EXPECT_FALSE(handgun) << "E picked the handgun up";
    ASSERT_TRUE(shown("Pickup Preview"));
    ASSERT_TRUE(ui.tap("Preview Close"));
    frames(1);

    player->transform()->setPosition({0.f, 0.1f, -6.8f});  // in the front door's volume
    frames(5);
    ASSERT_TRUE(shown("Door Button"));
    press(pad(SDL_CONTROLLERBUTTONDOWN), pad(SDL_CONTROLLERBUTTONUP));
    EXPECT_TRUE(frontDoor->isOpen || frontDoor->isInTransition) << "Y opened the door";
}

// The handgun picked up and drawn: the HUD's counter follows a shot and a reload, the shot on a
// board flashes the hit marker, and bare hands leave the counter blank.
TEST_F(HouseTest, TheGunInHandCountsItsRoundsAndMarksAHit) {
    Text* counter = component<Text>("Ammo Counter");
    ASSERT_NE(counter, nullptr);
    runUntil([] { return false; }, 1.2f);  // the zones find the pickup a second after start
    pastThePorch();
    player->transform()->setPosition(object("Handgun Pickup")->transform()->position() + glm::vec3(0.f, 0.1f, 0.f));
    frames(5);
    ASSERT_TRUE(ui.tap("Pick Handgun Button"));
    frames(1);
    ASSERT_TRUE(ui.tap("Preview Close"));
    component<AmmoStore>("Player")->add("Handgun", 24);  // as the ammunition used from the inventory would
    frames(15);  // the bare hands the level starts with take until 1.5 s to be ready for a change
    EXPECT_EQ(counter->text, "") << "nothing in hand yet";
    ASSERT_TRUE(ui.tap("Weapon Button"));
    frames(30);  // the equip takes half a second
    EXPECT_EQ(counter->text, "12 / 24");

    // Facing the first board from 3.5 m.
    player->transform()->setPosition({-4.5f, 0.1f, -12.f});
    Input& input = world.service<Input>();
    input.addAxisDelta("Mouse X2", -45.f);  // a quarter turn left at two degrees per unit
    frames(5);
    input.pressButton("Fire");
    frames(1);
    input.releaseButton("Fire");
    frames(1);
    EXPECT_EQ(counter->text, "11 / 24");
    EXPECT_TRUE(shown("Hit Marker")) << "the shot on the board is marked";
    frames(10);
    EXPECT_FALSE(shown("Hit Marker"));

    input.pressButton("Reload");
    frames(1);
    input.releaseButton("Reload");
    frames(80);  // the handgun reloads in 1.5 s
    EXPECT_EQ(counter->text, "12 / 23");

    // Past the rocket launcher to bare hands.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(ui.tap("Weapon Button"));
        frames(30);
    }
    EXPECT_EQ(counter->text, "");
}

// Walking into the hall chair raises its objective's message.
TEST_F(HouseTest, WalkingIntoTheHallChairShowsItsMessage) {
    GameObject* chair = object("Hall Chair");
    auto* messages = component<gloam::UI_Manager>("UI Manager");
    ASSERT_NE(chair, nullptr);
    ASSERT_NE(messages, nullptr);
    pastThePorch();
    // A metre short of the chair, facing it.
    const glm::vec3 forward = player->transform()->rotation() * glm::vec3(0, 0, 1);
    const glm::vec3 at = chair->transform()->position() - forward * 1.f;
    player->transform()->setPosition({at.x, 0.1f, at.z});
    frames(5);
    world.service<Input>().setAxis("Vertical", 1.f);
    EXPECT_TRUE(runUntil([&] { return messages->mainText->text == "THE CHAIR IS STILL WARM"; }, 2.f))
        << "the player stopped at " << player->transform()->position().x << ", " << player->transform()->position().z;
    world.service<Input>().setAxis("Vertical", 0.f);
}

// The vase on the back hall's shelf hangs still until the player comes in, then drops to the floor
// and thuds.
TEST_F(HouseTest, TheBackHallsVaseFallsWhenThePlayerComesIn) {
    GameObject* vase = object("Falling Vase");
    ASSERT_NE(vase, nullptr);
    pastThePorch();
    const float shelf = vase->transform()->position().y;
    frames(50);
    EXPECT_FLOAT_EQ(vase->transform()->position().y, shelf) << "it waits for the player";
    player->transform()->setPosition({4.f, 0.1f, 8.f});
    bool thud = false;
    EXPECT_TRUE(runUntil([&] {
        thud = thud || vase->getComponent<AudioSource>()->isPlaying();
        return vase->transform()->position().y < 0.5f && thud;
    }, 3.f)) << "the vase is at height " << vase->transform()->position().y;
    EXPECT_FALSE(vase->getComponent<Rigidbody>()->isKinematic);
}

// The hunter and the doors live in the content scene and reach the level's player and HUD by the
// names the level exports; a restart builds both scenes again, and they reach the new ones.
TEST_F(HouseTest, AfterARestartTheContentScenesHunterAndDoorsReachTheNewLevel) {
    frames(5);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const Ref<GameObject> before(object("Game Controller"));
        press("Pause Button");
        press("Pause Restart");
        ASSERT_TRUE(runUntil([&] { return !before && scenes.activeSceneBuildIndex() == kHouse; }, 10.f));
        frames(5);
        auto* hunter = component<gloam::GrannyAi>("Granny");
        auto* door = component<gloam::vSimpleDoor>("Front Door");
        ASSERT_NE(hunter, nullptr);
        ASSERT_NE(door, nullptr);
        EXPECT_EQ(hunter->player.get(), world.findWithTag("Player"));
        EXPECT_EQ(door->OpenButton.get(), object("Door Button"));
        EXPECT_EQ(door->doorlockedText.get(), component<Text>("Door Message"));
    }
}

}  // namespace
