#include "BirthFile.h"
#include "DateUtils.h"
#include "FileTestSupport.h"
#include "YMD.h"
#include "YMDPrinter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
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
constexpr const char* kMissing = "Birth.txt がありません．誕生日を変更して保存してください．";
constexpr const char* kImproper =
    "Birth.txt の中身が不適切です．誕生日を変更して保存してください．";

constexpr TYMD kFallback{1945, 8, 15};
// What the slots hold before a read, so the order of message and fallback shows.
constexpr TYMD kBefore{2011, 3, 11};

// A readable date arrives silently; anything else brings the improper-content message and
// the fallback date.
void ExpectReadOutcome(const std::vector<std::string>& messages, const std::optional<TYMD>& date) {
    if (date) {
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(BirthDate, *date);
    } else {
        EXPECT_EQ(messages, std::vector<std::string>{kImproper});
        EXPECT_EQ(BirthDate, kFallback);
    }
}

class BirthFileTest : public FolderTest {
protected:
    // Reads `name` into the slots and returns the messages delivered on the way. Inside the
    // sink, the slots must still hold what they held before the read.
    std::vector<std::string> Read(const std::string& name) {
        BirthDate.SetDate(kBefore.Year, kBefore.Month, kBefore.Day);
        SavedBirthDate.SetDate(kBefore.Year, kBefore.Month, kBefore.Day);
        std::vector<std::string> messages;
        ReadBirthFile(name, [&](const std::string& text) {
            EXPECT_EQ(BirthDate, kBefore) << "fallback stored before the message";
            EXPECT_EQ(SavedBirthDate, kBefore) << "fallback stored before the message";
            messages.push_back(text);
        });
        EXPECT_EQ(BirthDate, SavedBirthDate);
        return messages;
    }
};
} // namespace

TEST_F(BirthFileTest, ReadsWhatFormattedInputAcceptsAndNothingElse) {
    const std::string kCtrlZ = "\x1a";
    struct Case {
        std::string Content;
        std::optional<TYMD> Date; // empty: the improper-content message and the fallback
    };
    const Case cases[] = {
        {"1945 8 15 ", TYMD{1945, 8, 15}},
        {"2000 12 31 ", TYMD{2000, 12, 31}},
        {"2000\r\n2\r\n29\r\n", TYMD{2000, 2, 29}},
        {"  +1990 07 04 and some words\r\n", TYMD{1990, 7, 4}},
        {"\t1990\t7\v4", TYMD{1990, 7, 4}},
        {"1990 7 4", TYMD{1990, 7, 4}},
        {"1990 7 4junk 5 6", TYMD{1990, 7, 4}},
        {"0001 01 01", TYMD{1, 1, 1}},
        {"9999 12 31", TYMD{9999, 12, 31}},
        {"2100 1 1 ", TYMD{2100, 1, 1}}, // the future is accepted
        {"1990-7-4", std::nullopt},      // the second number is -7
        {"1990/7/4", std::nullopt},
        {"", std::nullopt},
        {"   \r\n\t ", std::nullopt},
        {"1945 8", std::nullopt},
        {"1945 8 +", std::nullopt},
        {"1945 8 x15", std::nullopt},
        {"x 1945 8 15", std::nullopt},
        {"1900 2 29 ", std::nullopt},
        {"0 1 1 ", std::nullopt},
        {"10000 1 1 ", std::nullopt},
        {"1945 13 1 ", std::nullopt},
        {"1945 0 1 ", std::nullopt},
        {"1945 4 31 ", std::nullopt},
        {"1945 8 0 ", std::nullopt},
        {"-1945 8 15 ", std::nullopt},
        {"65537 1 1 ", std::nullopt},      // would pass as year 1 in 16 bits
        {"99999999999 1 1", std::nullopt}, // does not fit 32 bits
        {"4294969241 8 15", std::nullopt}, // 2^32 + 1945: would pass as 1945 in 32 bits
        {"1945 8 4294967311", std::nullopt},
        {std::string("1945\0 8 15", 10), std::nullopt},
        // Ctrl-Z: Windows text-mode input ends there, elsewhere it is a byte no number holds;
        // either way reading stops at it.
        {"2000\r\n2\r\n29" + kCtrlZ + "\r\n", TYMD{2000, 2, 29}},
        {"1990 7 4" + kCtrlZ + "5", TYMD{1990, 7, 4}},
        {"1990 7" + kCtrlZ + " 4", std::nullopt},
        {kCtrlZ + "1990 7 4", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("content \"" + c.Content + "\"");
        WriteBytes(File, c.Content);
        ExpectReadOutcome(Read(File.string()), c.Date);
    }
}

TEST_F(BirthFileTest, WhatCannotBeOpenedIsAMissingFile) {
    fs::create_directory(Dir / "dir");
    WriteBytes(Dir / "dir" / "Birth.txt", "2000 1 1 ");
#ifdef _WIN32
    const fs::path device = "NUL";
#else
    const fs::path device = "/dev/null";
#endif
    for (const fs::path& name :
         {Dir / "absent.txt", Dir / "dir", Dir / "nodir" / "Birth.txt", device, fs::path()}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Read(name.string()), std::vector<std::string>{kMissing});
        EXPECT_EQ(BirthDate, kFallback);
    }
}

// The reader looks at the first 4096 bytes only: three numbers that end within them count, as
// whatever follows them is ignored; numbers that have not ended by then make the content
// improper, however large the file.
TEST_F(BirthFileTest, OnlyTheFirstFourKilobytesAreRead) {
    constexpr std::size_t kHuge = 50u << 20;
    const std::string date = "1990 7 4";
    struct Case {
        std::string Head;
        char Fill;
        std::size_t FillSize;
        std::string Tail;
        std::optional<TYMD> Date;
    };
    const Case cases[] = {
        {"", ' ', 4096 - date.size(), date, TYMD{1990, 7, 4}}, // ends at the bound
        {"", ' ', 4096 - date.size() + 1, date, std::nullopt}, // one byte past it
        {"1990 7 ", '0', 4096 - 8, "4", TYMD{1990, 7, 4}},
        {"1990 7 ", '0', 4096 - 7, "4", std::nullopt},
        {"1990 7 4 ", 'x', kHuge, "", TYMD{1990, 7, 4}},
        {"", ' ', kHuge, date, std::nullopt},
        {"1990 7 ", '0', kHuge, "4", std::nullopt},
        {"", '9', kHuge, "", std::nullopt},
        {"1990 7 ", ' ', kHuge, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("head \"" + c.Head + "\", " + std::to_string(c.FillSize) + " times '" +
                     c.Fill + "', tail \"" + c.Tail + "\"");
        WriteBytes(File, c.Head + std::string(c.FillSize, c.Fill) + c.Tail);
        ExpectReadOutcome(Read(File.string()), c.Date);
        fs::remove(File);
    }
}

#ifndef _WIN32
// A file another program keeps appending to, as a log that has taken the name: the reader does
// not wait for it to end, and what it holds is no date.
TEST_F(BirthFileTest, FileThatKeepsGrowingIsImproper) {
    WriteBytes(File, "1945 8 1");
    const pid_t writer = ::fork();
    ASSERT_NE(writer, -1);
    if (writer == 0) {
        const int fd = ::open(File.c_str(), O_WRONLY | O_APPEND);
        const std::string digits(4096, '5');
        while (fd >= 0 && ::write(fd, digits.data(), digits.size()) > 0)
            ::usleep(1000);
        ::_exit(0);
    }
    while (fs::file_size(File) < 16384)
        ::usleep(1000);
    const std::vector<std::string> messages = Read(File.string());
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    ExpectReadOutcome(messages, std::nullopt);
}
#endif

TEST_F(BirthFileTest, WriteThenReadGivesTheExactBytesAndTheDate) {
    struct Case {
        std::uint16_t Year, Month, Day;
        std::string Bytes;
    };
    const Case cases[] = {
        {2000, 2, 29, "2000 2 29 "},
        {1945, 8, 15, "1945 8 15 "},
        {2000, 12, 31, "2000 12 31 "},
        {1, 1, 1, "1 1 1 "},
    };
    // A longer file is replaced whole, not overwritten from the start.
    WriteBytes(File, "12345 12 31 and a long tail\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Bytes);
        ASSERT_TRUE(WriteBirthFile(File.string(), c.Year, c.Month, c.Day));
        EXPECT_EQ(ReadBytes(File), c.Bytes);
        EXPECT_EQ(Entries(Dir), std::set<std::string>{"Birth.txt"});
        EXPECT_TRUE(Read(File.string()).empty());
        EXPECT_EQ(BirthDate, (TYMD{c.Year, c.Month, c.Day}));
    }
}

TEST_F(BirthFileTest, RelativeNameIsInTheCurrentDirectory) {
    const fs::path before = fs::current_path();
    fs::current_path(Dir);
    const bool written = WriteBirthFile("Birth.txt", 1990, 7, 4);
    const std::vector<std::string> messages = Read("Birth.txt");
    fs::current_path(before);
    EXPECT_TRUE(written);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(BirthDate, (TYMD{1990, 7, 4}));
    EXPECT_EQ(ReadBytes(File), "1990 7 4 ");
    EXPECT_EQ(Entries(Dir), std::set<std::string>{"Birth.txt"});
}

TEST_F(BirthFileTest, WriteFailsWhereNoFileCanBeMade) {
    EXPECT_FALSE(WriteBirthFile((Dir / "nodir" / "Birth.txt").string(), 2000, 2, 29));
    EXPECT_FALSE(fs::exists(Dir / "nodir"));
    EXPECT_FALSE(WriteBirthFile("", 2000, 2, 29));

    // A directory where the file should be: the final rename cannot replace it.
    fs::create_directory(File);
    WriteBytes(File / "keep", "1945 8 15 ");
    EXPECT_FALSE(WriteBirthFile(File.string(), 2000, 2, 29));
    EXPECT_TRUE(fs::is_directory(File));
    EXPECT_EQ(ReadBytes(File / "keep"), "1945 8 15 ");
    EXPECT_EQ(Entries(Dir), std::set<std::string>{"Birth.txt"}) << "temporary file left behind";
}
