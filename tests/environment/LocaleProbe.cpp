// Started by the locale tests in a process whose locale comes from its environment: builds the
// main window and the date dialog as the program does, steps each spinner once and prints what
// the boxes and the date label show, one "key<TAB>value" line each.
#include "Application.h"
#include "DateUtils.h"
#include "Unit1.h"
#include "Unit3.h"
#include "UpDown.h"
#include "YMD.h"

#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTest>
#include <QToolButton>

#include <clocale>
#include <cstdio>

namespace {

void Print(const char* key, const QString& value) {
    std::printf("%s\t%s\n", key, value.toUtf8().constData());
}

QString Boxes(const TfrmYMDChange& dialog) {
    return dialog.edtY->text() + u' ' + dialog.edtM->text() + u' ' + dialog.edtD->text();
}

} // namespace

int main(int argc, char** argv) {
    // Whether the C library knows the locale the environment names.
    Print("setlocale",
          std::setlocale(LC_ALL, "") ? QStringLiteral("ok") : QStringLiteral("failed"));
    TApplication app(argc, argv);
    app.SetTitle(QStringLiteral("Quib"));
    QStringList errors;
    TApplication::SetBoxInterceptor([&errors](const ShownBox& box) {
        if (box.kind == ShownBox::Kind::Error)
            errors << box.text;
    });
    Print("locale", QLocale::system().name());
    Print("native", QLocale::system().toString(31));

    app.CreateForm(Form1);
    app.CreateForm(frmYMDChange);
    TargetDate.SetDate(2000, 5, 15);
    Form1->ShowRhythms();
    Print("label", Form1->Label1->text());

    // The main window's client area as it shows, for a comparison across locales: saved beside
    // Birth.txt, with the rows of the date label, whose text follows the locale; and the menu
    // bar's titles from left to right. (The menu bar's height follows the desktop's font for the
    // language.)
    Form1->show();
    if (!QTest::qWaitForWindowExposed(Form1))
        Print("exposed", QStringLiteral("no"));
    Form1->ClientArea->grab().toImage().save(QStringLiteral("client.png"));
    QStringList titles;
    int lastLeft = -1;
    for (QAction* action : Form1->menuBar()->actions()) {
        const int left = Form1->menuBar()->actionGeometry(action).left();
        titles << (left > lastLeft ? action->text()
                                   : QStringLiteral("(out of order)") + action->text());
        lastLeft = left;
    }
    Print("menu-bar", titles.join(QStringLiteral(" | ")));
    const QRect label(Form1->Label1->mapTo(Form1->ClientArea, QPoint(0, 0)), Form1->Label1->size());
    Print("label-rows", QStringLiteral("%1 %2").arg(label.top()).arg(label.bottom()));
    Print("direction", QGuiApplication::layoutDirection() == Qt::RightToLeft
                           ? QStringLiteral("right-to-left")
                           : QStringLiteral("left-to-right"));
    Form1->hide();

    TfrmYMDChange& dialog = *frmYMDChange;
    dialog.Setup(EncodeDate(1899, 1, 1), EncodeDate(2200, 12, 31), EncodeDate(2000, 1, 31));
    Print("setup", Boxes(dialog));
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        Print("exposed", QStringLiteral("no"));
    QTest::mouseClick(dialog.updM->UpButton(), Qt::LeftButton);
    Print("month-up", Boxes(dialog));
    QTest::mouseClick(dialog.updY->UpButton(), Qt::LeftButton);
    Print("year-up", Boxes(dialog));
    QTest::mouseClick(dialog.updD->DownButton(), Qt::LeftButton);
    Print("day-down", Boxes(dialog));
    dialog.hide();

    // A spinner with digit grouping on, at a value that needs a group separator.
    QLineEdit box;
    TUpDown grouped;
    grouped.SetMin(-30000);
    grouped.SetMax(30000);
    grouped.Associate(&box);
    grouped.SetPosition(12345);
    Print("grouped", box.text());
    QTest::keyClick(&box, Qt::Key_Up);
    Print("grouped-up", box.text() + QStringLiteral(" = ") + QString::number(grouped.Position()));
    grouped.SetPosition(-12345);
    Print("grouped-negative", box.text());

    // The edit box's own menu comes from Qt, in the user's language; the program's own texts
    // do not change with the locale.
    QMenu* menu = dialog.edtY->createStandardContextMenu();
    QStringList items;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            items << action->text();
    delete menu;
    Print("edit-menu", items.join(QStringLiteral(" | ")));
    Print("own-texts",
          QStringList{Form1->windowTitle(), Form1->P_COPY->text(), Form1->btnLeft->text(),
                      dialog.btnOK->text(), dialog.btnCancel->text()}
              .join(QStringLiteral(" | ")));

    Print("errors", errors.join(QStringLiteral(" | ")));
    return 0;
}
