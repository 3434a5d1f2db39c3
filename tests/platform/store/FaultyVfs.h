#pragma once
// An SQLite VFS over the default one that fails chosen calls the way a real disk or a foreign
// lock would, and counts the waits for locks. While it lives it is the default VFS, so every
// connection the store opens goes through it; files run as root fail as they would for a player.

#include <sqlite3.h>

#include <functional>
#include <string_view>

class FaultyVfs {
public:
    enum class Call { Open, Read, Write, Lock };
    // The result code to return instead of doing the call, or SQLITE_OK to let it through.
    // `file` is the full path; `flags` are the open flags (0 except for Open).
    using Fault = std::function<int(Call call, std::string_view file, int flags)>;
    // Returned for Open: the file opens, but for reading only, as one its owner may not write.
    static constexpr int kReadOnly = -1;

    explicit FaultyVfs(Fault fault);
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // Calls to the busy handler's sleep since the last reset: a store that waits for a lock sleeps.
    int sleeps() const { return sleeps_; }
    void resetSleeps() { sleeps_ = 0; }

private:
    static FaultyVfs* active_;
    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags);
    static int sleep(sqlite3_vfs* vfs, int microseconds);
    int fault(Call call, std::string_view file, int flags) const {
        return fault_ ? fault_(call, file, flags) : SQLITE_OK;
    }

    friend struct FaultyFile;
    Fault fault_;
    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
    int sleeps_ = 0;
};
