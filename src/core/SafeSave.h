#pragma once
// Replaces a file with new bytes and keeps the file the user has. The rules:
// - A file the user may not write (permission bits, access list, read-only attribute) or that
//   is no regular file is refused and left alone; so is a folder's name.
// - A symbolic link is followed, to the file it names in another folder too, and stays a link;
//   a link whose target does not exist yet creates the target.
// - Where the file can be replaced without changing it, the bytes go to a new file in the same
//   folder (unnamed where the system offers it), flushed, then renamed over the file, and the
//   folder is flushed: a crash or a full disk never leaves a damaged file.
// - Where a rename would change the file (other hard links, an owner or group, access list or
//   extended attribute a new file cannot take) or the folder takes no new file, the file is
//   overwritten in place, then cut to length and flushed; a write that fails halfway (a full
//   disk, a file size limit) puts the old bytes back. A size limit never ends the program.
// - The replacing file takes the old one's owner, group, mode and extended attributes.
// - Saves of one file take turns: each holds the file's lock while it writes, so two at once
//   leave one of their contents, whole; the program's reader waits for the lock too, so that
//   it never meets a file half written in place.
// - Named temporaries carry a random part; a save removes those that no running save holds,
//   leftovers of saves that were killed.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

// Returns whether the bytes were written.
bool SafeSave(const std::string& fileName, const std::string& bytes);

// For a reader of a file that saves may be writing in place: waits, a second at most, until no
// save holds the file's lock, then holds a shared lock that keeps saves off until the file is
// closed, so that the reader meets one whole date. Where no lock can be had, it reads anyway.
void HoldReadLock(std::FILE* file);

// What a save has the system do to make its bytes last, in order, for tests to watch.
enum class SaveStep {
    FlushFile,   // a file's bytes flushed to the disk
    NameFile,    // the new file took the file's name
    FlushFolder, // the folder's entries flushed to the disk
};
// Told of each step once it succeeded, with the file or folder it concerned: its inode number
// on POSIX, its file index on Windows (0 where unknown).
using SaveWatcher = std::function<void(SaveStep, std::uint64_t)>;
// Sets the watcher of every later save; an empty one stops watching.
void WatchSaves(SaveWatcher watcher);
