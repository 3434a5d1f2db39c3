#pragma once
// The SQLite file behind StoredPreferences: one table of key/value rows. Opening decides whether
// a file is a store of ours (a file that is not is moved aside); every write is its own commit.

#include <string>
#include <string_view>

#include "platform/store/PreferenceMap.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class PreferencesFile {
public:
    enum class WriteResult {
        Saved,
        Failed,     // logged; the file keeps its previous content
        FileMoved,  // saved, but into a file that no longer is at the path: see recreate()
    };

    PreferencesFile() = default;
    ~PreferencesFile();
    PreferencesFile(const PreferencesFile&) = delete;
    PreferencesFile& operator=(const PreferencesFile&) = delete;

    // Opens or creates the store at `path` (and its folders) and fills `values` with its rows,
    // replacing what it held.
    // A file that is corrupt, unreadable or of another schema is moved aside to
    // "<path>.corrupt-<unix time>" and a fresh store made in its place. False, with the reason
    // logged, when no file could be opened; `values` is then empty.
    bool open(const std::string& path, PreferenceMap& values);
    void close();
    bool isOpen() const { return db_ != nullptr; }

    WriteResult write(std::string_view key, const PreferenceValue& value);
    WriteResult erase(std::string_view key);
    WriteResult eraseAll();

    // After FileMoved: makes a new file at the path that holds exactly `values`.
    bool recreate(const PreferenceMap& values);

private:
    enum class OpenResult { Opened, NotOurs, Failed };

    OpenResult tryOpen(PreferenceMap& values, std::string& reason);
    OpenResult failure(int rc, std::string& reason) const;
    OpenResult checkSchema(bool& fresh, std::string& reason);
    bool loadRows(PreferenceMap& values, int& rc);
    bool moveAside(const std::string& reason);
    bool replaceAll(const PreferenceMap& values);
    bool step(sqlite3_stmt* statement);
    int exec(const char* sql);
    int query(const char* sql, std::string& firstColumn);
    WriteResult savedResult() const;

    std::string path_;
    std::string sqlitePath_;  // absolute, so that SQLite never reads a path as a "file:" URI
    std::string lastError_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
};

}  // namespace platform
