#include "BirthFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

namespace {
// Random text built from the characters that matter to "%d %d %d". Digit runs are mostly
// short; now and then a long one, which may or may not fit 32 bits (leading zeros).
std::string RandomInput(std::mt19937& rng) {
    static constexpr std::string_view kOthers = "+-  \t\r\n\v\f//ax";
    std::uniform_int_distribution<int> pieces(0, 12);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> other(0, static_cast<int>(kOthers.size()) - 1);
    std::string text;
    for (int i = pieces(rng); i > 0; --i) {
        const int k = kind(rng);
        if (k < 5) {
            text += kOthers[static_cast<std::size_t>(other(rng))];
        } else {
            // 1 to 9 digits always fit; 10 to 12 straddle the limit; up to 25 mostly do not.
            const int length = k < 8    ? 1 + digit(rng)
                               : k == 8 ? 10 + digit(rng) % 3
                                        : 10 + digit(rng) + digit(rng) % 7;
            const bool zeros = digit(rng) == 0;
            for (int j = 0; j < length; ++j)
                text += static_cast<char>('0' + (zeros && j < length - 2 ? 0 : digit(rng)));
        }
    }
    return text;
}

struct Reference {
    int Count;
    long long Values[3];
};

// The C library, with 64-bit conversions so that every number it reads is exact or clearly
// out of the 32-bit range (glibc saturates what exceeds 64 bits).
Reference ScanWithLongLong(const std::string& text) {
    Reference r{0, {0, 0, 0}};
    r.Count = std::sscanf(text.c_str(), "%lld %lld %lld", &r.Values[0], &r.Values[1], &r.Values[2]);
    return r;
}

bool FitsInt(long long v) {
    return v >= INT_MIN && v <= INT_MAX;
}

std::string Printable(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    return out;
}
} // namespace

TEST(ScanThreeInts, AgreesWithTheCLibrary) {
    std::mt19937 rng(20240229);
    int compared = 0, overflowing = 0, ended = 0;
    for (int i = 0; i < 200000; ++i) {
        const std::string text = RandomInput(rng);
        const ScanResult got = ScanThreeInts(text);
        const Reference ref = ScanWithLongLong(text);
        ASSERT_GE(got.Count, -1) << Printable(text);
        ASSERT_LE(got.Count, 3) << Printable(text);

        bool fits = true;
        for (int k = 0; k < ref.Count; ++k)
            fits = fits && FitsInt(ref.Values[k]);
        if (!fits) {
            ++overflowing;
            ASSERT_TRUE(got.Overflow) << Printable(text);
            continue;
        }
        ASSERT_FALSE(got.Overflow) << Printable(text);

        int v[3] = {0, 0, 0};
        const int count = std::sscanf(text.c_str(), "%d %d %d", &v[0], &v[1], &v[2]);
        ASSERT_EQ(count, ref.Count) << Printable(text);
        ASSERT_EQ(got.Count, count) << Printable(text);
        for (int k = 0; k < count; ++k)
            ASSERT_EQ(got.Values[k], v[k]) << Printable(text) << " number " << k;
        ++compared;
        ended += count == EOF;
    }
    // The generator must exercise every outcome, or the comparison proves little.
    EXPECT_GT(compared, 100000);
    EXPECT_GT(overflowing, 1000);
    EXPECT_GT(ended, 100);
}

TEST(ScanThreeInts, FixedCases) {
    struct Case {
        std::string Text;
        int Count;
        bool Overflow;
    };
    const Case cases[] = {
        {"", -1, false},
        {" \t\r\n", -1, false},
        {"+", 0, false},
        {"-", 0, false},
        {"1 +", 1, false},
        {"x", 0, false},
        {"2147483647 -2147483648 0", 3, false},
        {"2147483648", 1, true},
        {"-2147483649 1 1", 3, true},
        {"1 2 99999999999999999999999", 3, true},
        {"1 99999999999999999999999 x", 2, true},
        {"1 2 3 99999999999", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Printable(c.Text));
        const ScanResult r = ScanThreeInts(c.Text);
        EXPECT_EQ(r.Count, c.Count);
        EXPECT_EQ(r.Overflow, c.Overflow);
    }
}

// Fed byte by byte, as a reader with the smallest buffer would, the scanner must reach the
// same outcome as one scan of the whole text.
TEST(ThreeIntScanner, ByteByByteAgreesWithOneShot) {
    std::mt19937 rng(1945);
    for (int i = 0; i < 50000; ++i) {
        const std::string text = RandomInput(rng);
        const ScanResult whole = ScanThreeInts(text);
        ThreeIntScanner scanner;
        for (char c : text) {
            if (!scanner.Feed(std::string_view(&c, 1)))
                break;
        }
        const ScanResult bytes = scanner.Finish();
        ASSERT_EQ(bytes.Count, whole.Count) << Printable(text);
        ASSERT_EQ(bytes.Overflow, whole.Overflow) << Printable(text);
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(bytes.Values[k], whole.Values[k]) << Printable(text);
    }
}
