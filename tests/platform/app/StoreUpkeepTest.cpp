/*
 * Runs a store and its upkeep service through simulated frames, first with a path that cannot be
 * written and then with the path freed. The world's ticks drive the upkeep, which retries the save
 * and puts up a text notice, and the test watches that notice and the store's unsaved flag. The
 * store is reopened at the end to prove that the values reached the disk.
 */
#include "platform/app/StoreUpkeep.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/store/StoredPreferences.h"
#include "platform/ui/Text.h"
#include "tests/platform/store/TempFolder.h"

using platform::StoredPreferences;
using platform::StoreUpkeep;

// A store the disk refuses: the frames keep retrying it, the player is told once, and the
// changes land when the disk takes them.
TEST(StoreUpkeep, showsTheTroubleOnceAndRetriesEveryFrame) {
    TempFolder dir;
    const std::string path = dir.file("prefs.db");
    std::filesystem::create_directory(path);  // nothing can be read or written there
    StoredPreferences store;
    EXPECT_FALSE(store.open(path));

    platform::World world;
    auto owned = std::make_unique<StoreUpkeep>(world, store);
    // The reference is taken before the move, because the world owns the service afterwards and
    // the local pointer is null.
    StoreUpkeep& upkeep = *owned;
    world.addService(std::type_index(typeid(StoreUpkeep)), std::move(owned));

    constexpr float kDt = 1.f / 30.f;
    world.tick(kDt);
    ASSERT_NE(upkeep.notice(), nullptr);
    auto* label = world.findObjectOfType<platform::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, StoreUpkeep::kMessage);
    EXPECT_EQ(label->gameObject()->scene(), world.persistentScene()) << "the notice must outlive a scene load";

    // The count starts at 1 for the notice already up. A later frame adds to it when a notice is
    // present that differs from the previous frame's.
    int shown = 1;
    bool hidden = false;
    platform::GameObject* last = upkeep.notice();
    for (int frame = 0; frame < 30 * 20; ++frame) {
        // A new value in each of the 600 frames keeps the store unsaved, so the notice has reason
        // to return if the upkeep would repeat it.
        store.setInt("frame", frame);
        world.tick(kDt);
        if (upkeep.notice() && upkeep.notice() != last) ++shown;
        if (!upkeep.notice()) hidden = true;
        last = upkeep.notice();
    }
    EXPECT_TRUE(hidden) << "the notice goes away after a while";
    EXPECT_EQ(shown, 1) << "the player is told once";
    EXPECT_EQ(world.findObjectOfType<platform::Text>(), nullptr);
    EXPECT_TRUE(store.hasUnsavedChanges());

    std::filesystem::remove(path);
    for (int frame = 0; frame < 30 * 10 && store.hasUnsavedChanges(); ++frame) world.tick(kDt);
    EXPECT_FALSE(store.hasUnsavedChanges());
    store.close();
    StoredPreferences reopened;
    ASSERT_TRUE(reopened.open(path));
    // The last frame wrote 599, so the newest value must be the one saved.
    EXPECT_EQ(reopened.getInt("frame"), 30 * 20 - 1);
}
