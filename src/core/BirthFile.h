#pragma once
// The birth date file: three decimal numbers, each followed by one space.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

inline constexpr std::uint16_t kFallbackYear = 1945;
inline constexpr std::uint16_t kFallbackMonth = 8;
inline constexpr std::uint16_t kFallbackDay = 15;

inline constexpr const char* kBirthFileMissingMessage =
    "Birth.txt がありません．誕生日を変更して保存してください．";
inline constexpr const char* kBirthFileImproperMessage =
    "Birth.txt の中身が不適切です．誕生日を変更して保存してください．";

// Receives a message for the user and returns once it has been delivered.
using MessageSink = std::function<void(const std::string&)>;

// Result of scanning text with the pattern "%d %d %d".
struct ScanResult {
    // What the C library's scanf would return: -1 when the input ended before the first
    // number, otherwise how many numbers were converted (0 to 3).
    int Count = -1;
    std::int32_t Values[3] = {0, 0, 0};
    // A converted number did not fit a signed 32-bit integer; such content is improper.
    bool Overflow = false;
};

// Incremental scanner: input is fed in pieces and read in constant memory (the reader feeds it a
// file's first 4 KiB).
class ThreeIntScanner {
public:
    // Feeds the next piece of input; returns false once the pattern has ended.
    bool Feed(std::string_view chunk);
    // Ends the input and returns the outcome.
    ScanResult Finish();

private:
    enum class State { Space, Sign, Digits, Done };
    bool Step(char c);
    void EndNumber();

    State St = State::Space;
    int Index = 0; // number being read
    bool Negative = false;
    std::int64_t Value = 0;
    ScanResult Result;
};

ScanResult ScanThreeInts(std::string_view text);

// Fills BirthDate and SavedBirthDate from the file, or tells the user through `show` and
// stores 1945-08-15 after the message was delivered.
void ReadBirthFile(const std::string& fileName, const MessageSink& show);

// Writes "Y M D " by the rules of SafeSave (SafeSave.h) and returns whether it was written.
bool WriteBirthFile(const std::string& fileName, std::uint16_t year, std::uint16_t month,
                    std::uint16_t day);
