#include "BirthFile.h"

#include "DateUtils.h"
#include "YMD.h"

#include "SafeSave.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace {
bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// How much of the file the reader looks at. Quib writes at most 11 bytes ("9999 12 31 "); a file
// edited by hand, with line ends, tabs or leading zeros, stays far below this. What has not
// given three numbers by then is no birth date, and reading on could mean waiting for a file
// that never stops growing.
constexpr std::size_t kReadBound = 4096;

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
    HoldReadLock(file.get());
    ThreeIntScanner scanner;
    char buffer[1024];
    std::size_t total = 0;
    bool ended = false; // the pattern ended before the bound
    // One byte past the bound tells a file of exactly kReadBound bytes from a longer one.
    while (total <= kReadBound) {
        const std::size_t want = std::min(sizeof buffer, kReadBound + 1 - total);
        const std::size_t n = std::fread(buffer, 1, want, file.get());
        total += n;
        if (n == 0 || !scanner.Feed(std::string_view(buffer, n))) {
            ended = true;
            break;
        }
    }
    file.reset();
    const ScanResult r = scanner.Finish();
    if (ended && r.Count == 3 && !r.Overflow &&
        IsValidDate(r.Values[0], r.Values[1], r.Values[2])) {
        StoreBirthDate(static_cast<std::uint16_t>(r.Values[0]),
                       static_cast<std::uint16_t>(r.Values[1]),
                       static_cast<std::uint16_t>(r.Values[2]));
        return;
    }
    Fallback(kBirthFileImproperMessage, show);
}

bool WriteBirthFile(const std::string& fileName, std::uint16_t year, std::uint16_t month,
                    std::uint16_t day) {
    if (fileName.empty())
        return false;
    const std::string bytes =
        std::to_string(year) + ' ' + std::to_string(month) + ' ' + std::to_string(day) + ' ';
    return SafeSave(fileName, bytes);
}
