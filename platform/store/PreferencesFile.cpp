#include "platform/store/PreferencesFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/core/Log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// SQLite's companions of a file in write-ahead-log mode; they travel with it when it is moved.
constexpr const char* kSideFiles[] = {"-wal", "-shm"};

bool isCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A "file:" URI naming `path` with every byte that could end the path or start a parameter escaped.
std::string fileUri(const std::string& path, const char* parameters) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += char(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    return uri + "?" + parameters;
}

std::string asideName(const std::string& path) {
    const std::string base = path + ".corrupt-" + std::to_string(std::time(nullptr));
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
    return name;
}

void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind SQL NULL, and an empty std::string_view may carry one.
    sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Steps a statement through its rows; SQLITE_DONE when all went well.
template <class Row>
int eachRow(sqlite3_stmt* statement, const Row& row) {
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) row();
    return rc;
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, std::size_t(sqlite3_column_bytes(statement, column))) : std::string();
}

// Values written by other tools may not fit a float; they saturate instead of overflowing.
float toFloat(double value) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value > kMax) return std::numeric_limits<float>::infinity();
    if (value < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// Rows another tool wrote may hold what the store cannot read back; those keys read as absent.
void addRow(sqlite3_stmt* select, const std::string& path, PreferenceMap& values) {
    std::string key = columnText(select, 0);
    switch (sqlite3_column_type(select, 1)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 value = sqlite3_column_int64(select, 1);
            if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
                logWarning("store ", path, ": key \"", key, "\" holds ", value,
                           ", beyond a 32-bit int; it reads as absent");
                return;
            }
            values.insert_or_assign(std::move(key), PreferenceValue(static_cast<std::int32_t>(value)));
            return;
        }
        case SQLITE_FLOAT:
            values.insert_or_assign(std::move(key), PreferenceValue(toFloat(sqlite3_column_double(select, 1))));
            return;
        case SQLITE_TEXT: values.insert_or_assign(std::move(key), PreferenceValue(columnText(select, 1))); return;
        default:
            logWarning("store ", path, ": key \"", key,
                       "\" holds neither an int, a float nor a text; it reads as absent");
            return;
    }
}

}  // namespace

PreferencesFile::~PreferencesFile() { close(); }

PreferencesFile::Access PreferencesFile::open(const std::string& path, PreferenceMap& values, int busyMilliseconds) {
    close();
    values.clear();
    path_ = path;
    busyMilliseconds_ = busyMilliseconds;
    lastError_.clear();
    lastCode_ = SQLITE_OK;
    if (path.empty()) {
        lastError_ = "no file path given";
        return Access::Closed;
    }
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    if (ec) {
        lastError_ = "cannot resolve the path (" + ec.message() + ")";
        return Access::Closed;
    }
    sqlitePath_ = absolute.string();
    fs::create_directories(absolute.parent_path(), ec);
    if (ec) {
        lastError_ = "cannot create its folder " + absolute.parent_path().string() + " (" + ec.message() + ")";
        return Access::Closed;
    }

    constexpr int kReadWrite = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    OpenResult result = tryOpen(sqlitePath_, kReadWrite, values);
    if (result == OpenResult::NotOurs) {
        close();
        if (!moveAside()) return Access::Closed;
        result = tryOpen(sqlitePath_, kReadWrite, values);
    }
    if (result == OpenResult::Opened) {
        logDebug("store ", path_, ": opened with ", values.size(), " values", readOnly_ ? ", for reading only" : "");
        return readOnly_ ? Access::ReadOnly : Access::Writable;
    }
    close();
    // Another process's lock keeps a reader out as much as a writer.
    if (lockedOut()) return Access::Closed;
    return openReadOnly(values);
}

PreferencesFile::Access PreferencesFile::openReadOnly(PreferenceMap& values) {
    const std::string why = lastError_;
    const int code = lastCode_;
    constexpr int kReadOnly = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
    OpenResult result = tryOpen(sqlitePath_, kReadOnly, values);
    // A write-ahead log needs its shared-memory file; where none can be made, the file is read
    // as it stands. Nobody else can be writing it then, since no writer could make one either.
    if (result == OpenResult::Failed && !lockedOut()) {
        close();
        result = tryOpen(fileUri(sqlitePath_, "immutable=1"), kReadOnly | SQLITE_OPEN_URI, values);
    }
    if (result == OpenResult::Opened) {
        lastError_ = why;
        lastCode_ = code;
        logDebug("store ", path_, ": opened with ", values.size(), " values, for reading only");
        return Access::ReadOnly;
    }
    close();
    values.clear();
    lastError_ = why;
    lastCode_ = code;
    return Access::Closed;
}

void PreferencesFile::close() {
    for (sqlite3_stmt** statement : {&upsert_, &erase_, &eraseAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
    readOnly_ = false;
}

PreferencesFile::OpenResult PreferencesFile::tryOpen(const std::string& location, int flags,
                                                     PreferenceMap& values) {
    lastError_.clear();
    readOnly_ = false;
    int rc = sqlite3_open_v2(location.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        lastError_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return failure(rc);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Until the file is accepted, closing must not checkpoint: that would merge its log into a
    // file about to be moved aside and delete the log.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Another copy of the game may hold the lock for a moment.
    sqlite3_busy_timeout(db_, busyMilliseconds_);
    // SQLite falls back to reading a file it may not write.
    readOnly_ = sqlite3_db_readonly(db_, "main") == 1;

    std::string check;
    if ((rc = query("PRAGMA quick_check(1)", check)) != SQLITE_OK) return failure(rc);
    if (check != "ok") {
        std::replace(check.begin(), check.end(), '\n', ' ');
        lastError_ = "the file fails its integrity check (" + check + ")";
        return OpenResult::NotOurs;
    }
    // The schema is checked before anything writes, so a file of another program is left as it was.
    bool fresh = false;
    if (const OpenResult schema = checkSchema(fresh); schema != OpenResult::Opened) return schema;

    if (!readOnly_) {
        std::string mode;
        if ((rc = query("PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return failure(rc);
        if (mode != "wal") {
            logWarning("store ", path_, ": the file system refuses a write-ahead log (journal mode is ", mode,
                       "); writes are still kept, but cost more");
        }
        // With a write-ahead log, NORMAL is crash-safe against a killed process: a commit has been
        // written to the log (into the OS page cache) before it returns, and the kernel flushes that
        // whatever becomes of the process. Only a power cut may lose the newest commits, and the file
        // stays consistent even then. FULL would add an fsync to every write: a stall of milliseconds
        // on phone storage in the middle of a frame, bought only against power loss.
        if ((rc = exec("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return failure(rc);
        if (fresh) {
            rc = exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
            if (rc != SQLITE_OK) return failure(rc);
        }
    } else if (fresh) {
        // An empty file that may not be written holds no values to read.
        sqlite3_busy_timeout(db_, 0);
        return OpenResult::Opened;
    }

    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&upsert_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)"},
        {&erase_, "DELETE FROM prefs WHERE key = ?1"},
        {&eraseAll_, "DELETE FROM prefs"},
    };
    for (const auto& [statement, sql] : statements) {
        if ((rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr)) != SQLITE_OK) {
            lastError_ = sqlite3_errmsg(db_);
            return failure(rc);
        }
    }

    values.clear();
    if (!loadRows(values, rc)) {
        values.clear();
        return failure(rc);
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // From here on the store is used from the frame, which must never wait for a lock.
    sqlite3_busy_timeout(db_, 0);
    return OpenResult::Opened;
}

PreferencesFile::OpenResult PreferencesFile::failure(int rc) {
    lastCode_ = rc;
    if (lastError_.empty()) lastError_ = sqlite3_errstr(rc);
    if (isCorruption(rc)) {
        lastError_ = "SQLite cannot read it as a database (" + lastError_ + ")";
        return OpenResult::NotOurs;
    }
    return OpenResult::Failed;
}

bool PreferencesFile::lockedOut() const {
    const int primary = lastCode_ & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

PreferencesFile::OpenResult PreferencesFile::checkSchema(bool& fresh) {
    std::string objects;
    if (const int rc = query("SELECT count(*) FROM sqlite_master", objects); rc != SQLITE_OK) return failure(rc);
    fresh = objects == "0";
    if (fresh) return OpenResult::Opened;

    sqlite3_stmt* columns = nullptr;
    int rc =
        sqlite3_prepare_v2(db_, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", -1, &columns, nullptr);
    std::string found;
    if (rc == SQLITE_OK) {
        rc = eachRow(columns, [&] {
            found +=
                (found.empty() ? "" : ", ") + columnText(columns, 0) + (sqlite3_column_int(columns, 1) ? " (key)" : "");
        });
    }
    if (rc != SQLITE_DONE) lastError_ = sqlite3_errmsg(db_);
    sqlite3_finalize(columns);
    if (rc != SQLITE_DONE) return failure(rc);
    if (found != "key (key), value") {
        lastError_ = found.empty() ? "the file is a database of something else (it has no prefs table)"
                                   : "the file's prefs table has other columns (" + found + ")";
        return OpenResult::NotOurs;
    }
    return OpenResult::Opened;
}

bool PreferencesFile::loadRows(PreferenceMap& values, int& rc) {
    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &select, nullptr);
    if (rc == SQLITE_OK) rc = eachRow(select, [&] { addRow(select, path_, values); });
    if (rc != SQLITE_DONE) lastError_ = sqlite3_errmsg(db_);
    sqlite3_finalize(select);
    return rc == SQLITE_DONE;
}

bool PreferencesFile::moveAside() {
    const std::string reason = lastError_;
    const std::string aside = asideName(path_);
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec) {
        lastError_ = reason + ", and it cannot be moved aside to " + aside + " (" + ec.message() + ")";
        return false;
    }
    for (const char* side : kSideFiles) {
        const std::string file = path_ + side;
        if (!fs::exists(file, ec)) continue;
        fs::rename(file, aside + side, ec);
        // A log left behind would be replayed into the fresh file.
        if (ec && !fs::remove(file, ec)) {
            lastError_ = reason + "; moved it aside to " + aside + " but cannot move or remove " + file + " (" +
                         ec.message() + ")";
            return false;
        }
    }
    logWarning("store ", path_, ": ", reason, "; moved it aside to ", aside, " and starting with an empty store");
    return true;
}

PreferencesFile::WriteResult PreferencesFile::write(std::string_view key, const PreferenceValue& value) {
    if (!isWritable()) return failed();
    return putRow(key, value) ? savedResult() : WriteResult::Failed;
}

PreferencesFile::WriteResult PreferencesFile::erase(std::string_view key) {
    if (!isWritable()) return failed();
    bindText(erase_, 1, key);
    return step(erase_) ? savedResult() : WriteResult::Failed;
}

PreferencesFile::WriteResult PreferencesFile::eraseAll() {
    if (!isWritable()) return failed();
    return step(eraseAll_) ? savedResult() : WriteResult::Failed;
}

PreferencesFile::WriteResult PreferencesFile::apply(const PendingWrites& pending) {
    if (!isWritable()) return failed();
    if (exec("BEGIN IMMEDIATE") != SQLITE_OK) return WriteResult::Failed;
    bool ok = !pending.clearAll || step(eraseAll_);
    for (auto it = pending.keys.begin(); ok && it != pending.keys.end(); ++it) {
        if (it->second) {
            ok = putRow(it->first, *it->second);
        } else {
            bindText(erase_, 1, it->first);
            ok = step(erase_);
        }
    }
    if (ok && exec("COMMIT") == SQLITE_OK) return savedResult();
    rollBack();
    return WriteResult::Failed;
}

void PreferencesFile::rollBack() {
    // The failure that led here is the one worth reporting.
    const std::string why = lastError_;
    const int code = lastCode_;
    exec("ROLLBACK");
    lastError_ = why;
    lastCode_ = code;
}

PreferencesFile::WriteResult PreferencesFile::failed() {
    if (db_) {
        lastError_ = "the file can only be read";
        lastCode_ = SQLITE_READONLY;
    } else if (lastError_.empty()) {
        lastError_ = "no file is open";
        lastCode_ = SQLITE_CANTOPEN;
    }
    return WriteResult::Failed;
}

void PreferencesFile::setBusyTimeout(int milliseconds) {
    if (db_) sqlite3_busy_timeout(db_, milliseconds);
}

bool PreferencesFile::putRow(std::string_view key, const PreferenceValue& value) {
    bindText(upsert_, 1, key);
    std::visit(
        [this](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int32_t>)
                sqlite3_bind_int(upsert_, 2, v);
            else if constexpr (std::is_same_v<T, float>)
                sqlite3_bind_double(upsert_, 2, double(v));
            else
                bindText(upsert_, 2, v);
        },
        value);
    return step(upsert_);
}

bool PreferencesFile::recreate(const PreferenceMap& values) {
    logError("store ", path_, ": the file was deleted or replaced while in use; writing it again with the ",
             values.size(), " current values");
    close();
    // The log files belonged to the connection just closed; replayed into a new file they would corrupt it.
    for (const char* side : kSideFiles) {
        std::error_code ec;
        fs::remove(path_ + side, ec);
    }
    PreferenceMap onDisk;
    const std::string path = path_;
    return open(path, onDisk, 0) == Access::Writable && replaceAll(values);
}

bool PreferencesFile::replaceAll(const PreferenceMap& values) {
    if (exec("BEGIN IMMEDIATE") != SQLITE_OK) return false;
    bool ok = step(eraseAll_);
    for (auto it = values.begin(); ok && it != values.end(); ++it) ok = putRow(it->first, it->second);
    if (ok && exec("COMMIT") == SQLITE_OK) return true;
    rollBack();
    return false;
}

bool PreferencesFile::step(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) {
        lastError_ = sqlite3_errmsg(db_);
        lastCode_ = rc;
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

PreferencesFile::WriteResult PreferencesFile::savedResult() const {
    // One stat() of the path: a file deleted under us takes writes without complaint, into an
    // inode that vanishes when the game closes.
    int moved = 0;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved);
    return moved ? WriteResult::FileMoved : WriteResult::Saved;
}

int PreferencesFile::exec(const char* sql) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        lastError_ = sqlite3_errmsg(db_);
        lastCode_ = rc;
    }
    return rc;
}

int PreferencesFile::query(const char* sql, std::string& firstColumn) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) firstColumn = columnText(statement, 0);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        rc = SQLITE_OK;
    else
        lastError_ = sqlite3_errmsg(db_);
    sqlite3_finalize(statement);
    return rc;
}

}  // namespace platform
