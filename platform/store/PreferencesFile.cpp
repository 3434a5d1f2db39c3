#include "platform/store/PreferencesFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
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

// True when an existing regular file cannot be read at all, so no store can ever come out of it.
bool unreadableFile(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;
    char header[100];
    in.read(header, sizeof header);
    return in.bad();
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

bool PreferencesFile::open(const std::string& path, PreferenceMap& values) {
    close();
    path_ = path;
    if (path.empty()) {
        logError("store: no file path given; values last only for this run");
        return false;
    }
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    if (ec) {
        logError("store ", path_, ": cannot resolve the path (", ec.message(), "); values last only for this run");
        return false;
    }
    sqlitePath_ = absolute.string();
    fs::create_directories(absolute.parent_path(), ec);
    if (ec) {
        logError("store ", path_, ": cannot create its folder ", absolute.parent_path().string(), " (", ec.message(),
                 "); values last only for this run");
        return false;
    }

    std::string reason;
    OpenResult result = tryOpen(values, reason);
    if (result == OpenResult::NotOurs) {
        close();
        if (!moveAside(reason)) return false;
        result = tryOpen(values, reason);
    }
    if (result != OpenResult::Opened) {
        close();
        logError("store ", path_, ": cannot open the file (", reason, "); values last only for this run");
        return false;
    }
    logDebug("store ", path_, ": opened with ", values.size(), " values");
    return true;
}

void PreferencesFile::close() {
    for (sqlite3_stmt** statement : {&upsert_, &erase_, &eraseAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

PreferencesFile::OpenResult PreferencesFile::tryOpen(PreferenceMap& values, std::string& reason) {
    lastError_.clear();
    int rc = sqlite3_open_v2(sqlitePath_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        lastError_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return failure(rc, reason);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Until the file is accepted, closing must not checkpoint: that would merge its log into a
    // file about to be moved aside and delete the log.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Another copy of the game may hold the lock for a moment.
    sqlite3_busy_timeout(db_, 1000);

    std::string check;
    if ((rc = query("PRAGMA quick_check(1)", check)) != SQLITE_OK) return failure(rc, reason);
    if (check != "ok") {
        std::replace(check.begin(), check.end(), '\n', ' ');
        reason = "the file fails its integrity check (" + check + ")";
        return OpenResult::NotOurs;
    }
    // The schema is checked before anything writes, so a file of another program is left as it was.
    bool fresh = false;
    if (const OpenResult schema = checkSchema(fresh, reason); schema != OpenResult::Opened) return schema;

    std::string mode;
    if ((rc = query("PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return failure(rc, reason);
    if (mode != "wal") {
        logWarning("store ", path_, ": the file system refuses a write-ahead log (journal mode is ", mode,
                   "); writes are still kept, but cost more");
    }
    // With a write-ahead log, NORMAL is crash-safe against a killed process: a commit has been
    // written to the log (into the OS page cache) before it returns, and the kernel flushes that
    // whatever becomes of the process. Only a power cut may lose the newest commits, and the file
    // stays consistent even then. FULL would add an fsync to every write: a stall of milliseconds
    // on phone storage in the middle of a frame, bought only against power loss.
    if ((rc = exec("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return failure(rc, reason);
    if (fresh) {
        rc = exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
        if (rc != SQLITE_OK) return failure(rc, reason);
    }

    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&upsert_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)"},
        {&erase_, "DELETE FROM prefs WHERE key = ?1"},
        {&eraseAll_, "DELETE FROM prefs"},
    };
    for (const auto& [statement, sql] : statements) {
        if ((rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr)) != SQLITE_OK) {
            lastError_ = sqlite3_errmsg(db_);
            return failure(rc, reason);
        }
    }

    values.clear();
    if (!loadRows(values, rc)) {
        values.clear();
        return failure(rc, reason);
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult::Opened;
}

PreferencesFile::OpenResult PreferencesFile::failure(int rc, std::string& reason) const {
    const std::string message = lastError_.empty() ? sqlite3_errstr(rc) : lastError_;
    if (isCorruption(rc)) {
        reason = "SQLite cannot read it as a database (" + message + ")";
        return OpenResult::NotOurs;
    }
    if (unreadableFile(sqlitePath_)) {
        reason = "the file cannot be read (" + message + ")";
        return OpenResult::NotOurs;
    }
    reason = message;
    return OpenResult::Failed;
}

PreferencesFile::OpenResult PreferencesFile::checkSchema(bool& fresh, std::string& reason) {
    std::string objects;
    if (const int rc = query("SELECT count(*) FROM sqlite_master", objects); rc != SQLITE_OK)
        return failure(rc, reason);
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
    if (rc != SQLITE_DONE) return failure(rc, reason);
    if (found != "key (key), value") {
        reason = found.empty() ? "the file is a database of something else (it has no prefs table)"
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

bool PreferencesFile::moveAside(const std::string& reason) {
    const std::string aside = asideName(path_);
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec) {
        logError("store ", path_, ": ", reason, ", and it cannot be moved aside to ", aside, " (", ec.message(),
                 "); values last only for this run");
        return false;
    }
    for (const char* side : kSideFiles) {
        const std::string file = path_ + side;
        if (!fs::exists(file, ec)) continue;
        fs::rename(file, aside + side, ec);
        // A log left behind would be replayed into the fresh file.
        if (ec && !fs::remove(file, ec)) {
            logError("store ", path_, ": ", reason, "; moved it aside to ", aside, " but cannot move or remove ", file,
                     " (", ec.message(), "); values last only for this run");
            return false;
        }
    }
    logWarning("store ", path_, ": ", reason, "; moved it aside to ", aside, " and starting with an empty store");
    return true;
}

PreferencesFile::WriteResult PreferencesFile::write(std::string_view key, const PreferenceValue& value) {
    if (!db_) return WriteResult::Failed;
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
    if (!step(upsert_)) {
        logError("store ", path_, ": cannot save key \"", key, "\" (", lastError_,
                 "); the new value lasts only for this run");
        return WriteResult::Failed;
    }
    return savedResult();
}

PreferencesFile::WriteResult PreferencesFile::erase(std::string_view key) {
    if (!db_) return WriteResult::Failed;
    bindText(erase_, 1, key);
    if (!step(erase_)) {
        logError("store ", path_, ": cannot delete key \"", key, "\" (", lastError_,
                 "); it is gone for this run but may come back at the next start");
        return WriteResult::Failed;
    }
    return savedResult();
}

PreferencesFile::WriteResult PreferencesFile::eraseAll() {
    if (!db_) return WriteResult::Failed;
    if (!step(eraseAll_)) {
        logError("store ", path_, ": cannot delete all keys (", lastError_,
                 "); they are gone for this run but may come back at the next start");
        return WriteResult::Failed;
    }
    return savedResult();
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
    return open(path, onDisk) && replaceAll(values);
}

bool PreferencesFile::replaceAll(const PreferenceMap& values) {
    bool ok = exec("BEGIN IMMEDIATE") == SQLITE_OK && step(eraseAll_);
    for (auto it = values.begin(); ok && it != values.end(); ++it)
        ok = write(it->first, it->second) != WriteResult::Failed;
    if (ok && exec("COMMIT") == SQLITE_OK) return true;
    logError("store ", path_, ": cannot write the current values (", lastError_, "); they last only for this run");
    exec("ROLLBACK");
    return false;
}

bool PreferencesFile::step(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) lastError_ = sqlite3_errmsg(db_);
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
    if (rc != SQLITE_OK) lastError_ = sqlite3_errmsg(db_);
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
