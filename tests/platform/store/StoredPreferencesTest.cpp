/*
 * Exercises a key-value store of ints, floats and texts through its public calls, with and without
 * a database file behind it. The persistence tests write through one store and then open another
 * on the same path in a fresh temporary folder, so what the second one reads has to come from the
 * file. The helpers put and expectHolds let one table of entries drive both halves: the type held
 * in an entry picks the setter on the way in and the getter on the way out. Log captures check the
 * warnings, and the size of the write-ahead log shows whether a write reached the disk.
 */
#include "platform/store/StoredPreferences.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "tests/platform/store/TempFolder.h"

using platform::PreferenceValue;
using platform::StoredPreferences;

namespace {

// The type held in value is part of what is tested: 0 and 0.0f make different entries although the
// numbers are equal.
struct Entry {
    std::string key;
    PreferenceValue value;
};

// Picks the setter from the type the entry holds. Whatever is neither int nor float is taken as a
// text, and std::get throws if it is not one.
void put(StoredPreferences& store, const Entry& entry) {
    if (const auto* i = std::get_if<std::int32_t>(&entry.value))
        store.setInt(entry.key, *i);
    else if (const auto* f = std::get_if<float>(&entry.value))
        store.setFloat(entry.key, *f);
    else
        store.setString(entry.key, std::get<std::string>(entry.value));
}

// Floats compare bitwise so that -0.0f and 0.0f are told apart.
void expectHolds(const StoredPreferences& store, const Entry& entry) {
    // Callers run this in loops, so the trace names the key a failure belongs to.
    SCOPED_TRACE("key \"" + entry.key + "\"");
    EXPECT_TRUE(store.hasKey(entry.key));
    if (const auto* i = std::get_if<std::int32_t>(&entry.value)) {
        EXPECT_EQ(store.getInt(entry.key), *i);
    } else if (const auto* f = std::get_if<float>(&entry.value)) {
        // The bits of -0.0f are 0x80000000 and those of 0.0f are 0, while a plain == would call
        // the two equal.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.getFloat(entry.key)), std::bit_cast<std::uint32_t>(*f))
            << store.getFloat(entry.key) << " vs " << *f;
    } else {
        EXPECT_EQ(store.getString(entry.key), std::get<std::string>(entry.value));
    }
}

// Gives the byte size of the write-ahead log beside the database, or 0 if it can't be read.
// Without the check of ec, a failed file_size would come back as the largest uintmax_t and pass
// for a huge log.
std::uintmax_t walSize(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path + "-wal", ec);
    return ec ? 0 : size;
}

}  // namespace

TEST(StoredPreferences, freshStoreReadsAbsentValues) {
    TempFolder dir;
    StoredPreferences onDisk;
    // Neither "new" nor "folders" exists yet, so open has to create the parent folders as well as
    // the file.
    ASSERT_TRUE(onDisk.open(dir.file("new/folders/prefs.db")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("new/folders/prefs.db")));
    StoredPreferences inMemory;
    // An opened but empty store and one that was never opened must answer alike.
    for (const StoredPreferences* store : {&onDisk, &inMemory}) {
        for (const char* key : {"", "Score", "missing"}) {
            EXPECT_EQ(store->getInt(key), 0);
            EXPECT_EQ(store->getFloat(key), 0.0f);
            EXPECT_EQ(store->getString(key), "");
            // Asked after the three getters, so a read that created its key would show up here.
            EXPECT_FALSE(store->hasKey(key));
        }
    }
}

// A read of another type than stored gives the absent value (no conversion) and a warning, once
// per key; a write of another type replaces the key's type, in memory and on disk.
TEST(StoredPreferences, readsOfAnotherTypeGiveAbsentValues) {
    struct Case {
        Entry written;
        std::int32_t asInt;
        float asFloat;
        std::string asString;
    };
    // The last two keys are first written with another type below, and these rows expect only the
    // type written last.
    const std::vector<Case> cases = {
        {{"int", 7}, 7, 0.0f, ""},
        {{"float", 2.5f}, 0, 2.5f, ""},
        {{"digits", std::string("12")}, 0, 0.0f, "12"},
        {{"intThenText", std::string("seven")}, 0, 0.0f, "seven"},
        {{"textThenFloat", 0.5f}, 0, 0.5f, ""},
    };
    TempFolder dir;
    const std::string path = dir.file("prefs.db");
    {
        // The store is destroyed at the end of this block without a call to close, so its writes
        // must survive that too.
        StoredPreferences store;
        ASSERT_TRUE(store.open(path));
        store.setInt("intThenText", 3);
        store.setString("textThenFloat", "x");
        for (const Case& c : cases) put(store, c.written);
    }
    StoredPreferences reopened;
    ASSERT_TRUE(reopened.open(path));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.key);
        // A new capture for each key keeps the warnings of earlier keys out of the count.
        platform::LogCapture log;
        // Each round makes two reads of a wrong type, so a key sees four of them in all and still
        // must warn just once.
        for (int read = 0; read < 2; ++read) {
            EXPECT_TRUE(reopened.hasKey(c.written.key));
            EXPECT_EQ(reopened.getInt(c.written.key), c.asInt);
            EXPECT_EQ(reopened.getFloat(c.written.key), c.asFloat);
            EXPECT_EQ(reopened.getString(c.written.key), c.asString);
        }
        const char* stored = std::holds_alternative<std::int32_t>(c.written.value) ? "holds an int"
                             : std::holds_alternative<float>(c.written.value)      ? "holds a float"
                                                                                    : "holds a text";
        EXPECT_EQ(log.count(platform::LogLevel::Warning), 1u);
        EXPECT_TRUE(log.contains("\"" + c.written.key + "\" " + stored, platform::LogLevel::Warning));
    }
    platform::LogCapture log;
    // "digits" already had its warning in the loop. Writing it as an int makes the text read the
    // wrong one, and that must warn anew.
    reopened.setInt("digits", 12);
    EXPECT_EQ(reopened.getString("digits"), "");
    EXPECT_TRUE(log.contains("\"digits\" holds an int, not a text", platform::LogLevel::Warning))
        << "a key written with another type is warned about again";
}

TEST(StoredPreferences, valuesSurviveCloseAndReopen) {
    // The strings with a nul inside need explicit lengths, because construction from a plain
    // literal stops at the nul: 3 + 1 + 6 = 10 bytes for the key, 3 for the value.
    const std::vector<Entry> entries = {
        {"Level", 3},
        {"level", -1},  // keys are case-sensitive
        {"min", std::numeric_limits<std::int32_t>::min()},
        {"max", std::numeric_limits<std::int32_t>::max()},
        {"", 42},
        {"'; DROP TABLE prefs; --", std::string("quoted \" and ' text")},
        {std::string("nul\0inside", 10), std::string("a\0b", 3)},
        {std::string(300, 'k'), 1},
        {"negativeZero", -0.0f},
        {"tenth", 0.1f},
        {"floatMax", std::numeric_limits<float>::max()},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"minusInfinity", -std::numeric_limits<float>::infinity()},
        {"empty", std::string()},
        {"cjk", std::string("懐中電灯を拾った / 手电筒")},
        {"long", std::string(100000, 'x')},
    };
    TempFolder dir;
    const std::string path = dir.file("prefs.db");
    {
        StoredPreferences store;
        ASSERT_TRUE(store.open(path));
        for (const Entry& e : entries) put(store, e);
        // After close the store must have forgotten both its keys and its path, not just let go of
        // the file.
        store.close();
        EXPECT_FALSE(store.hasKey("Level"));
        EXPECT_EQ(store.path(), "");
    }
    StoredPreferences reopened;
    ASSERT_TRUE(reopened.open(path));
    EXPECT_EQ(reopened.path(), path);
    for (const Entry& e : entries) expectHolds(reopened, e);
    // "Level" and "level" are both stored, and neither may answer for a third spelling.
    EXPECT_FALSE(reopened.hasKey("LEVEL"));
}

TEST(StoredPreferences, deletesReachTheDisk) {
    TempFolder dir;
    const std::string path = dir.file("prefs.db");
    {
        StoredPreferences store;
        ASSERT_TRUE(store.open(path));
        store.setInt("a", 1);
        store.setFloat("b", 2.0f);
        store.setString("c", "3");
        store.deleteKey("b");
        // Deleting an absent key must do no harm: "a" and "c" are still expected after the reopen.
        store.deleteKey("never written");
        EXPECT_FALSE(store.hasKey("b"));
    }
    StoredPreferences store;
    ASSERT_TRUE(store.open(path));
    EXPECT_TRUE(store.hasKey("a"));
    EXPECT_FALSE(store.hasKey("b"));
    EXPECT_EQ(store.getString("c"), "3");

    store.deleteAll();
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_FALSE(store.hasKey("c"));
    {
        // The first store is still open here, so the deletion must be on disk as soon as deleteAll
        // returns, not only once the store closes.
        StoredPreferences reopened;
        ASSERT_TRUE(reopened.open(path));
        EXPECT_FALSE(reopened.hasKey("a"));
        EXPECT_FALSE(reopened.hasKey("c"));
    }
    // deleteAll must leave the store usable, with later writes still going to the file.
    store.setInt("afterwards", 5);
    StoredPreferences reopened;
    ASSERT_TRUE(reopened.open(path));
    EXPECT_EQ(reopened.getInt("afterwards"), 5);
}

// The game resets hand-off flags every frame: writing the value a key holds must not reach the
// disk (the write-ahead log does not grow), while any real change must.
TEST(StoredPreferences, writingTheHeldValueSkipsTheDisk) {
    struct Case {
        const char* name;
        Entry first;
        Entry change;
    };
    // The float and mixed rows hold changes that a numeric comparison would miss: 0.0f == -0.0f,
    // and 0.0f == 0 across types. Skipping those writes would lose a real change.
    const std::vector<Case> cases = {
        {"int", {"flag", 0}, {"flag", 1}},
        {"float", {"volume", 0.0f}, {"volume", -0.0f}},
        {"text", {"name", std::string()}, {"name", std::string("x")}},
        {"type change with an equal number", {"mixed", 0.0f}, {"mixed", 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir.file("prefs.db");
        StoredPreferences store;
        ASSERT_TRUE(store.open(path));
        put(store, c.first);
        const std::uintmax_t afterFirst = walSize(path);
        // If there were no log, both sizes would be 0 and the comparison after the loop would
        // prove nothing.
        ASSERT_GT(afterFirst, 0u);
        for (int frame = 0; frame < 100; ++frame) put(store, c.first);
        EXPECT_EQ(walSize(path), afterFirst);
        put(store, c.change);
        EXPECT_GT(walSize(path), afterFirst);
        expectHolds(store, c.change);
    }
}

TEST(StoredPreferences, nanIsRefusedAndTheKeyKeepsItsValue) {
    TempFolder dir;
    const std::string path = dir.file("prefs.db");
    {
        StoredPreferences store;
        ASSERT_TRUE(store.open(path));
        store.setFloat("aim", 1.5f);
        // Capturing starts after the valid write, so what is logged comes from the two NaN writes.
        platform::LogCapture log;
        store.setFloat("aim", std::numeric_limits<float>::quiet_NaN());
        // This key has no earlier value, so the refused write must not create it either.
        store.setFloat("fresh", std::nanf(""));
        EXPECT_TRUE(log.contains("\"aim\"", platform::LogLevel::Warning));
        EXPECT_TRUE(log.contains("NaN", platform::LogLevel::Warning));
        EXPECT_EQ(store.getFloat("aim"), 1.5f);
        EXPECT_FALSE(store.hasKey("fresh"));
    }
    StoredPreferences reopened;
    ASSERT_TRUE(reopened.open(path));
    EXPECT_EQ(reopened.getFloat("aim"), 1.5f);
}

TEST(StoredPreferences, defaultPathFollowsXdgDataHome) {
    struct Case {
        std::optional<std::string> xdgDataHome;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"/data", "/data/gloam/prefs.db"},
        {std::nullopt, "/home/player/.local/share/gloam/prefs.db"},
        {"", "/home/player/.local/share/gloam/prefs.db"},
        {"relative/data", "/home/player/.local/share/gloam/prefs.db"},
    };
    // Copies the value into a string, since the pointer from getenv may not outlive a later
    // setenv. An unset variable gives nullopt, distinct from an empty one.
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    };
    // The environment belongs to the whole process, so both variables are saved before the first
    // change and put back at the end. The checks in between are EXPECT rather than ASSERT, which
    // would return early and skip the restore.
    const auto savedXdg = saved("XDG_DATA_HOME");
    const auto savedHome = saved("HOME");
    setenv("HOME", "/home/player", 1);
    for (const Case& c : cases) {
        restore("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(StoredPreferences::defaultPath(), c.expected)
            << "XDG_DATA_HOME=" << c.xdgDataHome.value_or("(unset)");
    }
    restore("XDG_DATA_HOME", savedXdg);
    restore("HOME", savedHome);
}

TEST(StoredPreferences, sharedStoreWorksInMemoryWhenNobodyOpenedIt) {
    StoredPreferences& shared = StoredPreferences::shared();
    EXPECT_EQ(&shared, &StoredPreferences::shared());
    // Stops the test if the shared store has a file behind it, as the write and deleteAll below
    // would then change that file.
    ASSERT_FALSE(shared.isOpen());
    shared.setInt("BulletAd", 1);
    EXPECT_EQ(shared.getInt("BulletAd"), 1);
    // The shared instance outlives this test, so the key is cleared for whoever uses it next.
    shared.deleteAll();
    EXPECT_FALSE(shared.hasKey("BulletAd"));
}
