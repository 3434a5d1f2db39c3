// The game polls the store every frame: a read must not allocate, whatever form the key comes in.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/store/StoredPreferences.h"
#include "tests/platform/store/TempFolder.h"
#include "tests/support/AllocationCounter.h"

TEST(StoredPreferencesAllocation, readsDoNotAllocate) {
    TempFolder dir;
    platform::StoredPreferences store;
    ASSERT_TRUE(store.open(dir.file("prefs.db")));
    // Longer than any small-string buffer, so a temporary std::string key would allocate.
    const std::string intKey = "Bulletfinished-with-a-long-key";
    const std::string floatKey = "MasterVolume-with-a-long-key";
    const std::string textKey = "CurrentLanguage-with-a-long-key";
    store.setInt(intKey, 1);
    store.setFloat(floatKey, 0.5f);
    store.setString(textKey, std::string(64, 'j'));
    const std::string_view viewKey = intKey;

    if (!test_support::allocationsCounted()) GTEST_SKIP() << "allocations are counted in builds without sanitizers";
    const std::size_t before = test_support::allocationCount();
    std::size_t sum = 0;
    for (int frame = 0; frame < 100; ++frame) {
        sum += std::size_t(store.getInt(intKey));
        sum += std::size_t(store.getInt(viewKey));
        sum += std::size_t(store.getInt("Healthfinished-never-written-key"));
        sum += std::size_t(store.getFloat(floatKey) * 2.0f);
        sum += store.getString(textKey).size();
        sum += store.getString("RewardAd-never-written-long-key").size();
        sum += store.hasKey(textKey) ? 1 : 0;
        store.setInt(intKey, 1);  // the flag reset that repeats the held value
        store.retryPending(frame / 60.0);
    }
    EXPECT_EQ(test_support::allocationCount() - before, 0u);
    EXPECT_EQ(sum, 100u * (1 + 1 + 0 + 1 + 64 + 0 + 1));
}
