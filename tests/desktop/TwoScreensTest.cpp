// Two monitors side by side (the offscreen platform with two screens): boxes centred on the
// screen open on the monitor that holds the main window.
#include "About.h"
#include "Application.h"
#include "Exceptions.h"
#include "ModalHelpers.h"
#include "OffscreenScreens.h"
#include "Placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>

#include <gmock/gmock.h>

#include <functional>
#include <ostream>

// Places read as "x,y" in a failure, not as bytes.
void PrintTo(const QPoint& point, std::ostream* os) {
    *os << point.x() << ',' << point.y();
}

namespace {

// Where a box opened, frame included.
QRect OpenedAt(const std::function<void()>& open) {
    QRect frame;
    // Arranged before open() runs, because a modal box holds its caller until it is closed. The
    // frame is read before the close, and stays empty if no box appears.
    AnswerNextModal([&frame](QWidget* box) {
        frame = box->frameGeometry();
        box->close();
    });
    open();
    return frame;
}

QRect ScreenNumber(int index) {
    return QGuiApplication::screens().at(index)->geometry();
}

class TwoScreens : public ::testing::Test {
protected:
    // QRect::right() is the last column inside the rectangle, hence the + 1: the left screen spans
    // 0 to 1279 and the right one starts at 1280. A failed assertion here keeps the test body from
    // running.
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::screens().size(), 2);
        ASSERT_EQ(ScreenNumber(1).left(), ScreenNumber(0).right() + 1);
    }
    // The main window is shared by the tests, so it is hidden for the next one to start without
    // it.
    void TearDown() override { StandInMainWindow()->hide(); }

    // The main window shown with the given frame (left, top, width, height); not shown if empty.
    static void PutMainWindow(const QRect& frame) {
        QWidget* main = StandInMainWindow();
        if (frame.isEmpty()) {
            main->hide();
            return;
        }
        main->resize(frame.size());
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        main->move(frame.topLeft());
        // Lets the move take effect before the caller asks which screen holds the window.
        QCoreApplication::processEvents();
    }
};

TEST_F(TwoScreens, BoxesCentredOnTheScreenOpenOnTheMonitorHoldingTheMainWindowsCentre) {
    struct Case {
        const char* where;
        QRect mainFrame; // empty: the main window is not shown yet
        int screen;      // the one the boxes are centred on
    };
    const QRect first = ScreenNumber(0);
    const QRect second = ScreenNumber(1);
    // The two straddling cases put the centre 100 pixels either side of the border at 1280. A left
    // edge of 1280 - 150 = 1130 gives a centre of 1130 + 250 = 1380, on the second screen; 1280 -
    // 350 = 930 gives 1180, on the first.
    const Case cases[] = {
        {"not shown yet", QRect(), 0},
        {"on the first", QRect(first.topLeft() + QPoint(100, 80), QSize(500, 400)), 0},
        {"on the second", QRect(second.topLeft() + QPoint(200, 100), QSize(500, 400)), 1},
        // Over both: the centre decides.
        {"mostly on the second", QRect(second.left() - 150, 200, 500, 400), 1},
        {"mostly on the first", QRect(second.left() - 350, 200, 500, 400), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        PutMainWindow(c.mainFrame);
        const QRect screen = ScreenNumber(c.screen);
        EXPECT_EQ(ScreenRect(StandInMainWindow()), screen);

        // The expected place is worked out from the size the box really had, so the test does not
        // depend on fonts or text width.
        const QRect plain =
            OpenedAt([] { Application->ShowMessage(QStringLiteral("誕生日が矛盾してます．")); });
        EXPECT_EQ(plain.topLeft(), CentredPosition(plain.size(), screen)) << "plain box";

        const QRect error =
            OpenedAt([] { Application->ShowException(EConvertError(kInvalidDateMessage)); });
        EXPECT_EQ(error.topLeft(), CentredPosition(error.size(), screen)) << "error display";

        // Modeless, so it is measured directly instead of through OpenedAt. A new box is needed in
        // each round, since one that was shown before reopens at its old place.
        TAboutBox about;
        about.ShowModeless();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
        const QRect aboutFrame = about.frameGeometry();
        EXPECT_EQ(aboutFrame.topLeft(), CentredPosition(aboutFrame.size(), screen)) << "About";
    }
}

TEST_F(TwoScreens, AboutBoxReopensWhereItWasHiddenWhereverTheMainWindowHasGone) {
    const QRect first = ScreenNumber(0);
    const QRect second = ScreenNumber(1);
    PutMainWindow(QRect(second.topLeft() + QPoint(100, 100), QSize(500, 400)));
    TAboutBox about;
    about.ShowModeless();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    // The box must start on the second screen; otherwise staying put could not be told from being
    // centred again on the first.
    ASSERT_TRUE(second.contains(about.frameGeometry()));
    about.close();

    PutMainWindow(QRect(first.topLeft() + QPoint(100, 100), QSize(500, 400)));
    // Taken while the box is hidden and the main window is already on the other screen, so the
    // comparison shows what reopening alone does to the place.
    const QPoint hiddenAt = about.pos();
    about.ShowModeless();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    EXPECT_EQ(about.pos(), hiddenAt);
}

} // namespace

// The right screen starts where the left one ends, as SetUp requires. Their heights differ, 1024
// and 1080, so centring on the wrong one shows vertically as well.
int main(int argc, char** argv) {
    return RunOnScreens(argc, argv, R"({"screens": [
        {"name": "left", "x": 0, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96,
         "logicalBaseDpi": 96, "dpr": 1},
        {"name": "right", "x": 1280, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96,
         "logicalBaseDpi": 96, "dpr": 1}]})");
}
