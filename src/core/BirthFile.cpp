#include "BirthFile.h"

#include "DateUtils.h"
#include "YMD.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace {
bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Magnitudes above this can never fit; stop growing so the accumulator cannot overflow.
constexpr std::int64_t kMagnitudeCap = std::int64_t{1} << 32;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;
} // namespace

bool ThreeIntScanner::Step(char c) {
    switch (St) {
    case State::Space:
        if (IsCSpace(c))
            return true;
        if (c == '+' || c == '-') {
            Negative = c == '-';
            Value = 0;
            St = State::Sign;
            return true;
        }
        if (IsDigit(c)) {
            Negative = false;
            Value = c - '0';
            St = State::Digits;
            return true;
        }
        Result.Count = Index; // matching failure
        St = State::Done;
        return false;
    case State::Sign:
        if (IsDigit(c)) {
            Value = c - '0';
            St = State::Digits;
            return true;
        }
        Result.Count = Index; // a sign alone is no number
        St = State::Done;
        return false;
    case State::Digits:
        if (IsDigit(c)) {
            if (Value < kMagnitudeCap)
                Value = Value * 10 + (c - '0');
            return true;
        }
        EndNumber();
        if (St == State::Done)
            return false;
        return Step(c); // the character that ended the number starts the next field
    case State::Done:
        return false;
    }
    return false;
}

void ThreeIntScanner::EndNumber() {
    const std::int64_t v = Negative ? -Value : Value;
    if (v < INT32_MIN || v > INT32_MAX)
        Result.Overflow = true;
    Result.Values[Index] = static_cast<std::int32_t>(Result.Overflow ? 0 : v);
    ++Index;
    Result.Count = Index;
    St = Index == 3 ? State::Done : State::Space;
}

bool ThreeIntScanner::Feed(std::string_view chunk) {
    for (char c : chunk) {
        if (!Step(c))
            return false;
    }
    return St != State::Done;
}

ScanResult ThreeIntScanner::Finish() {
    switch (St) {
    case State::Space:
        // End of input while looking for a number: scanf reports EOF only before the first one.
        Result.Count = Index == 0 ? -1 : Index;
        break;
    case State::Sign:
        Result.Count = Index;
        break;
    case State::Digits:
        EndNumber();
        break;
    case State::Done:
        break;
    }
    St = State::Done;
    return Result;
}

ScanResult ScanThreeInts(std::string_view text) {
    ThreeIntScanner scanner;
    scanner.Feed(text);
    return scanner.Finish();
}

namespace {
void StoreBirthDate(std::uint16_t y, std::uint16_t m, std::uint16_t d) {
    BirthDate.SetDate(y, m, d);
    SavedBirthDate.SetDate(y, m, d);
}

void Fallback(const char* message, const MessageSink& show) {
    if (show)
        show(message);
    StoreBirthDate(kFallbackYear, kFallbackMonth, kFallbackDay);
}

// Opens only regular files: a directory or a device counts as a file that cannot be opened.
FilePtr OpenForReading(const std::string& fileName) {
    if (fileName.empty())
        return nullptr;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(fileName), ec) || ec)
        return nullptr;
    return FilePtr(std::fopen(fileName.c_str(), "r"));
}
} // namespace

void ReadBirthFile(const std::string& fileName, const MessageSink& show) {
    FilePtr file = OpenForReading(fileName);
    if (!file) {
        Fallback(kBirthFileMissingMessage, show);
        return;
    }
    ThreeIntScanner scanner;
    char buffer[4096];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        if (n == 0 || !scanner.Feed(std::string_view(buffer, n)))
            break;
    }
    file.reset();
    const ScanResult r = scanner.Finish();
    if (r.Count == 3 && !r.Overflow && IsValidDate(r.Values[0], r.Values[1], r.Values[2])) {
        StoreBirthDate(static_cast<std::uint16_t>(r.Values[0]),
                       static_cast<std::uint16_t>(r.Values[1]),
                       static_cast<std::uint16_t>(r.Values[2]));
        return;
    }
    Fallback(kBirthFileImproperMessage, show);
}

namespace {
// Where a file lies: its folder, empty or ending in a separator, and its own name.
struct PathParts {
    std::string Folder;
    std::string Base;
};

bool IsSeparator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\' || c == ':';
#else
    return c == '/';
#endif
}

PathParts SplitPath(const std::string& path) {
    std::size_t cut = path.size();
    while (cut > 0 && !IsSeparator(path[cut - 1]))
        --cut;
    return {path.substr(0, cut), path.substr(cut)};
}

std::string FolderOrDot(const PathParts& where) {
    return where.Folder.empty() ? std::string(".") : where.Folder;
}

// Temporaries bear the file's name, the saving process's id and a random part, so that no two
// savers pick the same name, whatever process id namespace each of them runs in.
std::string TempPrefix(const PathParts& where) {
    return "." + where.Base + ".quib-";
}

std::string TempName(const PathParts& where, unsigned long pid) {
    // Drawn afresh each time: processes forked from one parent share any generator's state.
    std::random_device device;
    const std::uint64_t random = std::uint64_t{device()} << 32 | device();
    char part[17];
    std::snprintf(part, sizeof part, "%016llx", static_cast<unsigned long long>(random));
    return where.Folder + TempPrefix(where) + std::to_string(pid) + '-' + part;
}

// The process id in the name of one of our temporaries, or 0 for any other name. Older saves
// named theirs with a counter in place of the random part.
unsigned long TempOwner(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    unsigned long pid = 0;
    std::size_t i = prefix.size();
    for (; i < name.size() && IsDigit(name[i]) && pid < 0x7fffffffUL; ++i)
        pid = pid * 10 + static_cast<unsigned long>(name[i] - '0');
    if (i == prefix.size() || i + 1 >= name.size() || name[i] != '-')
        return 0;
    for (++i; i < name.size(); ++i) {
        if (!IsDigit(name[i]) && (name[i] < 'a' || name[i] > 'f'))
            return 0;
    }
    return pid;
}

// Hands each of our temporaries in the file's folder to `removeIfAbandoned`, which removes it
// when it can tell that no running save needs it: what a save killed between naming its
// temporary and the rename left behind.
template <class Remove> void RemoveStaleTemps(const PathParts& where, Remove removeIfAbandoned) {
    namespace fs = std::filesystem;
    const std::string prefix = TempPrefix(where);
    std::error_code ec;
    std::vector<std::pair<std::string, unsigned long>> ours;
    for (fs::directory_iterator it(fs::path(FolderOrDot(where)), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const unsigned long pid = TempOwner(name, prefix);
        if (pid != 0 && it->is_regular_file(ec))
            ours.emplace_back(where.Folder + name, pid);
    }
    for (const auto& [name, pid] : ours)
        removeIfAbandoned(name, pid);
}

// Overwrites the start of an open file and only then cuts it to length, so that at every
// moment it reads as the old date or the new one (whatever follows the third number is
// ignored). A write that fails halfway, as on a full disk, puts back the bytes it overwrote.
template <class File> bool Overwrite(File& file, const std::string& bytes) {
    std::uint64_t oldSize = 0;
    if (!file.Size(oldSize))
        return false;
    std::string old(bytes.size(), '\0');
    const std::size_t kept = file.ReadStart(old);
    std::size_t done = 0;
    if (!file.WriteStart(bytes, done)) {
        std::size_t restored = 0;
        const bool back = file.WriteStart(old.substr(0, std::min(done, kept)), restored);
        if (back && done > kept && kept == oldSize)
            file.Truncate(oldSize);
        return false;
    }
    return file.Truncate(bytes.size()) && file.Sync();
}

#ifdef _WIN32
class WinFile {
public:
    explicit WinFile(HANDLE h) : H(h) {}
    ~WinFile() {
        if (H != INVALID_HANDLE_VALUE)
            CloseHandle(H);
    }
    WinFile(const WinFile&) = delete;
    WinFile& operator=(const WinFile&) = delete;

    bool IsOpen() const { return H != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return H; }
    bool Close() {
        const bool ok = CloseHandle(H) != 0;
        H = INVALID_HANDLE_VALUE;
        return ok;
    }
    bool Size(std::uint64_t& size) const {
        LARGE_INTEGER n{};
        if (GetFileSizeEx(H, &n) == 0)
            return false;
        size = static_cast<std::uint64_t>(n.QuadPart);
        return true;
    }
    std::size_t ReadStart(std::string& into) const {
        std::size_t got = 0;
        if (!Seek(0))
            return 0;
        while (got < into.size()) {
            DWORD n = 0;
            if (ReadFile(H, into.data() + got, static_cast<DWORD>(into.size() - got), &n,
                         nullptr) == 0 ||
                n == 0)
                break;
            got += n;
        }
        return got;
    }
    bool WriteStart(const std::string& bytes, std::size_t& done) const {
        if (!Seek(done))
            return false;
        while (done < bytes.size()) {
            DWORD n = 0;
            if (WriteFile(H, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &n,
                          nullptr) == 0 ||
                n == 0)
                return false;
            done += n;
        }
        return true;
    }
    bool Truncate(std::uint64_t size) const { return Seek(size) && SetEndOfFile(H) != 0; }
    bool Sync() const { return FlushFileBuffers(H) != 0; }

private:
    bool Seek(std::uint64_t offset) const {
        LARGE_INTEGER to{};
        to.QuadPart = static_cast<LONGLONG>(offset);
        return SetFilePointerEx(H, to, nullptr, FILE_BEGIN) != 0;
    }
    HANDLE H;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool IsRunning(unsigned long pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr)
        return GetLastError() != ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) == 0 || code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

// A symbolic link or junction is followed to the file it names, so that the link stays.
// Returns false for a link whose target does not exist.
bool FollowLinks(std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return true;
    const WinFile link(CreateFileA(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!link.IsOpen())
        return false;
    char buffer[32768];
    const DWORD n = GetFinalPathNameByHandleA(link.Get(), buffer, sizeof buffer,
                                              FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0 || n >= sizeof buffer)
        return true; // the name cannot be resolved; write through the link where it is
    std::string target(buffer, n);
    if (target.rfind(R"(\\?\UNC\)", 0) == 0)
        target = R"(\\)" + target.substr(8);
    else if (target.rfind(R"(\\?\)", 0) == 0)
        target = target.substr(4);
    path = target;
    return true;
}

// Opens for reading too where allowed, so that a failed write can put the old bytes back.
// Other savers may open the file as well; they wait for the lock below.
HANDLE OpenInPlace(const std::string& path, DWORD disposition) {
    constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShare, nullptr, disposition,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        h = CreateFileA(path.c_str(), GENERIC_WRITE, kShare, nullptr, disposition,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    return h;
}

// Saves of one file take turns, each holding this lock while it writes. The locked byte lies
// far beyond any date: a lock on Windows keeps other processes from reading what it covers.
bool LockForSave(HANDLE h) {
    OVERLAPPED at{};
    at.OffsetHigh = 0x7fffffff;
    return LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at) != 0;
}

bool WriteInPlace(const std::string& path, const std::string& bytes, DWORD disposition) {
    WinFile file(OpenInPlace(path, disposition));
    if (!file.IsOpen() || GetFileType(file.Get()) != FILE_TYPE_DISK || !LockForSave(file.Get()))
        return false;
    const bool ok = Overwrite(file, bytes);
    return file.Close() && ok;
}

// Creates a new file under a name that is plainly ours; sets `error` when none could be made.
HANDLE CreateTemp(const PathParts& where, unsigned long self, std::string& name, DWORD& error) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        name = TempName(where, self);
        HANDLE h = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE)
            return h;
        error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            break;
    }
    name.clear();
    return INVALID_HANDLE_VALUE;
}

// Whether the user may write the existing file, and how many names it has. The program checks
// the read-only attribute itself, as some systems let a rename replace a read-only file;
// opening for writing, which changes nothing, asks the access list.
bool MayWrite(const std::string& path, DWORD attributes, DWORD& links) {
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0)
        return false;
    const WinFile probe(CreateFileA(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!probe.IsOpen() || GetFileType(probe.Get()) != FILE_TYPE_DISK ||
        GetFileInformationByHandle(probe.Get(), &info) == 0)
        return false;
    links = info.nNumberOfLinks;
    return true;
}

// The full name, so that the temporary's folder is explicit and the replace is given names
// with a folder (some implementations of ReplaceFile refuse a bare name).
std::string FullName(const std::string& path) {
    char buffer[32768];
    const DWORD n = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
    return n == 0 || n >= sizeof buffer ? path : std::string(buffer, n);
}

bool Save(const std::string& fileName, const std::string& bytes) {
    std::string path = fileName;
    if (!FollowLinks(path))
        return WriteInPlace(fileName, bytes, OPEN_ALWAYS); // a dangling link creates its target
    path = FullName(path);
    const PathParts where = SplitPath(path);
    if (where.Base.empty() || where.Base == "." || where.Base == "..")
        return false;
    const unsigned long self = GetCurrentProcessId();
    // A temporary open in a running save cannot be deleted: it is open without shared deletion.
    RemoveStaleTemps(where, [self](const std::string& name, unsigned long pid) {
        if (pid == self || !IsRunning(pid))
            DeleteFileA(name.c_str());
    });

    const DWORD attributes = GetFileAttributesA(path.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND)
        return false;
    DWORD links = 1;
    if (exists && !MayWrite(path, attributes, links))
        return false;
    // A replace would leave the file's other names with the old date.
    if (links > 1)
        return WriteInPlace(path, bytes, OPEN_EXISTING);

    std::string temp;
    DWORD error = 0;
    WinFile out(CreateTemp(where, self, temp, error));
    if (!out.IsOpen()) {
        // A folder that takes no new file: an existing file can still be written in place.
        return exists && error == ERROR_ACCESS_DENIED && WriteInPlace(path, bytes, OPEN_EXISTING);
    }
    std::size_t done = 0;
    bool ok = out.WriteStart(bytes, done) && out.Sync();
    ok = out.Close() && ok;
    // ReplaceFile keeps the replaced file's attributes, access list and owner.
    ok = ok && (exists ? ReplaceFileA(path.c_str(), temp.c_str(), nullptr,
                                      REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                       : MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH) != 0);
    if (!ok)
        DeleteFileA(temp.c_str());
    return ok;
}
#else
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
    bool Sync() const { return ::fsync(Fd) == 0; }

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

// Sets an open-file-description lock on the whole file: it belongs to the open file, not to
// the process, so it also holds against another open in the same process and is released
// when the file is closed. Returns 0 or the error.
int SetLock(int fd, short type, bool wait) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    for (;;) {
        if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0)
            return 0;
        if (errno != EINTR)
            return errno;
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

// Opens the existing file for writing and waits until it holds the file's lock, so that saves
// of one file take turns. The save that held the lock may have replaced the file meanwhile;
// then the file now bearing the name is opened and locked instead. Fills `st`.
Fd OpenLocked(const std::string& path, struct stat& st) {
    constexpr int kFlags = O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    for (int attempt = 0; attempt < 100; ++attempt) {
        Fd fd(::open(path.c_str(), O_RDWR | kFlags));
        if (fd.Get() < 0 && errno == EACCES) // a file the user may write but not read
            fd = Fd(::open(path.c_str(), O_WRONLY | kFlags));
        if (fd.Get() < 0)
            return fd;
        const int error = SetLock(fd.Get(), F_WRLCK, true);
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
        SetLock(fd.Get(), F_RDLCK, false) != 0)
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

// Writes the locked file in place.
bool WriteInPlace(Fd& file, const std::string& bytes) {
    PosixFile posix(file.Get());
    const bool ok = Overwrite(posix, bytes);
    return file.Close() && ok;
}

// Opens a new file for the date in the folder: unnamed where the system offers it, so that a
// killed save leaves nothing, else under a name that is plainly ours. It is locked before it
// has a name, and stays locked while it is open, so that other saves' sweeps leave it alone.
// The mode 0666 lets the umask and the folder's default access list decide, as for any new
// file.
Fd OpenTemp(const PathParts& where, std::string& name) {
    name.clear();
#ifdef O_TMPFILE
    Fd unnamed(::open(FolderOrDot(where).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (unnamed.Get() >= 0) {
        SetLock(unnamed.Get(), F_WRLCK, false); // nobody else can reach it yet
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
        const int error = SetLock(fd.Get(), F_WRLCK, true);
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
// replaced without changing who may use it.
bool TakeOwnerAndMode(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Makes the new name durable. A folder the user may not read cannot be opened to be flushed;
// the rename stands all the same.
bool SyncFolder(const PathParts& where) {
    const int dir = ::open(FolderOrDot(where).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return true;
    const bool ok = ::fsync(dir) == 0 || errno == EINVAL;
    ::close(dir);
    return ok;
}

bool Save(const std::string& fileName, const std::string& bytes) {
    const FileSizeSignalHeld held;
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
        target = OpenLocked(path, old);
        if (target.Get() < 0 || !S_ISREG(old.st_mode))
            return false;
    }
    // A replace would leave the file's other names, or its access list, behind.
    if (exists && (old.st_nlink > 1 || HasAccessList(target.Get())))
        return WriteInPlace(target, bytes);

    std::string temp;
    Fd out = OpenTemp(where, temp);
    if (out.Get() < 0) {
        // A folder that takes no new file: an existing file can still be written in place.
        return exists && (errno == EACCES || errno == EPERM || errno == EROFS) &&
               WriteInPlace(target, bytes);
    }
    if (exists && !(TakeOwnerAndMode(out.Get(), old) && CopyAttributes(target.Get(), out.Get()))) {
        out.Close();
        if (!temp.empty())
            ::unlink(temp.c_str());
        return WriteInPlace(target, bytes);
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
        if (ok)
            temp.clear();
    }
    ok = out.Close() && ok;
    if (!ok) {
        if (!temp.empty())
            ::unlink(temp.c_str());
        return false;
    }
    return SyncFolder(where);
}
#endif
} // namespace

bool WriteBirthFile(const std::string& fileName, std::uint16_t year, std::uint16_t month,
                    std::uint16_t day) {
    if (fileName.empty())
        return false;
    const std::string bytes =
        std::to_string(year) + ' ' + std::to_string(month) + ' ' + std::to_string(day) + ' ';
    return Save(fileName, bytes);
}
