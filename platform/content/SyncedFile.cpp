/*
 * Wraps one POSIX file descriptor, going from create through write to commit, close or abandon.
 * fd_ is -1 whenever no file is open, which lets abandon run at any time, including from the
 * destructor. path_ serves only the error messages.
 */
#include "platform/content/SyncedFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

// Reads errno, so it must be called right after the failed call, before another one can overwrite
// it.
std::string systemError(const char* what, const std::filesystem::path& path) {
    return std::string("cannot ") + what + " '" + path.string() + "': " + std::strerror(errno);
}

}  // namespace

SyncedFile::~SyncedFile() { abandon(); }

bool SyncedFile::create(const std::filesystem::path& path, std::string& error) {
    abandon();
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = systemError("create", path);
        return false;
    }
    path_ = path;
    return true;
}

// write may accept fewer bytes than asked, so the loop moves on by what was taken: of 100 bytes
// with 60 accepted, the next call offers 40. A signal that interrupts the call just leads to
// another try.
bool SyncedFile::write(const void* data, std::size_t size, std::string& error) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd_, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            error = systemError("write", path_);
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool SyncedFile::commit(std::string& error) {
    if (::fsync(fd_) != 0) {
        error = systemError("flush", path_);
        abandon();
        return false;
    }
    return close(error);
}

bool SyncedFile::close(std::string& error) {
    const int fd = fd_;
    // Cleared before the close, so that even after a failed close the destructor does not close
    // the same number again, which might by then belong to another file.
    fd_ = -1;
    if (::close(fd) != 0) {
        error = systemError("close", path_);
        return false;
    }
    return true;
}

void SyncedFile::abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool SyncedFile::syncFolder(const std::filesystem::path& folder, std::string& error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = systemError("open folder", folder);
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    // The message is built before the close below, which could change errno.
    if (!ok) error = systemError("flush folder", folder);
    ::close(fd);
    return ok;
}

}  // namespace platform
