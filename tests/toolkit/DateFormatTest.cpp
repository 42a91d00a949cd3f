// The date separator taken from a short date format, and date formatting with it.
#include "DateFormat.h"

#include <gmock/gmock.h>

namespace {

// Checks how a date separator is picked out of a format pattern or a locale, and how a serial date
// becomes text under a given format and separator. DateToStr takes no format argument and reads
// settings that live outside the fixture, so the fixture saves both before a test and puts them
// back afterwards. A test may therefore set them freely without disturbing the next one.
class DateFormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        Separator = DateSeparator();
        Format = ShortDateFormat();
    }
    void TearDown() override {
        SetDateSeparator(Separator);
        SetShortDateFormat(Format);
    }
    QChar Separator;
    QString Format;
};

// Punctuation counts only after the first field and outside quotes: "'Day:' d-M-yy" skips the
// quoted colon and gives '-', and "-yyyy_MM_dd" skips the leading '-' and gives '_'. A space is no
// separator, so "d MMM yyyy" falls back to '/', as the empty pattern does.
TEST_F(DateFormatTest, SeparatorIsTheFirstPunctuationBetweenFields) {
    const struct {
        const char* Format;
        char Separator;
    } cases[] = {
        {"yyyy/MM/dd", '/'},
        {"yyyy-MM-dd", '-'},
        {"dd.MM.yy", '.'},
        {"M/d/yy", '/'},
        {"yy. M. d.", '.'},
        {"d.MM.yy 'г'.", '.'},
        {"'Day:' d-M-yy", '-'},
        {"d MMM yyyy", '/'},
        {"", '/'},
        {"-yyyy_MM_dd", '_'},
        // Invisible direction and format marks are not separators.
        {"d\u200F/M\u200F/yyyy", '/'},
        {"yyyy\u200E-MM-dd", '-'},
        {"d\u061C.M\u061C.yyyy", '.'},
        {"\u202Byyyy\u202C/MM/dd", '/'},
        {"d\u2067\u2069-M-yy", '-'},
        {"d\u200FM\u200Fyy", '/'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateSeparatorOf(QString::fromUtf8(c.Format)), QLatin1Char(c.Separator))
            << c.Format;
}

TEST_F(DateFormatTest, SeparatorFromALocale) {
    EXPECT_EQ(DateSeparatorOf(QLocale(QLocale::Swedish, QLocale::Sweden)), QLatin1Char('-'));
    EXPECT_EQ(DateSeparatorOf(QLocale(QLocale::Japanese, QLocale::Japan)), QLatin1Char('/'));
    EXPECT_EQ(DateSeparatorOf(QLocale(QLocale::German, QLocale::Germany)), QLatin1Char('.'));
    EXPECT_EQ(DateSeparatorOf(QLocale::c()), QLatin1Char('/'));
}

TEST_F(DateFormatTest, FormatsYearMonthAndDayWithTheSeparator) {
    // Months are lower-case "mm" here, unlike the "MM" of the patterns above. The '/' in the
    // format stands for the current separator, so 2000-05-15 comes out with '-' once that is set.
    SetShortDateFormat(QStringLiteral("yyyy/mm/dd"));
    const struct {
        std::uint16_t Y, M, D;
        char Separator;
        const char* Text;
    } cases[] = {
        {2000, 5, 15, '/', "2000/05/15"},  {2000, 5, 15, '-', "2000-05-15"},
        {1, 1, 1, '/', "0001/01/01"},      {999, 12, 31, '.', "0999.12.31"},
        {9999, 12, 31, '/', "9999/12/31"},
    };
    for (const auto& c : cases) {
        SetDateSeparator(QLatin1Char(c.Separator));
        EXPECT_EQ(DateToStr(EncodeDate(c.Y, c.M, c.D)), QString::fromUtf8(c.Text));
    }
    // Only the date part of a serial date is shown.
    SetDateSeparator(QLatin1Char('/'));
    EXPECT_EQ(DateToStr(EncodeDate(2000, 5, 15) + 0.75), QStringLiteral("2000/05/15"));
    // Past 9999 the year keeps all its digits.
    EXPECT_EQ(DateToStr(EncodeDate(9999, 12, 31) + 1.0), QStringLiteral("10000/01/01"));
}

TEST_F(DateFormatTest, ShortFieldsAndOtherOrders) {
    SetDateSeparator(QLatin1Char('/'));
    SetShortDateFormat(QStringLiteral("d/m/yy"));
    EXPECT_EQ(DateToStr(EncodeDate(2008, 3, 4)), QStringLiteral("4/3/08"));
    // Only '/' is replaced by the separator: the dots here are kept although the separator is '/'.
    SetShortDateFormat(QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(DateToStr(EncodeDate(2008, 3, 4)), QStringLiteral("04.03.2008"));
}

} // namespace
