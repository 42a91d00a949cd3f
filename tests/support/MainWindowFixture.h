#pragma once
// The setting of every main window test: its own empty current directory, now pinned to
// 15 May 2000 at noon, "/" as the date separator, the four date slots as before start-up, and
// every box the program would show captured instead.
#include "BoxRecorder.h"
#include "Clock.h"
#include "DateFormat.h"
#include "Unit1.h"
#include "YMD.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

inline LocalTime At(int year, int month, int day, int hour = 12, int minute = 0, int second = 0,
                    int ms = 0) {
    return LocalTime{year, month, day, hour, minute, second, ms};
}

inline void SetNow(const LocalTime& now) {
    SetClockSource([now] { return now; });
}

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        PreviousDir = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(Dir.path()));
        SetNow(At(2000, 5, 15));
        SetDateSeparator(QLatin1Char('/'));
        ClearSlots();
    }
    void TearDown() override {
        Form.reset();
        SetClockSource({});
        QDir::setCurrent(PreviousDir);
    }

    static void ClearSlots() {
        for (TYMD* slot : {&BirthDate, &TargetDate, &SavedBirthDate, &PickedDate})
            slot->SetDate(0, 0, 0);
    }
    static void WriteFile(const QByteArray& content) {
        QFile file(QStringLiteral("Birth.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    static QByteArray ReadFile() {
        QFile file(QStringLiteral("Birth.txt"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }
    // Builds the main window over the slots as they are and shows it, as start-up does.
    TForm1& Start() {
        Form.reset();
        Form = std::make_unique<TForm1>();
        Form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        return *Form;
    }

    QTemporaryDir Dir;
    QString PreviousDir;
    BoxRecorder Recorder;
    std::unique_ptr<TForm1> Form;
};
