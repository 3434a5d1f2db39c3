// Bad files and failing disks: the store moves what it cannot use aside, reports what it cannot
// write, and the run goes on with the values in memory.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/StoredPreferences.h"
#include "tests/platform/store/TempFolder.h"

using platform::LogCapture;
using platform::LogLevel;
using platform::StoredPreferences;

namespace {

std::string randomBytes(std::size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(count, '\0');
    for (char& b : bytes) b = char(rng());
    return bytes;
}

void makeDatabase(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A store of ours whose table pages are then overwritten: the header still says SQLite.
void makeDamagedStore(const std::string& path) {
    {
        StoredPreferences store;
        ASSERT_TRUE(store.open(path));
        for (int i = 0; i < 200; ++i) store.setString("key" + std::to_string(i), std::string(100, 'v'));
    }
    std::string bytes = TempFolder::read(path);
    ASSERT_GT(bytes.size(), 3u * 4096u);
    for (std::size_t i = 4096 + 8; i < 3 * 4096; ++i) bytes[i] = char(0xA5);
    TempFolder::write(path, bytes);
}

std::vector<std::string> asideFiles(const TempFolder& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.db.corrupt-", 0) == 0) names.push_back(name);
    }
    return names;
}

// Lowers the largest file size this process may write, the way a full disk refuses growth.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    sighandler_t previousHandler_ = SIG_DFL;
};

}  // namespace

TEST(StoredPreferencesRecovery, unusableFileIsMovedAsideAndPlayGoesOn) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        bool withSideFiles = false;
    };
    const std::vector<Case> cases = {
        {"random bytes", [](const std::string& p) { TempFolder::write(p, randomBytes(8192, 1)); }},
        {"random bytes with log files",
         [](const std::string& p) {
             TempFolder::write(p, randomBytes(8192, 2));
             TempFolder::write(p + "-wal", randomBytes(5000, 3));
             TempFolder::write(p + "-shm", randomBytes(32768, 4));
         },
         true},
        {"a text file", [](const std::string& p) { TempFolder::write(p, "volume=0.5\nlanguage=en\n"); }},
        {"another program's database", [](const std::string& p) { makeDatabase(p, "CREATE TABLE scores(x)"); }},
        {"prefs table of another schema",
         [](const std::string& p) { makeDatabase(p, "CREATE TABLE prefs(name TEXT, score INTEGER)"); }},
        {"damaged table pages", makeDamagedStore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir.file("prefs.db");
        c.make(path);
        const std::string original = TempFolder::read(path);
        const std::string originalWal = TempFolder::read(path + "-wal");

        LogCapture log;
        const std::time_t before = std::time(nullptr);
        StoredPreferences store;
        ASSERT_TRUE(store.open(path));
        const std::time_t after = std::time(nullptr);
        EXPECT_FALSE(store.hasKey("key0"));
        EXPECT_TRUE(log.contains(path, LogLevel::Warning));
        EXPECT_TRUE(log.contains("moved it aside", LogLevel::Warning));
        EXPECT_EQ(log.count(LogLevel::Error), 0u);

        std::vector<std::string> aside = asideFiles(dir);
        std::erase_if(aside, [](const std::string& n) { return n.ends_with("-wal") || n.ends_with("-shm"); });
        ASSERT_EQ(aside.size(), 1u);
        const std::time_t stamp = std::stoll(aside[0].substr(std::string("prefs.db.corrupt-").size()));
        EXPECT_GE(stamp, before);
        EXPECT_LE(stamp, after);
        EXPECT_EQ(TempFolder::read(dir.file(aside[0])), original) << "the file was changed before it was moved aside";
        if (c.withSideFiles) {
            EXPECT_EQ(TempFolder::read(dir.file(aside[0] + "-wal")), originalWal);
            EXPECT_TRUE(std::filesystem::exists(dir.file(aside[0] + "-shm")));
        }

        store.setInt("Level", 2);
        store.close();
        log.clear();
        StoredPreferences reopened;
        ASSERT_TRUE(reopened.open(path));
        EXPECT_EQ(reopened.getInt("Level"), 2);
        EXPECT_EQ(log.count(LogLevel::Warning) + log.count(LogLevel::Error), 0u);
    }
}

// Root reads any file, so this one runs only for ordinary users.
TEST(StoredPreferencesRecovery, unreadableFileIsMovedAside) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores file permissions";
    TempFolder dir;
    const std::string path = dir.file("prefs.db");
    {
        StoredPreferences store;
        ASSERT_TRUE(store.open(path));
        store.setInt("Level", 4);
    }
    std::filesystem::permissions(path, std::filesystem::perms::none);
    LogCapture log;
    StoredPreferences store;
    ASSERT_TRUE(store.open(path));
    EXPECT_FALSE(store.hasKey("Level"));
    EXPECT_TRUE(log.contains("cannot be read", LogLevel::Warning));
    EXPECT_EQ(asideFiles(dir).size(), 1u);
}

TEST(StoredPreferencesRecovery, folderThatCannotBeMadeLeavesAStoreInMemory) {
    TempFolder dir;
    TempFolder::write(dir.file("blocker"), "a file where a folder should be");
    const std::string path = dir.file("blocker/gloam/prefs.db");

    LogCapture log;
    StoredPreferences store;
    EXPECT_FALSE(store.open(path));
    EXPECT_FALSE(store.isOpen());
    EXPECT_EQ(store.path(), path);
    EXPECT_TRUE(log.contains(path, LogLevel::Error));
    EXPECT_TRUE(log.contains("only for this run", LogLevel::Error));

    store.setInt("Level", 3);
    store.setString("lang", "ja");
    EXPECT_EQ(store.getInt("Level"), 3);
    EXPECT_EQ(store.getString("lang"), "ja");
    store.deleteKey("lang");
    EXPECT_FALSE(store.hasKey("lang"));
    EXPECT_EQ(TempFolder::read(dir.file("blocker")), "a file where a folder should be");
}

TEST(StoredPreferencesRecovery, readOnlyFolderLeavesAStoreInMemory) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    TempFolder dir;
    std::filesystem::create_directory(dir.file("locked"));
    std::filesystem::permissions(dir.file("locked"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const std::string path = dir.file("locked/prefs.db");

    LogCapture log;
    StoredPreferences store;
    EXPECT_FALSE(store.open(path));
    EXPECT_TRUE(log.contains(path, LogLevel::Error));
    store.setFloat("volume", 0.25f);
    EXPECT_EQ(store.getFloat("volume"), 0.25f);
}

TEST(StoredPreferencesRecovery, fullDiskIsReportedAndTheRunGoesOn) {
    TempFolder dir;
    const std::string path = dir.file("prefs.db");
    const std::string big(1 << 20, 'b');
    {
        StoredPreferences store;
        ASSERT_TRUE(store.open(path));
        store.setInt("kept", 1);
        LogCapture log;
        {
            FileSizeLimit full(256 * 1024);
            store.setString("big", big);
        }
        EXPECT_TRUE(log.contains(path, LogLevel::Error));
        EXPECT_TRUE(log.contains("\"big\"", LogLevel::Error));
        EXPECT_EQ(store.getString("big"), big);

        log.clear();
        store.setInt("after", 2);
        EXPECT_EQ(log.count(LogLevel::Error), 0u);
    }
    StoredPreferences reopened;
    ASSERT_TRUE(reopened.open(path));
    EXPECT_EQ(reopened.getInt("kept"), 1);
    EXPECT_EQ(reopened.getInt("after"), 2);
    EXPECT_FALSE(reopened.hasKey("big"));
}

// A file deleted under an open connection would swallow writes without an error; the store
// notices and writes a new file with everything it holds.
TEST(StoredPreferencesRecovery, fileDeletedWhileOpenIsWrittenAgain) {
    struct Case {
        const char* name;
        const char* removed;
    };
    for (const Case& c : {Case{"file", "data/prefs.db"}, Case{"folder", "data"}}) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir.file("data/prefs.db");
        {
            StoredPreferences store;
            ASSERT_TRUE(store.open(path));
            store.setInt("Level", 2);
            store.setString("lang", "de");
            std::filesystem::remove_all(dir.file(c.removed));

            LogCapture log;
            store.setFloat("volume", 0.5f);
            EXPECT_TRUE(log.contains(path, LogLevel::Error));
            EXPECT_TRUE(log.contains("deleted", LogLevel::Error));
            log.clear();
            store.setInt("Level", 3);
            EXPECT_EQ(log.count(LogLevel::Error), 0u);
        }
        StoredPreferences reopened;
        ASSERT_TRUE(reopened.open(path));
        EXPECT_EQ(reopened.getInt("Level"), 3);
        EXPECT_EQ(reopened.getString("lang"), "de");
        EXPECT_EQ(reopened.getFloat("volume"), 0.5f);
    }
}
