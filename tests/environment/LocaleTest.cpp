// The date label and the date dialog's spinners in real locales: each case starts the probe in
// a process whose LANG and LC_ALL name the locale, so Qt and the C library take it from the
// environment as they do for the program.
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>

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
QMap<QString, QString> Probe(const LocaleCase& locale) {
    QTemporaryDir work;
    QMap<QString, QString> lines;
    EXPECT_TRUE(work.isValid());
    QFile birth(QDir(work.path()).filePath(QStringLiteral("Birth.txt")));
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
    probe.setWorkingDirectory(work.path());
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

INSTANTIATE_TEST_SUITE_P(UTF8, Locales, ::testing::ValuesIn(kLocales),
                         [](const ::testing::TestParamInfo<LocaleCase>& test) {
                             return std::string(test.param.Name);
                         });

} // namespace
