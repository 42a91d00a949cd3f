// The save on Windows: ReplaceFile, which keeps the replaced file's attributes, access list
// and owner; byte-range locks; the read-only attribute.
#include "SafeSave.h"

#include "SafeSaveParts.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include <io.h>
#include <windows.h>

namespace {
using namespace SaveParts;

SaveWatcher& Watcher() {
    static SaveWatcher watcher;
    return watcher;
}

void Tell(SaveStep step, HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!Watcher())
        return;
    const bool known = h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, &info) != 0;
    Watcher()(step, known ? (std::uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow) : 0);
}

PathParts SplitPath(const std::string& path) {
    return SaveParts::SplitPath(path, "/\\:");
}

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
    bool Sync() const {
        if (FlushFileBuffers(H) == 0)
            return false;
        Tell(SaveStep::FlushFile, H);
        return true;
    }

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
constexpr DWORD kSaveLockHigh = 0x7fffffff; // the high half of the locked byte's offset

// Takes the lock, trying again while another holds it, for kLockPatience at the most: what holds
// it longer than a save does may hold it for good.
bool TakeLock(HANDLE h, DWORD flags) {
    const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
    DWORD pause = 1;
    for (;;) {
        OVERLAPPED at{};
        at.OffsetHigh = kSaveLockHigh;
        if (LockFileEx(h, flags | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0)
            return true;
        if (GetLastError() != ERROR_LOCK_VIOLATION || std::chrono::steady_clock::now() >= deadline)
            return false;
        Sleep(pause);
        pause = pause < 16 ? pause * 2 : 16;
    }
}

// Writes in place and reads the file back while the lock keeps other saves off.
bool WriteInPlace(const std::string& path, const std::string& bytes, DWORD disposition) {
    WinFile file(OpenInPlace(path, disposition));
    if (!file.IsOpen() || GetFileType(file.Get()) != FILE_TYPE_DISK ||
        !TakeLock(file.Get(), LOCKFILE_EXCLUSIVE_LOCK))
        return false;
    const bool ok = Overwrite(file, bytes) && HoldsExactlyOrUnreadable(path, bytes);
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

} // namespace

bool SafeSave(const std::string& fileName, const std::string& bytes) {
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
    if (!ok) {
        DeleteFileA(temp.c_str());
        return false;
    }
    Tell(SaveStep::NameFile, INVALID_HANDLE_VALUE);
    return HoldsExactlyOrUnreadable(path, bytes);
}

void HoldReadLock(std::FILE* file) {
    const int fd = file ? _fileno(file) : -1;
    const auto h = fd < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (h == INVALID_HANDLE_VALUE)
        return;
    // Shared, on the byte the saves lock: the date's own bytes stay free to read and write.
    TakeLock(h, 0);
}

void WatchSaves(SaveWatcher watcher) {
    Watcher() = std::move(watcher);
}
