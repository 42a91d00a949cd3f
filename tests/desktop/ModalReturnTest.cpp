// A modal window hidden behind the main window by the desktop: where it is shown anew to bring
// it back (Wayland compositors that do not follow a request to activate it), that happens only
// while the user is still on the main window.
#include "Application.h"
#include "ModalHelpers.h"
#include "ModalKeeper.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QTest>
#include <QWindow>

#include <gmock/gmock.h>

#include <algorithm>
#include <ostream>
#include <vector>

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
// left behind it (it takes no activation request, as such a compositor follows none), then the
// user going on to another program's window, back to the main window, and so on, at those
// milliseconds after the first activation.
struct Case {
    const char* what;
    std::vector<int> switchesAtMs; // another program, the main window, another program...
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
    QElapsedTimer clock;
    clock.start();
    bool onOther = false;
    for (const int at : c.switchesAtMs) {
        QTest::qWait(static_cast<int>(std::max<qint64>(0, at - clock.elapsed())));
        onOther = !onOther;
        QWidget* next = onOther ? &other : main;
        next->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(next));
    }
    // Past every moment a re-show could have been planned for.
    QTest::qWait(1500);
    EXPECT_EQ(shows.Shown, c.timesShownAnew);
    if (onOther) {
        EXPECT_TRUE(other.isActiveWindow()) << "the focus was taken from the other program";
    }
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.geometry(), placed) << "shown anew elsewhere or at another size";
    dialog.hide();
}

// A window is shown anew at most once a second, so a second activation soon after the first
// plans the showing for later; the user may be gone by then.
INSTANTIATE_TEST_SUITE_P(
    UserMovesOn, ModalShownAnew,
    ::testing::Values(Case{"stays on the main window", {}, 1},
                      Case{"moves on a moment later", {150}, 1},
                      Case{"comes back within the second and stays", {150, 300}, 2},
                      Case{"comes back within the second and moves on again", {150, 300, 450}, 1}),
    [](const ::testing::TestParamInfo<Case>& param) {
        QString name = QString::fromLatin1(param.param.what);
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        return name.toStdString();
    });

} // namespace
