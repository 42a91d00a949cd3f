// The date label and the date dialog's spinners in real locales: each case starts the probe in
// a process whose LANG and LC_ALL name the locale, so Qt and the C library take it from the
// environment as they do for the program.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <algorithm>
#include <ostream>

namespace {

struct LocaleCase {
    const char* Name;   // as in LANG, without ".UTF-8"
    char DateSeparator; // between the parts of the locale's short date
    bool OwnDigits;     // the locale writes numbers with digits other than 0-9
    friend std::ostream& operator<<(std::ostream& out, const LocaleCase& c) {
        return out << c.Name;
    }
};

const LocaleCase kLocales[] = {
    {"C", '/', false},     {"en_US", '/', false}, {"ja_JP", '/', false}, {"de_DE", '.', false},
    {"nl_NL", '-', false}, {"fr_CA", '-', false}, {"ko_KR", '.', false}, {"zh_CN", '/', false},
    {"ar_EG", '/', true},  {"fa_IR", '/', true},  {"hi_IN", '/', false}, {"th_TH", '/', false},
};

// Runs the probe under the locale; returns its lines by key, or fails the test.
// The probe runs in a temporary folder, or in `folder` where what it saves is to be kept.
QMap<QString, QString> Probe(const LocaleCase& locale, const QString& folder = QString()) {
    QTemporaryDir scratch;
    QMap<QString, QString> lines;
    EXPECT_TRUE(scratch.isValid());
    const QString where = folder.isEmpty() ? scratch.path() : folder;
    QDir().mkpath(where);
    QFile birth(QDir(where).filePath(QStringLiteral("Birth.txt")));
    EXPECT_TRUE(birth.open(QIODevice::WriteOnly) && birth.write("1945 8 15 ") == 10);
    birth.close();

    const QString name = QString::fromLatin1(locale.Name) + QStringLiteral(".UTF-8");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"LANGUAGE", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_MESSAGES"})
        env.remove(QString::fromLatin1(variable));
    env.insert(QStringLiteral("LANG"), name);
    env.insert(QStringLiteral("LC_ALL"), name);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));

    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.setWorkingDirectory(where);
    probe.start(QStringLiteral(QUIB_LOCALE_PROBE), {});
    const bool finished = probe.waitForFinished(60000);
    const QString errors = QString::fromUtf8(probe.readAllStandardError());
    EXPECT_TRUE(finished) << "the probe did not end; stderr: " << errors.toStdString();
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(probe.exitCode(), 0) << errors.toStdString();
    for (const QString& line : QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n')) {
        const qsizetype tab = line.indexOf(u'\t');
        if (tab > 0)
            lines.insert(line.left(tab), line.mid(tab + 1));
    }
    return lines;
}

class Locales : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(Locales, DateLabelAndSpinnersShowAsciiDigitsAndArrowsRaiseNoError) {
    const LocaleCase& c = GetParam();
    const QMap<QString, QString> shown = Probe(c);
    const auto text = [&shown](const char* key) {
        return shown.value(QString::fromLatin1(key)).toStdString();
    };

    // The fixture: the C library and Qt both took the locale from the environment.
    ASSERT_EQ(text("setlocale"), "ok") << c.Name << ".UTF-8 is not generated (make locales)";
    ASSERT_EQ(text("locale"), std::string(c.Name) == "C" ? "C" : c.Name);
    EXPECT_EQ(text("native") != "31", c.OwnDigits) << "the locale writes 31 as " << text("native");

    const std::string sep(1, c.DateSeparator);
    EXPECT_EQ(text("label"), "2000" + sep + "05" + sep + "15");

    EXPECT_EQ(text("setup"), "2000 1 31");
    EXPECT_EQ(text("month-up"), "2000 2 29");
    EXPECT_EQ(text("year-up"), "2001 2 28");
    EXPECT_EQ(text("day-down"), "2001 2 27");

    // Digit grouping takes the locale's group separator and nothing else.
    const std::string group = QLocale(QString::fromLatin1(c.Name)).groupSeparator().toStdString();
    EXPECT_EQ(text("grouped"), "12" + group + "345");
    EXPECT_EQ(text("grouped-up"), "12" + group + "346 = 12346");
    EXPECT_EQ(text("grouped-negative"), "-12" + group + "345");

    EXPECT_EQ(text("errors"), "");
}

// Qt's own texts follow the locale, where Qt has a catalogue for its language; the program's
// own texts are the same in every locale.
TEST_P(Locales, EditBoxMenuIsInTheUsersLanguageTheProgramsOwnTextsAreNot) {
    const LocaleCase& c = GetParam();
    const QMap<QString, QString> shown = Probe(c);
    const auto text = [&shown](const char* key) {
        return shown.value(QString::fromLatin1(key)).toStdString();
    };
    ASSERT_EQ(text("setlocale"), "ok") << c.Name << ".UTF-8 is not generated (make locales)";

    const std::string menu = text("edit-menu");
    if (std::string(c.Name) == "ja_JP") {
        EXPECT_THAT(menu, ::testing::HasSubstr("元に戻す"));
        EXPECT_THAT(menu, ::testing::HasSubstr("貼り付け"));
    } else if (std::string(c.Name) == "C" || std::string(c.Name) == "en_US") {
        EXPECT_THAT(menu, ::testing::HasSubstr("&Undo"));
        EXPECT_THAT(menu, ::testing::HasSubstr("&Paste"));
    } else if (std::string(c.Name) == "de_DE") {
        EXPECT_THAT(menu, ::testing::HasSubstr("&Rückgängig"));
    }
    EXPECT_EQ(text("own-texts"), "Quib - 誕生日1945年8月15日 | コピー(&C) | < | OK | Cancel");
}

// A language written right to left gives Qt's own texts in that language, and leaves the window
// as it is in Japanese, left to right: the menu bar's titles in their order, the client area's
// pixels but for the date label's rows.
TEST(RightToLeftLocales, WindowStaysLeftToRightQtsOwnTextsFollowTheLanguage) {
    QTemporaryDir keep;
    const auto window = [&keep](const LocaleCase& locale, QMap<QString, QString>& shown) {
        shown = Probe(locale, keep.path() + QLatin1Char('/') + QString::fromLatin1(locale.Name));
        return QImage(keep.path() + QLatin1Char('/') + QString::fromLatin1(locale.Name) +
                      QStringLiteral("/client.png"));
    };
    QMap<QString, QString> japanese;
    const QImage reference = window({"ja_JP", '/', false}, japanese);
    ASSERT_FALSE(reference.isNull());
    struct Script {
        LocaleCase Locale;
        char16_t First, Last; // the script's letters in Unicode
    };
    const Script scripts[] = {{{"ar_EG", '/', true}, u'\u0600', u'\u06FF'},
                              {{"he_IL", '.', false}, u'\u0590', u'\u05FF'},
                              {{"fa_IR", '/', true}, u'\u0600', u'\u06FF'}};
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.Locale.Name);
        QMap<QString, QString> shown;
        const QImage image = window(script.Locale, shown);
        ASSERT_EQ(shown.value(QStringLiteral("setlocale")), QStringLiteral("ok"))
            << script.Locale.Name << ".UTF-8 is not generated (make locales)";
        EXPECT_EQ(shown.value(QStringLiteral("direction")).toStdString(), "left-to-right");
        EXPECT_EQ(shown.value(QStringLiteral("menu-bar")).toStdString(),
                  "File(&F) | 日付変更(&E) | About(&A)");
        ASSERT_EQ(image.size(), reference.size());
        const QStringList rows = shown.value(QStringLiteral("label-rows")).split(u' ');
        ASSERT_EQ(rows.size(), 2);
        int differing = 0;
        for (int y = 0; y < image.height(); ++y) {
            if (y >= rows[0].toInt() && y <= rows[1].toInt())
                continue;
            for (int x = 0; x < image.width(); ++x)
                differing += image.pixel(x, y) != reference.pixel(x, y);
        }
        EXPECT_EQ(differing, 0) << "pixels that differ from the Japanese window";
        const QString menu = shown.value(QStringLiteral("edit-menu"));
        EXPECT_TRUE(std::any_of(menu.begin(), menu.end(),
                                [&script](QChar c) {
                                    return c.unicode() >= script.First &&
                                           c.unicode() <= script.Last;
                                }))
            << "the edit box's menu: " << menu.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(UTF8, Locales, ::testing::ValuesIn(kLocales),
                         [](const ::testing::TestParamInfo<LocaleCase>& test) {
                             return std::string(test.param.Name);
                         });

} // namespace
