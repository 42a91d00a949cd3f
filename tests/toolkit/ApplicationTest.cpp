// The application shell: the error display's text, the guard, and the two real boxes.
#include "Application.h"
#include "BoxRecorder.h"
#include "Exceptions.h"
#include "FrameExtents.h"
#include "ModalHelpers.h"
#include "ModalKeeper.h"
#include "Placement.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>

namespace {

struct DotCase {
    const char* message;
    const char* shown;
};

class ErrorDisplayDot : public ::testing::TestWithParam<DotCase> {};

// Readable case names in the test list instead of the raw bytes of the parameter.
void PrintTo(const DotCase& c, std::ostream* os) {
    *os << '"' << c.message << '"';
}

TEST_P(ErrorDisplayDot, AppendsDotUnlessLastCharIsAsciiUpToDot) {
    const DotCase& c = GetParam();
    EXPECT_EQ(ErrorDisplayText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorDisplayDot,
    ::testing::Values(DotCase{"", ""}, DotCase{"abc", "abc."}, DotCase{"ends.", "ends."},
                      DotCase{"bang!", "bang!"}, DotCase{"paren)", "paren)"},
                      DotCase{"space ", "space "}, DotCase{"minus-", "minus-"},
                      DotCase{"slash/", "slash/."}, DotCase{"digit 7", "digit 7."},
                      DotCase{"日付に変換できない値が渡されました",
                              "日付に変換できない値が渡されました."},
                      DotCase{"'abc' は整数ではありません", "'abc' は整数ではありません."},
                      DotCase{"full stop．", "full stop．."}, DotCase{"kana ｱ", "kana ｱ."}));

TEST(Guard, ErrorsLeavingAHandlerReachTheErrorDisplayAndTheProgramCarriesOn) {
    struct Case {
        std::function<void()> handler;
        QString text;
    };
    const Case cases[] = {
        {[] { throw EConvertError(kInvalidDateMessage); },
         QStringLiteral("日付に変換できない値が渡されました.")},
        {[] { throw std::runtime_error("plain std error"); }, QStringLiteral("plain std error.")},
        {[] { throw 42; }, QStringLiteral("予期しないエラーが発生しました.")},
    };
    for (const Case& c : cases) {
        BoxRecorder boxes;
        Guard(c.handler);
        // The program carries on: the next handler runs as usual and shows nothing.
        int after = 0;
        Guard([&after] { ++after; });
        EXPECT_EQ(after, 1);
        ASSERT_EQ(boxes.Boxes.size(), 1u) << c.text.toStdString();
        EXPECT_EQ(boxes.Boxes[0].kind, ShownBox::Kind::Error);
        EXPECT_EQ(boxes.Boxes[0].caption, QStringLiteral("Quib"));
        EXPECT_EQ(boxes.Boxes[0].text, c.text);
    }
}

TEST(Guard, GuardedSlotKeepsTheErrorOutOfQtAndKeepsWhatTheHandlerChanged) {
    BoxRecorder boxes;
    QPushButton button(QStringLiteral("go"));
    int changed = 0;
    QObject::connect(&button, &QPushButton::clicked, &button, Guarded([&changed] {
        changed = 1;
        throw EConvertError("'x' は整数ではありません");
    }));
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(changed, 1);
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].text, QStringLiteral("'x' は整数ではありません."));
}

// What the real plain box looked like while it was open.
struct SeenPlainBox {
    QString caption;
    QString text;
    bool hasIcon = true;
    QStringList buttons;
    QPoint position;
    QSize outer;
    int labelWidth = 0;
    bool wraps = false;
};

SeenPlainBox Inspect(QWidget* box) {
    SeenPlainBox seen;
    seen.caption = box->windowTitle();
    const QList<QLabel*> labels = box->findChildren<QLabel*>();
    seen.hasIcon = false;
    for (const QLabel* label : labels) {
        if (!label->pixmap().isNull())
            seen.hasIcon = true;
        else if (!label->text().isEmpty()) {
            seen.text = label->text();
            seen.labelWidth = label->width();
            seen.wraps = label->wordWrap();
        }
    }
    for (const QPushButton* button : box->findChildren<QPushButton*>())
        seen.buttons << button->text();
    seen.position = box->pos();
    seen.outer = box->frameGeometry().size();
    return seen;
}

// Where a window of the given outer size is centred on the primary screen, worked out here:
// half the difference of the sizes from the screen's corner, toward zero, and never above or
// left of the screen's origin.
QPoint ScreenCentre(QSize outer) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return {std::max(0, screen.x() + (screen.width() - outer.width()) / 2),
            std::max(0, screen.y() + (screen.height() - outer.height()) / 2)};
}

TEST(Beep, IsOnlyABeep) {
    BoxRecorder boxes;
    MessageBeep();
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].kind, ShownBox::Kind::Beep);
}

// Whichever way it closes, and whether the text comes as the program's own UTF-8 text through
// the shorthand or as a string.
TEST(PlainMessageBox, IsShownCentredWithoutIconAndClosesOnEnterEscapeAndOk) {
    enum class Way { Enter, Escape, Click };
    const struct {
        Way way;
        std::function<void()> show;
        const char* text;
    } cases[] = {
        {Way::Enter, [] { ShowMessage(std::string("誕生日ファイルがありません")); },
         "誕生日ファイルがありません"},
        {Way::Escape, [] { Application->ShowMessage(QStringLiteral("生年月日を保存しました")); },
         "生年月日を保存しました"},
        {Way::Click, [] { Application->ShowMessage(QStringLiteral("生年月日を保存しました")); },
         "生年月日を保存しました"},
    };
    // Off the screen's centre, as the box's owner, so that a box placed over it shows.
    QWidget* main = StandInMainWindow();
    main->setGeometry(20, 30, 300, 200);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.way));
        SeenPlainBox seen;
        bool closedByAnswer = false;
        AnswerNextModal([&](QWidget* box) {
            seen = Inspect(box);
            QWidget* focus = box->focusWidget() ? box->focusWidget() : box;
            switch (c.way) {
            case Way::Enter:
                QTest::keyClick(focus, Qt::Key_Return);
                break;
            case Way::Escape:
                QTest::keyClick(focus, Qt::Key_Escape);
                break;
            case Way::Click:
                QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton);
                break;
            }
            closedByAnswer = !box->isVisible();
        });
        c.show();
        EXPECT_TRUE(closedByAnswer);
        EXPECT_EQ(seen.caption, QStringLiteral("Quib"));
        EXPECT_EQ(seen.text, QString::fromUtf8(c.text));
        EXPECT_FALSE(seen.hasIcon);
        EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("OK")});
        EXPECT_EQ(seen.position, ScreenCentre(seen.outer));
    }
    main->hide();
}

TEST(ModalBoxes, BelongToTheMainWindowWhileItIsShown) {
    QWidget* main = StandInMainWindow();
    main->setGeometry(100, 60, 600, 400);
    const std::function<void()> boxes[] = {
        [] { Application->ShowMessage(QStringLiteral("誕生日が矛盾してます．")); },
        [] { Application->ShowException(EConvertError(kInvalidDateMessage)); },
    };
    for (const bool mainShown : {false, true}) {
        main->setVisible(mainShown);
        if (mainShown) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        }
        for (std::size_t i = 0; i < std::size(boxes); ++i) {
            bool shown = false;
            const QWindow* owner = nullptr;
            AnswerNextModal([&](QWidget* box) {
                shown = true;
                owner = box->windowHandle()->transientParent();
                box->close();
            });
            boxes[i]();
            EXPECT_TRUE(shown);
            EXPECT_EQ(owner, mainShown ? main->windowHandle() : nullptr)
                << "box " << i << (mainShown ? ", main window shown" : ", main window hidden");
        }
    }
    main->hide();
}

TEST(ErrorDisplay, RealBoxHasTitleStopIconOneOkAndTheDottedText) {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    Qt::WindowModality modality = Qt::NonModal;
    QPoint position;
    QSize outer;
    // Off the screen's centre, as the box's owner, so that a box placed over it shows.
    QWidget* main = StandInMainWindow();
    main->setGeometry(20, 30, 300, 200);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    AnswerNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        modality = box->windowModality();
        position = box->pos();
        outer = box->frameGeometry().size();
        for (const QAbstractButton* button : box->buttons())
            buttons << button->text();
        QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
    });
    Application->ShowException(EConvertError(kInvalidDateMessage));
    EXPECT_EQ(caption, QStringLiteral("Quib"));
    EXPECT_EQ(text, QStringLiteral("日付に変換できない値が渡されました."));
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(modality, Qt::ApplicationModal);
    EXPECT_EQ(buttons.size(), 1);
    EXPECT_EQ(position, ScreenCentre(outer));
    main->hide();
}

TEST(MessageLoop, ClosingTheMainWindowEndsItWhileAnotherWindowIsOpen) {
    QWidget* main = StandInMainWindow();
    QWidget other;
    bool watchdog = false;
    QTimer::singleShot(0, main, [&] {
        other.show();
        main->close();
    });
    QTimer::singleShot(5000, &other, [&] {
        watchdog = true;
        QCoreApplication::exit(0);
    });
    EXPECT_EQ(Application->Run(), 0);
    EXPECT_FALSE(watchdog);
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(other.isVisible());
}

// While a modal box is up, the main window keeps it: a request to close the main window is
// refused, and the main window's activation (a click on it, a window list) brings the box back
// in front and to the keyboard; where the window system may leave that request unanswered, the
// box is shown anew if the main window still has the focus a moment later.
class ModalKeeper : public ::testing::Test {
protected:
    void SetUp() override {
        Main = StandInMainWindow();
        Main->setGeometry(100, 60, 600, 400);
        Main->show();
        Main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Main));
    }
    void TearDown() override {
        SetActivationMayGoUnanswered({});
        Main->hide();
    }

    QWidget* Main = nullptr;
};

TEST_F(ModalKeeper, RefusesTheMainWindowsCloseAndBringsTheBoxBackWhenItIsActivated) {
    bool closed = true, mainShown = false, boxShown = false, boxBack = false;
    QWidget* activeAfter = nullptr;
    AnswerNextModal([&](QWidget* box) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(box));
        closed = Main->close();
        QCoreApplication::processEvents();
        mainShown = Main->isVisible();
        boxShown = box->isVisible();

        // The user brings the main window forward, minimising the box on the way.
        box->showMinimized();
        Main->activateWindow();
        boxBack = QTest::qWaitFor(
            [&] { return QApplication::activeWindow() == box && !box->isMinimized(); });
        activeAfter = QApplication::activeWindow();
        box->close();
    });
    Application->ShowMessage(QStringLiteral("誕生日が矛盾してます．"));
    EXPECT_FALSE(closed);
    EXPECT_TRUE(mainShown);
    EXPECT_TRUE(boxShown);
    EXPECT_TRUE(boxBack) << "active: "
                         << (activeAfter ? activeAfter->metaObject()->className() : "none");
    // Afterwards the main window has the keyboard again and closes as usual.
    EXPECT_TRUE(QTest::qWaitForWindowActive(Main));
}

TEST_F(ModalKeeper, ShowsTheBoxAnewWhereItsActivationIsLeftUnanswered) {
    SetActivationMayGoUnanswered([] { return true; });
    // Answered, as the offscreen platform does: the box comes back without being shown anew.
    QList<bool> answered;
    // Left unanswered: the box's window takes no activation, as a compositor that only marks it
    // urgent, and the main window keeps the focus.
    QList<bool> unanswered;
    for (QList<bool>* changes : {&answered, &unanswered}) {
        AnswerNextModal([&, changes](QWidget* box) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(box));
            QObject::connect(box->windowHandle(), &QWindow::visibleChanged, box,
                             [changes](bool visible) { *changes << visible; });
            if (changes == &unanswered)
                box->windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus);
            Main->activateWindow();
            // Past the moment the window system has to answer.
            QTest::qWait(600);
            box->close();
        });
        Application->ShowMessage(QStringLiteral("誕生日が矛盾してます．"));
    }
    EXPECT_EQ(answered, QList<bool>{false}) << "shown anew although it came back";
    EXPECT_EQ(unanswered, (QList<bool>{false, true, false})) << "not shown anew";
}

// A window manager writes a window's frame as left, right, top, bottom; margins take left, top,
// right, bottom. A title bar of 28 pixels over borders of 4, 6 and 5:
TEST(Placement, FrameExtentsAreReadLeftRightTopBottom) {
    EXPECT_EQ(FrameFromExtents({4, 6, 28, 5}), QMargins(4, 28, 6, 5));
}

TEST(Placement, CentresAndRaisesNegativeCornersToZero) {
    EXPECT_EQ(CentredPosition(QSize(237, 153), QRect(100, 50, 600, 400)), QPoint(281, 173));
    // Integer division toward zero on an odd difference.
    EXPECT_EQ(CentredPosition(QSize(298, 213), QRect(0, 0, 1025, 768)), QPoint(363, 277));
    EXPECT_EQ(CentredPosition(QSize(237, 153), QRect(10, 10, 100, 100)), QPoint(0, 0));
}

} // namespace
