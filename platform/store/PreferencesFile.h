#pragma once
// The SQLite file behind StoredPreferences: one table of key/value rows. Opening decides whether
// a file is a store of ours: only a file that SQLite reads and finds not to be one (or not a
// database) is moved aside. A file that can be read but not written is opened for reading.
// Every write is its own commit and never waits for another process's lock.

#include <string>
#include <string_view>

#include "platform/store/PreferenceMap.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class PreferencesFile {
public:
    enum class Access {
        Closed,    // no file could be read; the reason is in lastError()
        ReadOnly,  // the values were read, but writes fail
        Writable,
    };
    enum class WriteResult {
        Saved,
        Failed,     // the file keeps its previous content; lastError() and lockedOut() say why
        FileMoved,  // saved, but into a file that no longer is at the path: see recreate()
    };

    // How long opening waits for another process that holds the file's lock; writes never wait.
    static constexpr int kOpenBusyMilliseconds = 1000;

    PreferencesFile() = default;
    ~PreferencesFile();
    PreferencesFile(const PreferencesFile&) = delete;
    PreferencesFile& operator=(const PreferencesFile&) = delete;

    // Opens or creates the store at `path` (and its folders) and fills `values` with its rows,
    // replacing what it held. A file that is not a store of ours is moved aside to
    // "<path>.corrupt-<unix time>" and a fresh store made in its place. A file that cannot be
    // written is read; one that cannot be read (permissions, a lock, an I/O error) is left as it
    // is and `values` left empty. Failures are for the caller to report.
    Access open(const std::string& path, PreferenceMap& values, int busyMilliseconds = kOpenBusyMilliseconds);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    bool isWritable() const { return db_ != nullptr && !readOnly_; }
    const std::string& lastError() const { return lastError_; }
    // True when the last failure was another connection holding the lock: worth a retry soon.
    bool lockedOut() const;

    WriteResult write(std::string_view key, const PreferenceValue& value);
    WriteResult erase(std::string_view key);
    WriteResult eraseAll();
    // All of `pending` in one commit, or nothing of it.
    WriteResult apply(const PendingWrites& pending);
    // Waits up to this long for another process's lock from now on (0: never waits).
    void setBusyTimeout(int milliseconds);

    // After FileMoved: makes a new file at the path that holds exactly `values`.
    bool recreate(const PreferenceMap& values);

private:
    enum class OpenResult { Opened, NotOurs, Failed };

    OpenResult tryOpen(const std::string& location, int flags, PreferenceMap& values);
    OpenResult failure(int rc);
    OpenResult checkSchema(bool& fresh);
    Access openReadOnly(PreferenceMap& values);
    bool loadRows(PreferenceMap& values, int& rc);
    bool moveAside();
    bool replaceAll(const PreferenceMap& values);
    bool putRow(std::string_view key, const PreferenceValue& value);
    bool step(sqlite3_stmt* statement);
    int exec(const char* sql);
    int query(const char* sql, std::string& firstColumn);
    WriteResult savedResult() const;
    WriteResult failed();
    void rollBack();

    std::string path_;
    std::string sqlitePath_;  // absolute, so that SQLite never reads a path as a "file:" URI
    std::string lastError_;
    int lastCode_ = 0;
    int busyMilliseconds_ = kOpenBusyMilliseconds;
    bool readOnly_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
};

}  // namespace platform
