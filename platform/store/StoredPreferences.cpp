/*
 * Keeps typed key/value preferences in memory and writes each change through to a SQLite file.
 * Reads are answered from values_. A setter or deletion updates values_ first, then writes
 * directly if nothing is queued; otherwise, or when the write fails, the change goes into
 * pending_. Calls to retryPending supply the clock that times retries, flushPending commits the
 * queue in one transaction, and close makes a last attempt before resetting all state. Without a
 * path, nothing is queued and the store lives in memory only.
 */
#include "platform/store/StoredPreferences.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Log.h"

namespace platform {
namespace {

// A stored value of another type counts as different, so setting int 1 over float 1.0 is a real
// change and replaces the type too.
bool sameValue(const PreferenceValue& stored, std::int32_t value) {
    const auto* old = std::get_if<std::int32_t>(&stored);
    return old && *old == value;
}

// Bitwise, so that 0.0f and -0.0f both reach the disk.
bool sameValue(const PreferenceValue& stored, float value) {
    const auto* old = std::get_if<float>(&stored);
    return old && std::bit_cast<std::uint32_t>(*old) == std::bit_cast<std::uint32_t>(value);
}

bool sameValue(const PreferenceValue& stored, std::string_view value) {
    const auto* old = std::get_if<std::string>(&stored);
    return old && *old == value;
}

PreferenceValue storedForm(std::int32_t value) { return value; }
PreferenceValue storedForm(float value) { return value; }
// The variant has no string_view alternative, and the caller's view may not outlive the call, so
// the text is copied.
PreferenceValue storedForm(std::string_view value) { return std::string(value); }

// The cases follow the order of alternatives in PreferenceValue; reordering that variant means
// changing this function and absentName.
const char* typeName(const PreferenceValue& value) {
    switch (value.index()) {
        case 0: return "an int";
        case 1: return "a float";
        default: return "a text";
    }
}

const char* absentName(const PreferenceValue& value) {
    switch (value.index()) {
        case 0: return "0";
        case 1: return "0.0";
        default: return "the empty text";
    }
}

// An empty HOME counts as unset. The result points into the environment or getpwuid's static
// storage, so callers copy it at once; null means neither source names a folder.
const char* homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir && *user->pw_dir ? user->pw_dir : nullptr;
}

}  // namespace

StoredPreferences::StoredPreferences() {
    // The hash codes are not cached in the nodes, so a miss rehashes the keys it walks past;
    // sparse buckets keep a poll of an absent flag to about one hash.
    values_.max_load_factor(0.5f);
}

StoredPreferences::~StoredPreferences() { close(); }

// True means the file's values were read, even if it cannot be written. After false the store is
// still usable, starting empty.
bool StoredPreferences::open(const std::string& path) {
    close();
    path_ = path;
    switch (file_.open(path, values_)) {
        case PreferencesFile::Access::Writable: return true;
        case PreferencesFile::Access::ReadOnly:
            logWarning(where(), ": the file can be read but not written (", file_.lastError(),
                       "); changes are kept in memory and tried again");
            troubleKnown_ = true;
            return true;
        case PreferencesFile::Access::Closed: break;
    }
    if (path.empty()) {
        logError("store: no file path given; values last only for this run");
        return false;
    }
    // A lock may clear by itself, so it is not yet reported as trouble; retryPending does that
    // once changes have waited long enough.
    lockedOut_ = file_.lockedOut();
    troubleKnown_ = !lockedOut_;
    logError(where(), ": cannot read the file (", file_.lastError(),
             "); it is left as it is, the store starts empty, and changes are kept in memory and tried again");
    return false;
}

void StoredPreferences::close() {
    if (!pending_.empty() && reachFile(PreferencesFile::kOpenBusyMilliseconds)) {
        // Opening leaves the busy timeout at 0, so it is raised here even after a fresh open;
        // otherwise a brief lock would fail this last attempt at once.
        file_.setBusyTimeout(PreferencesFile::kOpenBusyMilliseconds);
        const PreferencesFile::WriteResult result = file_.apply(pending_);
        if (result == PreferencesFile::WriteResult::Saved) pending_.clear();
        // FileMoved means the commit went into a file no longer at the path, so the changes count
        // as saved only once recreate succeeds.
        if (result == PreferencesFile::WriteResult::FileMoved && file_.recreate(values_)) pending_.clear();
    }
    // The report needs path_ and pending_, and its views point into pending_'s keys, so it
    // precedes the reset below.
    if (!pending_.empty()) {
        std::vector<std::string_view> keys;
        for (const auto& entry : pending_.keys) keys.push_back(entry.first);
        std::sort(keys.begin(), keys.end());
        std::string lost = pending_.clearAll ? "the deletion of every key" : "";
        for (const std::string_view key : keys) {
            lost += lost.empty() ? "\"" : ", \"";
            lost += key;
            lost += '"';
        }
        logError(where(), ": these changes never reached the file (", file_.lastError(), ") and are lost: ", lost);
    }
    file_.close();
    values_.clear();
    path_.clear();
    pending_.clear();
    otherTypeWarned_.clear();
    now_ = nextRetry_ = unsavedSince_ = 0;
    retryWait_ = kFirstRetrySeconds;
    lockedOut_ = troubleKnown_ = troubleNoticed_ = false;
}

// Types are not converted: a key holding int 1 gives null when read as float, and getFloat returns
// 0.0.
template <class T>
const T* StoredPreferences::read(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    if (const T* value = std::get_if<T>(&it->second)) return value;
    warnOtherType<T>(it->first, it->second);
    return nullptr;
}

template <class T>
void StoredPreferences::warnOtherType(const std::string& key, const PreferenceValue& stored) const {
    // One warning per key until it is set or deleted, so polling a mismatched key does not flood
    // the log.
    if (!otherTypeWarned_.insert(key).second) return;
    const PreferenceValue asked = T{};
    logWarning(where(), ": key \"", key, "\" holds ", typeName(stored), ", not ", typeName(asked), "; it reads as ",
               absentName(asked));
}

std::int32_t StoredPreferences::getInt(std::string_view key) const {
    const auto* value = read<std::int32_t>(key);
    return value ? *value : 0;
}

float StoredPreferences::getFloat(std::string_view key) const {
    const auto* value = read<float>(key);
    return value ? *value : 0.0f;
}

// The reference may point into values_: copy the text if it must outlast a change to the key, a
// reload from the file or close.
const std::string& StoredPreferences::getString(std::string_view key) const {
    static const std::string kAbsent;
    const auto* value = read<std::string>(key);
    return value ? *value : kAbsent;
}

bool StoredPreferences::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void StoredPreferences::setInt(std::string_view key, std::int32_t value) { assign(key, value); }

void StoredPreferences::setFloat(std::string_view key, float value) {
    // SQLite stores a bound NaN as NULL, which addRow skips on load, so the key would vanish at
    // the next start.
    if (std::isnan(value)) {
        logWarning(where(), ": setFloat(\"", key, "\") was given NaN, which cannot be stored; the key keeps its value");
        return;
    }
    assign(key, value);
}

void StoredPreferences::setString(std::string_view key, std::string_view value) { assign(key, value); }

template <class Value>
void StoredPreferences::assign(std::string_view key, const Value& value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), storedForm(value)).first;
    } else {
        // Setting an unchanged value costs a lookup and no disk write.
        if (sameValue(it->second, value)) return;
        it->second = storedForm(value);
    }
    if (!otherTypeWarned_.empty()) otherTypeWarned_.erase(it->first);
    if (path_.empty()) return;
    // Taken before the write, because a failed recreate fills pending_. While older changes wait,
    // a new one must queue too: with a=1 queued, writing a=2 directly would let the later flush
    // restore a=1.
    const bool allSaved = pending_.empty();
    if (allSaved && file_.isWritable() && saved(file_.write(it->first, it->second))) return;
    pending_.keys.insert_or_assign(it->first, it->second);
    afterUnsaved(allSaved, "\"" + it->first + "\"");
}

void StoredPreferences::deleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    // The copy outlives the node erased next; the file call and the queue still need the name.
    std::string name = it->first;
    values_.erase(it);
    otherTypeWarned_.erase(name);
    if (path_.empty()) return;
    const bool allSaved = pending_.empty();
    if (allSaved && file_.isWritable() && saved(file_.erase(name))) return;
    const std::string change = "the deletion of \"" + name + "\"";
    pending_.keys.insert_or_assign(std::move(name), std::nullopt);
    afterUnsaved(allSaved, change);
}

void StoredPreferences::deleteAll() {
    values_.clear();
    otherTypeWarned_.clear();
    if (path_.empty()) return;
    const bool allSaved = pending_.empty();
    if (allSaved && file_.isWritable() && saved(file_.eraseAll())) return;
    // Deleting everything supersedes the changes queued so far; keys set later are queued again
    // and written after the deletion.
    pending_.clear();
    pending_.clearAll = true;
    afterUnsaved(allSaved, "the deletion of every key");
}

bool StoredPreferences::saved(PreferencesFile::WriteResult result) {
    if (result == PreferencesFile::WriteResult::Saved) return true;
    if (result == PreferencesFile::WriteResult::FileMoved) {
        // recreate writes the whole of values_, which is why callers update the map before the
        // file.
        if (file_.recreate(values_)) return true;
        keepEverything();
    }
    return false;
}

// Queues a full deletion followed by every current value, so that applying it makes the file match
// values_ whatever it held before.
void StoredPreferences::keepEverything() {
    pending_.clear();
    pending_.clearAll = true;
    for (const auto& [key, value] : values_) pending_.keys.insert_or_assign(key, value);
}

void StoredPreferences::afterUnsaved(bool firstUnsaved, const std::string& change) {
    if (firstUnsaved) {
        unsavedSince_ = now_;
        noteFailure();
        logWarning(where(), ": cannot save ", change, " (", file_.lastError(),
                   "); it is kept in memory and tried again");
        scheduleRetry();
    } else if (now_ >= nextRetry_) {
        flushPending();
    }
}

void StoredPreferences::retryPending(double now) {
    // A clock that starts again (a new world) must not leave a retry waiting for its old time.
    if (now < now_) nextRetry_ = std::min(nextRetry_, now);
    now_ = now;
    if (pending_.empty()) return;
    if (now >= nextRetry_) flushPending();
    if (!pending_.empty() && lockedOut_ && now - unsavedSince_ >= kLockPatienceSeconds) troubleKnown_ = true;
}

void StoredPreferences::flushPending() {
    // A timeout of 0 keeps a retry from waiting for another process's lock.
    if (reachFile(0)) {
        const PreferencesFile::WriteResult result = file_.apply(pending_);
        if (result != PreferencesFile::WriteResult::Failed) {
            // Safe to empty before recreate, which works from values_; if that fails,
            // keepEverything queues the full content.
            pending_.clear();
            if (result == PreferencesFile::WriteResult::Saved || file_.recreate(values_)) {
                retryWait_ = kFirstRetrySeconds;
                lockedOut_ = false;
                logInfo(where(), ": the changes kept in memory are saved now");
                return;
            }
            keepEverything();
        }
    }
    noteFailure();
    scheduleRetry();
}

// Reopens a file that is not writable and merges its rows. With a=2 queued and a=1, b=3 on disk,
// values_ ends with a=2, b=3. A queued deletion also counts as a change, so its key is not
// revived, and a queued clearAll skips the merge. A read-only file is merged too, but gives false.
bool StoredPreferences::reachFile(int busyMilliseconds) {
    if (file_.isWritable()) return true;
    PreferenceMap onDisk;
    if (file_.open(path_, onDisk, busyMilliseconds) == PreferencesFile::Access::Closed) return false;
    // What the run has not changed is taken from the file as it is now.
    if (!pending_.clearAll) {
        for (auto& [key, value] : onDisk) {
            if (!pending_.keys.contains(key)) values_.insert_or_assign(key, std::move(value));
        }
    }
    return file_.isWritable();
}

void StoredPreferences::noteFailure() {
    lockedOut_ = file_.lockedOut();
    if (!lockedOut_) troubleKnown_ = true;
}

// The waits double, w, 2w, 4w, up to kLongestRetrySeconds; a successful flush or close resets
// them.
void StoredPreferences::scheduleRetry() {
    nextRetry_ = now_ + retryWait_;
    retryWait_ = std::min(retryWait_ * 2, kLongestRetrySeconds);
}

// Gives true at most once between two calls of close, so the caller can show a single notice.
bool StoredPreferences::takeSaveTroubleNotice() {
    if (!troubleKnown_ || troubleNoticed_) return false;
    troubleNoticed_ = true;
    return true;
}

std::string StoredPreferences::where() const { return path_.empty() ? "store (in memory)" : "store " + path_; }

// Created on first use but not opened; its destructor runs close at normal program exit.
StoredPreferences& StoredPreferences::shared() {
    static StoredPreferences instance;
    return instance;
}

std::string StoredPreferences::defaultPath() {
    // Relative values are invalid by the XDG rules and are ignored like unset ones.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return std::string(data) + "/gloam/prefs.db";
    if (const char* home = homeFolder()) return std::string(home) + "/.local/share/gloam/prefs.db";
    // With no usable home folder the path is relative to the working directory.
    return "gloam/prefs.db";
}

}  // namespace platform
