#include "SafeSave.h"

#include "BirthFile.h"
#include "FileTestSupport.h"
#include "YMD.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace {
using SafeSaveTest = FolderTest;
} // namespace

#ifndef _WIN32
// A full disk, imitated by a file size limit in a child process whose SIGXFSZ is at its default,
// as in the program: the save fails instead of the process being ended, the existing file
// survives byte for byte and no temporary file stays, also where a second hard link makes the
// save write in place. Limits below the old size stop the write within the old bytes; limits
// between the old size and the new one stop it past the old end, which must be cut back.
TEST_F(SafeSaveTest, WriteFailingHalfwayLeavesTheExistingFileAlone) {
    struct Case {
        std::string Original;
        std::vector<rlim_t> Limits;
    };
    const Case cases[] = {{"1945 8 15 ", {0, 4, 9, 10}}, {"1 1 1 ", {7, 8, 10}}};
    for (const Case& c : cases) {
        const std::string& original = c.Original;
        for (const bool linked : {false, true}) {
            for (const rlim_t limit : c.Limits) {
                SCOPED_TRACE("\"" + original + "\", size limit " + std::to_string(limit) +
                             (linked ? ", hard link" : ""));
                fs::remove(Dir / "Other.txt");
                WriteBytes(File, original);
                std::set<std::string> names{"Birth.txt"};
                if (linked) {
                    fs::create_hard_link(File, Dir / "Other.txt");
                    names.insert("Other.txt");
                }
                const pid_t child = ::fork();
                ASSERT_NE(child, -1);
                if (child == 0) {
                    std::signal(SIGXFSZ, SIG_DFL);
                    const rlimit rl{limit, limit};
                    if (::setrlimit(RLIMIT_FSIZE, &rl) != 0)
                        ::_exit(2);
                    ::_exit(SafeSave(File.string(), "2000 12 31 ") ? 1 : 0);
                }
                int status = 0;
                ASSERT_EQ(::waitpid(child, &status, 0), child);
                ASSERT_TRUE(WIFEXITED(status)) << "child ended by signal " << WTERMSIG(status);
                EXPECT_EQ(WEXITSTATUS(status), 0)
                    << "1: the write reported success; 2: no limit set";
                EXPECT_EQ(ReadBytes(File), original);
                if (linked) {
                    EXPECT_EQ(ReadBytes(Dir / "Other.txt"), original);
                }
                EXPECT_EQ(Entries(Dir), names) << "temporary file left behind";
            }
        }
    }
}

// What makes a save last, in its order: the new file's bytes are flushed before the file takes
// the name and the folder after, so that after a crash the name holds the new bytes or the
// old; written in place, the file is flushed and nothing is named.
TEST_F(SafeSaveTest, FlushesTheNewFileBeforeItIsNamedAndTheFolderAfter) {
    using Step = std::pair<int, std::uint64_t>; // a SaveStep and the inode it concerned
    std::vector<Step> steps;
    WatchSaves(
        [&](SaveStep step, std::uint64_t id) { steps.emplace_back(static_cast<int>(step), id); });
    struct Unwatch {
        ~Unwatch() { WatchSaves({}); }
    } unwatch;
    const auto inode = [](const fs::path& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_ino) : 0;
    };
    const auto flushFile = static_cast<int>(SaveStep::FlushFile);
    const auto nameFile = static_cast<int>(SaveStep::NameFile);
    const auto flushFolder = static_cast<int>(SaveStep::FlushFolder);
    struct Case {
        const char* What;
        bool Exists;
        bool Linked; // a second hard link: written in place
    };
    for (const Case& c : {Case{"a new file", false, false}, Case{"a file replaced", true, false},
                          Case{"a file written in place", true, true}}) {
        SCOPED_TRACE(c.What);
        fs::remove(File);
        fs::remove(Dir / "Other.txt");
        if (c.Exists)
            WriteBytes(File, "1945 8 15 ");
        if (c.Linked)
            fs::create_hard_link(File, Dir / "Other.txt");
        steps.clear();
        ASSERT_TRUE(SafeSave(File.string(), "2000 2 29 "));
        const std::uint64_t file = inode(File);
        const std::vector<Step> expected =
            c.Linked
                ? std::vector<Step>{{flushFile, file}}
                : std::vector<Step>{{flushFile, file}, {nameFile, file}, {flushFolder, inode(Dir)}};
        EXPECT_EQ(steps, expected) << "steps as (0 flush file, 1 name, 2 flush folder; inode)";
    }
}

// A save killed at any moment leaves one of the two dates. Nothing piles up: what a save
// killed between naming its temporary and the rename leaves is removed by the next save.
TEST_F(SafeSaveTest, KilledSavesLeaveOneOfTheDatesAndNoPileOfTemporaries) {
    const std::string dates[2] = {"2000 2 29 ", "1999 12 31 "};
    // Kills are spread over about the first four saves of each child, whatever a fork and a save
    // cost here: measured on a child that makes two saves and ends.
    const auto start = std::chrono::steady_clock::now();
    const pid_t timed = ::fork();
    ASSERT_NE(timed, -1);
    if (timed == 0)
        ::_exit(SafeSave(File.string(), "2000 2 29 ") && SafeSave(File.string(), "2000 2 29 ") ? 0
                                                                                               : 3);
    int timedStatus = 0;
    ASSERT_EQ(::waitpid(timed, &timedStatus, 0), timed);
    ASSERT_TRUE(WIFEXITED(timedStatus) && WEXITSTATUS(timedStatus) == 0);
    const auto twoSaves = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delayUs(0, std::max<long>(1000, 2 * twoSaves.count()));
    int saves = 0;
    int leftovers = 0;
    for (int round = 0; round < 300; ++round) {
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            ::close(done[0]);
            for (unsigned n = 0;; ++n) {
                const bool ok = n % 2 == 0 ? SafeSave(File.string(), "1999 12 31 ")
                                           : SafeSave(File.string(), "2000 2 29 ");
                if (!ok || ::write(done[1], "s", 1) != 1)
                    ::_exit(3);
            }
        }
        ::close(done[1]);
        ::usleep(static_cast<useconds_t>(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        char buffer[4096];
        for (ssize_t n; (n = ::read(done[0], buffer, sizeof buffer)) > 0;)
            saves += static_cast<int>(n);
        ::close(done[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "a save failed";

        const std::string content = ReadBytes(File);
        ASSERT_TRUE(content == dates[0] || content == dates[1])
            << "kill " << round << " left \"" << content << "\"";
        std::set<std::string> others = Entries(Dir);
        others.erase("Birth.txt");
        ASSERT_LE(others.size(), 1u) << "kill " << round << ": temporaries pile up";
        for (const std::string& name : others)
            EXPECT_EQ(name.rfind(".Birth.txt.quib-", 0), 0u) << "not plainly ours: " << name;
        leftovers += static_cast<int>(others.size());
    }
    EXPECT_GT(saves, 0) << "every kill came before the first save ended";
    std::cout << "[          ] " << saves << " saves ended, " << leftovers
              << " kills left a temporary for the next save to remove\n";
    ASSERT_TRUE(SafeSave(File.string(), "2000 2 29 "));
    EXPECT_EQ(Entries(Dir), std::set<std::string>{"Birth.txt"});
}

namespace {
// A process that holds an open-file-description lock on `path`, as a running save holds its
// temporary, until it is killed.
pid_t HoldLocked(const fs::path& path) {
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t holder = ::fork();
    if (holder == 0) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &lock) != 0 || ::write(ready[1], "r", 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    const bool locked = holder > 0 && ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
    if (!locked && holder > 0) {
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
    }
    return locked ? holder : -1;
}
} // namespace

// A save removes the temporaries that no running save holds, whatever process (in whatever
// process id namespace) left them, and nothing else: a process id tells nothing, as the
// first process of every namespace is 1 and alive.
TEST_F(SafeSaveTest, SaveRemovesOnlyTemporariesNoRunningSaveHolds) {
    const pid_t ended = ::fork();
    ASSERT_NE(ended, -1);
    if (ended == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const std::string prefix = ".Birth.txt.quib-";
    const std::string endedTemp = prefix + std::to_string(ended) + "-0";
    const std::string ownTemp = prefix + std::to_string(::getpid()) + "-3";
    const std::string firstInNamespace = prefix + "1-0";
    const std::string unheld = prefix + std::to_string(::getppid()) + "-00c0ffee00c0ffee";
    const std::string held = prefix + "1-0123456789abcdef";
    for (const std::string& name :
         {endedTemp, ownTemp, firstInNamespace, unheld, held, prefix + "notes", prefix + "12-notes",
          std::string("Other.txt"), std::string("Birth.txt")})
        WriteBytes(Dir / name, "1945 8 15 ");
    const pid_t holder = HoldLocked(Dir / held);
    ASSERT_GT(holder, 0) << "no process could hold a lock on " << held;

    const bool written = SafeSave(File.string(), "2000 2 29 ");
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_TRUE(written);
    EXPECT_EQ(Entries(Dir), (std::set<std::string>{"Birth.txt", "Other.txt", held, prefix + "notes",
                                                   prefix + "12-notes"}));
}

// Two saves of one file at the same moment, 300 times, in place (a second hard link) and by
// replacing it: each round leaves one of the two dates byte for byte, both saves report
// success, and the program's reader, reading all along, never meets anything but a whole date.
TEST_F(SafeSaveTest, TwoSavesAtOnceLeaveOneOfTheDatesWhole) {
    const std::string dates[2] = {"2000 12 31 ", "1990 7 4 "};
    const auto isDate = [](const std::string& bytes) {
        const ScanResult r = ScanThreeInts(bytes);
        const auto is = [&](int y, int m, int d) {
            return r.Count == 3 && r.Values[0] == y && r.Values[1] == m && r.Values[2] == d;
        };
        return is(1945, 8, 15) || is(2000, 12, 31) || is(1990, 7, 4);
    };
    for (const bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace ? "in place" : "replaced");
        WriteBytes(File, "1945 8 15 ");
        if (inPlace)
            fs::create_hard_link(File, Dir / "Other.txt");

        // Taking turns: while another holds the file's lock, a save waits; then it goes on.
        const pid_t holder = HoldLocked(File);
        ASSERT_GT(holder, 0) << "no process could hold a lock on the file";
        const pid_t waiting = ::fork();
        ASSERT_NE(waiting, -1);
        if (waiting == 0)
            ::_exit(SafeSave(File.string(), "1990 7 4 ") ? 0 : 1);
        ::usleep(300000);
        const pid_t early = ::waitpid(waiting, nullptr, WNOHANG);
        const std::string whileHeld = ReadBytes(File);
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
        int saved = 0;
        ASSERT_EQ(early == 0 ? ::waitpid(waiting, &saved, 0) : early, waiting);
        EXPECT_EQ(early, 0) << "the save did not wait for the lock";
        EXPECT_EQ(whileHeld, "1945 8 15 ");
        EXPECT_TRUE(WIFEXITED(saved) && WEXITSTATUS(saved) == 0);
        EXPECT_EQ(ReadBytes(File), dates[1]);

        int stop[2];
        ASSERT_EQ(::pipe(stop), 0);
        const pid_t reader = ::fork();
        ASSERT_NE(reader, -1);
        if (reader == 0) {
            ::close(stop[1]);
            ::fcntl(stop[0], F_SETFL, O_NONBLOCK);
            char c = 0;
            while (::read(stop[0], &c, 1) < 0 && errno == EAGAIN) {
                std::string message;
                ReadBirthFile(File.string(), [&](const std::string& text) { message = text; });
                const std::string seen = std::to_string(BirthDate.Year) + " " +
                                         std::to_string(BirthDate.Month) + " " +
                                         std::to_string(BirthDate.Day) + " ";
                if (!message.empty() || !isDate(seen)) {
                    std::cerr << "the reader saw " << seen << message << "\n";
                    ::_exit(1);
                }
            }
            ::_exit(0);
        }
        ::close(stop[0]);
        // Two savers that save on every go, each its own date, and answer whether it worked.
        int go[2][2];
        int done[2][2];
        pid_t savers[2];
        for (int k = 0; k < 2; ++k) {
            ASSERT_EQ(::pipe(go[k]), 0);
            ASSERT_EQ(::pipe(done[k]), 0);
            savers[k] = ::fork();
            ASSERT_NE(savers[k], -1);
            if (savers[k] == 0) {
                ::close(stop[1]);
                for (int j = 0; j <= k; ++j) { // the parent's ends, which would hold EOF off
                    ::close(go[j][1]);
                    ::close(done[j][0]);
                }
                char c = 0;
                while (::read(go[k][0], &c, 1) == 1) {
                    const bool ok = k == 0 ? SafeSave(File.string(), "2000 12 31 ")
                                           : SafeSave(File.string(), "1990 7 4 ");
                    if (::write(done[k][1], ok ? "y" : "n", 1) != 1)
                        ::_exit(1);
                }
                ::_exit(0);
            }
            ::close(go[k][0]);
            ::close(done[k][1]);
        }
        int mixed = 0;
        int failed = 0;
        std::string firstMixed;
        for (int round = 0; round < 300; ++round) {
            for (const auto& pipe : go)
                ASSERT_EQ(::write(pipe[1], "g", 1), 1);
            for (const auto& pipe : done) {
                char answer = 0;
                ASSERT_EQ(::read(pipe[0], &answer, 1), 1);
                failed += answer == 'y' ? 0 : 1;
            }
            const std::string content = ReadBytes(File);
            if (content != dates[0] && content != dates[1] && mixed++ == 0)
                firstMixed = content;
        }
        // Each saver holds the other's pipes too, so all are closed before either is waited for.
        for (int k = 0; k < 2; ++k) {
            ::close(go[k][1]);
            ::close(done[k][0]);
        }
        for (const pid_t saver : savers)
            ASSERT_EQ(::waitpid(saver, nullptr, 0), saver);
        ::close(stop[1]);
        int status = 0;
        ASSERT_EQ(::waitpid(reader, &status, 0), reader);
        EXPECT_EQ(mixed, 0) << "rounds that left neither date, the first \"" << firstMixed << "\"";
        EXPECT_EQ(failed, 0) << "saves that reported failure";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reader saw a mixed date";
        if (inPlace) {
            EXPECT_EQ(ReadBytes(Dir / "Other.txt"), ReadBytes(File));
            fs::remove(Dir / "Other.txt");
        }
        EXPECT_EQ(Entries(Dir), std::set<std::string>{"Birth.txt"}) << "temporary file left behind";
    }
}

namespace {
// Watches every save of this process until it goes out of scope.
struct Watching {
    explicit Watching(SaveWatcher watcher) { WatchSaves(std::move(watcher)); }
    ~Watching() { WatchSaves({}); }
    Watching(const Watching&) = delete;
    Watching& operator=(const Watching&) = delete;
};

std::uint64_t InodeOf(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_ino) : 0;
}

// Another process that holds Birth.txt for 20 seconds, then lets go: far longer than a save may
// wait, so a save that waited for it would end up writing.
enum class Holder { FcntlShared, FcntlExclusive, OpenFileLock, StoppedSaver };

struct HeldFile {
    pid_t Pid = -1;
    pid_t Watchdog = -1; // continues a stopped saver should the save under test never return

    void LetGo() {
        if (Watchdog > 0) {
            ::kill(Watchdog, SIGKILL);
            ::waitpid(Watchdog, nullptr, 0);
            ::kill(Pid, SIGCONT); // the stopped save goes on and ends
        } else if (Pid > 0) {
            ::kill(Pid, SIGKILL);
        }
        if (Pid > 0)
            ::waitpid(Pid, nullptr, 0);
        Pid = Watchdog = -1;
    }
    ~HeldFile() { LetGo(); }
};

void Hold(const fs::path& path, Holder how, HeldFile& held) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    held.Pid = ::fork();
    ASSERT_NE(held.Pid, -1);
    if (held.Pid == 0) {
        ::close(ready[0]);
        if (how == Holder::StoppedSaver) {
            // Stops once its new bytes are flushed, holding the file's lock.
            WatchSaves([&](SaveStep step, std::uint64_t) {
                if (step == SaveStep::FlushFile && ::write(ready[1], "r", 1) == 1)
                    ::raise(SIGSTOP);
            });
            ::_exit(SafeSave(path.string(), "1999 12 31 ") ? 0 : 1);
        }
        const int fd = ::open(path.c_str(), how == Holder::FcntlShared ? O_RDONLY : O_RDWR);
        struct flock lock {};
        lock.l_type = how == Holder::FcntlShared ? F_RDLCK : F_WRLCK;
        lock.l_whence = SEEK_SET;
        const int command = how == Holder::OpenFileLock ? F_OFD_SETLK : F_SETLK;
        if (fd < 0 || ::fcntl(fd, command, &lock) != 0 || ::write(ready[1], "r", 1) != 1)
            ::_exit(1);
        ::sleep(20);
        ::_exit(0);
    }
    ::close(ready[1]);
    char c = 0;
    const bool holding = ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
    ASSERT_TRUE(holding) << "the holder could not take the file";
    if (how == Holder::StoppedSaver) {
        int status = 0;
        ASSERT_EQ(::waitpid(held.Pid, &status, WUNTRACED), held.Pid);
        ASSERT_TRUE(WIFSTOPPED(status));
        const pid_t saver = held.Pid;
        held.Watchdog = ::fork();
        ASSERT_NE(held.Watchdog, -1);
        if (held.Watchdog == 0) {
            ::sleep(20);
            ::kill(saver, SIGCONT);
            ::_exit(0);
        }
    }
}
} // namespace

// Whatever else holds Birth.txt, and for however long, a save gives up after about a second
// without writing anything, and the next save once the holder has let go succeeds.
TEST_F(SafeSaveTest, SaveGivesUpOnAFileHeldByAnother) {
    const struct {
        const char* What;
        Holder How;
    } cases[] = {{"a classic shared lock", Holder::FcntlShared},
                 {"a classic exclusive lock", Holder::FcntlExclusive},
                 {"an open file description lock", Holder::OpenFileLock},
                 {"another save, stopped midway", Holder::StoppedSaver}};
    for (const auto& c : cases) {
        for (const bool linked : {false, true}) {
            SCOPED_TRACE(std::string(c.What) + (linked ? ", written in place" : ", replaced"));
            fs::remove(Dir / "Other.txt");
            WriteBytes(File, "1945 8 15 ");
            if (linked)
                fs::create_hard_link(File, Dir / "Other.txt");
            const std::set<std::string> names = Entries(Dir);
            HeldFile held;
            Hold(File, c.How, held);
            if (HasFatalFailure())
                return;
            // A save stopped while writing in place has written its date already.
            const std::string before = ReadBytes(File);
            EXPECT_FALSE(SafeSave(File.string(), "2000 2 29 "));
            EXPECT_EQ(ReadBytes(File), before);
            EXPECT_EQ(Entries(Dir), names);
            held.LetGo();
            EXPECT_TRUE(SafeSave(File.string(), "2000 2 29 "));
            EXPECT_EQ(ReadBytes(File), "2000 2 29 ");
        }
    }
}

// A file system that takes a write and drops it, as a FUSE driver for FAT did: the save reads
// the file back, finds the old date and reports the failure. Imitated by putting the old bytes
// back under the name as soon as the save has named its file, or flushed the file it wrote in
// place.
TEST_F(SafeSaveTest, WriteTheFileSystemDropsIsAFailedSave) {
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "written in place" : "replaced");
        fs::remove(Dir / "Other.txt");
        WriteBytes(File, "1945 8 15 ");
        if (linked)
            fs::create_hard_link(File, Dir / "Other.txt");
        {
            const Watching dropping([this](SaveStep step, std::uint64_t id) {
                if (step == SaveStep::NameFile ||
                    (step == SaveStep::FlushFile && id == InodeOf(File)))
                    WriteBytes(File, "1945 8 15 ");
            });
            EXPECT_FALSE(SafeSave(File.string(), "2000 2 29 "));
        }
        EXPECT_EQ(ReadBytes(File), "1945 8 15 ");
        EXPECT_TRUE(SafeSave(File.string(), "2000 2 29 "));
        EXPECT_EQ(ReadBytes(File), "2000 2 29 ");
    }
}

// The program's reader meets a file that a save is writing in place: the save holds the file's
// lock and has written part of its date. The reader waits for the save and reads the whole
// date, not the part. A lock that something other than a save holds for good delays it only.
TEST_F(SafeSaveTest, ReaderWaitsForASaveWritingInPlace) {
    const auto read = [this] {
        ReadBirthFile(File.string(), [](const std::string&) {});
        return std::to_string(BirthDate.Year) + " " + std::to_string(BirthDate.Month) + " " +
               std::to_string(BirthDate.Day) + " ";
    };
    WriteBytes(File, "1990 7 4 ");
    const pid_t holder = HoldLocked(File);
    ASSERT_GT(holder, 0) << "no process could hold a lock on the file";
    WriteBytes(File, "2000 12 3");
    int answer[2];
    ASSERT_EQ(::pipe(answer), 0);
    const pid_t reader = ::fork();
    ASSERT_NE(reader, -1);
    if (reader == 0) {
        ::close(answer[0]);
        const bool told = ::write(answer[1], "r", 1) == 1;
        const std::string seen = read();
        ::_exit(told && ::write(answer[1], seen.data(), seen.size()) ==
                            static_cast<ssize_t>(seen.size())
                    ? 0
                    : 1);
    }
    ::close(answer[1]);
    char c = 0;
    ASSERT_EQ(::read(answer[0], &c, 1), 1);
    ::usleep(200000); // the reader is at the file by now
    WriteBytes(File, "2000 12 31 ");
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    std::string seen(64, '\0');
    const ssize_t n = ::read(answer[0], seen.data(), seen.size());
    ::close(answer[0]);
    ASSERT_GT(n, 0);
    seen.resize(static_cast<std::size_t>(n));
    ASSERT_EQ(::waitpid(reader, nullptr, 0), reader);
    EXPECT_EQ(seen, "2000 12 31 ");

    const pid_t forGood = HoldLocked(File);
    ASSERT_GT(forGood, 0);
    EXPECT_EQ(read(), "2000 12 31 ");
    ::kill(forGood, SIGKILL);
    ::waitpid(forGood, nullptr, 0);
}

// Savers in two process id namespaces, as sandboxed desktop programs run, each the first
// process of its namespace, on a folder whose file system makes no unnamed temporaries
// (bindfs over FUSE): every save succeeds, the file ends as one of their dates, and no
// temporary stays.
TEST_F(SafeSaveTest, SaversInTwoProcessIdNamespacesBothSucceed) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make process id namespaces and to mount bindfs";
    if (std::system("command -v bindfs >/dev/null && command -v fusermount >/dev/null") != 0)
        GTEST_SKIP() << "bindfs is not installed (make deps installs it)";
    const fs::path real = Dir / "real";
    const fs::path folder = Dir / "mounted";
    fs::create_directory(real);
    fs::create_directory(folder);
    const std::string mount = "bindfs '" + real.string() + "' '" + folder.string() + "'";
    if (std::system(mount.c_str()) != 0)
        GTEST_SKIP() << "bindfs could not mount here (no FUSE?)";
    struct Unmount {
        fs::path Folder;
        ~Unmount() { std::system(("fusermount -u '" + Folder.string() + "'").c_str()); }
    } unmount{folder};
    const int unnamed = ::open(folder.c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (unnamed >= 0)
        ::close(unnamed);
    ASSERT_LT(unnamed, 0) << "the folder makes unnamed temporaries after all";

    const fs::path file = folder / "Birth.txt";
    WriteBytes(file, "1945 8 15 ");
    constexpr int kSaves = 100;
    pid_t savers[2];
    for (int k = 0; k < 2; ++k) {
        savers[k] = ::fork();
        ASSERT_NE(savers[k], -1);
        if (savers[k] == 0) {
            if (::unshare(CLONE_NEWPID) != 0)
                ::_exit(101);
            const pid_t first = ::fork(); // the first process of the new namespace
            if (first == 0) {
                int failed = 0;
                for (int i = 0; i < kSaves; ++i) {
                    if (!(k == 0 ? SafeSave(file.string(), "2000 12 31 ")
                                 : SafeSave(file.string(), "1990 7 4 ")))
                        ++failed;
                }
                ::_exit(::getpid() == 1 ? failed : 102);
            }
            int status = 0;
            if (first < 0 || ::waitpid(first, &status, 0) != first || !WIFEXITED(status))
                ::_exit(103);
            ::_exit(WEXITSTATUS(status));
        }
    }
    for (const pid_t saver : savers) {
        int status = 0;
        ASSERT_EQ(::waitpid(saver, &status, 0), saver);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0)
            << "saves that failed (of " << kSaves << "); 101: no namespace, 102: not its first "
            << "process, 103: ended by a signal";
    }
    const std::string content = ReadBytes(file);
    EXPECT_TRUE(content == "2000 12 31 " || content == "1990 7 4 ") << content;
    EXPECT_EQ(Entries(folder), std::set<std::string>{"Birth.txt"}) << "temporary file left behind";
}

namespace {
constexpr const char* kOld = "1945 8 15 ";
constexpr const char* kNew = "2000 2 29 ";
// Longer than kNew: what the file holds beyond it must go.
constexpr const char* kLonger = "1945 12 31 and a long tail\n";

struct Ids {
    uid_t Uid;
    gid_t Gid;
};

bool IsRoot() {
    return ::geteuid() == 0;
}

// The user who saves: nobody when the tests run as root, so that permissions bite; else
// whoever runs them.
Ids TheUser() {
    return IsRoot() ? Ids{65534, 65534} : Ids{::getuid(), ::getgid()};
}

enum class Owner { Unchecked, User, Root, UserInRootGroup };

std::optional<Ids> IdsOf(Owner owner) {
    switch (owner) {
    case Owner::Unchecked:
        return std::nullopt;
    case Owner::User:
        return TheUser();
    case Owner::Root:
        return Ids{0, 0};
    case Owner::UserInRootGroup:
        return Ids{TheUser().Uid, 0};
    }
    return std::nullopt;
}

// Whether a name still holds the file it held before the save (written in place), or a new one
// (replaced).
enum class Inode { Unchecked, Same, New };

// What one name holds after the save.
struct NameAfter {
    std::string Name;
    std::optional<std::string> Bytes; // empty: the name does not exist
    std::string LinkTo = {};          // set: still a symbolic link to this
    int Mode = -1;                    // -1: not checked
    Inode File = Inode::Unchecked;
    Owner By = Owner::Unchecked;
    std::map<std::string, std::string> Attributes = {}; // extended attributes it holds
};

class SaveTest;

struct SaveRow {
    const char* Name;
    bool NeedsRoot; // files of other owners, or root as the saver
    bool ByRoot;    // root saves instead of the user
    std::function<void(SaveTest&)> Arrange;
    bool Written;
    std::vector<NameAfter> After;
    std::set<std::string> Entries; // every name in the folder and below it afterwards
};

void PrintTo(const SaveRow& row, std::ostream* os) {
    *os << row.Name;
}

class SaveTest : public ::testing::TestWithParam<SaveRow> {
public:
    void File(const std::string& name, mode_t mode, Owner by = Owner::User,
              const std::string& bytes = kOld) {
        WriteBytes(Dir / name, bytes);
        Own(name, by);
        ASSERT_EQ(::chmod((Dir / name).c_str(), mode), 0);
    }
    void Link(const std::string& name, const std::string& target) {
        fs::create_symlink(target, Dir / name);
        if (IsRoot()) {
            ASSERT_EQ(::lchown((Dir / name).c_str(), TheUser().Uid, TheUser().Gid), 0);
        }
    }
    void HardLink(const std::string& name, const std::string& existing) {
        fs::create_hard_link(Dir / existing, Dir / name);
    }
    void Folder(const std::string& name) {
        fs::create_directory(Dir / name);
        Own(name, Owner::User);
    }
    void Mode(const std::string& name, mode_t mode) {
        ASSERT_EQ(::chmod((Dir / name).c_str(), mode), 0);
    }
    // Adds an access list entry for `uid` beside the entries the mode bits stand for.
    void AccessList(const std::string& name, uid_t uid, unsigned perm) {
        struct Entry {
            std::uint16_t Tag, Perm;
            std::uint32_t Id;
        };
        constexpr std::uint32_t kNoId = 0xffffffff;
        struct stat st {};
        ASSERT_EQ(::stat((Dir / name).c_str(), &st), 0);
        const auto bits = [&](int shift) {
            return static_cast<std::uint16_t>(st.st_mode >> shift & 7);
        };
        const std::uint32_t version = 2;
        const Entry entries[] = {{0x01, bits(6), kNoId},
                                 {0x02, static_cast<std::uint16_t>(perm), uid},
                                 {0x04, bits(3), kNoId},
                                 {0x10, static_cast<std::uint16_t>(bits(3) | perm), kNoId},
                                 {0x20, bits(0), kNoId}};
        std::string value(reinterpret_cast<const char*>(&version), sizeof version);
        value.append(reinterpret_cast<const char*>(entries), sizeof entries);
        if (::setxattr((Dir / name).c_str(), "system.posix_acl_access", value.data(), value.size(),
                       0) != 0)
            Skip = "the test folder takes no access lists (errno " + std::to_string(errno) + ")";
    }
    void Attribute(const std::string& name, const std::string& key, const std::string& value) {
        if (::setxattr((Dir / name).c_str(), key.c_str(), value.data(), value.size(), 0) != 0)
            Skip = "the test folder takes no extended attributes (errno " + std::to_string(errno) +
                   ")";
    }

protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quib-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        Dir = pattern;
        ASSERT_EQ(::chmod(Dir.c_str(), 0755), 0);
        Own(".", Owner::User);
    }
    void TearDown() override {
        std::error_code ec;
        ::chmod(Dir.c_str(), 0755);
        for (const auto& e : fs::recursive_directory_iterator(Dir, ec)) {
            if (e.is_directory(ec) && !e.is_symlink(ec))
                ::chmod(e.path().c_str(), 0755);
        }
        fs::remove_all(Dir, ec);
    }

    void Own(const std::string& name, Owner by) {
        if (!IsRoot())
            return;
        const Ids ids = *IdsOf(by);
        ASSERT_EQ(::chown((Dir / name).c_str(), ids.Uid, ids.Gid), 0);
    }

    // The user cannot reach a folder below one that only its owner may enter.
    std::string Unreachable() const {
        for (fs::path p = Dir.parent_path(); IsRoot(); p = p.parent_path()) {
            struct stat st {};
            if (::stat(p.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0)
                return p.string() +
                       " is closed to other users; set TMPDIR to a folder they may enter";
            if (p == p.root_path())
                break;
        }
        return {};
    }

    // Reads a file's bytes, lending the owner read permission where it has none.
    std::string Bytes(const fs::path& path) const {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || IsRoot() || (st.st_mode & S_IRUSR) != 0)
            return ReadBytes(path);
        ::chmod(path.c_str(), st.st_mode | S_IRUSR);
        std::string bytes = ReadBytes(path);
        ::chmod(path.c_str(), st.st_mode & 07777);
        return bytes;
    }

    // An extended attribute's value, or "(none)"; the owner is lent read permission as above.
    static std::string AttributeOf(const fs::path& path, const std::string& key) {
        struct stat st {};
        const bool lend =
            !IsRoot() && ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IRUSR) == 0;
        if (lend)
            ::chmod(path.c_str(), st.st_mode | S_IRUSR);
        std::string value(4096, '\0');
        const ssize_t n = ::getxattr(path.c_str(), key.c_str(), value.data(), value.size());
        if (lend)
            ::chmod(path.c_str(), st.st_mode & 07777);
        return n < 0 ? std::string("(none)") : value.substr(0, static_cast<std::size_t>(n));
    }

    std::set<std::string> AllEntries() const {
        std::set<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(Dir))
            names.insert(e.path().lexically_relative(Dir).string());
        return names;
    }

    // Saves 2000-02-29 in a child process as the user (or as root) and returns whether the
    // save reported success.
    std::optional<bool> SaveAs(bool byRoot) const {
        const pid_t child = ::fork();
        if (child == -1)
            return std::nullopt;
        if (child == 0) {
            ::umask(022);
            const Ids user = TheUser();
            if (!byRoot && IsRoot() &&
                (::setgroups(0, nullptr) != 0 || ::setresgid(user.Gid, user.Gid, user.Gid) != 0 ||
                 ::setresuid(user.Uid, user.Uid, user.Uid) != 0))
                ::_exit(3);
            ::_exit(SafeSave((Dir / "Birth.txt").string(), kNew) ? 1 : 0);
        }
        int status = 0;
        if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
            return std::nullopt;
        return WEXITSTATUS(status) == 1;
    }

    fs::path Dir;
    std::string Skip;
};

SaveRow Row(const char* name, std::function<void(SaveTest&)> arrange, bool written,
            std::vector<NameAfter> after, std::set<std::string> entries, bool needsRoot = false,
            bool byRoot = false) {
    return {
        name, needsRoot, byRoot, std::move(arrange), written, std::move(after), std::move(entries)};
}

const SaveRow kSaveRows[] = {
    Row("NewFileGetsTheUsualMode", [](SaveTest&) {}, true,
        {{"Birth.txt", kNew, {}, 0644, Inode::Unchecked, Owner::User}}, {"Birth.txt"}),
    Row("WritableFileIsReplacedAndKeepsItsMode", [](SaveTest& t) { t.File("Birth.txt", 0640); },
        true, {{"Birth.txt", kNew, {}, 0640, Inode::New, Owner::User}}, {"Birth.txt"}),
    Row("ShorterBytesReplaceALongerFile",
        [](SaveTest& t) { t.File("Birth.txt", 0644, Owner::User, kLonger); }, true,
        {{"Birth.txt", kNew, {}, 0644, Inode::New, Owner::User}}, {"Birth.txt"}),
    Row("ShorterBytesOverwriteALongerFileInPlaceAndCutIt",
        [](SaveTest& t) {
            t.File("Birth.txt", 0644, Owner::User, kLonger);
            t.HardLink("Other.txt", "Birth.txt");
        },
        true,
        {{"Birth.txt", kNew, {}, 0644, Inode::Same}, {"Other.txt", kNew, {}, 0644, Inode::Same}},
        {"Birth.txt", "Other.txt"}),
    Row("ReadOnlyFileIsRefused", [](SaveTest& t) { t.File("Birth.txt", 0444); }, false,
        {{"Birth.txt", kOld, {}, 0444, Inode::Same}}, {"Birth.txt"}),
    Row("FileWithoutPermissionsIsRefused", [](SaveTest& t) { t.File("Birth.txt", 0); }, false,
        {{"Birth.txt", kOld, {}, 0, Inode::Same}}, {"Birth.txt"}),
    Row("LinkStaysAndItsTargetIsWritten",
        [](SaveTest& t) {
            t.File("real.txt", 0640);
            t.Link("Birth.txt", "real.txt");
        },
        true, {{"Birth.txt", kNew, "real.txt"}, {"real.txt", kNew, {}, 0640}},
        {"Birth.txt", "real.txt"}),
    Row("ChainOfLinksIsFollowedIntoAnotherFolder",
        [](SaveTest& t) {
            t.Folder("sub");
            t.File("sub/real.txt", 0644);
            t.Link("sub/hop", "real.txt");
            t.Link("Birth.txt", "sub/hop");
        },
        true,
        {{"Birth.txt", kNew, "sub/hop"}, {"sub/hop", kNew, "real.txt"}, {"sub/real.txt", kNew}},
        {"Birth.txt", "sub", "sub/hop", "sub/real.txt"}),
    Row("DanglingLinkCreatesItsTarget", [](SaveTest& t) { t.Link("Birth.txt", "new.txt"); }, true,
        {{"Birth.txt", kNew, "new.txt"},
         {"new.txt", kNew, {}, 0644, Inode::Unchecked, Owner::User}},
        {"Birth.txt", "new.txt"}),
    Row("SecondHardLinkSeesTheNewDate",
        [](SaveTest& t) {
            t.File("Birth.txt", 0644);
            t.HardLink("Other.txt", "Birth.txt");
        },
        true,
        {{"Birth.txt", kNew, {}, 0644, Inode::Same}, {"Other.txt", kNew, {}, 0644, Inode::Same}},
        {"Birth.txt", "Other.txt"}),
    Row("FolderTheUserCannotWriteGetsTheFileWrittenInPlace",
        [](SaveTest& t) {
            t.File("Birth.txt", 0644);
            t.Mode(".", 0555);
        },
        true, {{"Birth.txt", kNew, {}, 0644, Inode::Same, Owner::User}}, {"Birth.txt"}),
    Row("FolderTheUserCannotWriteTakesNoNewFile", [](SaveTest& t) { t.Mode(".", 0555); }, false,
        {{"Birth.txt", std::nullopt}}, {}),
    Row("AccessListOfTheFileIsKept",
        [](SaveTest& t) {
            t.File("Birth.txt", 0644);
            t.AccessList("Birth.txt", 12345, 6);
        },
        true, {{"Birth.txt", kNew, {}, -1, Inode::Same, Owner::User}}, {"Birth.txt"}),
    Row(
        "AccessListThatTakesWritingAwayIsRefused",
        [](SaveTest& t) {
            t.File("Birth.txt", 0666, Owner::Root);
            t.AccessList("Birth.txt", TheUser().Uid, 4);
        },
        false, {{"Birth.txt", kOld, {}, 0666, Inode::Same, Owner::Root}}, {"Birth.txt"}, true),
    Row(
        "FileOfAnotherOwnerIsWrittenInPlaceAndKeepsItsOwner",
        [](SaveTest& t) { t.File("Birth.txt", 0666, Owner::Root); }, true,
        {{"Birth.txt", kNew, {}, 0666, Inode::Same, Owner::Root}}, {"Birth.txt"}, true),
    Row(
        "FileOfAnotherGroupIsWrittenInPlaceAndKeepsItsGroup",
        [](SaveTest& t) { t.File("Birth.txt", 0664, Owner::UserInRootGroup); }, true,
        {{"Birth.txt", kNew, {}, 0664, Inode::Same, Owner::UserInRootGroup}}, {"Birth.txt"}, true),
    Row(
        "RootSavingTheUsersFileKeepsOwnerAndMode", [](SaveTest& t) { t.File("Birth.txt", 0640); },
        true, {{"Birth.txt", kNew, {}, 0640, Inode::New, Owner::User}}, {"Birth.txt"}, true, true),
    Row("ExtendedAttributesGoWithTheNewFile",
        [](SaveTest& t) {
            t.File("Birth.txt", 0644);
            t.Attribute("Birth.txt", "user.xdg.tags", "family");
            t.Attribute("Birth.txt", "user.xdg.comment", "母の誕生日");
        },
        true,
        {{"Birth.txt",
          kNew,
          {},
          0644,
          Inode::New,
          Owner::User,
          {{"user.xdg.tags", "family"}, {"user.xdg.comment", "母の誕生日"}}}},
        {"Birth.txt"}),
    Row("AttributeTheUserCannotReadKeepsTheFileInPlace",
        [](SaveTest& t) {
            t.File("Birth.txt", 0200);
            t.Attribute("Birth.txt", "user.xdg.tags", "family");
        },
        true,
        {{"Birth.txt", kNew, {}, 0200, Inode::Same, Owner::User, {{"user.xdg.tags", "family"}}}},
        {"Birth.txt"}),
};
} // namespace

// Each row: what the folder holds before, whether the save succeeds, and what every name holds
// afterwards. The user is not root, so permission bits and access lists apply.
TEST_P(SaveTest, KeepsTheFileTheUserHas) {
    const SaveRow& row = GetParam();
    if (row.NeedsRoot && !IsRoot())
        GTEST_SKIP() << "needs root to give files to another owner or to save as root";
    if (const std::string why = Unreachable(); !why.empty())
        GTEST_SKIP() << why;
    row.Arrange(*this);
    if (HasFatalFailure())
        return;
    if (!Skip.empty())
        GTEST_SKIP() << Skip;

    std::map<std::string, ino_t> inodes;
    for (const NameAfter& after : row.After) {
        struct stat st {};
        if (after.File != Inode::Unchecked && ::lstat((Dir / after.Name).c_str(), &st) == 0)
            inodes[after.Name] = st.st_ino;
    }

    const std::optional<bool> written = SaveAs(row.ByRoot);
    ASSERT_TRUE(written.has_value()) << "the saving child did not end normally";
    EXPECT_EQ(*written, row.Written);

    for (const NameAfter& after : row.After) {
        SCOPED_TRACE(after.Name);
        const fs::path path = Dir / after.Name;
        struct stat st {};
        if (!after.Bytes) {
            EXPECT_NE(::lstat(path.c_str(), &st), 0);
            continue;
        }
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        if (!after.LinkTo.empty()) {
            ASSERT_TRUE(S_ISLNK(st.st_mode)) << "no longer a link";
            EXPECT_EQ(fs::read_symlink(path).string(), after.LinkTo);
        } else {
            EXPECT_TRUE(S_ISREG(st.st_mode));
        }
        EXPECT_EQ(Bytes(path), *after.Bytes);
        if (after.Mode >= 0) {
            EXPECT_EQ(st.st_mode & 07777, static_cast<mode_t>(after.Mode));
        }
        if (after.File == Inode::Same) {
            EXPECT_EQ(st.st_ino, inodes[after.Name]) << "replaced by another file";
        } else if (after.File == Inode::New) {
            EXPECT_NE(st.st_ino, inodes[after.Name]) << "written in place, not replaced";
        }
        if (const std::optional<Ids> ids = IdsOf(after.By)) {
            EXPECT_EQ(st.st_uid, ids->Uid);
            EXPECT_EQ(st.st_gid, ids->Gid);
        }
        for (const auto& [key, value] : after.Attributes)
            EXPECT_EQ(AttributeOf(path, key), value) << key;
    }
    EXPECT_EQ(AllEntries(), row.Entries);
}

INSTANTIATE_TEST_SUITE_P(Rows, SaveTest, ::testing::ValuesIn(kSaveRows),
                         [](const ::testing::TestParamInfo<SaveRow>& row) {
                             return std::string(row.param.Name);
                         });
#endif

#ifdef _WIN32
// The read-only attribute is the user's "leave this file alone", even where a rename over the
// file would be allowed.
TEST_F(SafeSaveTest, ReadOnlyAttributeRefusesTheSave) {
    WriteBytes(File, "1945 8 15 ");
    const std::wstring name = File.wstring();
    ASSERT_TRUE(::SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_READONLY));
    const bool written = SafeSave(File.string(), "2000 2 29 ");
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    ::SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL); // so that TearDown can remove it
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(File), "1945 8 15 ");
    EXPECT_NE(attributes & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(Entries(Dir), std::set<std::string>{"Birth.txt"}) << "temporary file left behind";
}
#endif
