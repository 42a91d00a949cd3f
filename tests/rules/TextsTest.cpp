#include "Texts.h"
#include "DateText.h"
#include "Exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

TEST(Texts, CaptionAndDateInWordsHaveNoLeadingZeros) {
    TYMD birth;
    birth.SetDate(1945, 8, 15);
    EXPECT_EQ(MainCaption(birth), "Quib - 誕生日1945年8月15日");
    EXPECT_EQ(DateInWords(EncodeDate(2000, 5, 5)), "2000年5月5日");
    // The record as it is, even when it is no date.
    birth.SetDate(2001, 2, 30);
    EXPECT_EQ(BirthInWords(birth), "誕生日2001年2月30日");
}

TEST(Texts, ErrorDisplayAppendsDotAfterTheLastCharacterAsSeen) {
    struct Case {
        const char* message;
        const char* shown;
    };
    const Case cases[] = {
        {"", ""},
        {"abc", "abc."},
        {"ends.", "ends."},
        {"bang!", "bang!"},
        {"space ", "space "},
        {"minus-", "minus-"},
        {"slash/", "slash/."},
        {"日付に変換できない値が渡されました", "日付に変換できない値が渡されました."},
        {"'abc' は整数ではありません", "'abc' は整数ではありません."},
        {"full stop．", "full stop．."},
        // A half-width katakana is one byte in Shift-JIS and three in UTF-8: a character above
        // "." either way.
        {"kana ｱ", "kana ｱ."},
        // A character outside the basic plane, four bytes.
        {"emoji \xF0\x9F\x98\x80", "emoji \xF0\x9F\x98\x80."},
        // A broken last byte shows as a replacement character, which is above ".".
        {"broken \xE3\x81", "broken \xE3\x81."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorDisplayText(c.message), c.shown) << c.message;
}

TEST(Texts, BoxIntegerReadsWhatAnInputMethodTypes) {
    struct Case {
        const char* text;
        bool integer;
        std::int32_t value;
    };
    const Case cases[] = {
        {"15", true, 15},
        {"１５", true, 15},
        {"－５", true, -5},
        {"\xE2\x88\x92"
         "5",
         true, -5}, // the minus sign U+2212
        {"＋７", true, 7},
        {"  15", true, 15},
        // White space at either end counts for nothing, the ideographic space included: a box
        // reads the same to the spinner and to the handlers.
        {"１５　", true, 15},
        {"15 ", true, 15},
        {"\t15\t", true, 15},
        {"1 5", false, 0},
        {"", false, 0},
        {"  ", false, 0},
        {"-", false, 0},
        {"abc", false, 0},
        {"15日", false, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
    };
    for (const Case& c : cases) {
        std::int32_t value = 0;
        EXPECT_EQ(ReadBoxInteger(c.text, value), c.integer) << c.text;
        if (c.integer) {
            EXPECT_EQ(value, c.value) << c.text;
            EXPECT_EQ(BoxInteger(c.text), c.value) << c.text;
        } else {
            try {
                BoxInteger(c.text);
                ADD_FAILURE() << "no error for " << c.text;
            } catch (const EConvertError& e) {
                // The text as the box shows it, full-width characters and all.
                EXPECT_EQ(e.message(), std::string("'") + c.text + "' は整数ではありません");
            }
        }
    }
}

TEST(Texts, NarrowDigitsKeepsEveryOtherCharacter) {
    EXPECT_EQ(NarrowDigits("２０００年　１２月"), "2000年 12月");
    EXPECT_EQ(NarrowDigits("ａ＋－\xE2\x88\x92"), "ａ+--");
}

TEST(Texts, Utf16RoundTripsAndReplacesBrokenText) {
    EXPECT_EQ(ToUtf16("Quib - 誕生日"), u"Quib - 誕生日");
    EXPECT_EQ(ToUtf8(u"ＭＳ Ｐゴシック"), "ＭＳ Ｐゴシック");
    EXPECT_EQ(ToUtf16("\xF0\x9F\x98\x80"), u"\U0001F600");
    EXPECT_EQ(ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(ToUtf16("a\xFF"
                      "b"),
              u"a\uFFFDb");
    EXPECT_EQ(ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}

TEST(DateText, ShortDateFormatWithTheSeparatorGiven) {
    const TDateTime day = EncodeDate(2000, 5, 5);
    struct Case {
        const char* format;
        const char* separator;
        const char* text;
    };
    const Case cases[] = {
        {"yyyy/mm/dd", "/", "2000/05/05"},
        {"yyyy/mm/dd", "-", "2000-05-05"},
        {"yyyy/mm/dd", "．", "2000．05．05"},
        {"yy/m/d", ".", "00.5.5"},
        {"d日", "/", "5日"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDate(c.format, day, c.separator), c.text) << c.format << c.separator;
    EXPECT_EQ(FormatDate("yyyy/mm/dd", EncodeDate(1, 1, 1), "/"), "0001/01/01");

    SetShortDateFormat("yyyy/mm/dd");
    SetDateSeparator("");
    EXPECT_EQ(FormatShortDate(day), "2000/05/05") << "no separator given means a slash";
    SetDateSeparator("-");
    EXPECT_EQ(FormatShortDate(day), "2000-05-05");
    SetDateSeparator("/");
}
