// The save on POSIX systems (Linux): locks of open file descriptions, unnamed temporaries,
// extended attributes.
#include "SafeSave.h"

#include "SafeSaveParts.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {
using namespace SaveParts;
using Deadline = std::chrono::steady_clock::time_point;

SaveWatcher& Watcher() {
    static SaveWatcher watcher;
    return watcher;
}

void Tell(SaveStep step, int fd) {
    struct stat st {};
    if (Watcher())
        Watcher()(step, ::fstat(fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_ino) : 0);
}

PathParts SplitPath(const std::string& path) {
    return SaveParts::SplitPath(path, "/");
}

class PosixFile {
public:
    explicit PosixFile(int fd) : Fd(fd) {}

    bool Size(std::uint64_t& size) const {
        struct stat st {};
        if (::fstat(Fd, &st) != 0 || !S_ISREG(st.st_mode))
            return false;
        size = static_cast<std::uint64_t>(st.st_size);
        return true;
    }
    std::size_t ReadStart(std::string& into) const {
        std::size_t got = 0;
        while (got < into.size()) {
            const ssize_t n =
                ::pread(Fd, into.data() + got, into.size() - got, static_cast<off_t>(got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        return got;
    }
    bool WriteStart(const std::string& bytes, std::size_t& done) const {
        while (done < bytes.size()) {
            const ssize_t n =
                ::pwrite(Fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    bool Truncate(std::uint64_t size) const {
        return ::ftruncate(Fd, static_cast<off_t>(size)) == 0;
    }
    bool Sync() const {
        if (::fsync(Fd) != 0)
            return false;
        Tell(SaveStep::FlushFile, Fd);
        return true;
    }

private:
    int Fd;
};

// A file descriptor closed when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : F(fd) {}
    ~Fd() {
        if (F >= 0)
            ::close(F);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : F(other.F) { other.F = -1; }
    Fd& operator=(Fd&& other) noexcept {
        std::swap(F, other.F);
        return *this;
    }

    int Get() const { return F; }
    bool Close() {
        const int f = F;
        F = -1;
        return ::close(f) == 0;
    }

private:
    int F;
};

// Holds SIGXFSZ back while a save writes, so that a write beyond the file size limit fails
// with EFBIG and the save can put the old bytes back and report the failure, instead of the
// signal ending the program. A signal the save raised is taken off again before it ends.
class FileSizeSignalHeld {
public:
    FileSizeSignalHeld() {
        sigemptyset(&Only);
        sigaddset(&Only, SIGXFSZ);
        ::pthread_sigmask(SIG_BLOCK, &Only, &Before);
        sigset_t pending;
        WasPending = ::sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1;
    }
    ~FileSizeSignalHeld() {
        sigset_t pending;
        if (!WasPending && ::sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1) {
            const timespec now{};
            ::sigtimedwait(&Only, nullptr, &now);
        }
        ::pthread_sigmask(SIG_SETMASK, &Before, nullptr);
    }
    FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
    FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;

private:
    sigset_t Only{};
    sigset_t Before{};
    bool WasPending = false;
};

// Sets an open-file-description lock on the whole file without waiting: it belongs to the open
// file, not to the process, so it also holds against another open in the same process and is
// released when the file is closed. Returns 0 or the error.
int SetLock(int fd, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
            return 0;
        if (errno != EINTR)
            return errno;
    }
}

// Sets the lock, trying again until `deadline` while another holds a conflicting one. Polled
// rather than waited for: a waiting fcntl cannot be given a time limit.
int SetLockBy(int fd, short type, Deadline deadline) {
    using namespace std::chrono_literals;
    auto pause = 1ms;
    for (;;) {
        const int error = SetLock(fd, type);
        if (error != EAGAIN && error != EACCES)
            return error;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return error;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, 16ms);
    }
}

// A file system that keeps no locks: saves there go ahead unlocked.
bool NoLocksHere(int error) {
    return error == ENOLCK || error == EINVAL || error == EOPNOTSUPP || error == ENOSYS;
}

bool SameFile(int fd, const std::string& name) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::lstat(name.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// Opens the existing file for writing and waits, until `deadline` at the most, until it holds the
// file's lock, so that saves of one file take turns. The save that held the lock may have
// replaced the file meanwhile; then the file now bearing the name is opened and locked instead.
// Fills `st`.
Fd OpenLocked(const std::string& path, struct stat& st, Deadline deadline) {
    constexpr int kFlags = O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    for (int attempt = 0; attempt < 100; ++attempt) {
        Fd fd(::open(path.c_str(), O_RDWR | kFlags));
        if (fd.Get() < 0 && errno == EACCES) // a file the user may write but not read
            fd = Fd(::open(path.c_str(), O_WRONLY | kFlags));
        if (fd.Get() < 0)
            return fd;
        const int error = SetLockBy(fd.Get(), F_WRLCK, deadline);
        if ((error != 0 && !NoLocksHere(error)) || ::fstat(fd.Get(), &st) != 0)
            return Fd();
        if (SameFile(fd.Get(), path))
            return fd;
    }
    return Fd();
}

// A temporary whose lock nobody holds was left by a save that ended: a running save locks its
// temporary before the temporary has a name and holds the lock until it is renamed. The sweep
// holds a shared lock of its own while it removes the file, so that a save that has just
// created a file of that name finds it gone and makes another. A temporary the sweep cannot
// open, or where locks are not kept, is not proven abandoned and stays.
void RemoveIfAbandoned(const std::string& name) {
    const Fd fd(::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        SetLock(fd.Get(), F_RDLCK) != 0)
        return;
    if (SameFile(fd.Get(), name))
        ::unlink(name.c_str());
}

// Follows symbolic links to the file they name, also where it does not exist yet, so that
// the link stays and its target receives the date.
bool FollowLinks(std::string& path) {
    constexpr int kMaxHops = 40;
    for (int hop = 0; hop < kMaxHops; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer);
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer)
            return false;
        const std::string_view target(buffer, static_cast<std::size_t>(n));
        path = target.front() == '/' ? std::string() : SplitPath(path).Folder;
        path += target;
    }
    return false; // a loop of links
}

// An access list is lost when a new file replaces the old one.
bool HasAccessList(int fd) {
    return ::fgetxattr(fd, "system.posix_acl_access", nullptr, 0) > 0;
}

bool GetAttribute(int fd, const char* name, std::string& value) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
        if (size < 0)
            return false;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t n = ::fgetxattr(fd, name, value.data(), value.size());
        if (n >= 0) {
            value.resize(static_cast<std::size_t>(n));
            return true;
        }
        if (errno != ERANGE) // it grew meanwhile
            return false;
    }
    return false;
}

// Gives the new file the old one's extended attributes: a file manager's tags and comments,
// security labels. Returns false when one of them cannot be carried over (the saver may not
// read or set it).
bool CopyAttributes(int from, int to) {
    std::string names;
    for (int attempt = 0;; ++attempt) {
        const ssize_t size = ::flistxattr(from, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP; // a file system without them
        names.resize(static_cast<std::size_t>(size));
        const ssize_t n = ::flistxattr(from, names.data(), names.size());
        if (n >= 0) {
            names.resize(static_cast<std::size_t>(n));
            break;
        }
        if (errno != ERANGE || attempt == 3)
            return false;
    }
    std::size_t at = 0;
    while (at < names.size()) {
        const std::string name = names.c_str() + at;
        at += name.size() + 1;
        std::string value;
        std::string present;
        if (!GetAttribute(from, name.c_str(), value))
            return false;
        // The new file may have some already, as a security label; setting one is refused
        // where changing it would be.
        if (GetAttribute(to, name.c_str(), present) && present == value)
            continue;
        if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    }
    return true;
}

// Writes the locked file in place, and reads it back while the lock still keeps other saves off.
bool WriteInPlace(Fd& file, const std::string& path, const std::string& bytes) {
    PosixFile posix(file.Get());
    const bool ok = Overwrite(posix, bytes) && HoldsExactlyOrUnreadable(path, bytes);
    return file.Close() && ok;
}

// Opens a new file for the date in the folder: unnamed where the system offers it, so that a
// killed save leaves nothing, else under a name that is plainly ours. It is locked before it
// has a name, and stays locked while it is open, so that other saves' sweeps leave it alone.
// The mode 0666 lets the umask and the folder's default access list decide, as for any new
// file.
Fd OpenTemp(const PathParts& where, std::string& name, Deadline deadline) {
    name.clear();
#ifdef O_TMPFILE
    Fd unnamed(::open(FolderOrDot(where).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (unnamed.Get() >= 0) {
        SetLock(unnamed.Get(), F_WRLCK); // nobody else can reach it yet
        return unnamed;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return unnamed;
#endif
    const auto self = static_cast<unsigned long>(::getpid());
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = TempName(where, self);
        Fd fd(
            ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd.Get() < 0) {
            if (errno == EEXIST)
                continue;
            return fd;
        }
        // Another save's sweep may have taken it for a leftover before it was locked; then
        // its name is gone, and another is made.
        const int error = SetLockBy(fd.Get(), F_WRLCK, deadline);
        if (error != 0 && !NoLocksHere(error)) {
            ::unlink(candidate.c_str());
            errno = error;
            return Fd();
        }
        if (SameFile(fd.Get(), candidate)) {
            name = candidate;
            return fd;
        }
    }
    errno = EEXIST;
    return Fd();
}

// Gives an unnamed temporary a name: the file's own when there is no file yet, else a
// temporary one for the rename. Sets `named` when the file's own name was taken.
bool NameUnnamed(int fd, const PathParts& where, const std::string& path, bool exists,
                 std::string& name, bool& named) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (!exists) {
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            named = true;
            Tell(SaveStep::NameFile, fd);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    const auto pid = static_cast<unsigned long>(::getpid());
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = TempName(where, pid);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            name = candidate;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// The new file takes the owner, group and mode of the one it replaces. Only the superuser
// may give a file away, so for anyone else a file of another owner or group cannot be
// replaced without changing who may use it. A mode already right is left alone: some file
// systems (FAT through FUSE) refuse to change any mode, and the save would go in place for
// nothing.
bool TakeOwnerAndMode(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    return (now.st_mode & 07777) == (old.st_mode & 07777) || ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Makes the new name durable. A folder the user may not read cannot be opened to be flushed;
// the rename stands all the same.
bool SyncFolder(const PathParts& where) {
    const int dir = ::open(FolderOrDot(where).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return true;
    const bool flushed = ::fsync(dir) == 0;
    const bool ok = flushed || errno == EINVAL;
    if (flushed)
        Tell(SaveStep::FlushFolder, dir);
    ::close(dir);
    return ok;
}

} // namespace

bool SafeSave(const std::string& fileName, const std::string& bytes) {
    const FileSizeSignalHeld held;
    const Deadline deadline = std::chrono::steady_clock::now() + kLockPatience;
    std::string path = fileName;
    if (!FollowLinks(path))
        return false;
    const PathParts where = SplitPath(path);
    if (where.Base.empty() || where.Base == "." || where.Base == "..")
        return false;
    RemoveStaleTemps(
        where, [](const std::string& name, unsigned long /*pid*/) { RemoveIfAbandoned(name); });

    struct stat old {};
    const bool exists = ::lstat(path.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return false;
    // A rename needs no right to the file itself, so ask first; AT_EACCESS lets access lists
    // and the effective user decide, as they would for an open.
    if (exists &&
        (!S_ISREG(old.st_mode) || ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0))
        return false;
    // Saves of one file take turns: each holds the lock of the file it overwrites or replaces
    // until it is done, so that two saves at once leave one of their dates, whole.
    Fd target;
    if (exists) {
        target = OpenLocked(path, old, deadline);
        if (target.Get() < 0 || !S_ISREG(old.st_mode))
            return false;
    }
    // A replace would leave the file's other names, or its access list, behind.
    if (exists && (old.st_nlink > 1 || HasAccessList(target.Get())))
        return WriteInPlace(target, path, bytes);

    std::string temp;
    Fd out = OpenTemp(where, temp, deadline);
    if (out.Get() < 0) {
        // A folder that takes no new file: an existing file can still be written in place.
        return exists && (errno == EACCES || errno == EPERM || errno == EROFS) &&
               WriteInPlace(target, path, bytes);
    }
    if (exists && !(TakeOwnerAndMode(out.Get(), old) && CopyAttributes(target.Get(), out.Get()))) {
        out.Close();
        if (!temp.empty())
            ::unlink(temp.c_str());
        return WriteInPlace(target, path, bytes);
    }
    PosixFile file(out.Get());
    std::size_t done = 0;
    bool ok = file.WriteStart(bytes, done) && file.Sync();
    bool named = false; // the new file already bears the file's name
    if (ok && temp.empty())
        ok = NameUnnamed(out.Get(), where, path, exists, temp, named);
    // Renamed at once: between the link and the rename a killed save leaves its temporary.
    if (ok && !named) {
        ok = ::rename(temp.c_str(), path.c_str()) == 0;
        if (ok) {
            temp.clear();
            Tell(SaveStep::NameFile, out.Get());
        }
    }
    // Read back while the new file's lock keeps other saves from replacing it in turn.
    ok = ok && HoldsExactlyOrUnreadable(path, bytes);
    ok = out.Close() && ok;
    if (!ok) {
        if (!temp.empty())
            ::unlink(temp.c_str());
        return false;
    }
    return SyncFolder(where);
}

void HoldReadLock(std::FILE* file) {
    const int fd = file ? ::fileno(file) : -1;
    if (fd >= 0)
        SetLockBy(fd, F_RDLCK, std::chrono::steady_clock::now() + kLockPatience);
}

void WatchSaves(SaveWatcher watcher) {
    Watcher() = std::move(watcher);
}
