// Feeds arbitrary bytes to the birth date file reader and to the three-integer scanner and
// aborts when an outcome breaks what the reader promises.
#include "BirthFile.h"
#include "DateUtils.h"
#include "YMD.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <sys/mman.h>
#include <unistd.h>

namespace {
void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

bool SameResult(const ScanResult& a, const ScanResult& b) {
    return a.Count == b.Count && a.Overflow == b.Overflow &&
           std::memcmp(a.Values, b.Values, sizeof a.Values) == 0;
}

// The input lives in an anonymous in-memory file, so nothing is left on disk.
const std::string& InputFileName() {
    static const std::string name = [] {
        const int fd = ::memfd_create("Birth.txt", 0);
        Check(fd >= 0, "memfd_create");
        return "/proc/self/fd/" + std::to_string(fd);
    }();
    return name;
}

void WriteInputFile(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(InputFileName().c_str(), "wb");
    Check(f != nullptr, "open the input file");
    Check(std::fwrite(data, 1, size, f) == size, "write the input file");
    Check(std::fclose(f) == 0, "close the input file");
}

// The C library's "%d %d %d" on the same text, with 64-bit numbers so that none overflows.
void CompareWithScanf(std::string_view bytes, const ScanResult& scan) {
    if (bytes.find('\0') != std::string_view::npos)
        return; // sscanf would stop at the NUL, the file reader does not
    const std::string text(bytes);
    long long v[3] = {0, 0, 0};
    const int count = std::sscanf(text.c_str(), "%lld %lld %lld", &v[0], &v[1], &v[2]);
    bool fits = true;
    for (int k = 0; k < count; ++k)
        fits = fits && v[k] >= INT_MIN && v[k] <= INT_MAX;
    if (!fits) {
        Check(scan.Overflow, "a number beyond 32 bits is flagged");
        return;
    }
    Check(!scan.Overflow, "no overflow when every number fits");
    Check(scan.Count == count, "count as sscanf");
    for (int k = 0; k < count; ++k)
        Check(scan.Values[k] == v[k], "values as sscanf");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const ScanResult scan = ScanThreeInts(bytes);
    Check(scan.Count >= -1 && scan.Count <= 3, "count within -1..3");
    Check(scan.Count != -1 || !scan.Overflow, "no overflow without a number");
    CompareWithScanf(bytes, scan);

    // Split in two pieces at a point chosen by the input: the outcome must not change.
    if (size > 0) {
        const std::size_t cut = data[0] % (size + 1);
        ThreeIntScanner scanner;
        if (scanner.Feed(bytes.substr(0, cut)))
            scanner.Feed(bytes.substr(cut));
        Check(SameResult(scanner.Finish(), scan), "pieces give the same outcome");
    }

    WriteInputFile(data, size);
    BirthDate.SetDate(0, 0, 0);
    SavedBirthDate.SetDate(0, 0, 0);
    int messages = 0;
    std::string message;
    ReadBirthFile(InputFileName(), [&](const std::string& text) {
        Check(BirthDate.Year == 0 && SavedBirthDate.Year == 0, "message before the fallback");
        ++messages;
        message = text;
    });
    Check(messages <= 1, "at most one message");
    const bool scannedADate = scan.Count == 3 && !scan.Overflow &&
                              IsValidDate(scan.Values[0], scan.Values[1], scan.Values[2]);
    if (messages == 0) {
        Check(scannedADate, "accepted only what scans as a date");
        Check(IsValidDate(BirthDate.Year, BirthDate.Month, BirthDate.Day), "slot holds a date");
        Check(BirthDate.Year == scan.Values[0] && BirthDate.Month == scan.Values[1] &&
                  BirthDate.Day == scan.Values[2],
              "slot holds the scanned date");
    } else {
        Check(!scannedADate, "a scanned date is accepted");
        Check(message == kBirthFileImproperMessage, "the improper-content message");
        Check(BirthDate.Year == 1945 && BirthDate.Month == 8 && BirthDate.Day == 15,
              "the fallback date");
    }
    Check(SavedBirthDate.Year == BirthDate.Year && SavedBirthDate.Month == BirthDate.Month &&
              SavedBirthDate.Day == BirthDate.Day,
          "both slots agree");
    return 0;
}
