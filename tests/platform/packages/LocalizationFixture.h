#pragma once
// A world whose localization keeps its language in a store file of the test's own.

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/packages/localization/Localization.h"
#include "platform/store/StoredPreferences.h"
#include "tests/platform/store/TempFolder.h"

class LocalizationFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store.open(folder.file("prefs.db")));
        localization().useStore(store);
    }
    platform::Localization& localization() { return world.service<platform::Localization>(); }

    TempFolder folder;
    platform::StoredPreferences store;
    platform::World world;
};
