// What the HUD tells of the gun in hand: the ammunition counter follows shots, reloads and the
// weapon changes; the hit marker flashes for its moment on each hit.

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/packages/character/AmmoStore.h"
#include "platform/packages/character/Firearm.h"
#include "platform/packages/character/Shooter.h"
#include "platform/packages/hud/AmmoCounter.h"
#include "platform/packages/hud/HitMarker.h"
#include "platform/ui/Text.h"

namespace {

using namespace platform;

constexpr float kFrame = 0.02f;

TEST(AmmoCounterTest, ShowsMagazineAndReserveOfTheGunInHandAndNothingWithoutOne) {
    World world;
    GameObject* player = world.createObject("Player");
    auto* store = player->addComponent<AmmoStore>();
    auto* shooter = player->addComponent<Shooter>();
    GameObject* gunObject = world.createObject("Handgun", player->transform());
    auto* gun = gunObject->addComponent<Firearm>();
    gun->magazineSize = 3;
    gun->ammoCount = 3;
    gun->reloadTime = 0.5f;
    store->add("Handgun", 5);
    GameObject* labelObject = world.createObject("Ammo Counter");
    auto* label = labelObject->addComponent<Text>();
    labelObject->addComponent<AmmoCounter>()->shooter = shooter;
    world.tick(kFrame);
    EXPECT_EQ(label->text, "");

    shooter->SetRightWeapon(gunObject);
    world.tick(kFrame);
    EXPECT_EQ(label->text, "3 / 5");
    ASSERT_TRUE(shooter->Shoot());
    world.tick(kFrame);
    EXPECT_EQ(label->text, "2 / 5");
    ASSERT_TRUE(shooter->Reload());
    world.runFrames(24, kFrame);
    EXPECT_EQ(label->text, "2 / 5") << "the reload is still running";
    world.runFrames(2, kFrame);
    EXPECT_EQ(label->text, "3 / 4");

    gunObject->setActive(false);  // the equip animation has not yet brought it out
    world.tick(kFrame);
    EXPECT_EQ(label->text, "");
    gunObject->setActive(true);
    world.tick(kFrame);
    EXPECT_EQ(label->text, "3 / 4");
    shooter->clearRightWeapon();  // the axe, or bare hands
    world.tick(kFrame);
    EXPECT_EQ(label->text, "");
}

TEST(HitMarkerTest, EachHitShowsTheMarkerForItsTime) {
    World world;
    GameObject* crosshair = world.createObject("Crosshair");
    GameObject* ticks = world.createObject("Hit Marker", crosshair->transform());
    ticks->setActive(false);
    auto* marker = crosshair->addComponent<HitMarker>();
    marker->marker = ticks;
    marker->showTime = 0.1f;
    world.tick(kFrame);

    marker->Show();
    EXPECT_TRUE(ticks->activeSelf());
    world.runFrames(3, kFrame);  // 0.06 s
    marker->Show();             // a second hit starts the time again
    world.runFrames(4, kFrame);  // 0.08 s after it
    EXPECT_TRUE(ticks->activeSelf());
    world.tick(kFrame);  // 0.10 s
    EXPECT_FALSE(ticks->activeSelf());
    EXPECT_FALSE(marker->showing());

    marker->marker = nullptr;
    LogCapture log;
    marker->Show();
    EXPECT_TRUE(log.contains("hit marker 'Crosshair': no marker object set", LogLevel::Warning));
}

}  // namespace
