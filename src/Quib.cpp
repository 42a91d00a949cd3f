// Quib: the three rhythm cycles of one person around a chosen day.
#include "About.h"
#include "Application.h"
#include "Display.h"
#include "Unit1.h"
#include "Unit3.h"

#include <QApplication>
#include <QCoreApplication>

#include <exception>
#include <string>

int main(int, char** argv) {
    // Without a display no window can exist: say so and end before any window or file is touched.
    if (const std::string problem = DisplayProblem(); !problem.empty()) {
        ReportNoDisplay(problem);
        return kNoDisplayExitStatus;
    }
    // The program takes no arguments, so none is handed on to Qt either.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    TApplication app(qtArgc, qtArgv);
    try {
        app.SetTitle(QStringLiteral("Quib"));
        QCoreApplication::setApplicationVersion(QStringLiteral("2.0.0.0"));
        QCoreApplication::setOrganizationName(QStringLiteral("Yalt"));
        QApplication::setWindowIcon(QuibIcon());
        app.CreateForm(Form1);
        app.CreateForm(frmYMDChange);
        app.CreateForm(AboutBox);
        app.Run();
    } catch (...) {
        HandleEventError(std::current_exception());
    }
    return 0;
}
