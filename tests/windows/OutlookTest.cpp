// Around the main window's chart: the tooltips of the chart's columns, the status words and the
// date label, the chart's context menu and Ctrl+C with what they put on the clipboard, and the
// wheel as the day-step buttons. Birth date 1945-08-15, today 2000-05-15.
#include "Application.h"
#include "Image.h"
#include "ImageInput.h"
#include "MainWindowFixture.h"
#include "Unit1.h"
#include "YMD.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include <gmock/gmock.h>

#include <ostream>
#include <string>
#include <vector>

// Readable failures: gtest would print a QString as its code units.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

const QString kOutlookOf15May[] = {
    QStringLiteral("身体：好調（+40%・下降）、次の要注意日：2000年5月16日（翌日）"),
    QStringLiteral("感情：好調（+90%・上昇）、次の要注意日：2000年5月24日（対象日の9日後）"),
    QStringLiteral("知性：不調（-19%・上昇）、次の要注意日：2000年5月16日（翌日）"),
};

class OutlookTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        WriteFile("1945 8 15 ");
        Start();
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }
    void TearDown() override {
        QToolTip::hideText();
        MainWindowFixture::TearDown();
    }

    void SetTarget(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
        TargetDate.SetDate(year, month, day);
        Form->ShowRhythms();
    }
    // The pointer resting on the chart, as Qt asks for a tooltip.
    void Hover(QPoint at) {
        QHelpEvent help(QEvent::ToolTip, at, Form->Image1->mapToGlobal(at));
        QApplication::sendEvent(Form->Image1, &help);
    }
    // The pointer moving over the chart without resting.
    void MovePointer(QPoint at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), Form->Image1->mapToGlobal(QPointF(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Form->Image1, &move);
    }
    static QString Description(QObject* object) {
        return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Description);
    }
    static bool TipHidden() {
        for (int waited = 0; waited < 5000 && QToolTip::isVisible(); waited += 20)
            QTest::qWait(20);
        return !QToolTip::isVisible();
    }
};

TEST_F(OutlookTest, ChartShowsTheValuesOfTheColumnNearestThePointer) {
    Hover({215, 40}); // column 11: 2000-05-16
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("2000年5月16日\n"
                                               "身体：要注意（+14%・下降）\n"
                                               "感情：好調（+97%・上昇）\n"
                                               "知性：要注意（0%・上昇）"));
    Hover({196, 100}); // the target's column
    EXPECT_EQ(QToolTip::text(), QStringLiteral("2000年5月15日\n"
                                               "身体：好調（+40%・下降）\n"
                                               "感情：好調（+90%・上昇）\n"
                                               "知性：不調（-19%・上昇）"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Form->Image1, &leave);
    EXPECT_TRUE(TipHidden());

    // The tip holds while the pointer moves within its column's reach (x 187 to 205 for the
    // target's column at 196) and goes as it crosses into a neighbour's, on either side.
    const struct { int Within, Beyond; } reaches[] = {{205, 206}, {187, 186}};
    for (const auto& reach : reaches) {
        SCOPED_TRACE(reach.Beyond);
        Hover({196, 40});
        ASSERT_TRUE(QToolTip::isVisible());
        MovePointer({reach.Within, 40});
        QTest::qWait(400);
        EXPECT_TRUE(QToolTip::isVisible());
        MovePointer({reach.Beyond, 40});
        EXPECT_TRUE(TipHidden());
    }

    // Columns lie at 0, 19, 39, ... 372 and 392: half way between two the left one holds.
    const struct {
        int X;
        const char* FirstLine;
    } nearest[] = {{0, "2000年5月5日"},    {9, "2000年5月5日"},    {10, "2000年5月6日"},
                   {29, "2000年5月6日"},   {30, "2000年5月7日"},   {205, "2000年5月15日"},
                   {206, "2000年5月16日"}, {382, "2000年5月24日"}, {383, "2000年5月25日"},
                   {391, "2000年5月25日"}};
    for (const auto& c : nearest) {
        const QString tip = Form->Image1Input->TipAt({c.X, 60});
        EXPECT_EQ(tip.section(u'\n', 0, 0), QString::fromUtf8(c.FirstLine)) << "x " << c.X;
        EXPECT_EQ(tip.count(u'\n'), 3) << "x " << c.X;
    }
    EXPECT_EQ(Form->Image1Input->TipAt({-1, 60}), QString());

    // A refresh writes the tips for the new target date; the first column is the day 10 before.
    Form->btnRight->click();
    EXPECT_EQ(Form->Image1Input->TipAt({0, 0}).section(u'\n', 0, 0),
              QStringLiteral("2000年5月6日"));
    Hover({215, 40});
    EXPECT_EQ(QToolTip::text().section(u'\n', 0, 0), QStringLiteral("2000年5月17日"));
}

TEST_F(OutlookTest, StatusWordsTellTheNextCriticalDayToTheEyeAndToAScreenReader) {
    QLabel* const words[] = {Form->lblBody, Form->lblMental, Form->lblIntel};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(words[c]->toolTip(), kOutlookOf15May[c]);
        EXPECT_EQ(Description(words[c]), kOutlookOf15May[c]);
    }
    // On the birth date every cycle is critical; the next critical day is the cycle's longest
    // wait away.
    SetTarget(1945, 8, 15);
    EXPECT_EQ(
        Form->lblBody->toolTip(),
        QStringLiteral("身体：要注意（0%・上昇）、次の要注意日：1945年8月26日（対象日の11日後）"));
    EXPECT_EQ(
        Description(Form->lblMental),
        QStringLiteral("感情：要注意（0%・上昇）、次の要注意日：1945年8月29日（対象日の14日後）"));
    EXPECT_EQ(
        Form->lblIntel->toolTip(),
        QStringLiteral("知性：要注意（0%・上昇）、次の要注意日：1945年8月31日（対象日の16日後）"));
}

TEST_F(OutlookTest, DateLabelListsTheDaysToWatch) {
    const QString daysToWatch = QStringLiteral("対象日から14日間の要注意日\n"
                                               "2000年5月16日：身体・知性（2つ重なる）\n"
                                               "2000年5月17日：身体\n"
                                               "2000年5月24日：感情\n"
                                               "2000年5月28日：身体");
    EXPECT_EQ(Form->Label1->toolTip(), daysToWatch);
    // The day before the birth date: all three coincide on the next day.
    SetTarget(1945, 8, 14);
    EXPECT_EQ(
        Form->Label1->toolTip().section(u'\n', 0, 1),
        QStringLiteral("対象日から14日間の要注意日\n1945年8月15日：身体・感情・知性（3つ重なる）"));
    // 23 days before the birth date no cycle is critical for more than 14 days.
    SetTarget(1945, 7, 23);
    EXPECT_EQ(Form->Label1->toolTip(), QStringLiteral("対象日から14日間に要注意日はありません"));
    // The dates are written out, whatever the system's date separator, which the label follows.
    SetDateSeparator(QLatin1Char('-'));
    SetTarget(2000, 5, 15);
    EXPECT_EQ(Form->Label1->text(), QStringLiteral("2000-05-15"));
    EXPECT_EQ(Form->Label1->toolTip(), daysToWatch);
}

TEST_F(OutlookTest, CopyPutsThePictureAndTheSummaryOnTheClipboardFromKeysAndMenu) {
    const QString summary = QStringLiteral("対象日：2000年5月15日\n誕生日：1945年8月15日\n") +
                            kOutlookOf15May[0] + u'\n' + kOutlookOf15May[1] + u'\n' +
                            kOutlookOf15May[2];
    const auto expectCopied = [&](const char* how) {
        SCOPED_TRACE(how);
        const QMimeData* entry = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->text(), summary);
        ASSERT_TRUE(entry->hasImage());
        const QImage copied =
            qvariant_cast<QImage>(entry->imageData()).convertToFormat(QImage::Format_RGB32);
        const TBitmap& chart = *Form->Image1->Picture().Image();
        ASSERT_EQ(copied.size(), QSize(chart.Width(), chart.Height()));
        int differing = 0;
        for (int y = 0; y < chart.Height(); ++y)
            for (int x = 0; x < chart.Width(); ++x)
                differing += copied.pixel(x, y) != chart.Data()[y * chart.Width() + x];
        EXPECT_EQ(differing, 0);
        QGuiApplication::clipboard()->clear();
    };

    QTest::keyClick(Form.get(), Qt::Key_C, Qt::ControlModifier);
    expectCopied("Ctrl+C");
    // Every copy key of the platform's, Ctrl+Insert among them.
    const QList<QKeySequence> copyKeys = QKeySequence::keyBindings(QKeySequence::Copy);
    ASSERT_TRUE(copyKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Insert)));
    for (const QKeySequence& keys : copyKeys) {
        QTest::keySequence(Form.get(), keys);
        expectCopied(keys.toString().toUtf8().constData());
    }

    // Right click on the chart: a menu of one item that shows its shortcut.
    const QPoint at(100, 30);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, Form->Image1->mapToGlobal(at));
    QApplication::sendEvent(Form->Image1, &click);
    QMenu* menu = Form->Image1Input->Menu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("コピー(&C)"));
    EXPECT_EQ(menu->actions()[0]->shortcut().toString(QKeySequence::NativeText),
              QKeySequence(Qt::CTRL | Qt::Key_C).toString(QKeySequence::NativeText));
    EXPECT_EQ(menu->pos(), Form->Image1->mapToGlobal(at));
    QTest::keyClick(menu, Qt::Key_C);
    EXPECT_FALSE(menu->isVisible());
    expectCopied("right click, C");

    // From the keyboard, wherever the focus is: Shift+F10 and the Menu key's request.
    QTest::keyClick(Form.get(), Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::keyClick(menu, Qt::Key_Return);
    expectCopied("Shift+F10, Return");
    const QPoint inButton(5, 5);
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, inButton,
                              Form->btnLeft->mapToGlobal(inButton));
    QApplication::sendEvent(Form->btnLeft, &menuKey);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible());
    const QMimeData* afterEscape = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(afterEscape == nullptr || !afterEscape->hasText()) << "Escape copied";

    // After a refresh the copy is of the new day; the main menu has no copy item.
    Form->btnRight->click();
    QTest::keyClick(Form.get(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_NE(QGuiApplication::clipboard()->mimeData(), nullptr);
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->text().startsWith(
        QStringLiteral("対象日：2000年5月16日\n")));
    for (const QAction* bar : Form->MainMenu1->actions()) {
        const QList<QAction*> items = bar->menu() ? bar->menu()->actions() : QList<QAction*>{};
        EXPECT_FALSE(items.contains(Form->P_COPY));
    }
    EXPECT_THAT(Recorder.Boxes, ::testing::IsEmpty());
}

// The wheel against the buttons: each case runs once with the buttons and once with the wheel
// in a window of its own; what the user sees afterwards must be the same.
TEST_F(OutlookTest, WheelNotchesAndFineStepsActAsTheDayStepButtons) {
    struct Case {
        const char* Name;
        TYMD Start;
        std::vector<int> Wheel;  // angle deltas in eighths of a degree, positive up
        std::vector<int> Clicks; // the same as button clicks: -1 "<", +1 ">"
        const char* Label;
        bool ResetEnabled;
    };
    const Case cases[] = {
        {"a notch down from today", {2000, 5, 15}, {-120}, {1}, "2000/05/16", true},
        {"down and up again: today", {2000, 5, 15}, {-120, 120}, {1, -1}, "2000/05/15", false},
        {"a notch up onto today", {2000, 5, 16}, {120}, {-1}, "2000/05/15", false},
        {"a notch up from today", {2000, 5, 15}, {120}, {-1}, "2000/05/14", true},
        {"two notches at once", {2000, 5, 13}, {-240}, {1, 1}, "2000/05/15", false},
        {"fine steps add up", {2000, 5, 14}, {-30, -30, -30, -30}, {1}, "2000/05/15", false},
        {"fine steps short of a notch", {2000, 5, 14}, {-40, -40, -39}, {}, "2000/05/14", true},
        {"the rest is dropped on turning", {2000, 5, 15}, {-90, 30, 90}, {-1}, "2000/05/14", true},
        {"a sideways movement", {2000, 5, 15}, {0}, {}, "2000/05/15", false},
    };
    struct Seen {
        QString Label, Statuses, Tip;
        bool MenuReset, ButtonReset;
        QImage Chart;
        bool operator==(const Seen&) const = default;
    };
    const auto seen = [this] {
        return Seen{Form->Label1->text(),
                    Form->lblBody->text() + Form->lblMental->text() + Form->lblIntel->text(),
                    Form->Label1->toolTip(),
                    Form->M_E_ODEFA->isEnabled(),
                    Form->btnReset->isEnabled(),
                    Form->Image1->grab().toImage()};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The day before today with the reset pair on, as after a "<" from today.
        const auto startAt = [&] {
            Start();
            TargetDate = c.Start;
            Form->M_E_ODEFA->setEnabled(c.Start != TYMD{2000, 5, 15});
            Form->btnReset->setEnabled(c.Start != TYMD{2000, 5, 15});
            Form->ShowRhythms();
        };
        startAt();
        for (const int click : c.Clicks)
            (click < 0 ? Form->btnLeft : Form->btnRight)->click();
        const Seen byButtons = seen();
        EXPECT_EQ(byButtons.Label, QString::fromUtf8(c.Label));
        EXPECT_EQ(byButtons.ButtonReset, c.ResetEnabled);

        startAt();
        for (const int delta : c.Wheel) {
            const QPoint at(150, 50);
            QWheelEvent wheel(at, Form->Image1->mapToGlobal(at), {}, {0, delta}, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(Form->Image1, &wheel);
        }
        EXPECT_TRUE(seen() == byButtons) << "the wheel shows " << seen().Label.toStdString();
        EXPECT_EQ(Form->M_E_ODEFA->isEnabled(), c.ResetEnabled);
    }
    EXPECT_THAT(Recorder.Boxes, ::testing::IsEmpty());
}

TEST_F(OutlookTest, WheelPastTheLastDateShowsTheButtonsErrorOnce) {
    TargetDate.SetDate(9999, 12, 31);
    Form->ShowRhythms();
    QWheelEvent wheel({150, 50}, Form->Image1->mapToGlobal(QPoint(150, 50)), {}, {0, -360},
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Form->Image1, &wheel);
    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    EXPECT_EQ(Recorder.Boxes[0].kind, ShownBox::Kind::Error);
    EXPECT_EQ(Recorder.Boxes[0].text, QStringLiteral("日付に変換できない値が渡されました."));
    Recorder.Boxes.clear();
    Form->btnRight->click();
    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    EXPECT_EQ(Recorder.Boxes[0].text, QStringLiteral("日付に変換できない値が渡されました."));
}

} // namespace
