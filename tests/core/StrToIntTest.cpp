/*
 * Runs StrToInt over a table of texts and checks either the number returned or the EConvertError
 * thrown, whose message must quote the text unchanged. Leading spaces, one sign and leading zeros
 * are accepted; trailing characters, tabs, hexadecimal and values outside 32 bits must be refused.
 */
#include "Exceptions.h"
#include "StrUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

TEST(StrToInt, AcceptsOnlyADecimalInteger) {
    struct Case {
        std::string Text;
        std::optional<std::int32_t> Value; // empty: not an integer
    };
    const Case cases[] = {
        {"0", 0},
        {"31", 31},
        {"08", 8},
        {"+5", 5},
        {"-7", -7},
        {"  12", 12},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"000000000000000000042", 42},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {" ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"12 ", std::nullopt},
        {"1 2", std::nullopt},
        {"12a", std::nullopt},
        {"1.0", std::nullopt},
        {"--1", std::nullopt},
        {"\t3", std::nullopt},
        {"0x10", std::nullopt},
        {"１２", std::nullopt}, // full-width digits
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"4294967296", std::nullopt}, // would wrap to 0 in 32 bits
        {"99999999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.Text + "'");
        if (c.Value) {
            EXPECT_EQ(StrToInt(c.Text), *c.Value);
        } else {
            // StrToInt has to throw here, so ADD_FAILURE is reached only if it returns. That
            // records a failure without leaving the loop, and the remaining cases still run.
            try {
                StrToInt(c.Text);
                ADD_FAILURE() << "no error raised";
            } catch (const EConvertError& e) {
                // The message quotes the rejected text as given, an empty one as ''.
                EXPECT_EQ(std::string(e.what()), "'" + c.Text + "' は整数ではありません");
            }
        }
    }
}
