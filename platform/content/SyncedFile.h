#pragma once
// A new file written with plain POSIX calls and flushed to disk on commit, so that a rename that
// publishes it afterwards never publishes a file whose bytes a power cut could still lose.

#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

class SyncedFile {
public:
    SyncedFile() = default;
    ~SyncedFile();
    SyncedFile(const SyncedFile&) = delete;
    SyncedFile& operator=(const SyncedFile&) = delete;

    // Creates `path`, which must not exist yet (nor be a link). On failure says why in `error`.
    bool create(const std::filesystem::path& path, std::string& error);
    bool write(const void* data, std::size_t size, std::string& error);
    // Flushes to disk and closes.
    bool commit(std::string& error);
    // Closes without flushing, for files whose contents are verified before use anyway.
    bool close(std::string& error);
    // Closes without flushing (the caller removes the file).
    void abandon();

    // Flushes a folder's list of names, so that renames and new files in it survive a power cut.
    static bool syncFolder(const std::filesystem::path& folder, std::string& error);

private:
    int fd_ = -1;
    std::filesystem::path path_;
};

}  // namespace platform
