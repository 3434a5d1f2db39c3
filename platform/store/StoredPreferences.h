#pragma once
// The game's persistent key-value store: ints, floats and texts by case-sensitive key. Reads are
// one hash lookup in memory; each write that changes a value goes through to an SQLite file at
// once, so a killed process loses nothing it already wrote. Disk trouble is logged, never thrown:
// the in-memory values stay right for the rest of the run, and a write the file refuses (a lock,
// a read-only file, a full disk) is kept and retried until it lands. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/store/PreferenceMap.h"
#include "platform/store/PreferencesFile.h"

namespace platform {

class StoredPreferences {
public:
    // The first wait before a refused write is tried again, doubled after every failure up to
    // the longest one.
    static constexpr double kFirstRetrySeconds = 0.5;
    static constexpr double kLongestRetrySeconds = 8.0;
    // How long another process may hold the file's lock before the player hears of it.
    static constexpr double kLockPatienceSeconds = 10.0;

    // Holds no file until open(): values then live in memory only.
    StoredPreferences();
    // Gives what is still unsaved a last try, and logs what does not land.
    ~StoredPreferences();
    StoredPreferences(const StoredPreferences&) = delete;
    StoredPreferences& operator=(const StoredPreferences&) = delete;

    // Drops the current values and loads the store at `path`, creating it and its folders as
    // needed. A file that is not a store of ours is moved aside and the store starts empty; one
    // that can be read but not written is read. False when the file could not be read at all
    // (logged, and left as it is): the store starts empty and keeps trying to reach the file.
    bool open(const std::string& path);
    // Gives what is still unsaved a last try (waiting a moment for a lock), logs what does not
    // land, then detaches from the file and forgets every value.
    void close();
    bool isOpen() const { return file_.isOpen(); }
    // The path given to the last open(); empty before any.
    const std::string& path() const { return path_; }

    // An absent key reads as 0, 0.0f or "". So does one holding another type, with a warning
    // the first time each key is read that way.
    std::int32_t getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    // The reference stays valid until the next write to this store.
    const std::string& getString(std::string_view key) const;
    bool hasKey(std::string_view key) const;

    // Writing a key with another type replaces its value and type. Writing the value a key
    // already holds costs a lookup and no disk write.
    void setInt(std::string_view key, std::int32_t value);
    // NaN is refused (logged): SQLite would store it as NULL.
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();

    // Called once a frame with the real time in seconds: tries the unsaved changes again when
    // their wait is over. Costs a test when nothing is unsaved.
    void retryPending(double now);
    // True while some change has not reached the file.
    bool hasUnsavedChanges() const { return !pending_.empty(); }
    // True once, the first time the store knows that progress cannot be saved (a lock only
    // after kLockPatienceSeconds): the front end tells the player.
    bool takeSaveTroubleNotice();

    // The process-wide store the game reads. The application opens it at start.
    static StoredPreferences& shared();
    // $XDG_DATA_HOME/gloam/prefs.db, or $HOME/.local/share/gloam/prefs.db when XDG_DATA_HOME is
    // unset, empty or relative.
    static std::string defaultPath();

private:
    template <class Value>
    void assign(std::string_view key, const Value& value);
    template <class T>
    const T* read(std::string_view key) const;
    template <class T>
    void warnOtherType(const std::string& key, const PreferenceValue& stored) const;
    bool saved(PreferencesFile::WriteResult result);
    void keepEverything();
    void afterUnsaved(bool firstUnsaved, const std::string& change);
    void flushPending();
    // Opens the file again when it is not open for writing; false while it still is not.
    bool reachFile(int busyMilliseconds);
    void noteFailure();
    void scheduleRetry();
    std::string where() const;

    std::string path_;
    PreferenceMap values_;
    PreferencesFile file_;
    PendingWrites pending_;
    // Keys already warned about holding another type than read.
    mutable std::unordered_set<std::string, PreferenceKeyHash, std::equal_to<>> otherTypeWarned_;
    double now_ = 0;
    double nextRetry_ = 0;
    double retryWait_ = kFirstRetrySeconds;
    double unsavedSince_ = 0;
    bool lockedOut_ = false;
    bool troubleKnown_ = false;
    bool troubleNoticed_ = false;
};

}  // namespace platform
