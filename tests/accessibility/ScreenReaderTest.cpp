// What screen readers are told beyond the controls: texts spoken without the focus moving, and
// the plain message box read as an alert.
#include "AccessibilityEvents.h"
#include "Announcer.h"
#include "Application.h"
#include "Exceptions.h"
#include "ModalHelpers.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <gmock/gmock.h>

namespace {

class Announcements : public ::testing::Test {
protected:
    static void Activate(QWidget* window) {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // What screen readers were told of the announcer: the texts of its showings.
    QStringList Heard() const { return Events.ShownNames(Announcer); }
    bool HeardCount(qsizetype count) const { return Events.WaitShown(Announcer, count); }

    AccessibilityEvents Events;
    const TAnnouncer* Announcer = nullptr;
};

TEST_F(Announcements, AreSpokenWhileTheirWindowIsActiveAndOtherwiseWaitForIt) {
    QWidget window;
    window.resize(200, 100);
    auto* announcer = new TAnnouncer(&window);
    Announcer = announcer;
    QStringList signalled;
    QObject::connect(announcer, &TAnnouncer::Spoken,
                     [&signalled](const QString& text) { signalled << text; });
    EXPECT_EQ(QAccessible::queryAccessibleInterface(announcer)->role(), QAccessible::Notification);
    // Before the window was ever active (a refresh at start-up): only the latest text waits.
    announcer->Announce(QStringLiteral("2000/05/15 身体 好調"));
    announcer->Announce(QStringLiteral("2000/05/16 身体 要注意"));
    EXPECT_TRUE(Heard().isEmpty());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(announcer)->text(QAccessible::Name),
              QStringLiteral("2000/05/16 身体 要注意"));
    EXPECT_TRUE(announcer->Pending());
    Activate(&window);
    ASSERT_TRUE(HeardCount(1)) << Heard().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Heard().back(), QStringLiteral("2000/05/16 身体 要注意"));

    // While the window is active: at once, and again when the text has not changed.
    announcer->Announce(QStringLiteral("2000/05/17"));
    announcer->Announce(QStringLiteral("2000/05/17"));
    EXPECT_EQ(Heard().mid(1),
              (QStringList{QStringLiteral("2000/05/17"), QStringLiteral("2000/05/17")}));
    EXPECT_FALSE(announcer->Pending());
    // Never on screen.
    EXPECT_FALSE(announcer->isVisible());

    // Behind another window: heard when the user comes back, and only then.
    QWidget other;
    other.resize(100, 100);
    Activate(&other);
    announcer->Announce(QStringLiteral("2000/05/18"));
    EXPECT_EQ(Heard().size(), 3);
    Activate(&window);
    ASSERT_TRUE(HeardCount(4));
    EXPECT_EQ(Heard().back(), QStringLiteral("2000/05/18"));
    // Coming back with nothing waiting says nothing.
    Activate(&other);
    Activate(&window);
    QCoreApplication::processEvents();
    EXPECT_EQ(Heard().size(), 4);
    // The announcer's own signal tells of each text as it is handed on.
    EXPECT_EQ(signalled, Heard());
}

// Role, name and texts of a box, as a screen reader reads it.
struct ReadBox {
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QStringList texts;
};

ReadBox Read(QWidget* box) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    ReadBox read{accessible->role(), accessible->text(QAccessible::Name), {}};
    for (QLabel* label : box->findChildren<QLabel*>())
        read.texts << QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
    return read;
}

TEST(PlainMessageBox, ReadsAsAnAlertWithItsTextAsTheStockErrorDisplayDoes) {
    ReadBox plain;
    ReadBox stock;
    AnswerNextModal([&](QWidget* box) {
        plain = Read(box);
        box->close();
    });
    Application->ShowMessage(QStringLiteral("誕生日が矛盾してます．"));
    AnswerNextModal([&](QWidget* box) {
        stock = Read(box);
        box->close();
    });
    Application->ShowException(Exception("'x' は整数ではありません"));

    EXPECT_EQ(stock.role, QAccessible::AlertMessage);
    EXPECT_EQ(plain.role, stock.role);
    EXPECT_EQ(plain.name, stock.name);
    EXPECT_THAT(stock.texts, ::testing::Contains(QStringLiteral("'x' は整数ではありません.")));
    EXPECT_THAT(plain.texts, ::testing::Contains(QStringLiteral("誕生日が矛盾してます．")));
}

} // namespace
