#pragma once
// The game's persistent key-value store: ints, floats and texts by case-sensitive key. Reads are
// one hash lookup in memory; each write that changes a value goes through to an SQLite file at
// once, so a killed process loses nothing it already wrote. Disk trouble is logged, never thrown:
// the in-memory values stay right for the rest of the run. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/PreferenceMap.h"
#include "platform/store/PreferencesFile.h"

namespace platform {

class StoredPreferences {
public:
    // Holds no file until open(): values then live in memory only.
    StoredPreferences();
    StoredPreferences(const StoredPreferences&) = delete;
    StoredPreferences& operator=(const StoredPreferences&) = delete;

    // Drops the current values and loads the store at `path`, creating it and its folders as
    // needed. A corrupt or unreadable file is moved aside and the store starts empty. False when
    // no file could be opened (logged): the store then works in memory for this run.
    bool open(const std::string& path);
    // Detaches from the file and forgets every value.
    void close();
    bool isOpen() const { return file_.isOpen(); }
    // The path given to the last open(); empty before any.
    const std::string& path() const { return path_; }

    // An absent key, or one holding another type, reads as 0, 0.0f or "".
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

    // The process-wide store the game reads. The application opens it at start.
    static StoredPreferences& shared();
    // $XDG_DATA_HOME/gloam/prefs.db, or $HOME/.local/share/gloam/prefs.db when XDG_DATA_HOME is
    // unset, empty or relative.
    static std::string defaultPath();

private:
    template <class Value>
    void assign(std::string_view key, const Value& value);
    void afterWrite(PreferencesFile::WriteResult result);

    std::string path_;
    PreferenceMap values_;
    PreferencesFile file_;
};

}  // namespace platform
