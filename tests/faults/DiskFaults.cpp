// A disk that fills up or turns read-only on demand, for the game started by the fault
// tests: preloaded (LD_PRELOAD) into the game, it stands between SQLite's own Unix file
// layer and the C library, so the faults reach SQLite as the kernel's errors do and
// everything above them (SQLite's error codes and rollback, the store, the game) runs
// as it does on a real machine.
//
//   DISK_FAULTS_DIR      the directory whose files get the faults (an absolute path)
//   DISK_FAULTS_CONTROL  a file whose content is the fault in force:
//                          "full"      writes fail with ENOSPC, as on a full disk
//                          "readonly"  writes, syncs, truncations, opening for
//                                      writing, renaming and unlinking fail with
//                                      EROFS, as on a file system remounted read-only
//                        anything else, or no file: no fault
//
// The control file is read again at every write to a file of the directory, so a test
// switches the fault while the game runs. Opening for reading, reading and closing are
// never disturbed.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>

namespace {

enum class Fault { None, Full, ReadOnly };

constexpr int kTrackedFds = 4096;
std::atomic<bool> tracked[kTrackedFds];

template <class F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

using OpenFn = int (*)(const char*, int, ...);
using OpenatFn = int (*)(int, const char*, int, ...);
using CloseFn = int (*)(int);
using WriteFn = ssize_t (*)(int, const void*, size_t);
using PwriteFn = ssize_t (*)(int, const void*, size_t, off_t);
using Pwrite64Fn = ssize_t (*)(int, const void*, size_t, off64_t);
using WritevFn = ssize_t (*)(int, const struct iovec*, int);
using TruncateFn = int (*)(int, off_t);
using Truncate64Fn = int (*)(int, off64_t);
using SyncFn = int (*)(int);
using RenameFn = int (*)(const char*, const char*);
using UnlinkFn = int (*)(const char*);

bool underFaultDir(const char* path) {
    const char* dir = getenv("DISK_FAULTS_DIR");
    if (dir == nullptr || *dir == '\0' || path == nullptr)
        return false;
    const size_t n = strlen(dir);
    return strncmp(path, dir, n) == 0 && (path[n] == '/' || path[n] == '\0');
}

Fault currentFault() {
    const char* control = getenv("DISK_FAULTS_CONTROL");
    if (control == nullptr || *control == '\0')
        return Fault::None;
    static const OpenFn openReal = real<OpenFn>("open");
    const int fd = openReal(control, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Fault::None;
    char text[16] = {};
    const ssize_t n = read(fd, text, sizeof text - 1);
    static const CloseFn closeReal = real<CloseFn>("close");
    closeReal(fd);
    if (n <= 0)
        return Fault::None;
    if (strncmp(text, "full", 4) == 0)
        return Fault::Full;
    if (strncmp(text, "readonly", 8) == 0)
        return Fault::ReadOnly;
    return Fault::None;
}

bool isTracked(int fd) {
    return fd >= 0 && fd < kTrackedFds && tracked[fd].load(std::memory_order_relaxed);
}

// The errno a write to fd fails with now, or 0.
int writeError(int fd) {
    if (!isTracked(fd))
        return 0;
    switch (currentFault()) {
        case Fault::Full:
            return ENOSPC;
        case Fault::ReadOnly:
            return EROFS;
        case Fault::None:
            break;
    }
    return 0;
}

// The errno syncing or truncating fd fails with now, or 0: a full disk still syncs and
// shrinks files, a read-only one does neither.
int metadataError(int fd) {
    return isTracked(fd) && currentFault() == Fault::ReadOnly ? EROFS : 0;
}

bool wantsWrite(int flags) {
    return (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)) != 0;
}

bool needsMode(int flags) {
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

// Opens through openReal (the C library's function), or fails as a read-only file
// system does, and remembers whether the descriptor is one of the directory's files.
// Relative paths are never those: SQLite opens the save files by the absolute path it
// was given.
template <class OpenReal>
int openChecked(const char* path, int flags, OpenReal&& openReal) {
    const bool ours = path != nullptr && path[0] == '/' && underFaultDir(path);
    if (ours && wantsWrite(flags) && currentFault() == Fault::ReadOnly) {
        errno = EROFS;
        return -1;
    }
    const int fd = openReal();
    if (fd >= 0 && fd < kTrackedFds)
        tracked[fd].store(ours, std::memory_order_relaxed);
    return fd;
}

mode_t modeArgument(int flags, va_list args) {
    return needsMode(flags) ? static_cast<mode_t>(va_arg(args, unsigned)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    static const OpenFn openReal = real<OpenFn>("open");
    return openChecked(path, flags, [&] { return openReal(path, flags, mode); });
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    static const OpenFn open64Real = real<OpenFn>("open64");
    return openChecked(path, flags, [&] { return open64Real(path, flags, mode); });
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    static const OpenatFn openatReal = real<OpenatFn>("openat");
    return openChecked(path, flags, [&] { return openatReal(dirfd, path, flags, mode); });
}

int openat64(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    static const OpenatFn openat64Real = real<OpenatFn>("openat64");
    return openChecked(path, flags, [&] { return openat64Real(dirfd, path, flags, mode); });
}

// A read-only file system refuses to change its directories too.
int rename(const char* from, const char* to) {
    if ((underFaultDir(from) || underFaultDir(to)) && currentFault() == Fault::ReadOnly) {
        errno = EROFS;
        return -1;
    }
    static const RenameFn renameReal = real<RenameFn>("rename");
    return renameReal(from, to);
}

int unlink(const char* path) {
    if (underFaultDir(path) && currentFault() == Fault::ReadOnly) {
        errno = EROFS;
        return -1;
    }
    static const UnlinkFn unlinkReal = real<UnlinkFn>("unlink");
    return unlinkReal(path);
}

int close(int fd) {
    if (fd >= 0 && fd < kTrackedFds)
        tracked[fd].store(false, std::memory_order_relaxed);
    static const CloseFn closeReal = real<CloseFn>("close");
    return closeReal(fd);
}

ssize_t write(int fd, const void* buffer, size_t count) {
    if (const int error = writeError(fd)) {
        errno = error;
        return -1;
    }
    static const WriteFn writeReal = real<WriteFn>("write");
    return writeReal(fd, buffer, count);
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
    if (const int error = writeError(fd)) {
        errno = error;
        return -1;
    }
    static const WritevFn writevReal = real<WritevFn>("writev");
    return writevReal(fd, iov, count);
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
    if (const int error = writeError(fd)) {
        errno = error;
        return -1;
    }
    static const PwriteFn pwriteReal = real<PwriteFn>("pwrite");
    return pwriteReal(fd, buffer, count, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset) {
    if (const int error = writeError(fd)) {
        errno = error;
        return -1;
    }
    static const Pwrite64Fn pwrite64Real = real<Pwrite64Fn>("pwrite64");
    return pwrite64Real(fd, buffer, count, offset);
}

int ftruncate(int fd, off_t length) {
    if (const int error = metadataError(fd)) {
        errno = error;
        return -1;
    }
    static const TruncateFn truncateReal = real<TruncateFn>("ftruncate");
    return truncateReal(fd, length);
}

int ftruncate64(int fd, off64_t length) {
    if (const int error = metadataError(fd)) {
        errno = error;
        return -1;
    }
    static const Truncate64Fn truncate64Real = real<Truncate64Fn>("ftruncate64");
    return truncate64Real(fd, length);
}

int fsync(int fd) {
    if (const int error = metadataError(fd)) {
        errno = error;
        return -1;
    }
    static const SyncFn fsyncReal = real<SyncFn>("fsync");
    return fsyncReal(fd);
}

int fdatasync(int fd) {
    if (const int error = metadataError(fd)) {
        errno = error;
        return -1;
    }
    static const SyncFn fdatasyncReal = real<SyncFn>("fdatasync");
    return fdatasyncReal(fd);
}

}  // extern "C"
