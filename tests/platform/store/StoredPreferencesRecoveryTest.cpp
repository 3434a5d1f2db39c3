// Bad files and failing disks: the store moves aside only what is not a store, keeps what it
// cannot write in memory until the disk takes it, and the run goes on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/StoredPreferences.h"
#include "tests/platform/store/FaultyVfs.h"
#include "tests/platform/store/TempFolder.h"

using platform::LogCapture;
using platform::LogLevel;
using platform::StoredPreferences;

namespace {

// The seed is fixed, so each run writes the same bytes and a failure can be repeated.
std::string randomBytes(std::size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(count, '\0');
    for (char& b : bytes) b = char(rng());
    return bytes;
}

// Makes a sound SQLite file without going through the store, so its tables can differ from the
// store's own. It is closed before returning, so the store under test finds no open connection to
// it.
void makeDatabase(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A store of ours whose table pages are then overwritten: the header still says SQLite.
void makeDamagedStore(const std::string& path) {
    {
        // The inner scope closes the store before its file is read as raw bytes, so the rows are
        // in the main file and not in a log beside it.
        StoredPreferences store;
        ASSERT_TRUE(store.open(path));
        // 200 values of 100 bytes are 20000 bytes, enough to take the file past the 12288 bytes
        // required below.
        for (int i = 0; i < 200; ++i) store.setString("key" + std::to_string(i), std::string(100, 'v'));
    }
    std::string bytes = TempFolder::read(path);
    ASSERT_GT(bytes.size(), 3u * 4096u);
    // Bytes 0 to 4103 stay, which keeps the SQLite header, and bytes 4104 to 12287 are
    // overwritten. The file therefore still looks like a database until its tables are read.
    for (std::size_t i = 4096 + 8; i < 3 * 4096; ++i) bytes[i] = char(0xA5);
    TempFolder::write(path, bytes);
}

// Fills a store with rows of mixed types and closes it on return, so callers start from a finished
// file. An empty list still creates the file. A value that is neither int nor float is taken as a
// string.
void makeStore(const std::string& path, const std::vector<std::pair<std::string, platform::PreferenceValue>>& rows) {
    StoredPreferences store;
    ASSERT_TRUE(store.open(path));
    for (const auto& [key, value] : rows) {
        if (const auto* i = std::get_if<std::int32_t>(&value))
            store.setInt(key, *i);
        else if (const auto* f = std::get_if<float>(&value))
            store.setFloat(key, *f);
        else
            store.setString(key, std::get<std::string>(value));
    }
}

// Lists whatever carries the moved-aside prefix, in no fixed order. Moved log files share that
// prefix, so a caller that counts stores must drop the "-wal" and "-shm" names first.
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
        // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
        // ignored the write fails with an error instead, and that error is what the store has to
        // handle.
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without special rights.
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        // The limit goes back before the signal handler, so no write can meet the low limit with
        // the deadly default action in place.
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
        // Set where log files lie beside the bad file and must move along with it.
        bool withSideFiles = false;
    };
    // Three kinds of unusable file: not SQLite at all, a sound database with tables that are not
    // the store's, and a real store with damaged pages.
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
        // Read before the store touches the file, to prove later that what was moved aside is
        // unchanged.
        const std::string original = TempFolder::read(path);
        const std::string originalWal = TempFolder::read(path + "-wal");

        LogCapture log;
        // The new name ends in a time in seconds. The clock is read before and after opening, and
        // the stamp must lie between the two.
        const std::time_t before = std::time(nullptr);
        StoredPreferences store;
        // Opening succeeds because a fresh store takes the place of the bad file. The damaged
        // store did hold "key0", so its absence shows that the new one starts empty.
        ASSERT_TRUE(store.open(path));
        const std::time_t after = std::time(nullptr);
        EXPECT_FALSE(store.hasKey("key0"));
        EXPECT_TRUE(log.contains(path, LogLevel::Warning));
        EXPECT_TRUE(log.contains("moved it aside", LogLevel::Warning));
        EXPECT_EQ(log.count(LogLevel::Error), 0u);

        std::vector<std::string> aside = asideFiles(dir);
        std::erase_if(aside, [](const std::string& n) { return n.ends_with("-wal") || n.ends_with("-shm"); });
        ASSERT_EQ(aside.size(), 1u);
        // What follows the prefix is the time: "prefs.db.corrupt-1000" would give 1000.
        const std::time_t stamp = std::stoll(aside[0].substr(std::string("prefs.db.corrupt-").size()));
        EXPECT_GE(stamp, before);
        EXPECT_LE(stamp, after);
        EXPECT_EQ(TempFolder::read(dir.file(aside[0])), original) << "the file was changed before it was moved aside";
        if (c.withSideFiles) {
            EXPECT_EQ(TempFolder::read(dir.file(aside[0] + "-wal")), originalWal);
            EXPECT_TRUE(std::filesystem::exists(dir.file(aside[0] + "-shm")));
        }

        // The replacement must be a full store: a value written to it survives closing, and
        // opening it again logs no trouble.
        store.setInt("Level", 2);
        store.close();
        log.clear();
        StoredPreferences reopened;
        ASSERT_TRUE(reopened.open(path));
        EXPECT_EQ(reopened.getInt("Level"), 2);
        EXPECT_EQ(log.count(LogLevel::Warning) + log.count(LogLevel::Error), 0u);
    }
}

// A file that cannot be read is not a corrupt one: it stays where it is, with everything in it,
// and the run's changes reach it once it can be read again.
TEST(StoredPreferencesRecovery, unreadableFileIsLeftAsItIsAndWrittenOnceReadable) {
    struct Case {
        const char* name;
        int code;  // what the disk answers
        FaultyVfs::Call call;
        // Whether the player is to be told after the first failed retry. A lock may clear by
        // itself, so that case stays quiet at first.
        bool tellsThePlayer;
    };
    const Case cases[] = {
        {"permission denied", SQLITE_CANTOPEN, FaultyVfs::Call::Open, true},
        {"read error", SQLITE_IOERR_READ, FaultyVfs::Call::Read, true},
        {"locked by another process", SQLITE_BUSY, FaultyVfs::Call::Lock, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir.file("prefs.db");
        makeStore(path, {{"2", 1}, {"FPS", 60}});
        const std::string original = TempFolder::read(path);

        bool faulty = true;
        // The function holds faulty by reference, so the test can heal the disk later without
        // replacing the VFS. It compares the full path, so log files beside the store are not
        // affected.
        FaultyVfs vfs([&](FaultyVfs::Call call, std::string_view file, int) {
            return faulty && call == c.call && file == path ? c.code : SQLITE_OK;
        });
        LogCapture log;
        StoredPreferences store;
        // A false result means the file could not be used, not that the store is dead: it still
        // takes changes below and keeps them in memory.
        EXPECT_FALSE(store.open(path));
        EXPECT_FALSE(store.hasKey("2"));
        EXPECT_TRUE(log.contains(path, LogLevel::Error));
        EXPECT_TRUE(log.contains("left as it is", LogLevel::Error));
        EXPECT_FALSE(log.contains("moved it aside"));
        EXPECT_TRUE(asideFiles(dir).empty());
        EXPECT_EQ(TempFolder::read(path), original);

        store.setInt("3", 1);
        // The argument is the current time in seconds. The disk still refuses at this point, so
        // the change has to stay unsaved.
        store.retryPending(1.0);
        EXPECT_TRUE(store.hasUnsavedChanges());
        EXPECT_EQ(store.takeSaveTroubleNotice(), c.tellsThePlayer);

        faulty = false;
        // A time far past the longest wait between tries, so this call does try. It has to bring
        // both sides together: "2" comes from the file and "3" from memory.
        store.retryPending(100.0);
        EXPECT_FALSE(store.hasUnsavedChanges());
        EXPECT_EQ(store.getInt("2"), 1) << "the file's values are read once it can be read";
        EXPECT_EQ(store.getInt("3"), 1);
        store.close();
        StoredPreferences reopened;
        ASSERT_TRUE(reopened.open(path));
        EXPECT_EQ(reopened.getInt("2"), 1);
        EXPECT_EQ(reopened.getInt("3"), 1);
        // This key was not touched during the run, so it shows that writing the waiting change
        // kept the file's other rows.
        EXPECT_EQ(reopened.getInt("FPS"), 60);
    }
}

// The permissions themselves, where the tests do not run as root (root reads any file).
TEST(StoredPreferencesRecovery, fileWithoutPermissionsIsNeverMovedAside) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores file permissions; the case above covers it";
    TempFolder dir;
    const std::string path = dir.file("prefs.db");
    makeStore(path, {{"4", 1}});
    // Takes away every permission after the store has been made; they are given back below so that
    // the later retry can get through.
    std::filesystem::permissions(path, std::filesystem::perms::none);
    StoredPreferences store;
    EXPECT_FALSE(store.open(path));
    EXPECT_TRUE(asideFiles(dir).empty());
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    store.setInt("5", 1);
    store.retryPending(100.0);
    EXPECT_EQ(store.getInt("4"), 1);
    EXPECT_FALSE(store.hasUnsavedChanges());
}

// A store that can be read but not written is read; changes wait in memory, the player hears of
// it once, and they land when the disk takes them again.
TEST(StoredPreferencesRecovery, storeThatCannotBeWrittenIsReadAndItsChangesLandLater) {
    // Each case makes its trouble in one of two ways, on the real disk through trouble or inside
    // SQLite through fault; the other one is null.
    struct Case {
        const char* name;
        std::function<void(const std::string& path, bool on)> trouble;
        std::function<int(FaultyVfs::Call, std::string_view file, int flags)> fault;
    };
    // Declared outside the cases because their functions refer to it. Each round sets it to true
    // again, as the round before ended with it false.
    bool faulty = true;
    const Case cases[] = {
        {"a file the player may not write", nullptr,
         [&](FaultyVfs::Call call, std::string_view file, int) {
             // Only the main file is forced to read-only; names ending in "-wal" or "-shm" do not
             // match and open as usual.
             return faulty && call == FaultyVfs::Call::Open && file.ends_with("prefs.db") ? FaultyVfs::kReadOnly
                                                                                          : SQLITE_OK;
         }},
        {"full disk", nullptr,
         [&](FaultyVfs::Call call, std::string_view, int) {
             // Refuses writes to any file, so neither the store nor a log beside it can grow.
             return faulty && call == FaultyVfs::Call::Write ? SQLITE_FULL : SQLITE_OK;
         }},
        // Folders named like the log files: no write-ahead log can be made beside the file.
        {"no room for the write-ahead log",
         [](const std::string& path, bool on) {
             for (const char* side : {"-wal", "-shm"}) {
                 if (on)
                     std::filesystem::create_directory(path + side);
                 else
                     std::filesystem::remove(path + side);
             }
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir.file("prefs.db");
        // Made before the trouble starts, so these three rows are on disk: one to leave alone, one
        // to overwrite and one to delete.
        makeStore(path, {{"2", 1}, {"lang", std::string("en")}, {"old", 5}});
        faulty = true;
        if (c.trouble) c.trouble(path, true);
        // Not every case needs the VFS, and it can be neither copied nor moved, so it is built in
        // place only when there is a fault function.
        std::optional<FaultyVfs> vfs;
        if (c.fault) vfs.emplace(c.fault);

        LogCapture log;
        StoredPreferences store;
        // Unlike a file that cannot be read, this one counts as open, since its values are
        // available.
        EXPECT_TRUE(store.open(path));
        EXPECT_EQ(store.getInt("2"), 1);
        // A new key, a changed one and a deleted one wait together, and "SliderValue" joins after
        // a failed retry. Reads must show all four changes although none is on disk.
        store.setInt("3", 1);
        store.setString("lang", "de");
        store.deleteKey("old");
        store.retryPending(1.0);
        store.setFloat("SliderValue", 0.25f);
        EXPECT_EQ(store.getInt("3"), 1);
        EXPECT_EQ(store.getString("lang"), "de");
        EXPECT_FALSE(store.hasKey("old"));
        EXPECT_TRUE(store.hasUnsavedChanges());
        EXPECT_TRUE(log.contains(path, LogLevel::Warning));
        // Nothing is lost yet, so the trouble is logged as a warning and not as an error.
        EXPECT_EQ(log.count(LogLevel::Error), 0u);
        // Asking for the notice also takes it, and the failed retry at 50 s must not raise it
        // again.
        EXPECT_TRUE(store.takeSaveTroubleNotice());
        store.retryPending(50.0);
        EXPECT_FALSE(store.takeSaveTroubleNotice()) << "the player is told once";

        faulty = false;
        if (c.trouble) c.trouble(path, false);
        store.retryPending(100.0);
        EXPECT_FALSE(store.hasUnsavedChanges());
        EXPECT_TRUE(log.contains("saved now", LogLevel::Info));
        store.close();
        // The store is closed before the VFS goes, because SQLite keeps using the VFS for as long
        // as a connection is open.
        vfs.reset();
        StoredPreferences reopened;
        ASSERT_TRUE(reopened.open(path));
        EXPECT_EQ(reopened.getInt("2"), 1);
        EXPECT_EQ(reopened.getInt("3"), 1);
        EXPECT_EQ(reopened.getString("lang"), "de");
        // A deletion has to wait and land like any other change; were it forgotten, the old value
        // would return from the file.
        EXPECT_FALSE(reopened.hasKey("old"));
        EXPECT_EQ(reopened.getFloat("SliderValue"), 0.25f);
    }
}

// Retries back off: a disk that keeps refusing is not asked again every frame.
TEST(StoredPreferencesRecovery, retriesBackOffAndWhatNeverLandsIsLoggedAtQuit) {
    TempFolder dir;
    const std::string path = dir.file("prefs.db");
    // Creates the file while writes still work, so the faults below meet an existing store.
    makeStore(path, {});
    int writes = 0;
    FaultyVfs vfs([&](FaultyVfs::Call call, std::string_view, int) {
        if (call != FaultyVfs::Call::Write) return SQLITE_OK;
        ++writes;
        return SQLITE_FULL;
    });
    StoredPreferences store;
    ASSERT_TRUE(store.open(path));
    store.setInt("2", 1);
    int attempts = 0;
    // 3600 frames at 60 per second make one minute of play.
    for (int frame = 1; frame <= 60 * 60; ++frame) {
        const int before = writes;
        store.retryPending(frame / 60.0);
        // The change falls between two readings of the counter, so a set that went to the disk by
        // itself would also count as an attempt.
        store.setInt("frame", frame);
        // One try may write several times, so this counts frames in which the disk was asked, not
        // single writes.
        attempts += writes > before ? 1 : 0;
    }
    // 0.5 s doubling up to 8 s over a minute: a dozen tries, not 3600.
    EXPECT_GE(attempts, 5);
    // Waits of 0.5, 1, 2 and 4 s take 7.5 s, and the 52.5 s left hold six waits of 8 s, so about
    // ten tries. The bounds leave room on both sides.
    EXPECT_LE(attempts, 15);

    LogCapture log;
    // Deleting everything also replaces the waiting "2" and "frame", which is why the message
    // below names only the deletion and "5".
    store.deleteAll();
    store.setInt("5", 1);
    // The disk still refuses, so closing is the moment at which the waiting changes are given up
    // and logged as an error.
    store.close();
    EXPECT_TRUE(log.contains(path, LogLevel::Error));
    EXPECT_TRUE(log.contains("lost: the deletion of every key, \"5\"", LogLevel::Error));
}

// Another process holding the write lock costs no frame any wait, and no write is dropped.
TEST(StoredPreferencesRecovery, lockHeldElsewhereNeitherStallsNorDropsWrites) {
    TempFolder dir;
    const std::string path = dir.file("prefs.db");
    // Without a fault function every call goes through; the VFS is here only to count sleeps.
    FaultyVfs vfs(nullptr);
    StoredPreferences store;
    ASSERT_TRUE(store.open(path));
    store.setInt("2", 1);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once instead of at the first write. The second
    // connection plays the part of the other process.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Reset after the other connection is set up, so only waits caused by the store are counted.
    vfs.resetSleeps();
    store.setInt("3", 1);
    store.setFloat("SliderValue", 0.5f);
    store.retryPending(1.0);
    // A second value for a key that is already waiting: the later one must win, so 2 is expected
    // at the end and not 1.
    store.setInt("3", 2);
    EXPECT_EQ(vfs.sleeps(), 0) << "a write waited for the lock";
    EXPECT_TRUE(store.hasUnsavedChanges());
    EXPECT_FALSE(store.takeSaveTroubleNotice()) << "a lock may be let go of at any moment";
    // Just past the time for which a lock is tolerated; from here on it counts as trouble worth
    // telling the player.
    store.retryPending(StoredPreferences::kLockPatienceSeconds + 1.0);
    EXPECT_TRUE(store.takeSaveTroubleNotice()) << "a lock that lasts keeps progress from being saved";
    EXPECT_EQ(vfs.sleeps(), 0);

    // Lets go of the lock without having changed anything in the file.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store.retryPending(100.0);
    EXPECT_FALSE(store.hasUnsavedChanges());
    store.close();
    StoredPreferences reopened;
    ASSERT_TRUE(reopened.open(path));
    EXPECT_EQ(reopened.getInt("2"), 1);
    EXPECT_EQ(reopened.getInt("3"), 2);
    EXPECT_EQ(reopened.getFloat("SliderValue"), 0.5f);
}

TEST(StoredPreferencesRecovery, folderThatCannotBeMadeLeavesAStoreInMemory) {
    TempFolder dir;
    // A plain file stands where the path needs a folder. This stops even root, so the test needs
    // no special permissions.
    TempFolder::write(dir.file("blocker"), "a file where a folder should be");
    const std::string path = dir.file("blocker/gloam/prefs.db");

    LogCapture log;
    StoredPreferences store;
    EXPECT_FALSE(store.open(path));
    EXPECT_FALSE(store.isOpen());
    // The path is kept although nothing was opened there.
    EXPECT_EQ(store.path(), path);
    EXPECT_TRUE(log.contains(path, LogLevel::Error));
    EXPECT_TRUE(log.contains("cannot create its folder", LogLevel::Error));

    // Without any file the store still works as a plain map for the run: values can be set, read
    // and deleted.
    store.setInt("Level", 3);
    store.setString("lang", "ja");
    EXPECT_EQ(store.getInt("Level"), 3);
    EXPECT_EQ(store.getString("lang"), "ja");
    store.deleteKey("lang");
    EXPECT_FALSE(store.hasKey("lang"));
    EXPECT_EQ(TempFolder::read(dir.file("blocker")), "a file where a folder should be");
}

// A directory is not a damaged store, so it must not be renamed. The notice is due straight after
// the failed open, with no change made and no retry run.
TEST(StoredPreferencesRecovery, aDirectoryWhereTheFileShouldBeIsLeftAlone) {
    TempFolder dir;
    const std::string path = dir.file("prefs.db");
    std::filesystem::create_directory(path);
    StoredPreferences store;
    EXPECT_FALSE(store.open(path));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_TRUE(asideFiles(dir).empty());
    EXPECT_TRUE(store.takeSaveTroubleNotice());
}

TEST(StoredPreferencesRecovery, fullDiskIsReportedAndTheWriteLandsAtQuitOnceThereIsRoom) {
    TempFolder dir;
    const std::string path = dir.file("prefs.db");
    // 1 << 20 is 1048576 bytes, four times the 262144 bytes allowed below, so the value cannot fit
    // whatever the file already holds.
    const std::string big(1 << 20, 'b');
    {
        StoredPreferences store;
        ASSERT_TRUE(store.open(path));
        store.setInt("kept", 1);
        LogCapture log;
        {
            // The limit covers this one write only. Once the block ends there is room again, but
            // the store has not been told.
            FileSizeLimit full(256 * 1024);
            store.setString("big", big);
        }
        EXPECT_TRUE(log.contains(path, LogLevel::Warning));
        EXPECT_TRUE(log.contains("\"big\"", LogLevel::Warning));
        EXPECT_EQ(store.getString("big"), big);

        // This write could succeed now, yet it is expected to wait with "big" until the next try
        // is due.
        store.setInt("after", 2);
        EXPECT_TRUE(store.hasUnsavedChanges());
        // Quitting gives what waits one more try.
    }
    StoredPreferences reopened;
    ASSERT_TRUE(reopened.open(path));
    EXPECT_EQ(reopened.getInt("kept"), 1);
    EXPECT_EQ(reopened.getInt("after"), 2);
    // The scope above ended without a call to retryPending, so the value can only have landed
    // while the store was closing.
    EXPECT_EQ(reopened.getString("big"), big);
}

// A file deleted under an open connection would swallow writes without an error; the store
// notices and writes a new file with everything it holds.
TEST(StoredPreferencesRecovery, fileDeletedWhileOpenIsWrittenAgain) {
    struct Case {
        const char* name;
        const char* removed;
    };
    // Removing only the file leaves its folder in place; removing "data" means that the folder has
    // to be made again too.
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
            // The first write after the removal is the one that must notice it and log the error.
            store.setFloat("volume", 0.5f);
            EXPECT_TRUE(log.contains(path, LogLevel::Error));
            EXPECT_TRUE(log.contains("deleted", LogLevel::Error));
            log.clear();
            // The new file is in place by now, so a further write must not report the deletion
            // again.
            store.setInt("Level", 3);
            EXPECT_EQ(log.count(LogLevel::Error), 0u);
        }
        StoredPreferences reopened;
        ASSERT_TRUE(reopened.open(path));
        EXPECT_EQ(reopened.getInt("Level"), 3);
        // Written before the removal and not set again, so it can only come from the values the
        // store held in memory.
        EXPECT_EQ(reopened.getString("lang"), "de");
        EXPECT_EQ(reopened.getFloat("volume"), 0.5f);
    }
}
