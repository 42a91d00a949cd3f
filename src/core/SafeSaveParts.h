#pragma once
// What the POSIX and the Windows save share: where a file lies, the names of temporaries and
// their sweep, and the in-place overwrite that puts the old bytes back when it fails.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace SaveParts {
// Where a file lies: its folder, empty or ending in a separator, and its own name.
struct PathParts {
    std::string Folder;
    std::string Base;
};

// How long a save, or the reader, waits in all for the file's lock. A save of another Quib holds
// it for milliseconds; anything holding it longer (a backup tool, an editor, a save stopped
// midway) may hold it for good, and the window must not stop answering meanwhile.
inline constexpr std::chrono::milliseconds kLockPatience{1000};

// Whether the file now holds exactly `bytes`, read through a descriptor of its own: some file
// systems (FUSE drivers among them) accept a write and drop it. A file the user may write but not
// read cannot be compared: true for it too.
bool HoldsExactlyOrUnreadable(const std::string& path, const std::string& bytes);

// `separators`: the characters that may end a folder's name on this platform.
PathParts SplitPath(const std::string& path, std::string_view separators);
std::string FolderOrDot(const PathParts& where);

// Temporaries bear the file's name, the saving process's id and a random part, so that no two
// savers pick the same name, whatever process id namespace each of them runs in.
std::string TempPrefix(const PathParts& where);
std::string TempName(const PathParts& where, unsigned long pid);
// The process id in the name of one of our temporaries, or 0 for any other name. Older saves
// named theirs with a counter in place of the random part.
unsigned long TempOwner(const std::string& name, const std::string& prefix);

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

// Overwrites the start of an open file and only then cuts it to length, so that it reads as
// the old date or the new one whenever its lock is free (whatever follows the third number is
// ignored); readers wait for the lock (HoldReadLock). A write that fails halfway, as on a full
// disk, puts back the bytes it overwrote.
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
} // namespace SaveParts
