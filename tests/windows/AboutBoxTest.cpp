// The About box: its form, the program's icon, modeless showing, hiding and placement.
#include "About.h"
#include "Application.h"
#include "Image.h"
#include "ModalHelpers.h"
#include "Panel.h"
#include "Placement.h"

#include <QAccessible>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gmock/gmock.h>

#include <vector>

namespace {

TEST(ProgramIcon, Is32By32In16ColoursWithTransparentPixels) {
    // In this format pixel() gives plain ARGB values, which can be compared with qRgb(). That sets
    // alpha to 0xFF, so the cycle colours below must be found as fully opaque pixels.
    const QImage icon = QuibIconPixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(icon.size(), QSize(32, 32));
    QSet<QRgb> colours;
    int transparent = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb pixel = icon.pixel(x, y);
            if (qAlpha(pixel) == 0)
                ++transparent;
            else
                colours.insert(pixel);
        }
    EXPECT_GT(transparent, 0);
    // Transparent pixels never enter the set, so at most 15 colours plus transparency make up the
    // 16 of the test's name.
    EXPECT_LE(colours.size(), 15);
    // The three cycles' colours.
    EXPECT_TRUE(colours.contains(qRgb(0, 0x80, 0)));
    EXPECT_TRUE(colours.contains(qRgb(0xFF, 0, 0)));
    EXPECT_TRUE(colours.contains(qRgb(0, 0, 0xFF)));
    EXPECT_FALSE(QuibIcon().isNull());
}

// Gives each test its own newly built box, so a position or visibility left by one test does not
// reach the next.
class AboutBoxTest : public ::testing::Test {
protected:
    TAboutBox box;

    // A failed ASSERT returns from this helper only. The failure is recorded, but the calling test
    // goes on to its next statement.
    void ShowAndWait() {
        box.ShowModeless();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    }
};

TEST_F(AboutBoxTest, FormHasItsControlsTextsAndIcon) {
    EXPECT_EQ(box.windowTitle(), QStringLiteral("バージョン情報"));
    EXPECT_EQ(box.size(), QSize(298, 213));
    // Equal minimum and maximum sizes keep the user from resizing the form.
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    EXPECT_EQ(box.font().families().front(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(box.Panel1->geometry(), QRect(8, 8, 281, 161));
    EXPECT_EQ(box.Panel1->frameShadow(), QFrame::Sunken);
    // Read as a named panel, not as a window of its own.
    QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(box.Panel1);
    EXPECT_EQ(panel->role(), QAccessible::Grouping);
    EXPECT_EQ(panel->text(QAccessible::Name), QStringLiteral("製品情報"));
    EXPECT_EQ(box.ProgramIcon->parentWidget(), box.Panel1);
    EXPECT_EQ(box.ProgramIcon->geometry(), QRect(8, 8, 33, 33));
    EXPECT_EQ(box.ProgramIcon->Icon().size(), QSize(32, 32));
    EXPECT_EQ(box.ProductName->text(), QStringLiteral("Product Name:Quib"));
    EXPECT_EQ(box.ProductName->pos(), QPoint(88, 16));
    // The label is as wide as its text in the current font, so the expected width is measured
    // instead of written as a number.
    EXPECT_EQ(box.ProductName->width(),
              box.ProductName->fontMetrics().horizontalAdvance(box.ProductName->text()));
    EXPECT_EQ(box.Version->text(), QStringLiteral("Version:2.00a"));
    EXPECT_EQ(box.Version->pos(), QPoint(88, 40));
    EXPECT_EQ(box.OKButton->geometry(), QRect(111, 180, 75, 25));
    EXPECT_EQ(box.OKButton->text(), QStringLiteral("OK"));
    EXPECT_TRUE(box.OKButton->isDefault());
    EXPECT_FALSE(box.isVisible());
}

TEST_F(AboutBoxTest, ShownTwiceStaysOneUnmovedBoxAndLeavesOtherWindowsUsable) {
    ShowAndWait();
    EXPECT_FALSE(box.isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    const QPoint first = box.pos();
    // The size includes the window frame, so it is taken after the box has been exposed.
    EXPECT_EQ(first, CentredPosition(box.frameGeometry().size(), ScreenRect()));
    // Off the centred position, a second ShowModeless() that placed the box again would be
    // noticed.
    box.move(first + QPoint(7, 5));
    box.ShowModeless();
    EXPECT_EQ(AboutBoxesOnScreen(), 1);
    EXPECT_EQ(box.pos(), first + QPoint(7, 5));
}

// Records what reaches a window that would bring it forward: a change of its place in the
// stacking order or its activation.
class BroughtForwardWatch : public QObject {
public:
    // The filter sees the window's events before the window does. Only events that arrive after
    // construction are recorded.
    explicit BroughtForwardWatch(QWidget* window) { window->installEventFilter(this); }
    std::vector<QEvent::Type> Seen;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::ZOrderChange || event->type() == QEvent::WindowActivate)
            Seen.push_back(event->type());
        // False passes the event on, so watching does not change how the window behaves.
        return false;
    }
};

TEST_F(AboutBoxTest, ShownAgainWhileVisibleIsNeitherMovedNorRaisedNorActivated) {
    ShowAndWait();
    const QRect frame = box.frameGeometry();
    // The user has gone on working in another window of the program.
    QWidget other;
    other.setWindowTitle(QStringLiteral("other"));
    other.show();
    other.activateWindow();
    // The other window must be active before the watch is installed. Otherwise the box's own first
    // activation could be recorded as if the second showing had caused it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    const BroughtForwardWatch watch(&box);
    box.ShowModeless();
    // Delivers events still in the queue, so that a delayed raise or activation is recorded before
    // the checks.
    QCoreApplication::processEvents();

    EXPECT_TRUE(watch.Seen.empty()) << "the box was raised or activated";
    EXPECT_EQ(QApplication::activeWindow(), &other);
    EXPECT_EQ(QGuiApplication::focusWindow(), other.windowHandle());
    EXPECT_EQ(box.frameGeometry(), frame);
    EXPECT_EQ(AboutBoxesOnScreen(), 1);
}

TEST_F(AboutBoxTest, OkEnterCloseBoxAndAltF4HideItAndItReturnsWhereItWas) {
    enum class Way { Ok, Enter, CloseBox, AltF4 };
    ShowAndWait();
    // Where the box is expected next. It moves by (11, 3) after each round, so the fourth way is
    // checked at the first position plus (33, 9).
    QPoint place = box.pos();
    for (const Way way : {Way::Ok, Way::Enter, Way::CloseBox, Way::AltF4}) {
        switch (way) {
        case Way::Ok:
            QTest::mouseClick(box.OKButton, Qt::LeftButton);
            break;
        case Way::Enter:
            // Enter clicks the default button wherever it is pressed in the box.
            QTest::keyClick(box.Panel1, Qt::Key_Return);
            break;
        case Way::CloseBox:
            // Closes the native window, the route a click on the frame's close box takes, instead
            // of calling close() on the widget.
            box.windowHandle()->close();
            break;
        case Way::AltF4:
            QTest::keyClick(box.OKButton, Qt::Key_F4, Qt::AltModifier);
            break;
        }
        // The number in a failure message is the way's place in the enum: 0 for OK, 1 for Enter, 2
        // for the close box, 3 for Alt+F4.
        EXPECT_FALSE(box.isVisible()) << static_cast<int>(way);
        ShowAndWait();
        EXPECT_EQ(box.pos(), place) << static_cast<int>(way);
        // Dragged elsewhere, it comes back there next time.
        place += QPoint(11, 3);
        box.move(place);
    }
}

TEST_F(AboutBoxTest, MinimisedBoxComesBackWhereItWasWhenAskedForAgain) {
    ShowAndWait();
    // Away from the centre, so that restoring the box and centring it again give different
    // positions.
    const QPoint place = box.pos() + QPoint(13, 8);
    box.move(place);
    box.showMinimized();
    ASSERT_TRUE(box.isMinimized());
    box.ShowModeless();
    EXPECT_FALSE(box.isMinimized());
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.pos(), place);
    EXPECT_EQ(AboutBoxesOnScreen(), 1);
}

TEST_F(AboutBoxTest, EscapeLeavesItOpen) {
    ShowAndWait();
    // Escape is tried through the focusable button and then on the box itself, so neither route
    // may close it.
    QTest::keyClick(box.OKButton, Qt::Key_Escape);
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_TRUE(box.isVisible());
}

} // namespace
