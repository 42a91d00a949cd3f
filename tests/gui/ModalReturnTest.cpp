// A modal window hidden behind the main window by the desktop: where it is shown anew to bring
// it back (Wayland compositors that do not follow a request to activate it), that happens only
// while the user is still on the main window.
#include "Application.h"
#include "ModalHelpers.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTest>
#include <QWindow>

#include <gmock/gmock.h>

#include <ostream>

namespace {

// Counts the times a window is shown.
class ShowCount : public QObject {
public:
    explicit ShowCount(QWidget* window) { window->installEventFilter(this); }
    int Shown = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Show)
            ++Shown;
        return false;
    }
};

// What the compositor would do in the case: the main window activated by the user, the dialog
// left behind it (it takes no activation request, as such a compositor follows none), then, if
// the user moves on, another program's window activated that many milliseconds later.
struct Case {
    const char* what;
    int movesOnAfterMs; // negative: the user stays on the main window
    int timesShownAnew;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

class ModalShownAnew : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        SetActivationMayGoUnanswered([] { return true; });
    }
    void TearDown() override {
        SetActivationMayGoUnanswered({});
        StandInMainWindow()->hide();
    }
};

TEST_P(ModalShownAnew, OnlyWhileTheUserIsStillOnTheMainWindow) {
    const Case& c = GetParam();
    QWidget* main = StandInMainWindow();
    main->setGeometry(100, 100, 500, 400);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));

    QDialog dialog(main);
    dialog.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setGeometry(250, 200, 240, 150);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    // The user has dragged it aside.
    dialog.move(420, 330);
    QCoreApplication::processEvents();
    const QRect placed = dialog.geometry();

    // Another program: a window the test activates in its stead.
    QWidget other;
    other.setWindowFlag(Qt::WindowDoesNotAcceptFocus, false);
    other.setGeometry(700, 100, 200, 100);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));

    const ShowCount shows(&dialog);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    if (c.movesOnAfterMs >= 0) {
        QTest::qWait(c.movesOnAfterMs);
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    }
    // Past every moment a re-show could have been planned for.
    QTest::qWait(1500);
    EXPECT_EQ(shows.Shown, c.timesShownAnew);
    if (c.movesOnAfterMs >= 0) {
        EXPECT_TRUE(other.isActiveWindow()) << "the focus was taken from the other program";
    }
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.geometry(), placed) << "shown anew elsewhere or at another size";
    dialog.hide();
}

INSTANTIATE_TEST_SUITE_P(UserMovesOn, ModalShownAnew,
                         ::testing::Values(Case{"stays on the main window", -1, 1},
                                           Case{"moves on at once", 0, 0},
                                           Case{"moves on a moment later", 150, 0},
                                           Case{"moves on once it was shown anew", 400, 1}),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             QString name = QString::fromLatin1(param.param.what);
                             name.replace(QLatin1Char(' '), QLatin1Char('_'));
                             return name.toStdString();
                         });

} // namespace
