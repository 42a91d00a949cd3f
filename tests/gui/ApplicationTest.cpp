// The application shell: the error display's text, the guard, and the two real boxes.
#include "Application.h"
#include "BoxRecorder.h"
#include "Exceptions.h"
#include "ModalHelpers.h"
#include "Placement.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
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

// Both strings are UTF-8 literals and are decoded before the comparison, so Japanese text is
// compared as characters, not as bytes.
struct DotCase {
    const char* message;
    const char* shown;
};

class ErrorDisplayDot : public ::testing::TestWithParam<DotCase> {};

// Readable case names in the test list instead of the raw bytes of the parameter.
void PrintTo(const DotCase& c, std::ostream* os) {
    *os << '"' << c.message << '"';
}

// The last character decides. An empty message stays empty, and one ending at or below '.' (0x2E)
// in ASCII is left alone. So "minus-" (0x2D) is unchanged, while "slash/" (0x2F) becomes
// "slash/.".
TEST_P(ErrorDisplayDot, AppendsDotUnlessLastCharIsAsciiUpToDot) {
    const DotCase& c = GetParam();
    EXPECT_EQ(ErrorDisplayText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown));
}

// The cases sit on both sides of the boundary. The full-width stop "．" and the half-width kana lie
// far above ASCII, so they still get a dot; only the ASCII full stop counts as one.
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
    // One case for each kind of thing a handler can throw: the program's own exception type, a
    // standard exception, and a value that is no exception at all. The last carries no text, so a
    // fixed message is expected.
    const Case cases[] = {
        {[] { throw EConvertError(kInvalidDateMessage); },
         QStringLiteral("日付に変換できない値が渡されました.")},
        {[] { throw std::runtime_error("plain std error"); }, QStringLiteral("plain std error.")},
        {[] { throw 42; }, QStringLiteral("予期しないエラーが発生しました.")},
    };
    for (const Case& c : cases) {
        // Made anew in each pass, so the count below covers this handler alone. Its destructor
        // clears the interceptor, so two recorders must not overlap: the first to go would switch
        // off the other.
        BoxRecorder boxes;
        Guard(c.handler);
        // The program carries on: the next handler runs as usual and shows nothing.
        int after = 0;
        Guard([&after] { ++after; });
        EXPECT_EQ(after, 1);
        // Checked after the second Guard call, so a count of one also proves that the harmless
        // handler showed nothing. It has to be fatal because the next lines index the first box.
        ASSERT_EQ(boxes.Boxes.size(), 1u) << c.text.toStdString();
        EXPECT_EQ(boxes.Boxes[0].kind, ShownBox::Kind::Error);
        EXPECT_EQ(boxes.Boxes[0].caption, QStringLiteral("Quib"));
        EXPECT_EQ(boxes.Boxes[0].text, c.text);
    }
}

// Qt does not support exceptions passing through its signal delivery, so Guarded has to catch
// inside the slot. Nothing is rolled back: the assignment made before the throw must survive.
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
    // Starts as true so that a test expecting no icon fails if Inspect never ran.
    bool hasIcon = true;
    QStringList buttons;
    QPoint position;
    QSize outer;
    int labelWidth = 0;
    bool wraps = false;
};

// Copies everything by value while the box is open, because the tests check it only after the
// modal call has returned.
SeenPlainBox Inspect(QWidget* box) {
    SeenPlainBox seen;
    seen.caption = box->windowTitle();
    const QList<QLabel*> labels = box->findChildren<QLabel*>();
    seen.hasIcon = false;
    for (const QLabel* label : labels) {
        // A label with a pixmap counts as the icon, and one with text as the message. Labels with
        // neither are skipped, so an empty placeholder does not overwrite the text.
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
    // The frame is included to match pos(), which for a window is also the corner of its frame.
    // Centring can then be checked with the two together.
    seen.outer = box->frameGeometry().size();
    return seen;
}

// The program's own messages come as UTF-8 text; the shorthand shows them in the real plain box
// with the application's title. A beep shows no box.
TEST(Shortcuts, MessageShowsItsTextInThePlainBoxAndBeepIsOnlyABeep) {
    SeenPlainBox seen;
    // The answer has to be arranged first, since ShowMessage returns only once the box is closed.
    AnswerNextModal([&](QWidget* box) {
        seen = Inspect(box);
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
    });
    ShowMessage(std::string("誕生日ファイルがありません"));
    EXPECT_EQ(seen.caption, QStringLiteral("Quib"));
    EXPECT_EQ(seen.text, QStringLiteral("誕生日ファイルがありません"));
    EXPECT_FALSE(seen.hasIcon);
    EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("OK")});

    // Created only after the real box has been answered: from here on the interceptor receives
    // what would be shown, and the beep arrives as a record of its own kind.
    BoxRecorder boxes;
    MessageBeep();
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].kind, ShownBox::Kind::Beep);
}

TEST(PlainMessageBox, IsShownCentredWithoutIconAndClosesOnEnterEscapeAndOk) {
    enum class Way { Enter, Escape, Click };
    for (const Way way : {Way::Enter, Way::Escape, Way::Click}) {
        SeenPlainBox seen;
        bool closedByAnswer = false;
        AnswerNextModal([&](QWidget* box) {
            seen = Inspect(box);
            QWidget* focus = box->focusWidget() ? box->focusWidget() : box;
            switch (way) {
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
            // Read inside the callback, straight after the input, so the closing is credited to
            // that key or click and not to something later.
            closedByAnswer = !box->isVisible();
        });
        Application->ShowMessage(QStringLiteral("生年月日を保存しました"));
        EXPECT_TRUE(closedByAnswer) << static_cast<int>(way);
        EXPECT_EQ(seen.caption, QStringLiteral("Quib"));
        EXPECT_EQ(seen.text, QStringLiteral("生年月日を保存しました"));
        EXPECT_FALSE(seen.hasIcon);
        EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("OK")});
        EXPECT_EQ(seen.position, CentredPosition(seen.outer, ScreenRect()));
    }
}

TEST(ModalBoxes, BelongToTheMainWindowWhileItIsShown) {
    QWidget* main = StandInMainWindow();
    main->setGeometry(100, 60, 600, 400);
    const std::function<void()> boxes[] = {
        [] { Application->ShowMessage(QStringLiteral("誕生日が矛盾してます．")); },
        [] { Application->ShowException(EConvertError(kInvalidDateMessage)); },
    };
    // The hidden state comes first. There the expected owner is null, which is also the starting
    // value of owner, so the shown flag is needed to prove that a box really opened.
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
                // The owner is read from the native window while the box is still open, as the
                // window may be gone after the call.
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

TEST(PlainMessageBox, WrapsLongTextWithinHalfTheScreenWidthIntoEvenLines) {
    // Texts a little longer than half the screen, a little over two halves, and many, and a
    // text of Latin and Japanese, whose lines differ in height: the box keeps as few lines as
    // at half the screen's width, and no line is left with a character or two while the
    // others are full.
    const int limit = ScreenRect().width() / 2;
    const QString unit = QStringLiteral("誕");
    const int unitWidth = QFontMetrics(QApplication::font()).horizontalAdvance(unit);
    // Rounded down, so two more characters surely exceed the limit. With a limit of 400 and
    // characters 12 wide, 33 fit (396), and the first text has 35 (420).
    const qsizetype perHalf = limit / unitWidth;
    const QString mixed =
        QStringLiteral("Birth.txt がありません．誕生日を変更して保存してください．");
    // The quotient is rounded down and one is added, so the repeated text is wider than the limit
    // whatever the font.
    const int mixedCount = limit / QFontMetrics(QApplication::font()).horizontalAdvance(mixed) + 1;
    for (const QString& text : {unit.repeated(perHalf + 2), unit.repeated(2 * perHalf + 3),
                                unit.repeated(40 * perHalf), mixed.repeated(mixedCount)}) {
        int width = 0, height = 0, heightAtLimit = 0, lineHeight = 0, textWidth = 0;
        bool wraps = false;
        AnswerNextModal([&](QWidget* box) {
            auto* label = box->findChild<QLabel*>(QStringLiteral("Message"));
            ASSERT_NE(label, nullptr);
            wraps = label->wordWrap();
            width = label->width();
            height = label->height();
            heightAtLimit = label->heightForWidth(limit);
            lineHeight = label->fontMetrics().lineSpacing();
            textWidth = label->fontMetrics().horizontalAdvance(text);
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
        });
        Application->ShowMessage(text);
        SCOPED_TRACE(text.size());
        EXPECT_TRUE(wraps);
        EXPECT_LE(width, limit);
        // The height the label would need at the full limit is the fewest lines possible, so
        // equality shows that narrowing the box added no line.
        EXPECT_EQ(height, heightAtLimit);
        // Rounds to the nearest line, as mixed scripts can make lines taller than the font's
        // spacing: a height of 50 at 16 per line gives 58 / 16 = 3. The minimum of one keeps the
        // division below valid even if the callback recorded nothing.
        const int lines = std::max(1, (height + lineHeight / 2) / lineHeight);
        EXPECT_GE(lines, 2);
        // Allows an even share of the text plus two characters. For a text 420 wide on two lines
        // that is 210 + 24 = 234, so a box left at a limit of 400 with a nearly empty second line
        // fails.
        EXPECT_LE(width, textWidth / lines + 2 * unitWidth) << lines << " lines";
    }
}

TEST(ErrorDisplay, RealBoxHasTitleStopIconOneOkAndTheDottedText) {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    Qt::WindowModality modality = Qt::NonModal;
    AnswerNextModal([&](QWidget* modal) {
        // The cast also checks that errors use a real QMessageBox, unlike the plain box, whose
        // label is looked up by name.
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        modality = box->windowModality();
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
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(MessageLoop, ClosingTheMainWindowEndsItWhileAnotherWindowIsOpen) {
    QWidget* main = StandInMainWindow();
    QWidget other;
    bool watchdog = false;
    // A zero timer fires only once Run is processing events, so the main window closes inside the
    // loop. The other window is shown first, so the loop cannot end merely because the last window
    // closed.
    QTimer::singleShot(0, main, [&] {
        other.show();
        main->close();
    });
    // Ends a loop that would otherwise hang the run. It exits with 0 as well, so only the flag
    // tells the two endings apart. With the local window as context, the timer is dropped when the
    // test ends.
    QTimer::singleShot(5000, &other, [&] {
        watchdog = true;
        QCoreApplication::exit(0);
    });
    EXPECT_EQ(Application->Run(), 0);
    EXPECT_FALSE(watchdog);
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(other.isVisible());
}

TEST(Placement, CentresAndRaisesNegativeCornersToZero) {
    // Across, (600 - 237) / 2 = 181 plus the left edge 100 gives 281; down, (400 - 153) / 2 = 123
    // plus 50 gives 173.
    EXPECT_EQ(CentredPosition(QSize(237, 153), QRect(100, 50, 600, 400)), QPoint(281, 173));
    // Integer division toward zero on an odd difference.
    EXPECT_EQ(CentredPosition(QSize(298, 213), QRect(0, 0, 1025, 768)), QPoint(363, 277));
    // The box is larger than the area: 10 + (100 - 237) / 2 = -58 and 10 + (100 - 153) / 2 = -16.
    // Both are raised to 0, not to the area's own corner at 10.
    EXPECT_EQ(CentredPosition(QSize(237, 153), QRect(10, 10, 100, 100)), QPoint(0, 0));
}

} // namespace
