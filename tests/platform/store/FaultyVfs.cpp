/*
 * Slips a layer between SQLite and its default VFS. The constructor registers a copy of the
 * default VFS with its own open and sleep; open asks the fault function, opens the real file in
 * the memory behind the shim and installs a table of forwarding methods. After that, read, write
 * and lock ask the fault function first, and the other file calls go straight through. File
 * methods find the fault function through one static pointer, so only one object may live at a
 * time, and connections must be closed before it goes.
 */
#include "tests/platform/store/FaultyVfs.h"

#include <cstddef>
#include <string>
#include <utility>

FaultyVfs* FaultyVfs::active_ = nullptr;

// The shim's file: our methods in front, the default VFS's file right behind.
struct FaultyFile {
    // Must stay the first member: SQLite holds a pointer to it, and of() casts that pointer back
    // to the whole shim.
    sqlite3_file head;
    const sqlite3_io_methods* baseMethods;
    // A plain pointer because SQLite supplies raw memory and runs no constructors or destructors:
    // open creates the string and close deletes it.
    std::string* name;

    sqlite3_file* base() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    static FaultyFile* of(sqlite3_file* f) { return reinterpret_cast<FaultyFile*>(f); }

    static int fault(sqlite3_file* f, FaultyVfs::Call call) {
        return FaultyVfs::active_ ? FaultyVfs::active_->fault(call, *of(f)->name, 0) : SQLITE_OK;
    }
    static int close(sqlite3_file* f) {
        FaultyFile* self = of(f);
        const int rc = self->baseMethods->xClose(self->base());
        delete self->name;
        return rc;
    }
    static int read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        if (const int rc = fault(f, FaultyVfs::Call::Read)) return rc;
        return of(f)->baseMethods->xRead(of(f)->base(), data, amount, offset);
    }
    static int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        if (const int rc = fault(f, FaultyVfs::Call::Write)) return rc;
        return of(f)->baseMethods->xWrite(of(f)->base(), data, amount, offset);
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 size) {
        return of(f)->baseMethods->xTruncate(of(f)->base(), size);
    }
    static int sync(sqlite3_file* f, int flags) { return of(f)->baseMethods->xSync(of(f)->base(), flags); }
    static int fileSize(sqlite3_file* f, sqlite3_int64* size) {
        return of(f)->baseMethods->xFileSize(of(f)->base(), size);
    }
    static int lock(sqlite3_file* f, int level) {
        if (const int rc = fault(f, FaultyVfs::Call::Lock)) return rc;
        return of(f)->baseMethods->xLock(of(f)->base(), level);
    }
    static int unlock(sqlite3_file* f, int level) { return of(f)->baseMethods->xUnlock(of(f)->base(), level); }
    static int checkReservedLock(sqlite3_file* f, int* out) {
        return of(f)->baseMethods->xCheckReservedLock(of(f)->base(), out);
    }
    static int fileControl(sqlite3_file* f, int op, void* arg) {
        return of(f)->baseMethods->xFileControl(of(f)->base(), op, arg);
    }
    static int sectorSize(sqlite3_file* f) { return of(f)->baseMethods->xSectorSize(of(f)->base()); }
    static int deviceCharacteristics(sqlite3_file* f) {
        return of(f)->baseMethods->xDeviceCharacteristics(of(f)->base());
    }
    static int shmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return of(f)->baseMethods->xShmMap(of(f)->base(), page, size, extend, out);
    }
    static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
        return of(f)->baseMethods->xShmLock(of(f)->base(), offset, n, flags);
    }
    static void shmBarrier(sqlite3_file* f) { of(f)->baseMethods->xShmBarrier(of(f)->base()); }
    static int shmUnmap(sqlite3_file* f, int deleteFlag) {
        return of(f)->baseMethods->xShmUnmap(of(f)->base(), deleteFlag);
    }
    static int fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        return of(f)->baseMethods->xFetch(of(f)->base(), offset, amount, out);
    }
    static int unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
        return of(f)->baseMethods->xUnfetch(of(f)->base(), offset, page);
    }

    static const sqlite3_io_methods methods;
};

// Entries go by position, so their order must match sqlite3_io_methods. Version 3 tells SQLite
// that the shared memory and fetch methods are present.
const sqlite3_io_methods FaultyFile::methods = {
    3,
    &FaultyFile::close,
    &FaultyFile::read,
    &FaultyFile::write,
    &FaultyFile::truncate,
    &FaultyFile::sync,
    &FaultyFile::fileSize,
    &FaultyFile::lock,
    &FaultyFile::unlock,
    &FaultyFile::checkReservedLock,
    &FaultyFile::fileControl,
    &FaultyFile::sectorSize,
    &FaultyFile::deviceCharacteristics,
    &FaultyFile::shmMap,
    &FaultyFile::shmLock,
    &FaultyFile::shmBarrier,
    &FaultyFile::shmUnmap,
    &FaultyFile::fetch,
    &FaultyFile::unfetch,
};

FaultyVfs::FaultyVfs(Fault fault) : fault_(std::move(fault)) {
    // Makes sure the default VFS is registered before it is looked up.
    sqlite3_initialize();
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    vfs_.zName = "gloam-faulty";
    // SQLite allocates this many bytes per file: the shim first, then the room that base() points
    // to.
    vfs_.szOsFile = int(sizeof(FaultyFile)) + base_->szOsFile;
    vfs_.pNext = nullptr;
    vfs_.pAppData = this;
    vfs_.xOpen = &FaultyVfs::open;
    vfs_.xSleep = &FaultyVfs::sleep;
    active_ = this;
    sqlite3_vfs_register(&vfs_, 1);
}

FaultyVfs::~FaultyVfs() {
    sqlite3_vfs_unregister(&vfs_);
    active_ = nullptr;
}

int FaultyVfs::open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<FaultyVfs*>(vfs->pAppData);
    auto* shim = FaultyFile::of(file);
    // SQLite calls xClose after a failed open if the methods are set. They stay null until
    // everything succeeded, so close never meets an unset name or baseMethods.
    shim->head.pMethods = nullptr;
    const std::string_view path = name ? name : "";
    const int rc = self->fault(Call::Open, path, flags);
    if (rc != SQLITE_OK && rc != kReadOnly) return rc;
    // Read-write with create is 2 | 4 = 6; clearing both bits and adding read-only gives 1, while
    // other flags stay.
    if (rc == kReadOnly) flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    // Passes base_ and not vfs, whose pAppData now holds this object instead of the default VFS's
    // own data.
    const int opened = self->base_->xOpen(self->base_, name, shim->base(), flags, outFlags);
    if (opened != SQLITE_OK) return opened;
    shim->baseMethods = shim->base()->pMethods;
    shim->name = new std::string(path);
    shim->head.pMethods = &FaultyFile::methods;
    return SQLITE_OK;
}

int FaultyVfs::sleep(sqlite3_vfs* vfs, int microseconds) {
    auto* self = static_cast<FaultyVfs*>(vfs->pAppData);
    ++self->sleeps_;
    return self->base_->xSleep(self->base_, microseconds);
}
